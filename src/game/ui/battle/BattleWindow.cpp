/*
 * Runs the battle's HUD: it resets its nodes in OnAfterOpen, listens to battle and window events,
 * and polls time, kills and gold in OnFrame. Score gains pass through OnGameScroeChanged, which
 * pools those that come too quickly, to ShowScore, which takes banners from m_scoreQueue and gets
 * them back when they end. Much of the opening is spent on measuring texts and making banners at
 * their largest, so that the fight's frames need not. When a stage ends, the slots lead to
 * OnQuitBattle, which opens the result or goes straight to the lobby.
 */
#include "game/ui/battle/BattleWindow.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/cameras/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/Canvases.h"
#include "engine/ui/controls/Slider.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/lobby/NetGM.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/NetShell.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/ChallengeStageSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Global.h"
#include "game/tools/joystick/JoystickController.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/battle/BattleHudWidgets.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace TansyGame {

using namespace BattleCells;
using Type = BattleArgs::Type;

namespace {

// The kill, boss, event and item texts are formats that take the points gained; kTextScore is a
// plain title.
constexpr int32_t kTextKill = 1000321;
constexpr int32_t kTextBoss = 1000322;
constexpr int32_t kTextEvent = 1000323;
constexpr int32_t kTextItem = 1000320;
constexpr int32_t kTextScore = 3500040;
/// As many digits as the largest count, and each of them, so that their glyphs are drawn too.
constexpr int32_t kEveryDigit = 1234567890;
constexpr int32_t kScoreShortFrom = 100000;

} // namespace

ENGINE_REGISTER(BattleWindow)
{
    ENGINE_FIELDS(m_game_type_1, m_game_type_2, m_gameProgress, m_gameTimeNode, m_gameTime, m_killCount, m_goldCount,
                  m_gamePointRoot, m_gamewarKIllCountNode, m_gamewarKIllCount, m_timeline_start_node,
                  m_timeline_start_txt, m_btnEffects, m_total_score_node, m_gameScoreTxt, m_scoreTitle, m_scoreShowNode,
                  m_scoreItem, m_monster_left_node, m_skillCoolRoot, m_bossHpBack, m_bossHpValue, m_BossRushBoxNode,
                  m_BossRushBox, m_BossRushLv, m_warning_1, m_warning_text, m_warning_eventNode,
                  m_warning_event_active_Node, m_warning_event_finished_Node, m_event_name, m_event_desc,
                  m_event_finished_text, m_event_success_node, m_event_failed_node, m_event_failed_text,
                  m_event_time_node, m_event_time_text, m_TipsNode, m_TipsRoot, m_topTrans, m_btnPause,
                  m_battleItemRoot, m_battleItemNode, m_master_skill_list, m_WeaponSkillList, m_skillSummary,
                  m_skillSummaryNode, m_expGuid, m_controllGuid, m_controllGuidBtn, m_editorNode, m_clear_skill_cd_btn,
                  m_gmNode, m_BtnShowUI, m_monsterCount);
    // A layout may leave these out.
    type.Field("m_playerRoot", &Self::m_playerRoot).Optional();
    type.Field("m_playerHpImg", &Self::m_playerHpImg).Optional();
    type.Field("m_bulletNum", &Self::m_bulletNum).Optional();
    type.Field("m_bossNode", &Self::m_bossNode).Optional();
    type.Field("m_bossHp", &Self::m_bossHp).Optional();
    type.Field("m_helpNodeGo", &Self::m_helpNodeGo).Optional();
    type.Field("m_bossDeadTipsNodeGo", &Self::m_bossDeadTipsNodeGo).Optional();
    type.Field("m_ViewMaskNode", &Self::m_ViewMaskNode).Optional();
}

// Without a scene this is false for any type, so a negated test is true then.
bool BattleWindow::IsType(const Ref<BattleScene>& scene, Type type)
{
    return scene && scene->battleType() == static_cast<int32_t>(type);
}

// Index 1 gives "battle_boss_1".
std::string BattleWindow::BossBar(int32_t index)
{
    return "battle_boss_" + std::to_string(index);
}

Ref<BattleScene> BattleWindow::battleScene()
{
    return BattleScene::TryGet();
}

// Null without a scene or a hero. It is a bare pointer, so callers ask for it anew each time and
// do not keep it.
PlayerUnit* BattleWindow::player()
{
    const Ref<BattleScene> scene = battleScene();
    return scene ? scene->player() : nullptr;
}

void BattleWindow::OnAwake()
{
    UIExtension::OnClickSet(m_controllGuidBtn, {this, &BattleWindow::OnClickGuidBtn});
    UIExtension::OnClickSet(m_btnPause, {this, &BattleWindow::OnClickPause});
    ShowGuid();
}

void BattleWindow::OnClickPause()
{
    windowsManager()->Open(WindowIDsStatic::BattlePauseWindow());
}

// Puts the nodes back to their starting state, then subscribes, then fills in what the battle
// already holds. The window may open on a battle under way, so nothing here may assume a clock at
// 0.
void BattleWindow::OnAfterOpen()
{
    // The lobby's floating debug button would lie over the battle and its result; the HUD has its own tools, and the
    // lobby's main window brings the button back.
    WindowIDsStaticCache::SafeCloseWindow(WindowIDsStatic::GmButton());
    if (m_playerRoot) {
        m_playerRoot->sceneObject()->SetActive(true);
    }
    m_skillCoolRoot->SetActive(false);
    m_bossHpValue->sceneObject()->SetActive(false);
    if (m_bossNode) {
        m_bossNode->SetActive(false);
    }
    m_battleItemNode->SetActive(false);
    if (m_helpNodeGo) {
        m_helpNodeGo->SetActive(false);
    }
    m_event_time_node->SetActive(false);

    m_bossHpBgIndex = 1;
    m_curHurt = 0;
    m_totalHurt = 0;
    m_game_type_1->SetActive(true);
    m_bossHpBack->sceneObject()->SetActive(false);
    m_game_type_2->SetActive(false);
    m_gameProgress->SetValue(0);
    // Comes before the counters get their first texts, so that these already find the room made.
    MakeRoomForCounts();
    m_gameTime->SetText("");
    // No battle time is negative, so the counters below show the time left even before the clock moves.
    m_lastTime = -1;
    m_gameTimeNode->SetActive(true);
    m_BossRushBoxNode->SetActive(false);
    m_total_score_node->SetActive(true);
    if (m_scoreTitle) {
        m_scoreTitle->sceneObject()->SetActive(true);
        m_scoreTitle->SetTextById(kTextScore);
    }
    // Needs m_bossHpBgIndex, which is set back to 1 above.
    SetBattleSprite(m_bossHp, BossBar(m_bossHpBgIndex));
    m_gamewarKIllCount->SetText("");
    m_gamewarKIllCountNode->SetActive(false);

    const Ref<BattleScene> scene = battleScene();
    // The boss may already be dead as the HUD opens, and then its death event will not come again.
    // The experience window is opened here for the same battle types as in OnBossDead.
    if (scene && scene->mapCtr() && scene->mapCtr()->IsBossDead() && !IsType(scene, Type::WarGame) &&
        !IsType(scene, Type::Arena) && !IsType(scene, Type::BossRush)) {
        windowsManager()->Open(WindowIDsStatic::BattleExpWindow());
    }

    RegisterEvents();
    m_tipsArrowCache.Init();
    PrepareArrows();
    ShowBattleItems();
    InitGamePoint();
    // The type All has no banner, so this call serves to write the score label.
    OnGameScroeChanged(ScoreType::All, 0);
    InitBossRushScore();
    InitWarGameInfo();
    ShowMasterSkills();
    SetWeaponList();
    InitScore();
    ShowSkillSummary();
    InitEditorNode();

    // Stays after the set-up above, which switches the mode, time and score nodes on; done
    // earlier, this hiding would be undone.
    if (IsType(scene, Type::Arena)) {
        m_game_type_1->SetActive(false);
        m_gameTimeNode->SetActive(false);
        m_total_score_node->SetActive(false);
        m_monster_left_node->SetActive(false);
    }
    // From the first frame, not from the first one with a hero.
    UpdateGameProgress();
}

void BattleWindow::OnBeforeClose()
{
    CloseExpWindow();
    ClearEvents();
    ForgetTheTools();
    m_tipsArrowCache.Dispose();
}

// Repeats the clean-up of OnBeforeClose for a window that goes without being closed. ClearEvents
// does nothing the second time, since its flag is already down.
void BattleWindow::OnDispose()
{
    CancelHides();
    m_tipsArrowCache.Dispose();
    ClearEvents();
    ForgetTheTools();
    StopAllRoutines();
    m_warning.Stop();
    m_viewTween.Kill();
}

void BattleWindow::CancelHides()
{
    // Each id is reset after its cancel, so a later cancel cannot act on an action that is long
    // gone.
    for (ID64* pending : {&m_showHelpNode, &m_showBossDeadWarning, &m_showTimelineStart, &m_eventStart, &m_eventEnd}) {
        DeferredActionQueue::Cancel(*pending);
        *pending = {};
    }
}

// The flag lets repeated openings subscribe once until ClearEvents lowers it.
void BattleWindow::RegisterEvents()
{
    if (std::exchange(m_subscribed, true)) {
        return;
    }
    WhileOpen(Sig().ChallengeStage.ChallengeStageEnd.Subscribe(this, &BattleWindow::ChallengeStageEnd_slot));
    WhileOpen(Sig().MainStage.StageMainEnd.Subscribe(this, &BattleWindow::StageMainEnd_slot));
    // Nothing answers a test battle's end, so it shows what the battle holds, as a challenge stage's does.
    WhileOpen(Sig().Battle.TestBattleEnd.Subscribe(this, &BattleWindow::ChallengeStageEnd_slot));
    // The guide is prepared and the level-up listened for only as long as no level-up has been
    // heard.
    if (!m_levelUpHeard) {
        PrepareExpGuide();
        WhileOpen(Sig().Battle.LevelUp.Subscribe(this, &BattleWindow::LevelUp_slot));
    }
    if (const Ref<WindowsManager> manager = windowsManager()) {
        // These two are not wrapped in WhileOpen, so ClearEvents has to take them back by hand.
        manager->SubscribeToAnyWindowEvent(WindowEvent::OnWillOpen, {this, &BattleWindow::OnPopUpOpening});
        manager->SubscribeToAnyWindowEvent(WindowEvent::OnClosed, {this, &BattleWindow::OnPopUpClosed});
    }
    // The reload and cool-down events change nothing on this display.
    BattleUIOpt& ui = *BattleUIOpt::sharedInstance();
    WhileOpen(ui.onMissileEmit.Subscribe(this, &BattleWindow::ShowMissileCount));
    WhileOpen(ui.onShowWarning.Subscribe(this, &BattleWindow::ShowWarning));
    WhileOpen(ui.onBossSpawn.Subscribe(this, &BattleWindow::OnBossSpawn));
    WhileOpen(ui.onBossDead.Subscribe(this, &BattleWindow::OnBossDead));
    WhileOpen(ui.onEntityHpChanged.Subscribe(this, &BattleWindow::OnEntityHpChanged));
    WhileOpen(ui.onShowMonsterArrow.Subscribe(this, &BattleWindow::OnShowMonsterArrow));
    WhileOpen(ui.onShowItemArrow.Subscribe(this, &BattleWindow::OnShowItemArrow));
    WhileOpen(ui.onArrowDelete.Subscribe(this, &BattleWindow::OnArrowDelete));
    WhileOpen(ui.onPlayerViewChanged.Subscribe(this, &BattleWindow::OnViewChanged));
    WhileOpen(ui.onAdItemSkillUse.Subscribe(this, &BattleWindow::OnAdItemSkillUse));
    WhileOpen(ui.onGameScroeChanged.Subscribe(this, &BattleWindow::OnGameScroeChanged));
    WhileOpen(BattleEvents::onMapEventActived.Subscribe(this, &BattleWindow::OnMapEventActived));
    WhileOpen(BattleEvents::onMapEventFinished.Subscribe(this, &BattleWindow::OnMapEventFinished));
    WhileOpen(BattleEvents::onMapEventFailedCountDown.Subscribe(this, &BattleWindow::OnMapEventFailedCountDown));
    WhileOpen(BattleEvents::onGameWarTimeLineFinished.Subscribe(this, &BattleWindow::OnGameWarTimeLineFinished));
    WhileOpen(BattleEvents::onGameWarTimeLineBegin.Subscribe(this, &BattleWindow::OnGameWarTimeLineBegin));
    WhileOpen(BattleEvents::onSkillHurt.Subscribe(this, &BattleWindow::OnSkillHurt));
    WhileOpen(BattleEvents::onEnemyMasterSpawn.Subscribe(this, &BattleWindow::OnEnemyMasterSpawn));
    WhileOpen(BattleEvents::onUnitHurted.Subscribe(this, &BattleWindow::OnUnitHurted));
}

// Undoes the two subscriptions made with the windows manager. The event, object and method given
// here must match those in RegisterEvents, so change them together.
void BattleWindow::ClearEvents()
{
    if (!std::exchange(m_subscribed, false)) {
        return;
    }
    if (const Ref<WindowsManager> manager = windowsManager()) {
        manager->UnsubscribeToAnyWindowEvent(WindowEvent::OnWillOpen, {this, &BattleWindow::OnPopUpOpening});
        manager->UnsubscribeToAnyWindowEvent(WindowEvent::OnClosed, {this, &BattleWindow::OnPopUpClosed});
    }
}

namespace {

// A pop-up is any window of the top layer; a window without an id does not count.
bool IsPopUp(const Ref<Window>& window)
{
    return window && window->windowID() && window->windowID()->layerID == LayerIDsStatic::TopLayer();
}

} // namespace

void BattleWindow::OnPopUpOpening(Ref<Window> window)
{
    if (IsPopUp(window)) {
        JoystickCenter::SetStickHidden(true);
    }
}

void BattleWindow::OnPopUpClosed(Ref<Window> window)
{
    if (!IsPopUp(window)) {
        return;
    }
    // Asks about the whole layer: with two pop-ups open, closing one leaves the stick hidden until
    // the other closes too.
    JoystickCenter::SetStickHidden(windowsManager()->IsAnyOpenInLayer(LayerIDsStatic::TopLayer()));
}

// Without a hero nothing below runs, the clock and the counters included; this is why OnAfterOpen
// updates the progress once by itself.
void BattleWindow::OnFrame()
{
    UIWindow::OnFrame();
    PlayerUnit* hero = player();
    if (hero == nullptr) {
        return;
    }
    if (const Ref<Transform> body = hero->trans()) {
        UpdatePlayerUI(body->position());
    }
    m_tipsArrowCache.Update(hero->positon());
    UpdateGameProgress();
    if (NetGM::sharedInstance().GmLevel() > 0) {
        ShowDebugInfo();
    }
}

// Keeps the node over the hero by turning the world position into a canvas position, of which x
// and y are used. The node is optional in the layout.
void BattleWindow::UpdatePlayerUI(Vector3 world)
{
    if (!m_playerRoot) {
        return;
    }
    if (!m_playerRoot->sceneObject()->activeSelf()) {
        m_playerRoot->sceneObject()->SetActive(true);
    }
    const Vector3 at = windowsManager()->WorldToAnchoredPosition(world, OrvenKit::EngineUtils::mainCamera());
    m_playerRoot->SetAnchoredPosition(Vector2(at.x, at.y));
}

// Runs each frame, so values are compared with the last ones shown and a label is written only
// when its number has changed.
void BattleWindow::UpdateGameProgress()
{
    const Ref<BattleScene> scene = battleScene();
    if (!scene) {
        return;
    }
    // A war game measures progress by kills and not by time: with 50 needed and 20 made, the bar
    // stands at 0.4 and the text says 30 are left. The return skips the clock, kill and gold
    // labels.
    if (IsType(scene, Type::WarGame)) {
        const int32_t killed = scene->monsterKilledCount();
        if (killed != m_lastKillCount) {
            m_lastKillCount = killed;
            const int32_t need = scene->needKillCount();
            m_gameProgress->SetValue(need != 0 ? static_cast<float>(killed) / static_cast<float>(need) : 0);
            m_gamewarKIllCount->SetText(DBConfig::Language::GetStringFormat(kTextKillsLeft, need - killed));
        }
        return;
    }
    const float time = scene->gameTime();
    if (time != m_lastTime) {
        m_lastTime = time;
        const float total = scene->gameTolalTime();
        m_gameProgress->SetValue(total != 0 ? time / total : 0);
        // Both values lose their fraction before the subtraction: a total of 300 at 12.7 seconds
        // leaves 288. Past the total the result is held at 0.
        const int32_t left = std::max(static_cast<int32_t>(total) - static_cast<int32_t>(time), 0);
        m_gameTime->SetText(CommonUtils::GetTime(static_cast<float>(left)));
    }
    const int32_t killed = scene->monsterKilledCount();
    if (killed != m_lastKillCount) {
        m_lastKillCount = killed;
        m_killCount->SetText(std::to_string(killed));
    }
    if (const PlayerUnit* hero = player(); hero != nullptr && hero->goldCount() != m_lastGoldCount) {
        m_lastGoldCount = hero->goldCount();
        m_goldCount->SetText(std::to_string(m_lastGoldCount));
    }
}

// Sets a marker on the progress bar for each boss of the map. Child 0 of the root is the pattern
// to clone and is never used as a marker itself. Without a total time a position could not be
// worked out, so the method leaves.
void BattleWindow::InitGamePoint()
{
    const Ref<BattleScene> scene = battleScene();
    if (!scene || scene->gameTolalTime() <= 0 || !scene->mapCtr()) {
        return;
    }
    const float total = scene->gameTolalTime();
    const Ref<RectTransform> bar = m_gamePointRoot->As<RectTransform>();
    const float width = bar ? bar->sizeDelta().x : kDefaultBarWidth;
    if (m_gamePointRoot->childCount() < 1) {
        return;
    }
    const Ref<Transform> pattern = m_gamePointRoot->child(0);
    int32_t used = 1;
    const int32_t now = scene->mapCtr()->currentTime();
    for (const Shared<BossNode>& node : scene->mapCtr()->bossNodes()) {
        // Markers made for an earlier opening are used again before new ones are cloned.
        Ref<Transform> marker = used < m_gamePointRoot->childCount()
                                    ? m_gamePointRoot->child(used)
                                    : pattern->sceneObject()->CloneUnder(m_gamePointRoot)->transform();
        ++used;
        marker->sceneObject()->SetActive(true);
        // startTime is in milliseconds and the total in seconds, and positions are measured from
        // the bar's middle. A boss at 75000 in a battle of 300 seconds gives 0.25 - 0.5, a quarter
        // of the width left of the centre.
        const float share = static_cast<float>(node->startTime) / 1000 / total - 0.5F;
        marker->SetLocalPosition(Vector3(width * share, 0, 0));
        // The node keeps the marker's image, so it must be set before Refresh brings the marker up
        // to date.
        node->stateUI = marker->GetComponent<Image>();
        node->Refresh(now);
    }
    // Markers beyond this battle's bosses, left by one with more of them, are hidden and kept.
    for (int32_t i = used; i < m_gamePointRoot->childCount(); ++i) {
        m_gamePointRoot->child(i)->sceneObject()->SetActive(false);
    }
}

void BattleWindow::MakeRoomForCounts()
{
    const std::string count[] = {std::to_string(kEveryDigit)};
    for (const Ref<UIText>& label : {m_killCount, m_goldCount}) {
        if (label) {
            MakeRoomForTexts(*label, count);
        }
    }
    if (m_gameScoreTxt) {
        // The score may be written in full or shortened, so room is made for all digits, for the
        // short form of a large number and for the form right at the threshold.
        const std::string score[] = {std::to_string(kEveryDigit),
                                     CommonUtils::ConvertNumber(kEveryDigit, kScoreShortFrom),
                                     CommonUtils::ConvertNumber(kScoreShortFrom, kScoreShortFrom)};
        MakeRoomForTexts(*m_gameScoreTxt, score);
    }
}

// Rebuilds the queue from the banners already under the node, adds those still lacking, and lets
// them all measure their longest texts. It then does the same for the warnings and the two
// notices.
void BattleWindow::InitScore()
{
    m_scoreQueue.Clear();
    m_scoreShowing = {};
    for (const Ref<Transform>& child : m_scoreShowNode->children()) {
        if (const Ref<RectTransform> rect = child->As<RectTransform>()) {
            m_scoreQueue.Enqueue(rect);
        }
    }
    // As many banners as can show at once, made now rather than in the battle: one starts at most every `cd` seconds,
    // and each shows for its length and the frame in which it ends.
    const Ref<BattleScoreAnimaController> banner =
        m_scoreItem ? m_scoreItem->GetComponent<BattleScoreAnimaController>() : nullptr;
    const float showing = banner ? banner->length() + kScoreFrameSlack : 0;
    // An endless or undefined length could not be turned into a count, and a `cd` of 0 would
    // divide by zero.
    if (!std::isfinite(showing) || !(cd > 0)) {
        return;
    }
    // If a banner shows for 1.1 seconds and `cd` is 0.5, then 1.1 / 0.5 is cut to 2 and one is
    // added, so three banners are made. Banners already in the queue count towards that number.
    for (int32_t banners = static_cast<int32_t>(showing / cd) + 1; m_scoreQueue.Count() < banners;) {
        const Ref<RectTransform> made = m_scoreItem->CloneUnder(m_scoreShowNode)->GetComponent<RectTransform>();
        // A clone without a RectTransform would never raise the count, and the loop would not end.
        if (!made) {
            break;
        }
        m_scoreQueue.Enqueue(made);
    }
    // Each banner has the room of the longest form of each kind of score.
    std::vector<std::string> longest;
    for (const int32_t text : {kTextKill, kTextBoss, kTextEvent, kTextItem}) {
        longest.push_back(DBConfig::Language::GetStringFormat(text, kEveryDigit));
    }
    std::vector<Ref<BattleScoreAnimaController>> banners;
    // One full turn of the queue: each banner is taken from the front and put back at the end, so
    // count and order are the same afterwards.
    for (int32_t i = 0; i < m_scoreQueue.Count(); ++i) {
        const Ref<RectTransform> popUp = m_scoreQueue.Dequeue();
        if (const Ref<BattleScoreAnimaController> ready = popUp->GetComponent<BattleScoreAnimaController>()) {
            ready->Prepare(longest);
            banners.push_back(ready);
        }
        m_scoreQueue.Enqueue(popUp);
    }
    MakeRoomForEveryBannerAtOnce(banners, longest);
    // And the warnings of the time line's rows.
    std::vector<int32_t> warnings;
    const Ref<BattleScene> scene = battleScene();
    if (const Ref<TimeLineController> timeLine = scene && scene->mapCtr() ? scene->mapCtr()->curTimeLine() : nullptr) {
        for (const Shared<MonsterFactory>& factory : timeLine->factories()) {
            // A text that several factories share is taken once, and 0 or less means no warning.
            if (const int32_t text = factory->warningType();
                text > 0 && std::ranges::find(warnings, text) == warnings.end()) {
                warnings.push_back(text);
            }
        }
    }
    ShowWarningsAhead(warnings);
    ShowNoticeAhead(m_bossDeadTipsNodeGo);
    ShowNoticeAhead(m_helpNodeGo);
}

void BattleWindow::MakeRoomForEveryBannerAtOnce(std::span<const Ref<BattleScoreAnimaController>> banners,
                                                std::span<const std::string> longest)
{
    // For a moment, every banner with the longest of each kind of score and the counters at their longest: the
    // canvas's lists take the room of the fullest picture of a fight, where they grew in its frames as more banners
    // showed at once than ever before.
    // The boss's bar shows too, so that its sliced pictures build their meshes now rather than as the boss comes.
    const bool bossShown = m_bossNode && m_bossNode->activeSelf();
    if (m_bossNode) {
        m_bossNode->SetActive(true);
    }
    const std::string counted = std::to_string(kEveryDigit);
    std::vector<std::pair<Ref<UIText>, std::string>> counters;
    for (const Ref<UIText>& label : {m_killCount, m_goldCount, m_gameScoreTxt}) {
        if (label) {
            // The label's own text is kept beside it, to be put back at the end.
            counters.emplace_back(label, label->text());
            label->SetText(counted);
        }
    }
    for (const std::string& text : longest) {
        // All the banners hold the text before the canvas measures, since the room needed is that
        // of all of them together.
        for (const Ref<BattleScoreAnimaController>& banner : banners) {
            banner->Hold(text);
        }
        Engine::Service<Engine::Canvases>().MakeRoomForWhatShows();
    }
    // And a chest's box, made ahead and hidden, which opens over all this: its canvas takes the room of the box's
    // graphics too, where the box's first showing over a fuller fight than ever grew the canvas's lists in its frame.
    if (const Ref<Window> box = WindowIDsStatic::BattleBoxWindow()->windowInstance()) {
        Engine::Service<Engine::Canvases>().MakeRoomForWhatShows(*box);
    }
    for (const Ref<BattleScoreAnimaController>& banner : banners) {
        banner->Rest();
    }
    for (const auto& [label, own] : counters) {
        label->SetText(own);
    }
    // Goes back to what was found on entry, so a boss bar that was already showing stays.
    if (m_bossNode) {
        m_bossNode->SetActive(bossShown);
    }
}

// War games and boss rushes do not show the game score in this label; in a boss rush OnSkillHurt
// writes the damage total there. The false result tells OnGameScroeChanged to show no banner
// either.
bool BattleWindow::ShowGameScore()
{
    const Ref<BattleScene> scene = battleScene();
    if (IsType(scene, Type::WarGame) || IsType(scene, Type::BossRush)) {
        return false;
    }
    m_gameScoreTxt->SetText(CommonUtils::ConvertNumber(scene ? scene->gameScore() : 0, kScoreShortFrom));
    return true;
}

// The label is brought up to date at once, and only the banner is held back. Gains within `cd`
// seconds of the last banner are pooled: after one has shown, gains of 20 and 30 wait, and a gain
// of 5 once the time is over shows 55. The banner takes the wording of the gain that brings it
// out, not of those that were waiting.
void BattleWindow::OnGameScroeChanged(ScoreType scoreType, int32_t score)
{
    if (!ShowGameScore()) {
        return;
    }
    score += totalScore;
    // Uses unscaled time, so a paused or slowed battle does not stretch the interval. A pooled sum
    // waits for the next gain; no timer shows it.
    if (Time::unscaledNow() - lastShowScoreTime < cd) {
        totalScore = score;
        return;
    }
    totalScore = 0;
    // A call with no points and none pooled, like the one made at opening, ends here.
    if (score <= 0) {
        return;
    }
    int32_t text = 0;
    switch (scoreType) {
    case ScoreType::kill:
        text = kTextKill;
        break;
    case ScoreType::Boss:
        text = kTextBoss;
        break;
    case ScoreType::Event:
        text = kTextEvent;
        break;
    case ScoreType::Item:
        text = kTextItem;
        break;
    default:
        return;
    }
    ShowScore(DBConfig::Language::GetStringFormat(text, score));
}

// Puts away the banner on show, takes a free one and starts it. The time is noted here, where `cd`
// counts from, and not where the points come in.
void BattleWindow::ShowScore(std::string_view text)
{
    // Each pop-up rises to where the one before it ends and fades: one still showing there is put away as the next
    // comes, so that no two are ever drawn over each other.
    if (const Ref<RectTransform> shown = std::exchange(m_scoreShowing, {})) {
        if (const Ref<BattleScoreAnimaController> banner = shown->GetComponent<BattleScoreAnimaController>()) {
            banner->PutAway();
        }
    }
    Ref<RectTransform> popUp;
    if (m_scoreQueue.Count() > 0) {
        popUp = m_scoreQueue.Dequeue();
    } else {
        // An empty queue does not lose the score: one more banner is cloned, and it joins the
        // queue when it ends.
        popUp = m_scoreItem->CloneUnder(m_scoreShowNode)->GetComponent<RectTransform>();
    }
    lastShowScoreTime = Time::unscaledNow();
    if (!popUp) {
        return;
    }
    popUp->sceneObject()->SetActive(true);
    if (const Ref<BattleScoreAnimaController> banner = popUp->GetComponent<BattleScoreAnimaController>()) {
        const Ref<RectTransform> back = popUp;
        m_scoreShowing = popUp;
        banner->Show(text, [this, back] {
            // By the time this banner ends a later one may be on show; only the banner's own mark
            // is cleared, or the next call would not know what to put away.
            if (m_scoreShowing == back) {
                m_scoreShowing = {};
            }
            m_scoreQueue.Enqueue(back);
        });
    }
}

// 50 of 200 fills a quarter of the picture; a maximum of 0 leaves it empty instead of dividing by
// it.
void BattleWindow::UpdatePlayerHp(float hp, float maxHp)
{
    if (m_playerHpImg) {
        m_playerHpImg->SetFillAmount(maxHp != 0 ? hp / maxHp : 0);
    }
}

void BattleWindow::UpdateBossHp(float hp, float maxHp)
{
    if (m_bossHp) {
        m_bossHp->SetFillAmount(maxHp != 0 ? hp / maxHp : 0);
    }
}

// The hero's bar comes first, then any entity with a boss component; other units have no bar here.
// In a boss rush the boss's health is left out, because damage drives that display through
// SetBossRushScore.
void BattleWindow::OnEntityHpChanged(Entity entity, float hp, float maxHp)
{
    if (const PlayerUnit* hero = player(); hero != nullptr && hero->entity() == entity) {
        UpdatePlayerHp(hp, maxHp);
        return;
    }
    const Ref<BattleScene> scene = battleScene();
    if (!IsType(scene, Type::BossRush) && ECS::GameWorld::sharedInstance().HasComponent<ECS::BossComponent>(entity)) {
        UpdateBossHp(hp, maxHp);
    }
}

void BattleWindow::CloseExpWindow()
{
    if (const Ref<WindowsManager> manager = windowsManager()) {
        manager->Close(WindowIDsStatic::BattleExpWindow());
    }
}

void BattleWindow::OnBossSpawn(int32_t /*bossId*/)
{
    CloseExpWindow();
    if (m_bossNode) {
        m_bossNode->SetActive(true);
    }
    // A boss comes with a bonus for a quick kill, which the score counts from its coming and which shrinks while the
    // boss lives: the score shows it at once, as the result counts it, where it showed only at the next gain.
    ShowGameScore();
}

// The experience window that OnBossSpawn closed comes back here, except in war games, arenas and
// boss rushes. A war game goes without the notice as well.
void BattleWindow::OnBossDead(int32_t /*bossId*/)
{
    const Ref<BattleScene> scene = battleScene();
    const bool warGame = IsType(scene, Type::WarGame);
    if (!warGame && !IsType(scene, Type::Arena) && !IsType(scene, Type::BossRush)) {
        windowsManager()->Open(WindowIDsStatic::BattleExpWindow());
    }
    if (m_bossNode) {
        m_bossNode->SetActive(false);
    }
    if (!warGame && m_bossDeadTipsNodeGo) {
        m_bossDeadTipsNodeGo->SetActive(true);
        // Two deaths within the notice's time leave both hides pending: the first one ends the notice.
        const Ref<SceneObject> notice = m_bossDeadTipsNodeGo;
        m_showBossDeadWarning = DeferredActionQueue::PostSmoothAction(
            this,
            [this, notice] {
                notice->SetActive(false);
                m_showBossDeadWarning = {};
            },
            kNoticeSeconds, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate, TimeType::RealTime);
    }
}

void BattleWindow::OnEnemyMasterSpawn()
{
    CloseExpWindow();
}

// Only a hit on the hero shakes the device, and a vibration time of 0 or less turns it off.
void BattleWindow::OnUnitHurted(HurtShown hurt)
{
    const PlayerUnit* hero = player();
    if (hero == nullptr || hero->entity() != hurt.unit) {
        return;
    }
    const int64_t vibration = DBConfig::Global::GetVibrationTime();
    if (vibration > 0) {
        const int64_t segments[] = {vibration};
        const int32_t amplitudes[] = {255};
        Engine::Device::current().Vibrate(segments, amplitudes);
    }
}

// Follows the hero's main skill and ignores the missiles of others. 3 of 12 fill a quarter; a
// total below 1 counts as full, which also avoids dividing by 0.
void BattleWindow::ShowMissileCount(int32_t skillId, int32_t total, int32_t current)
{
    const PlayerUnit* hero = player();
    if (hero == nullptr || hero->GetMianSkillID() != skillId) {
        return;
    }
    if (m_bulletNum) {
        m_bulletNum->SetFillAmount(total < 1 ? 1 : static_cast<float>(current) / static_cast<float>(total));
    }
}

// Hides a node after a delay, and a new call replaces the pending one, so the time starts afresh.
// With `clearsId` the action later writes to `pending` through its address, so that must be a
// member of this window and never a local variable.
void BattleWindow::HideLater(ID64& pending, Ref<SceneObject> node, float seconds, bool clearsId)
{
    DeferredActionQueue::Cancel(pending);
    ID64* id = clearsId ? &pending : nullptr;
    pending = DeferredActionQueue::PostSmoothAction(
        this,
        [node, id] {
            if (node) {
                node->SetActive(false);
            }
            // Forgets the id once the action has run, so that a later cancel finds nothing to act
            // on.
            if (id != nullptr) {
                *id = {};
            }
        },
        seconds, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate, TimeType::RealTime);
}

void BattleWindow::OnAdItemSkillUse()
{
    if (!m_helpNodeGo) {
        return;
    }
    m_helpNodeGo->SetActive(true);
    // A second use while the notice still shows keeps it up for the full time from that use.
    HideLater(m_showHelpNode, m_helpNodeGo, kNoticeSeconds, true);
}

// Runs for every hit, so it does little itself: it drops hits that do not matter, feeds the boss
// rush score and asks for one summary.
void BattleWindow::OnSkillHurt(int32_t /*skillId*/, Entity host, Entity /*target*/, float damage)
{
    const Ref<BattleScene> scene = battleScene();
    if (!scene || scene->status() == BattleScene::Status::GameEnd) {
        return;
    }
    ECS::Unit_CampType camp;
    // Only a host known to be of another camp is dropped; one without a camp component still
    // counts.
    if (ECS::GameWorld::sharedInstance().TryGetComponentData(host, camp) &&
        camp.type != static_cast<int32_t>(UnitCampType::player)) {
        return;
    }
    if (IsType(scene, Type::BossRush)) {
        // In a boss rush the boss's bar appears at the latest with the first hit that counts.
        if (m_bossNode && !m_bossNode->activeSelf()) {
            m_bossNode->SetActive(true);
        }
        if (const PlayerUnit* hero = player()) {
            // The cast cuts the fraction, so a hit of 12.9 is passed on as 12.
            SetBossRushScore(static_cast<int64_t>(damage));
            m_gameScoreTxt->SetText(CommonUtils::ConvertNumber(hero->skillTotalHurt(), 100000));
        }
    }
    // A crowd takes hundreds of hits a frame: the summary is rebuilt once, late in the frame, before it is drawn.
    if (!m_skillSummaryDue) {
        // The first hit posts the rebuild and those after it find the flag up. It is lowered
        // before the summary is built, so a hit that came in during the rebuild would post a new
        // one.
        m_skillSummaryDue = true;
        DeferredActionQueue::PostAction(this, [this] {
            m_skillSummaryDue = false;
            ShowSkillSummary();
        });
    }
}

// This end brings its awards along; a challenge or test battle passes null instead and takes its
// result from the scene.
void BattleWindow::StageMainEnd_slot(int32_t result, const List<Shared<Msg::Item>>& awards)
{
    OnQuitBattle(result, &awards);
}

void BattleWindow::ChallengeStageEnd_slot()
{
    const Ref<BattleScene> scene = battleScene();
    // Without a scene the 0 is never shown, as OnQuitBattle then leaves for the lobby.
    OnQuitBattle(scene ? static_cast<int32_t>(scene->battleResult()) : 0, nullptr);
}

// Gathers the map, kills, score and time from the scene and opens the result with them. The order
// of the arguments is the contract with that window, and both calls below must keep to it.
void BattleWindow::OnQuitBattle(int32_t result, const List<Shared<Msg::Item>>* awards)
{
    const Ref<BattleScene> scene = battleScene();
    // A battle that was given up has no result to show, so the game goes back to the lobby at
    // once.
    if (!scene || scene->battleResult() == BattleScene::E_BattleResult::Waive) {
        NetShell::current().ChangeState(GameStateId::Lobby);
        return;
    }
    const std::string mapName = scene->battleArgs() ? scene->battleArgs()->mapName : std::string();
    int32_t seconds = static_cast<int32_t>(scene->gameTime());
    int32_t kills = scene->monsterKilledCount();
    // A war game's waves each count their kills and their time from 0: its result tells the whole run's.
    if (const Ref<MapTimeLineController>& map = scene->mapCtr(); map && IsType(scene, Type::WarGame)) {
        // The run's time is in milliseconds and the result takes whole seconds: 95500 becomes 95.
        seconds = map->runTime() / 1000;
        kills = map->runKilledCount();
    }
    // With no awards the last argument is left out altogether instead of being sent as an empty
    // list.
    if (awards == nullptr) {
        windowsManager()->Open(WindowIDsStatic::BattleResultWindow(), mapName, kills, scene->gameScore(), seconds,
                               result);
        return;
    }
    windowsManager()->Open(WindowIDsStatic::BattleResultWindow(), mapName, kills, scene->gameScore(), seconds, result,
                           *awards);
}

} // namespace TansyGame
