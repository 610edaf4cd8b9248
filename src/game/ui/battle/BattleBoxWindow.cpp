#include "game/ui/battle/BattleBoxWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/StageMessages.h"
#include "game/signals/EffectSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/combat/SkillPassive.h"
#include "game/tables/system/Global.h"
#include "game/tools/AudioAPIWrapper.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/framework/MeshesAhead.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/widgets/LoopList.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/values/TypeID.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/SystemStateBlock.h"
#include "objects/vfx/GOU_VFXPlayer.h"

#include <cmath>
#include <numbers>

namespace TansyGame {

using namespace BattleCells;
using DBConfig::Skill;
using DBConfig::SkillPassive;

namespace {

/// The music's state, its volumes and its callbacks.
constexpr auto kMusicState = static_cast<OrvenKit::SystemStateType>(50);
constexpr float kPrizesAfter = 1;
constexpr float kMusicFade = 0.3F;
constexpr float kReelInterval = 0.5F;
/// How far from its stop a hurried reel goes on.
constexpr int32_t kLastCells = 10;
/// A reel shows three cells, and parts of two more as it scrolls.
constexpr int32_t kCellsInAReel = 5;

void ShowSkillIcon(Ref<Transform> cell, std::string_view icon, std::string_view tag)
{
    SetConfigSprite(ImageOf(cell, "Icon"), icon);
    if (!tag.empty()) {
        Show(cell, "skillTag", true);
        SetConfigSprite(ImageOf(cell, "skillTag"), tag);
    }
}

/// The most levels that a skill has.
constexpr int32_t kReelsMostLevels = 16;

/// Copies `from` into `into`, which keeps its room.
template <class T>
void KeepCopy(List<T>& into, const List<T>& from)
{
    into.Clear();
    into.AddRange(from);
}

/// The list of a reel's cells, in its scroll.
Ref<LoopList> ReelCells(Ref<Transform> reel)
{
    const Ref<Transform> holder = reel->childCount() > 0 ? reel->child(0) : nullptr;
    const Ref<Transform> scroll = holder ? Part(holder, "LoopScroll") : nullptr;
    return scroll ? scroll->GetComponent<LoopList>() : nullptr;
}

} // namespace

ENGINE_REGISTER(BattleBoxWindow)
{
    ENGINE_FIELDS(m_SkillPoolList, m_BoxPoint, m_BtnSkip, m_BtnSkipAll, m_ScrollEffect, m_BoxEffectNode);
    type.Field("m_BoxOpen", &Self::m_BoxOpen).Optional();
    type.Field("m_ScrollTime", &Self::m_ScrollTime);
    type.Field("m_ScrollSigleTime", &Self::m_ScrollSigleTime);
}

int32_t BattleBoxWindow::StopCell(int32_t winningIndex, int32_t poolCount, int32_t reel, float scrollTime,
                                  float cellTime)
{
    if (poolCount < 1) {
        return winningIndex;
    }
    const auto half = static_cast<int32_t>(scrollTime / cellTime * 0.5F);
    const auto quarter = static_cast<int32_t>(scrollTime / cellTime * 0.25F);
    return winningIndex + poolCount * (half / poolCount + quarter / poolCount * reel) - 2;
}

void BattleBoxWindow::OnPrepare()
{
    // A chest opens minutes into a fight: its reels, its box's effects and one of each reel's for every reel are made
    // as the battle begins, where its first opening loaded and copied them in the frames of its roll.
    const int32_t reels = randomNumPool.back();
    m_SkillPoolList->MakeCells(reels);
    for (const Ref<Transform> reel : m_SkillPoolList->transform()->children()) {
        if (const Ref<LoopList> cells = ReelCells(reel)) {
            cells->MakeCells(kCellsInAReel);
        }
    }
    if (const Ref<VFXManager> effects = VFXManager::TryGet()) {
        for (const std::string_view box : m_boxEffects) {
            effects->Reserve(box, 1);
        }
        effects->Reserve(c_EffectNameStartBar, reels);
        effects->Reserve(c_EffectNameChoose, reels);
    }
    // The box's effect and each reel's two at once, each under a node of its own, whose list of children it joins.
    vfxPlayer()->ReserveRecords(1 + 2 * reels);
    MakeRoomForAUIEffectUnder(m_BoxEffectNode);
    for (const Ref<Transform> reel : m_SkillPoolList->transform()->children()) {
        const Ref<Transform> holder = reel->childCount() > 0 ? reel->child(0) : nullptr;
        MakeRoomForAUIEffectUnder(Part(holder, "LoopScroll"));
        MakeRoomForAUIEffectUnder(Part(holder, "border"));
    }
    SkillHelper::sharedInstance().MakeRoomForABox();
    // The box's lists, copied out of its arguments, and the prizes, handed on to the prizes' window, which copies them
    // as it opens.
    const int32_t pool = SkillHelper::sharedInstance().boxPoolRoom();
    m_Pool.SetCapacity(std::max(m_Pool.Capacity(), pool));
    for (List<int32_t>* drawn : {&m_RandomSkills, &m_WinningIndex}) {
        drawn->SetCapacity(std::max(drawn->Capacity(), SkillHelper::kMostBoxDraws));
    }
    SkipAllFrom();
    Listen();
    MakeRoomForUIEffects();
    // The prizes' window is opened with values of types that the first chest registered, in its frame.
    OrvenKit::TypeTraits<Shared<List<int32_t>>>::ID();
    OrvenKit::TypeTraits<Shared<OrvenKit::SystemStateBlock>>::ID();
    if (!m_prizes) {
        m_prizes = MakeShared<List<int32_t>>(SkillHelper::kMostBoxDraws);
    }
    SetHandlers();
    ShowEveryIconAhead();
}

void BattleBoxWindow::SetHandlers()
{
    // Once for the window, rather than at every opening: each handler set takes from the heap.
    if (std::exchange(m_handlersSet, true)) {
        return;
    }
    UIExtension::OnClickSet(m_BtnSkip, {this, &BattleBoxWindow::Skip});
    UIExtension::OnClickSet(m_BtnSkipAll, {this, &BattleBoxWindow::SkipAll});
}

void BattleBoxWindow::ShowEveryIconAhead()
{
    // Every icon that a reel may turn past, of every skill of the battle's pool at each of its levels, is shown once in
    // each cell of every reel, and the box built as its canvas would draw it: the pictures are loaded and kept, and the
    // images take their meshes' room, where the first roll did that in its frames. Each cell is filled anew as it turns
    // in; the prizes' list shows the same pictures.
    std::vector<Ref<Transform>> cells;
    for (const Ref<Transform> reel : m_SkillPoolList->transform()->children()) {
        reel->sceneObject()->SetActive(true);
        if (const Ref<LoopList> list = ReelCells(reel)) {
            for (const Ref<Transform> cell : list->waitingCells()) {
                cell->sceneObject()->SetActive(true);
                cells.push_back(cell);
            }
        }
    }
    const int32_t pool = SkillHelper::sharedInstance().skillRogueGroup();
    for (const auto& [group, row] : DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(pool)) {
        for (int32_t lv = 1; lv <= kReelsMostLevels; ++lv) {
            const Row<Skill> active = Skill::GetSkillByGroupAndLevel(row->SkillId, lv);
            const Row<SkillPassive> passive =
                active ? nullptr : SkillPassive::GetSkillByGroupAndLevel(row->SkillId, lv);
            if (!active && !passive) {
                break;
            }
            const std::string_view icon = active ? active->Icon : passive->Icon;
            const std::string_view tag = active ? active->IconTag : std::string_view();
            for (const Ref<Transform> cell : cells) {
                ShowSkillIcon(cell, icon, tag);
            }
            // Kept for the window: the pictures' sweep lets go of what no image shows, and a chest may come minutes
            // later, after the boss.
            for (const std::string_view picture : {icon, tag}) {
                if (!picture.empty()) {
                    CommonUtils::KeepSpriteByConfigPath(this, picture);
                }
            }
        }
    }
    // Each reel turned once, so that its view takes its cells in and lays them out, then emptied: an opening fills it
    // anew.
    for (const Ref<Transform> reel : m_SkillPoolList->transform()->children()) {
        if (const Ref<LoopList> list = ReelCells(reel)) {
            list->SetListData(-1, [](int32_t, Ref<Transform>) {});
            list->SetListData(0, [](int32_t, Ref<Transform>) {});
        }
    }
    BuildMeshesAhead(*this);
    // The box's opening, the reels' entrances and their frames' pulses, whose first plays bound their properties and
    // made their tweens.
    for (const Ref<Sequencer>& sequence : GetComponentsInChildren<Sequencer>(Engine::Inactive::Include)) {
        sequence->MakeAhead();
    }
    for (const Ref<Transform> cell : cells) {
        cell->sceneObject()->SetActive(false);
    }
    for (const Ref<Transform> reel : m_SkillPoolList->transform()->children()) {
        reel->sceneObject()->SetActive(false);
    }
}

void BattleBoxWindow::OnEnabled()
{
    UIWindow::OnEnabled();
    m_IsStartScrollSkill = false;
    m_leaving = false;
    m_SkillPoolList->SetListData(0, [](int32_t, Ref<Transform>) {});
    Listen();
    if (const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet()) {
        soundData = sounds->Capture(kMusicState);
        sounds->StopMusic();
    }
    // Through the game's music switch, so that a player who has turned the music off hears none.
    AudioAPIWrapper::PlayMusic(selectSkillMusic, kMusicFade);
    if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
        manager->Close(WindowIDsStatic::BattleExpWindow());
    }
}

void BattleBoxWindow::OnBeforeOpen()
{
    SetHandlers();
    const Shared<Msg::StageMain>& stages = NetStage::sharedInstance().stageMainInfo();
    const int32_t finished = stages ? stages->m_nowFinishStageId : 0;
    m_BtnSkipAll->sceneObject()->SetActive(finished >= SkipAllFrom());
}

int32_t BattleBoxWindow::SkipAllFrom()
{
    // Read once: the first read of a setting's key keeps the key, in the frame of the first chest.
    if (m_skipAllFrom < 0) {
        m_skipAllFrom = DBConfig::Global::GetIntValue("SkipSkillBox_stage");
    }
    return m_skipAllFrom;
}

void BattleBoxWindow::OnDisabled()
{
    UIWindow::OnDisabled();
    StopAllRoutines();
    m_ScrollEffect->SetActive(false);
    StopUIEffect(vfxPlayer(), boxEffectId);
}

void BattleBoxWindow::Listen()
{
    // Once, as the window is prepared or else as it first opens: subscribing at each opening and leaving at each
    // closing took the heap in the frames of every chest.
    if (std::exchange(m_listening, true)) {
        return;
    }
    WhileAlive(Sig().Effect.EffectShowEnd.Subscribe(this, &BattleBoxWindow::ShowSkill));
    if (m_BoxOpen) {
        WhileAlive(m_BoxOpen->onMessage.Subscribe([this](std::string_view message) { OnBoxMessage(message); }));
    }
}

void BattleBoxWindow::OnBoxMessage(std::string_view message)
{
    if (message == kBoxOpened && isActiveAndEnabled()) {
        Sig().Effect.EffectShowEnd.Raise();
    }
}

void BattleBoxWindow::ShowSkill()
{
    if (m_IsStartScrollSkill || !isActiveAndEnabled()) {
        return;
    }
    m_IsStartScrollSkill = true;
    KeepPrizes();
    const int32_t size = SkillHelper::GetSkillRandomIndex(m_RandomSkills.Count());
    m_SkillNum = std::min<int32_t>(randomNumPool[size], m_RandomSkills.Count());
    StartRoll(ArgList<Row<DBConfig::SkillRogueGroup>>(0), ArgList<int32_t>(1));
    StopUIEffect(vfxPlayer(), boxEffectId);
    boxEffectId = PlayUIEffect(vfxPlayer(), m_boxEffects.at(static_cast<size_t>(size)), m_BoxEffectNode);
}

void BattleBoxWindow::StartRoll(const PoolRows& skillPool, const List<int32_t>& winningIndex)
{
    m_RawCompleteCount = 0;
    m_ScrollIndex = -1;
    m_IsSkipLock = false;
    m_IsSkipAll = false;
    // Into the window's own lists, which keep their room from one box to the next.
    KeepCopy(m_Pool, skillPool);
    KeepCopy(m_WinningIndex, winningIndex);
    m_SkillPoolList->SetListData(
        m_SkillNum, [this](int32_t reel, Ref<Transform> entry) { SetUpReel(reel, entry); }, true, kReelInterval);
}

void BattleBoxWindow::SetUpReel(int32_t reel, Ref<Transform> entry)
{
    const Ref<Transform> holder = entry->childCount() > 0 ? entry->child(0) : nullptr;
    if (!holder) {
        return;
    }
    m_BoxPoint->SetPosition(holder->position());
    Show(holder, "border", false);
    const int32_t winning = reel < m_WinningIndex.Count() ? m_WinningIndex[reel] : 0;
    const int32_t target = StopCell(winning, m_Pool.Count(), reel, m_ScrollTime, m_ScrollSigleTime);
    if (const Ref<Transform> scroll = Part(holder, "LoopScroll")) {
        if (const Ref<LoopList> cells = scroll->GetComponent<LoopList>()) {
            cells->SetListData(
                -1, [this, reel, target](int32_t index, Ref<Transform> cell) { FillCell(reel, target, index, cell); });
        }
    }
    const auto startReel = [this, reel, target, holder] {
        // The entrance plays on after the box has closed.
        if (!isActiveAndEnabled()) {
            return;
        }
        if (reel == 0) {
            m_ScrollEffect->SetActive(true);
        }
        PlayUIEffect(vfxPlayer(), c_EffectNameStartBar, Part(holder, "LoopScroll"));
        StartRoutine(StartRollAnima(holder, reel, 0, target));
    };
    if (const Ref<Sequencer> sequence = entry->GetComponent<Sequencer>()) {
        sequence->Replay(startReel);
    } else {
        startReel();
    }
}

void BattleBoxWindow::FillCell(int32_t reel, int32_t target, int32_t index, Ref<Transform> cell) const
{
    if (m_Pool.Count() < 1) {
        return;
    }
    const int32_t group =
        index == target + 2 ? m_RandomSkills[reel] : m_Pool[std::abs(index) % m_Pool.Count()]->SkillId;
    Show(cell, "skillTag", false);
    if (const Shared<ISkill> owned = SkillHelper::sharedInstance().GetOwnerSkilEntityByGroup(group)) {
        if (const Row<Skill> row = Skill::Get(owned->id())) {
            ShowSkillIcon(cell, row->Icon, row->IconTag);
        } else if (const Row<SkillPassive> passive = SkillPassive::Get(owned->id())) {
            ShowSkillIcon(cell, passive->Icon, {});
        }
        return;
    }
    // A skill that the hero does not hold, a mixed one or one of the pool's others, shows its first level's picture,
    // where a cell taken back from further up the reel would go on showing the skill that it last held.
    if (const Row<Skill> row = Skill::GetSkillByGroupAndLevel(group, 1)) {
        ShowSkillIcon(cell, row->Icon, row->IconTag);
    } else if (const Row<SkillPassive> passive = SkillPassive::GetSkillByGroupAndLevel(group, 1)) {
        ShowSkillIcon(cell, passive->Icon, {});
    }
}

Routine BattleBoxWindow::StartRollAnima(Ref<Transform> reel, int32_t index, float /*time*/, int32_t scrollIndex)
{
    const Ref<Transform> scroll = Part(reel, "LoopScroll");
    const Ref<RecyclingScrollView> view = scroll ? scroll->GetComponent<RecyclingScrollView>() : nullptr;
    const int32_t target = scrollIndex;
    const float cell = m_ScrollSigleTime;
    for (int32_t c = 1;; ++c) {
        if (c > target) {
            m_IsSkipLock = false;
            m_ScrollIndex = index;
            m_RawCompleteCount += 1;
            if (view) {
                view->ScrollToCellWithinTime(target, cell);
            }
            if (const Ref<Transform> border = Part(reel, "border")) {
                border->SetLocalScale(Vector3(1, 1, 1));
                border->sceneObject()->SetActive(true);
                if (const Ref<Sequencer> sequence = border->GetComponent<Sequencer>()) {
                    sequence->Replay([border] {
                        if (border && border->localScale().x > 1) {
                            border->SetLocalScale(Vector3(1, 1, 1));
                        }
                    });
                }
            }
            PlayUIEffect(vfxPlayer(), c_EffectNameChoose, Part(reel, "border"));
            if (m_RawCompleteCount < m_SkillNum) {
                co_return;
            }
            co_await RealSeconds(kPrizesAfter);
            ShowPrizes();
            co_return;
        }
        float wait = cell;
        float move = cell;
        if (c <= 9 || c >= target - kLastCells) {
            wait = std::sin(static_cast<float>(c) / static_cast<float>(target) * std::numbers::pi_v<float>) * cell;
            move = cell - wait;
        }
        if (view) {
            view->ScrollToCellWithinTime(c, move);
        }
        co_await RealSeconds(wait);
        if (m_IsSkipLock && m_ScrollIndex == index) {
            m_IsSkipLock = false;
            c = target - kLastCells;
        }
        if (m_IsSkipAll) {
            ShowPrizes();
            co_return;
        }
    }
}

void BattleBoxWindow::Skip()
{
    if (m_IsSkipLock) {
        return;
    }
    m_IsSkipLock = true;
    m_ScrollIndex += 1;
}

void BattleBoxWindow::SkipAll()
{
    if (!m_IsStartScrollSkill) {
        KeepPrizes();
        ShowPrizes();
        return;
    }
    m_IsSkipAll = true;
}

template <class T>
const List<T>& BattleBoxWindow::ArgList(int32_t index) const
{
    static const List<T> none;
    const List<T>* list = FindArgObject<List<T>>(index);
    return list ? *list : none;
}

void BattleBoxWindow::KeepPrizes()
{
    KeepCopy(m_RandomSkills, ArgList<int32_t>(2));
    // Made as the window is prepared; a box opened without that makes it now.
    if (!m_prizes) {
        m_prizes = MakeShared<List<int32_t>>(SkillHelper::kMostBoxDraws);
    }
    KeepCopy(*m_prizes, m_RandomSkills);
}

void BattleBoxWindow::ShowPrizes()
{
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    const Shared<OrvenKit::SystemStateBlock> music = soundData;
    // A reel's routine asks for this, and closing the window ends the routines: the switch waits for the next frame.
    // The prizes stay in the window's list until its next box.
    DeferredActionQueue::PostAction(this, [this, music] {
        Close();
        // A box that rolled on while the battle ended leaves its result in front.
        const Ref<BattleScene> scene = BattleScene::TryGet();
        if (scene && scene->hasEnded()) {
            scene->curStatus = {};
            return;
        }
        if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
            manager->Open(WindowIDsStatic::GetBoxSkillWindow(), m_prizes, music);
        }
    });
}

} // namespace TansyGame
