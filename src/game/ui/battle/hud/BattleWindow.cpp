#include "game/ui/battle/hud/BattleWindow.h"

#include "engine/core/Service.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/lobby/NetGM.h"
#include "game/net/NetShell.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/ChallengeStageSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tools/joystick/JoystickController.h"
#include "game/ui/UI.h"
#include "game/ui/battle/hud/BattleArrows.h"
#include "game/ui/battle/hud/BattleBossBar.h"
#include "game/ui/battle/hud/BattleBossRush.h"
#include "game/ui/battle/hud/BattleCounters.h"
#include "game/ui/battle/hud/BattleDamageSummary.h"
#include "game/ui/battle/hud/BattleDebugHooks.h"
#include "game/ui/battle/hud/BattleGuides.h"
#include "game/ui/battle/hud/BattleHeroGauges.h"
#include "game/ui/battle/hud/BattleItemBar.h"
#include "game/ui/battle/hud/BattleLeaderSkills.h"
#include "game/ui/battle/hud/BattleNotices.h"
#include "game/ui/battle/hud/BattleScorePopUps.h"
#include "game/ui/battle/hud/BattleSight.h"
#include "game/ui/battle/hud/BattleWarGame.h"
#include "game/ui/battle/hud/BattleWarnings.h"
#include "game/ui/battle/hud/BattleWeapons.h"
#include "game/units/PlayerUnit.h"

#include <string>
#include <utility>

namespace TansyGame {

using Type = BattleArgs::Type;

ENGINE_REGISTER(BattleWindow)
{
    ENGINE_FIELDS(m_counters, m_heroGauges, m_bossBar, m_scorePopUps, m_warnings, m_notices, m_arrows, m_sight,
                  m_bossRush, m_warGame, m_itemBar, m_leaderSkills, m_weapons, m_damageSummary, m_guides, m_debugHooks,
                  m_btnPause);
}

bool BattleWindow::IsType(const Ref<BattleScene>& scene, Type type)
{
    return scene && scene->battleType() == static_cast<int32_t>(type);
}

Ref<BattleScene> BattleWindow::battleScene()
{
    return BattleScene::TryGet();
}

PlayerUnit* BattleWindow::player()
{
    const Ref<BattleScene> scene = battleScene();
    return scene ? scene->player() : nullptr;
}

BattleGuides& BattleWindow::guides() const
{
    return *m_guides;
}

BattleSight& BattleWindow::sight() const
{
    return *m_sight;
}

BattleWarnings& BattleWindow::warnings() const
{
    return *m_warnings;
}

void BattleWindow::OnAwake()
{
    UIExtension::OnClickSet(m_btnPause, {this, &BattleWindow::OnClickPause});
    m_guides->Awake();
}

void BattleWindow::OnClickPause()
{
    windowsManager()->Open(WindowIDsStatic::BattlePauseWindow());
}

void BattleWindow::OnAfterOpen()
{
    // The lobby's floating debug button would lie over the battle and its result; the HUD has its own tools, and the
    // lobby's main window brings the button back.
    WindowIDsStaticCache::SafeCloseWindow(WindowIDsStatic::GmButton());
    m_heroGauges->Reset();
    m_bossBar->Reset();
    m_itemBar->Reset();
    m_notices->Reset();
    m_bossRush->Reset();
    m_counters->Reset();

    const Ref<BattleScene> scene = battleScene();
    if (scene && scene->mapCtr() && scene->mapCtr()->IsBossDead() && !IsType(scene, Type::WarGame) &&
        !IsType(scene, Type::Arena) && !IsType(scene, Type::BossRush)) {
        windowsManager()->Open(WindowIDsStatic::BattleExpWindow());
    }

    RegisterEvents();
    m_arrows->Open();
    m_itemBar->ShowBattleItems(*this);
    m_counters->InitGamePoint();
    OnGameScroeChanged(ScoreType::All, 0);
    m_bossRush->InitBossRushScore(*m_bossBar, *m_counters);
    m_warGame->InitWarGameInfo();
    m_leaderSkills->ShowMasterSkills();
    m_weapons->SetWeaponList();
    InitScore();
    m_damageSummary->ShowSkillSummary();
    m_debugHooks->InitEditorNode(windowsManager());

    if (IsType(scene, Type::Arena)) {
        m_counters->HideForArena();
        m_debugHooks->HideMonsterCount();
    }
    // From the first frame, not from the first one with a hero.
    m_counters->UpdateGameProgress();
}

void BattleWindow::OnBeforeClose()
{
    CloseExpWindow();
    ClearEvents();
    m_debugHooks->ForgetTheTools();
    m_arrows->Dispose();
}

void BattleWindow::OnDispose()
{
    m_notices->CancelHides();
    m_warGame->CancelHides();
    m_arrows->Dispose();
    ClearEvents();
    m_debugHooks->ForgetTheTools();
    StopAllRoutines();
    m_warnings->Dispose();
    m_sight->Dispose();
}

void BattleWindow::RegisterEvents()
{
    if (std::exchange(m_subscribed, true)) {
        return;
    }
    WhileOpen(Sig().ChallengeStage.ChallengeStageEnd.Subscribe(this, &BattleWindow::OnChallengeStageEnd));
    WhileOpen(Sig().MainStage.StageMainEnd.Subscribe(this, &BattleWindow::OnStageMainEnd));
    // Nothing answers a test battle's end, so it shows what the battle holds, as a challenge stage's does.
    WhileOpen(Sig().Battle.TestBattleEnd.Subscribe(this, &BattleWindow::OnChallengeStageEnd));
    m_guides->Listen(*this);
    if (const Ref<WindowsManager> manager = windowsManager()) {
        manager->SubscribeToAnyWindowEvent(WindowEvent::OnWillOpen, {this, &BattleWindow::OnPopUpOpening});
        manager->SubscribeToAnyWindowEvent(WindowEvent::OnClosed, {this, &BattleWindow::OnPopUpClosed});
    }
    // The reload and cool-down events change nothing on this display.
    m_heroGauges->Listen(*this);
    m_warnings->Listen(*this);
    BattleUIOpt& ui = *BattleUIOpt::sharedInstance();
    WhileOpen(ui.onBossSpawn.Subscribe(this, &BattleWindow::OnBossSpawn));
    WhileOpen(ui.onBossDead.Subscribe(this, &BattleWindow::OnBossDead));
    WhileOpen(ui.onEntityHpChanged.Subscribe(this, &BattleWindow::OnEntityHpChanged));
    m_arrows->Listen(*this);
    m_sight->Listen(*this);
    WhileOpen(ui.onGameScroeChanged.Subscribe(this, &BattleWindow::OnGameScroeChanged));
    m_notices->Listen(*this);
    m_warGame->Listen(*this, *m_counters);
    WhileOpen(BattleEvents::onSkillHurt.Subscribe(this, &BattleWindow::OnSkillHurt));
    WhileOpen(BattleEvents::onEnemyMasterSpawn.Subscribe(this, &BattleWindow::OnEnemyMasterSpawn));
}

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
    JoystickCenter::SetStickHidden(windowsManager()->IsAnyOpenInLayer(LayerIDsStatic::TopLayer()));
}

void BattleWindow::OnFrame()
{
    UIWindow::OnFrame();
    PlayerUnit* hero = player();
    if (hero == nullptr) {
        return;
    }
    if (const Ref<Transform> body = hero->trans()) {
        m_heroGauges->UpdatePlayerUI(*windowsManager(), body->position());
    }
    m_arrows->Update(hero->positon());
    m_counters->UpdateGameProgress();
    if (NetGM::sharedInstance().GmLevel() > 0) {
        m_debugHooks->ShowDebugInfo();
    }
}

void BattleWindow::InitScore()
{
    const std::optional<BattleScorePopUps::Banners> made = m_scorePopUps->InitScore();
    if (!made) {
        return;
    }
    // For a moment, every banner with the longest of each kind of score and the counters at their longest: the
    // canvas's lists take the room of the fullest picture of a fight, where they grew in its frames as more banners
    // showed at once than ever before.
    // The boss's bar shows too, so that its sliced pictures build their meshes now rather than as the boss comes.
    const bool bossShown = m_bossBar->isShown();
    m_bossBar->SetShown(true);
    m_counters->ShowLongestCounts();
    BattleScorePopUps::MakeRoomForEveryBannerAtOnce(*made);
    // And a chest's box, made ahead and hidden, which opens over all this: its canvas takes the room of the box's
    // graphics too, where the box's first showing over a fuller fight than ever grew the canvas's lists in its frame.
    if (const Ref<Window> box = WindowIDsStatic::BattleBoxWindow()->windowInstance()) {
        Engine::Service<Engine::Canvases>().MakeRoomForWhatShows(*box);
    }
    BattleScorePopUps::Rest(*made);
    m_counters->RestoreCounts();
    m_bossBar->SetShown(bossShown);
    // And the warnings of the time line's rows, and the notices.
    m_warnings->ShowTimeLineWarningsAhead();
    m_notices->ShowNoticesAhead();
}

void BattleWindow::ShowScore(std::string_view text)
{
    m_scorePopUps->ShowScore(text);
}

void BattleWindow::OnGameScroeChanged(ScoreType scoreType, int32_t score)
{
    if (m_counters->ShowGameScore()) {
        m_scorePopUps->AddGain(scoreType, score);
    }
}

void BattleWindow::UpdatePlayerHp(float hp, float maxHp)
{
    m_heroGauges->UpdatePlayerHp(hp, maxHp);
}

void BattleWindow::UpdateBossHp(float hp, float maxHp)
{
    m_bossBar->UpdateBossHp(hp, maxHp);
}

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
    m_bossBar->SetShown(true);
    // A boss comes with a bonus for a quick kill, which the score counts from its coming and which shrinks while the
    // boss lives: the score shows it at once, as the result counts it, where it showed only at the next gain.
    m_counters->ShowGameScore();
}

void BattleWindow::OnBossDead(int32_t /*bossId*/)
{
    const Ref<BattleScene> scene = battleScene();
    const bool warGame = IsType(scene, Type::WarGame);
    if (!warGame && !IsType(scene, Type::Arena) && !IsType(scene, Type::BossRush)) {
        windowsManager()->Open(WindowIDsStatic::BattleExpWindow());
    }
    m_bossBar->SetShown(false);
    if (!warGame) {
        m_notices->ShowBossDead();
    }
}

void BattleWindow::OnEnemyMasterSpawn()
{
    CloseExpWindow();
}

void BattleWindow::OnSkillHurt(int32_t /*skillId*/, Entity host, Entity /*target*/, float damage)
{
    const Ref<BattleScene> scene = battleScene();
    if (!scene || scene->status() == BattleScene::Status::GameEnd) {
        return;
    }
    ECS::Unit_CampType camp;
    if (ECS::GameWorld::sharedInstance().TryGetComponentData(host, camp) &&
        camp.type != static_cast<int32_t>(UnitCampType::player)) {
        return;
    }
    m_bossRush->OnDamage(*m_bossBar, *m_counters, damage, player());
    m_damageSummary->RebuildLater();
}

void BattleWindow::OnStageMainEnd(int32_t result, const List<Shared<Msg::Item>>& awards)
{
    OnQuitBattle(result, &awards);
}

void BattleWindow::OnChallengeStageEnd()
{
    const Ref<BattleScene> scene = battleScene();
    OnQuitBattle(scene ? static_cast<int32_t>(scene->battleResult()) : 0, nullptr);
}

void BattleWindow::OnQuitBattle(int32_t result, const List<Shared<Msg::Item>>* awards)
{
    const Ref<BattleScene> scene = battleScene();
    if (!scene || scene->battleResult() == BattleScene::E_BattleResult::Waive) {
        NetShell::current().ChangeState(GameStateId::Lobby);
        return;
    }
    const std::string mapName = scene->battleArgs() ? scene->battleArgs()->mapName : std::string();
    int32_t seconds = static_cast<int32_t>(scene->gameTime());
    int32_t kills = scene->monsterKilledCount();
    // A war game's waves each count their kills and their time from 0: its result tells the whole run's.
    if (const Ref<MapTimeLineController>& map = scene->mapCtr(); map && IsType(scene, Type::WarGame)) {
        seconds = map->runTime() / 1000;
        kills = map->runKilledCount();
    }
    if (awards == nullptr) {
        windowsManager()->Open(WindowIDsStatic::BattleResultWindow(), mapName, kills, scene->gameScore(), seconds,
                               result);
        return;
    }
    windowsManager()->Open(WindowIDsStatic::BattleResultWindow(), mapName, kills, scene->gameScore(), seconds, result,
                           *awards);
}

} // namespace TansyGame
