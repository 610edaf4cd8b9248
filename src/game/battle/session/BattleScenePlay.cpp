// The battle scene while it runs: pause and resume, the 0.1 s tick and the frame's callbacks, the units it holds, and
// what it counts.

#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/flow/GameBattleFlow.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/AdItem.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/timeline/MapEvent.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/net/WindowLink.h"
#include "game/tools/CommonUtils.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/UnitManager.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"

namespace TansyGame {

// Drives the running battle: a fixed tick moves the units, the items and the map's timeline, and
// separate callbacks serve the frame and the physics step. One flag pauses it, and Hold lays a
// second flag over that one, which Resume respects until Release clears it. FixedTick ticks the
// battle first and then the flow, which the pause flag does not stop. The counts and scores are
// read on demand from the map controller, the hero and the map events, with a fixed value when the
// source is missing.
void BattleScene::Pause()
{
    ULogFile::sharedInstance().Log("游戏暂停");
    m_paused = true;
    _PausePhysicsSystem(true);
    if (m_MapCtr) {
        m_MapCtr->Pause();
    }
    if (m_playerFriend) {
        m_playerFriend->StopMove();
    }
    // Whatever faded the interface, the pause shows it whole.
    WindowLink::Get().Unfade();
}

void BattleScene::Resume()
{
    // An ended battle stays paused whoever asks, and a held one stays so until Release has cleared
    // the flag. Pauses are not counted: one Resume that gets past this line undoes any number of
    // calls to Pause.
    if (hasEnded() || m_isHeld) {
        return;
    }
    ULogFile::sharedInstance().Log("游戏恢复暂停");
    m_paused = false;
    _PausePhysicsSystem(false);
    if (m_MapCtr) {
        m_MapCtr->Resume();
    }
}

void BattleScene::Hold()
{
    m_isHeld = true;
    Pause();
}

void BattleScene::Release()
{
    // Must come before Resume, which returns at once while the flag is up. If the battle ended
    // during the hold, it still stays paused.
    m_isHeld = false;
    Resume();
}

void BattleScene::_PausePhysicsSystem(bool pause)
{
    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    // Without a world there is nothing to switch, and m_paused alone carries the pause. The two
    // systems below are looked up one by one, so a world that lacks one still gets the other
    // switched.
    if (!game.exists()) {
        return;
    }
    if (auto* group = game.world().FindSystem<Rook::Fix2D::PhysicsSystemGroup>()) {
        group->SetEnabled(!pause);
    }
    if (auto* interpolate = game.world().FindSystem<Rook::Fix2D::PhysicsSystemInterpolateTimeUpdate>()) {
        interpolate->SetEnabled(!pause);
    }
}

void BattleScene::FixedTick()
{
    Tick(FIXED_TICK_TIME);
    // Paused or not, with or without a living hero: the flow is what starts and resumes the battle.
    if (const Shared<GameBattleFlow> flow = m_battleFlow) {
        // The local handle keeps the flow alive through its own tick, even if that tick clears
        // m_battleFlow.
        flow->Tick(FIXED_TICK_TIME);
    }
}

void BattleScene::Tick(float dt)
{
    const ProfilerAPI::Sample sample("BattleScene.Tick");
    if (m_paused || !m_playerFriend || m_playerFriend->isDead()) {
        return;
    }
    m_units->Tick(dt);
    // By index, and each item held while it ticks: a tick may grant an item, and the grant may change the list.
    for (int32_t i = 0; i < m_adItems.Count(); ++i) {
        const Shared<AdItem> item = m_adItems[i];
        // Count() is read again on each pass, so an item that this call adds at the end gets its
        // first tick in the same round.
        item->Tick(dt);
    }
    // The map's side counts in whole milliseconds: a dt of 0.1 becomes 100. Rounding, where a
    // plain cast would truncate, keeps a product just under 100 from losing a millisecond at every
    // tick.
    const int32_t ms = RoundToInt(dt * 1000);
    if (m_MapCtr) {
        m_MapCtr->Tick(ms);
    }
    if (MapEventManager::valid()) {
        MapEventManager::sharedInstance()->Tick(ms);
    }
}

bool BattleScene::heroActive() const
{
    // OnFrame, OnLateFrame and OnFixedStep ask this first, so physics events and late updates stop
    // with a pause or the hero's death. FixedUpdateUnits and UpdateUnits do not ask it and reach
    // the units even then.
    return !m_paused && m_playerFriend && !m_playerFriend->isDead();
}

void BattleScene::OnFrame()
{
    const ProfilerAPI::Sample sample("BattleScene.Update");
    if (heroActive() && _mPhysicsEventManager) {
        _mPhysicsEventManager->Update();
    }
}

void BattleScene::OnLateFrame()
{
    const ProfilerAPI::Sample sample("BattleScene.LateUpdate");
    if (heroActive() && m_units) {
        m_units->LateUpdate();
    }
}

void BattleScene::OnFixedStep()
{
    const ProfilerAPI::Sample sample("BattleScene.FixedUpdate");
    if (heroActive() && _mPhysicsEventManager) {
        _mPhysicsEventManager->Tick(Time::fixedDelta());
    }
}

void BattleScene::FixedUpdateUnits()
{
    if (m_units) {
        m_units->FixedUpdate();
    }
}

void BattleScene::UpdateUnits()
{
    if (m_units) {
        m_units->Update();
    }
}

void BattleScene::AddUnit(Shared<Unit> unit)
{
    if (m_units) {
        m_units->Add(std::move(unit));
    }
}

void BattleScene::RemoveUnit(Entity entity)
{
    if (m_units) {
        m_units->Remove(entity.index);
    }
}

void BattleScene::RemoveUnit(const Unit& unit)
{
    if (m_units) {
        m_units->RemoveUnit(unit);
    }
}

Shared<Unit> BattleScene::FindUnit(int32_t id) const
{
    return m_units ? m_units->Find(id) : nullptr;
}

Shared<Unit> BattleScene::FindUnit(Entity entity) const
{
    return m_units ? m_units->Find(entity) : nullptr;
}

Shared<CharacterUnit> BattleScene::FindCharacter(int32_t id) const
{
    // Null both when no unit has the id and when the one found is not a CharacterUnit.
    return std::dynamic_pointer_cast<CharacterUnit>(FindUnit(id));
}

int32_t BattleScene::battleType() const
{
    return m_battleArgs ? static_cast<int32_t>(m_battleArgs->type) : -1;
}

EntityWorld& BattleScene::world() const
{
    return ECS::GameWorld::sharedInstance().world();
}

EntityCommands& BattleScene::commandBufferSystem()
{
    return ECS::GameWorld::sharedInstance().commandBufferSystem();
}

Ref<TilemapColliderGenerator> BattleScene::tilemapColliderGenerator()
{
    // The scene is searched on first use and the result kept. A search that finds nothing is not
    // remembered, so each call repeats it until a generator is there.
    if (!m_TilemapColliderGenerator) {
        m_TilemapColliderGenerator = Scenes::FindComponent<TilemapColliderGenerator>();
    }
    return m_TilemapColliderGenerator;
}

Ref<TilemapCameraViewer> BattleScene::tilemapCameraViewer()
{
    if (!m_TilemapCameraViewer) {
        m_TilemapCameraViewer = Scenes::FindComponent<TilemapCameraViewer>();
    }
    return m_TilemapCameraViewer;
}

float BattleScene::gameTime() const
{
    // The controller's time is in milliseconds: 90500 gives 90.5 s. The cast comes first so that
    // the division keeps the fraction.
    return m_MapCtr ? static_cast<float>(m_MapCtr->currentTime()) / 1000 : 0;
}

int32_t BattleScene::monsterKilledCount() const
{
    return m_MapCtr ? m_MapCtr->monsterKilledCount() : 0;
}

int32_t BattleScene::monsterScore() const
{
    return m_MapCtr ? m_MapCtr->monsterScore() : 0;
}

int32_t BattleScene::bossScore() const
{
    return m_MapCtr ? m_MapCtr->bossScre() : 0;
}

int32_t BattleScene::bossKillCount() const
{
    return m_MapCtr ? m_MapCtr->bossKillCount() : 0;
}

int32_t BattleScene::monsterCount() const
{
    return m_MapCtr ? m_MapCtr->monsterCount() : 0;
}

int32_t BattleScene::needKillCount() const
{
    return m_MapCtr ? m_MapCtr->needKillCount() : 0;
}

int32_t BattleScene::curWarGameId() const
{
    return m_MapCtr ? m_MapCtr->curWarGameId() : 0;
}

float BattleScene::fixedBaseScore() const
{
    return m_MapCtr ? m_MapCtr->fixedBaseScore() : 0;
}

int32_t BattleScene::itemScore() const
{
    return m_playerFriend ? m_playerFriend->itemScore() : 0;
}

int32_t BattleScene::useBoomCount() const
{
    return m_playerFriend ? m_playerFriend->useBoomCount() : 0;
}

int32_t BattleScene::useHealthbagCount() const
{
    return m_playerFriend ? m_playerFriend->useHealthbagCount() : 0;
}

int32_t BattleScene::eventScore() const
{
    return MapEventManager::valid() ? MapEventManager::sharedInstance()->eventTotalScore() : 0;
}

int32_t BattleScene::gameScore() const
{
    // Added up anew at each call. A part whose source is missing counts as 0, so without a hero
    // the other three still make a score.
    return monsterScore() + itemScore() + eventScore() + bossScore();
}

} // namespace TansyGame
