#include "game/battle/session/BattleSkillPoolLink.h"

#include "engine/core/Service.h"
#include "game/battle/session/BattleScene.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/values/TypeID.h"

#include <algorithm>

namespace TansyGame {

namespace {

/// More than a choice offers or a chest gives: a list written over takes no more room.
constexpr int32_t kOfferRoom = 8;

/// The link of the battle last entered, for as long as the run lasts.
struct CurrentLink {
    Shared<BattleSkillPoolLink> link;
};

} // namespace

void BattleSkillPoolLink::Connect(Ref<BattleScene> scene)
{
    Shared<BattleSkillPoolLink>& link = Engine::Service<CurrentLink>().link;
    link = MakeShared<BattleSkillPoolLink>(scene);
    SkillHelper::sharedInstance().SetBattle(link);
    // The choices of a level and of a chest open in the middle of a fight. A battle entered from the lobby finds them
    // made with the battle's windows; one entered otherwise, as the first battle is from the login, makes them now,
    // where the first of each made itself from its template in the frame that it opened in. Either way each makes its
    // cells and keeps its effects ready now, which its first opening did in the frames of the fight.
    for (const std::string_view window :
         {WindowNames::BattleSkillWindow, WindowNames::BattleBoxWindow, WindowNames::GetBoxSkillWindow}) {
        WindowLink::Get().Load(window);
    }
    // A level's offer and a chest's lists reach their windows as values of types that the first of each registered,
    // in its frame.
    OrvenKit::TypeTraits<List<int32_t>>::ID();
    OrvenKit::TypeTraits<Shared<List<int32_t>>>::ID();
    OrvenKit::TypeTraits<Shared<PoolRows>>::ID();
    const int32_t pool = SkillHelper::sharedInstance().boxPoolRoom();
    for (size_t i = 0; i < link->m_offers.size(); ++i) {
        link->m_offers[i] = MakeShared<List<int32_t>>(kOfferRoom);
        link->m_boxPools[i] = MakeShared<PoolRows>(pool);
        link->m_boxWinners[i] = MakeShared<List<int32_t>>(kOfferRoom);
        link->m_boxPrizes[i] = MakeShared<List<int32_t>>(kOfferRoom);
    }
}

template <class T>
const Shared<T>& BattleSkillPoolLink::WriteOver(Kept<T>& kept, const T& from)
{
    Shared<T>* free = std::ranges::find_if(kept, [](const Shared<T>& list) { return !list || list.use_count() == 1; });
    if (free == kept.end()) {
        free = &kept.front();
        *free = nullptr;
    }
    if (!*free) {
        *free = MakeShared<T>(from.Count());
    }
    (*free)->Clear();
    (*free)->AddRange(from);
    return *free;
}

int32_t BattleSkillPoolLink::mapId() const
{
    return m_scene && m_scene->battleArgs() ? m_scene->battleArgs()->mapId : 0;
}

int32_t BattleSkillPoolLink::mainWeaponId() const
{
    return m_scene && m_scene->battleArgs() ? m_scene->battleArgs()->mainWeaponId : 0;
}

BattleUIStatus BattleSkillPoolLink::curStatus() const
{
    return m_scene ? m_scene->curStatus : BattleUIStatus::Normal;
}

void BattleSkillPoolLink::SetCurStatus(BattleUIStatus status)
{
    if (m_scene) {
        m_scene->curStatus = status;
    }
}

void BattleSkillPoolLink::SetStartUpLevel(int32_t level)
{
    if (m_scene) {
        m_scene->startUpLevel = level != 0;
    }
}

void BattleSkillPoolLink::Pause()
{
    if (m_scene) {
        m_scene->Pause();
    }
}

bool BattleSkillPoolLink::hasEnded() const
{
    return m_scene && m_scene->hasEnded();
}

SkillPoolHero* BattleSkillPoolLink::player()
{
    return m_scene ? m_scene->player() : nullptr;
}

// The pool's lists are reused by its next draw, so a window gets lists of its own: ones that no window holds any
// more, written over.
void BattleSkillPoolLink::ShowSkillChoice(const List<int32_t>& groups)
{
    WindowLink::Get().Open(WindowNames::BattleSkillWindow, WriteOver(m_offers, groups));
}

void BattleSkillPoolLink::ShowSkillBox(const PoolRows& pool, const List<int32_t>& winningIndexes,
                                       const List<int32_t>& shown)
{
    WindowLink::Get().Open(WindowNames::BattleBoxWindow, WriteOver(m_boxPools, pool),
                           WriteOver(m_boxWinners, winningIndexes), WriteOver(m_boxPrizes, shown));
}

} // namespace TansyGame
