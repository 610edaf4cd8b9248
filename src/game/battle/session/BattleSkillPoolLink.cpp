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

/// More than a choice offers: a list written over takes no more room.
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
    // A level's offer reaches its window as a value of a type that the first offer registered, in its frame.
    OrvenKit::TypeTraits<List<int32_t>>::ID();
    OrvenKit::TypeTraits<Shared<List<int32_t>>>::ID();
    for (Shared<List<int32_t>>& offer : link->m_offers) {
        offer = MakeShared<List<int32_t>>(kOfferRoom);
    }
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

void BattleSkillPoolLink::ShowSkillChoice(const List<int32_t>& groups)
{
    // The pool's lists are reused by its next draw, so the window gets a list of its own: one that no window holds
    // any more, written over.
    Shared<List<int32_t>>* free = std::ranges::find_if(
        m_offers, [](const Shared<List<int32_t>>& offer) { return !offer || offer.use_count() == 1; });
    if (free == m_offers.end()) {
        free = &m_offers.front();
        *free = nullptr;
    }
    if (!*free) {
        *free = MakeShared<List<int32_t>>(groups.Count());
    }
    List<int32_t>& offer = **free;
    offer.Clear();
    offer.AddRange(groups);
    WindowLink::Get().Open(WindowNames::BattleSkillWindow, *free);
}

void BattleSkillPoolLink::ShowSkillBox(const List<Row<DBConfig::SkillRogueGroup>>& pool,
                                       const List<int32_t>& winningIndexes, const List<int32_t>& shown)
{
    WindowLink::Get().Open(WindowNames::BattleBoxWindow, List<Row<DBConfig::SkillRogueGroup>>(pool),
                           List<int32_t>(winningIndexes), List<int32_t>(shown));
}

} // namespace TansyGame
