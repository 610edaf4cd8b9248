/*
 * Keeps the battle's clock and score and owns the time-line that spawns its monsters. Init reads
 * the map and score tables, subscribes to the battle's events and makes the time-line that fits
 * the map type. Tick then moves the clocks, lets the boss bonus decay, drives the time-line and
 * raises the base score. Kills are turned into score from that base and the row which spawned the
 * monster. Two separate switches stop Tick: the enabled state, and a flag set while a map event
 * runs. When the time is over, GameEnd settles the battle or leaves it to the bosses' deaths.
 */
#include "game/battle/timeline/MapTimeLineController.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/session/WholeNumbers.h"
#include "game/battle/timeline/MapTimeLineArena.h"
#include "game/battle/timeline/MapTimeLineInfinite.h"
#include "game/battle/timeline/MapTimeLineLimited.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetWarGame.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/MonsterProp.h"
#include "game/tables/WarGame.h"
#include "game/tables/system/Global.h"
#include "game/units/MonsterUnit.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

using namespace ECS;

namespace {

// Values of the map row's Type that get a time-line of their own; every other value, and 0 for a
// missing row, gets MapTimeLineLimited.
constexpr int32_t kMapWarGame = 6;
constexpr int32_t kMapArena = 10;

// The controller's ScoreType is cast by its number, so both enumerations must keep the same
// values. The amount is a change, not a total, and may be negative.
void NotifyGameScroeChanged(MapTimeLineController::ScoreType type, int32_t value)
{
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyGameScroeChanged(static_cast<TansyGame::ScoreType>(type), value);
    }
}

} // namespace

ENGINE_REGISTER(MapTimeLineController) {}

// Prepares a battle. The map row and the scores come before CreateTimeline, because mapType() and
// the time-lines' Init rely on what is set here.
void MapTimeLineController::Init(int32_t timeLineGroup, int32_t mapId)
{
    SetEnabled(true);
    m_mapId = mapId;
    m_mapsCfg = DBConfig::Maps::Get(mapId);
    m_baseScore = m_mapsCfg ? m_mapsCfg->MonsterScore : 0;
    m_fixedBaseScore = static_cast<float>(m_baseScore);
    m_totalMonsterScore = 0;
    const auto [interval, growth] = DBConfig::Global::BattleScoreFix();
    m_fixScroeInterval = interval;
    // Growth and decay are given in ten-thousandths: 2500 becomes 0.25.
    m_fixPercent = static_cast<float>(growth) / 10000;
    const auto [bossInterval, decay] = DBConfig::Global::BossScoreFix();
    m_fixBossScroeInterval = bossInterval;
    m_fixBossPercent = static_cast<float>(decay) / 10000;
    RegisterEvents();
    CreateTimeline(timeLineGroup);
    // The battle's start pays for the monsters' models and templates, rather than the frame in which the first of a
    // kind comes.
    if (m_curTimeLine) {
        m_curTimeLine->PrepareKinds();
    }
    // Makes room for the crowd ahead, so that the battle's start bears this cost as well.
    MonsterFactory::ReserveForACrowd(static_cast<size_t>(MonsterFactory::CrowdRoom()),
                                     DBConfig::Global::MaxMonsterLimit());
}

template <class T>
Ref<T> MapTimeLineController::MakeTimeLine(std::string_view name)
{
    // The new node becomes a child of the controller and is then put at the origin. The callers
    // test the result before they use it.
    const Ref<SceneObject> node = SceneObject::Create(std::string(name));
    node->transform()->SetParent(transform());
    node->transform()->SetPosition({0, 0, 0});
    return node->AddComponent<T>();
}

// Sets m_curTimeLine only once the time-line's own Init has run. If none can be made it stays
// null, which the forwarding methods below test for.
void MapTimeLineController::CreateTimeline(int32_t timeLineGroup)
{
    switch (mapType()) {
    case kMapArena:
        if (const Ref<MapTimeLineArena> arena = MakeTimeLine<MapTimeLineArena>("MapTimeLinePvP")) {
            arena->Init(Ref<MapTimeLineController>(this), m_mapId);
            m_curTimeLine = arena;
        }
        return;
    case kMapWarGame:
        m_curWarGameId = NetWarGame::sharedInstance().GetWarGameId();
        // m_curTimeLine is still null here, so this call builds the time-line; later waves reuse
        // it.
        SwitchNextGroup(m_curWarGameId);
        return;
    default:
        if (const Ref<MapTimeLineLimited> limited = MakeTimeLine<MapTimeLineLimited>("MapTimeLineLimited")) {
            limited->Init(Ref<MapTimeLineController>(this), timeLineGroup, m_mapId);
            m_curTimeLine = limited;
        }
        return;
    }
}

// Starts the wave with the given id. The first call creates the endless time-line, later ones
// reset the same object, and only after its current wave is done. False means that nothing was
// changed: the id is below 1, has no row, or comes too early.
bool MapTimeLineController::SwitchNextGroup(int32_t nextId)
{
    const Row<DBConfig::WarGame> wave = nextId >= 1 ? DBConfig::WarGame::Get(nextId) : nullptr;
    if (!wave) {
        return false;
    }
    if (!m_curTimeLine) {
        const Ref<MapTimeLineInfinite> infinite = MakeTimeLine<MapTimeLineInfinite>("MapTimeLineInfinite");
        if (!infinite) {
            return false;
        }
        infinite->Init(Ref<MapTimeLineController>(this), wave->Timeline, m_mapId, nextId);
        m_curTimeLine = infinite;
    } else if (const Ref<MapTimeLineInfinite> infinite = m_curTimeLine.As<MapTimeLineInfinite>()) {
        if (!infinite->isDone()) {
            return false;
        }
        infinite->ResetTimeLine(wave->Timeline, nextId);
    }
    m_curWarGameId = nextId;
    // Each wave counts its time from 0; m_runTime is not reset and goes on across the waves.
    m_currentTime = 0;
    OrvenKit::ULogFile::sharedInstance().Log("第{0}波，开始", nextId);
    return true;
}

// An id without a row, as after the last wave, makes the switch fail and so ends the game.
void MapTimeLineController::OnGameWarTimeLineBegin(int32_t id)
{
    if (!SwitchNextGroup(id)) {
        GameEnd();
    }
}

// The flag keeps a repeated Init from subscribing twice, which would run each handler two times
// per event. ClearEvents lowers it again, so the next battle can subscribe.
void MapTimeLineController::RegisterEvents()
{
    if (m_registered) {
        return;
    }
    m_registered = true;
    m_events.push_back(BattleEvents::onMonsterSpawn.Subscribe(this, &MapTimeLineController::OnMonsterSpawn));
    m_events.push_back(BattleEvents::onBeforeMonsterDead.Subscribe(this, &MapTimeLineController::OnBeforeMonsterDead));
    m_events.push_back(BattleEvents::onMonsterDead.Subscribe(this, &MapTimeLineController::OnMonsterDead));
    m_events.push_back(BattleEvents::onUnitBossSpawn.Subscribe(this, &MapTimeLineController::OnUnitBossSpawn));
    m_events.push_back(BattleEvents::onEntityBossSpawn.Subscribe(this, &MapTimeLineController::OnEntityBossSpawn));
    m_events.push_back(BattleEvents::onEntityBossDead.Subscribe(this, &MapTimeLineController::OnEntityBossDead));
    m_events.push_back(BattleEvents::onUnitBossDead.Subscribe(this, &MapTimeLineController::OnUnitBossDead));
    m_events.push_back(BattleEvents::onUnitMonsterSpawn.Subscribe(this, &MapTimeLineController::OnUnitMonsterSpawn));
    m_events.push_back(BattleEvents::onUnitMonsterDead.Subscribe(this, &MapTimeLineController::OnUnitMonsterDead));
    m_events.push_back(BattleEvents::onMapEventActived.Subscribe(this, &MapTimeLineController::OnMapEventActive));
    m_events.push_back(BattleEvents::onMapEventFinished.Subscribe(this, &MapTimeLineController::OnMapEventFinished));
    m_events.push_back(
        BattleEvents::onGameWarTimeLineBegin.Subscribe(this, &MapTimeLineController::OnGameWarTimeLineBegin));
}

void MapTimeLineController::ClearEvents()
{
    if (!m_registered) {
        return;
    }
    m_registered = false;
    m_events.clear();
}

// Resumes first, then switches the boss node state off for the start.
void MapTimeLineController::Start()
{
    Resume();
    if (m_curTimeLine) {
        m_curTimeLine->UpdateBossNodeState(false);
    }
}

void MapTimeLineController::Pause()
{
    SetEnabled(false);
    if (m_curTimeLine) {
        m_curTimeLine->Pause();
    }
}

// Lifts a Pause, but not the stop by a running map event: that has its own flag, and Tick waits
// until both allow it.
void MapTimeLineController::Resume()
{
    SetEnabled(true);
    if (m_curTimeLine) {
        m_curTimeLine->Resume();
    }
}

// Takes up a saved battle. The cached time is in seconds: 12.5 becomes 12500 ms, for the wave's
// clock and the whole run's alike.
void MapTimeLineController::ResetWithCache(const BattleCache& cache)
{
    m_currentTime = TruncateOrLowest(cache.gameTime * 1000);
    m_runTime = m_currentTime;
    m_monsterKillCount = cache.killMonsterCount;
    m_totalMonsterScore = static_cast<float>(cache.monsterScore);
}

// The events go first, so the handlers hear nothing of the bosses and the time-line being taken
// down.
void MapTimeLineController::UnInit()
{
    SetEnabled(false);
    ClearEvents();
    // A win still waiting for its delay belongs to this battle only.
    OrvenKit::DeferredActionQueue::Cancel(m_pendingWin);
    DestroyBoss();
    m_bossEntityList.clear();
    // The member is emptied before the time-line's UnInit, so a call back into the controller
    // finds none.
    if (const Ref<TimeLineController> timeLine = std::exchange(m_curTimeLine, {})) {
        timeLine->UnInit();
    }
}

int32_t MapTimeLineController::mapType() const
{
    return m_mapsCfg ? m_mapsCfg->Type : 0;
}

// In a war game the count belongs to the current wave; elsewhere it is the controller's own for
// the battle. needKillCount follows the same split, with 0 outside waves.
int32_t MapTimeLineController::monsterKilledCount() const
{
    const Ref<MapTimeLineInfinite> wave = mapType() == kMapWarGame ? m_curTimeLine.As<MapTimeLineInfinite>() : nullptr;
    return wave ? wave->monsterKilledCount() : m_monsterKillCount;
}

int32_t MapTimeLineController::needKillCount() const
{
    const Ref<MapTimeLineInfinite> wave = mapType() == kMapWarGame ? m_curTimeLine.As<MapTimeLineInfinite>() : nullptr;
    return wave ? wave->needKillMonster() : 0;
}

std::vector<Shared<BossNode>> MapTimeLineController::bossNodes() const
{
    return m_curTimeLine ? m_curTimeLine->bossNodes() : std::vector<Shared<BossNode>>{};
}

void MapTimeLineController::SetTimeLineIncreaseNum(int32_t type, int32_t value)
{
    if (m_curTimeLine) {
        m_curTimeLine->SetTimeLineIncreaseNum(type, value);
    }
}

void MapTimeLineController::FixAllEnemyProp(UnitPropTypeIndex propId, float value, float percent)
{
    if (m_curTimeLine) {
        m_curTimeLine->FixAllEnemyProp(propId, value, percent);
    }
}

void MapTimeLineController::AddEffect(int32_t effectId)
{
    if (m_curTimeLine) {
        m_curTimeLine->AddEffect(effectId);
    }
}

void MapTimeLineController::AddBuff(int32_t buffId)
{
    if (m_curTimeLine) {
        m_curTimeLine->AddBuff(buffId);
    }
}

void MapTimeLineController::AddBossPassive(int32_t passiveId)
{
    if (m_curTimeLine) {
        m_curTimeLine->AddBossPassive(passiveId);
    }
}

// Works only with a GM level of at least 1, and sets the count rather than adding to it.
void MapTimeLineController::GMKillBoss(int32_t count)
{
    if (!NetGM::valid() || NetGM::sharedInstance().GmLevel() < 1) {
        return;
    }
    m_bossKillCount = count;
    // As an error, so that a tester's win stands out in the log.
    ULogFile::sharedInstance().LogError("GM 击杀boss数量：{0}", count);
}

void MapTimeLineController::KillAllMonster()
{
    OrvenKit::ULogFile::sharedInstance().Log("立即杀死所有怪物");
    if (MonsterSystem* system = BattleWorld().FindSystem<MonsterSystem>()) {
        system->KillAll();
    }
}

void MapTimeLineController::ClearAllSkill()
{
    OrvenKit::ULogFile::sharedInstance().Log("清除所有技能");
    if (MonsterSystem* system = BattleWorld().FindSystem<MonsterSystem>()) {
        system->ClearAllSkill();
    }
}

// A decay step can take the bonus below 0, for example from 3 by 5 to -2; the getter stores 0 and
// returns it.
float MapTimeLineController::bossExtScore()
{
    if (m_bossExtScore < 0) {
        m_bossExtScore = 0;
    }
    return m_bossExtScore;
}

int32_t MapTimeLineController::monsterScore() const
{
    return TruncateOrLowest(m_totalMonsterScore);
}

int32_t MapTimeLineController::bossScre() const
{
    return TruncateOrLowest(m_bossScore + m_bossExtScore);
}

// Advances the battle by dt milliseconds. While disabled or held by a map event it returns at
// once, so clocks, boss bonus and spawns all stand still together.
void MapTimeLineController::Tick(int32_t dt)
{
    if (!enabled() || m_pauseBySpecileMonsterSpawn) {
        return;
    }
    m_currentTime += dt;
    m_runTime += dt;
    TickBoss(dt);
    if (m_curTimeLine) {
        m_curTimeLine->TickTimeLine(dt);
    }
    const int32_t s = m_currentTime / 1000;
    // The interval is tested before the modulo, so 0 switches the growth off instead of dividing
    // by it.
    if (m_currentTime >= 1000 && m_fixScroeInterval >= 1 && s % m_fixScroeInterval == 0) {
        // The step is a share of the unchanged base, so growth is linear: a base of 100 with 0.25
        // goes to 125 and 150, not to 156.25.
        m_fixedBaseScore += m_fixPercent * static_cast<float>(m_baseScore);
    }
    // Reports progress when the clock stands exactly on a multiple of 20 seconds, such as 20000 or
    // 40000; the second test leaves out time 0.
    if (m_currentTime % 20000 == 0 && m_currentTime >= 1000) {
        if (const Ref<BattleScene> scene = BattleScene::Current()) {
            scene->PostLevelGAStar(BattleScene::LevelType::Progress, s);
        }
    }
}

// Wears down the bonus that SetBossExtraScore granted, so a slower boss kill pays less. It acts on
// whole seconds only. With a base of 200, a decay of 0.25 and an interval of 5, every fifth second
// takes 50 off and tells the display -50. A bonus that fell below 0 is set to 0 at the next whole
// second.
void MapTimeLineController::TickBoss(int32_t dt)
{
    m_bossExsitTime += dt;
    if (m_bossExsitTime % 1000 != 0) {
        return;
    }
    if (m_bossExtScore < 0) {
        m_bossExtScore = 0;
    } else if (m_bossExtScore > 0 && m_bossExsitTime >= 1000 && m_fixBossScroeInterval >= 1 &&
               (m_bossExsitTime / 1000) % m_fixBossScroeInterval == 0) {
        const float d = m_fixBossPercent * static_cast<float>(m_baseScore);
        m_bossExtScore -= d;
        NotifyGameScroeChanged(ScoreType::Boss, TruncateOrLowest(-d));
    }
}

// Pays for a kill. The entity must still exist, as its TimeLineCompoent names the row that sets
// the price; without that row nothing is paid. Monsters of type 5 and units of a camp other than
// the enemy's pay nothing either, while a unit with no camp component does.
void MapTimeLineController::UpdateScoreWithMonsterKilled(Entity entity, int32_t monsterId)
{
    const Row<DBConfig::Monster> monster = DBConfig::Monster::Get(monsterId);
    if (!monster || monster->Type == 5) {
        return;
    }
    Engine::EntityWorld& entities = BattleWorld();
    if (!entities.Exists(entity)) {
        return;
    }
    if (const Unit_CampType* camp = entities.Find<Unit_CampType>(entity);
        camp && camp->type != static_cast<int32_t>(UnitCampType::enemy)) {
        return;
    }
    const TimeLineCompoent* timeLine = entities.Find<TimeLineCompoent>(entity);
    const Row<DBConfig::MapsTimeline> row = timeLine ? DBConfig::MapsTimeline::Get(timeLine->id) : nullptr;
    if (!row) {
        return;
    }
    const Row<DBConfig::MonsterProp> prop = DBConfig::MonsterProp::Get(row->MonsterBase);
    // ScoreLevel is in hundredths: a base of 100, a ScoreMul of 2 and a ScoreLevel of 150 pay 100
    // * 2 * 1.5 = 300.
    const float b =
        prop ? m_fixedBaseScore * static_cast<float>(prop->ScoreMul) * (static_cast<float>(row->ScoreLevel) / 100) : 0;
    // Types 2 and 3 are paid as bosses and also collect what is left of the bonus: 300 plus 40
    // gives 340. The bonus is then cleared, so the next boss cannot collect it again.
    if (monster->Type == 2 || monster->Type == 3) {
        const float paid = b + m_bossExtScore;
        m_bossScore += paid;
        m_bossExtScore = 0;
        NotifyGameScroeChanged(ScoreType::Boss, TruncateOrLowest(paid));
    } else {
        // The total keeps its fraction, and only the amount told to the display is cut to a whole
        // number.
        m_totalMonsterScore += b;
        NotifyGameScroeChanged(ScoreType::kill, TruncateOrLowest(b));
    }
}

// Adds the bonus for a quick kill on top of any still open: a base of 100 and a ScoreMul2 of 3 add
// 300. From then on TickBoss reduces it until UpdateScoreWithMonsterKilled pays the rest.
void MapTimeLineController::SetBossExtraScore(Entity entity)
{
    Engine::EntityWorld& entities = BattleWorld();
    const TimeLineCompoent* timeLine = entities.Exists(entity) ? entities.Find<TimeLineCompoent>(entity) : nullptr;
    const Row<DBConfig::MapsTimeline> row = timeLine ? DBConfig::MapsTimeline::Get(timeLine->id) : nullptr;
    if (const Row<DBConfig::MonsterProp> prop = row ? DBConfig::MonsterProp::Get(row->MonsterBase) : nullptr) {
        m_bossExtScore += m_fixedBaseScore * static_cast<float>(prop->ScoreMul2);
    }
}

// A win already waiting is not posted again, so several calls within the delay lead to one
// BattleWin.
void MapTimeLineController::PostWin()
{
    if (OrvenKit::DeferredActionQueue::IsAlive(m_pendingWin).value_or(false)) {
        return;
    }
    // The scene is looked up when the action runs, not captured now. The 3 seconds are real time,
    // and UnInit cancels the action through m_pendingWin.
    m_pendingWin = OrvenKit::DeferredActionQueue::PostSmoothAction(
        [] {
            if (const Ref<BattleScene> scene = BattleScene::Current()) {
                scene->BattleWin();
            }
        },
        3, OrvenKit::DeferredActionQueue::kDefaultMaxDelay, OrvenKit::UpdateType::LateUpdate,
        OrvenKit::TimeType::RealTime);
}

// Called when the time or the waves are over. An arena fight is lost, while a boss rush or a
// battle whose boss is dead is won. Otherwise the battle goes on until the boss falls.
void MapTimeLineController::GameEnd()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    const int32_t type = scene ? scene->battleType() : -1;
    if (type == static_cast<int32_t>(BattleArgs::Type::Arena)) {
        OrvenKit::ULogFile::sharedInstance().Log("关卡时间结束,竞技场挑战失败");
        scene->BattleLose();
        return;
    }
    if (type == static_cast<int32_t>(BattleArgs::Type::BossRush) || IsBossDead()) {
        if (scene) {
            scene->BattleWin();
        }
        return;
    }
    OrvenKit::ULogFile::sharedInstance().Log("关卡时间结束,等待boss被击杀");
    // Bosses are kept in two lists, as units and as entity records, so both are marked to end the
    // battle with their death.
    for (const Shared<MonsterUnit>& unit : m_bossList) {
        unit->MarkBattleWillEnd();
    }
    for (BossData& boss : m_bossEntityList) {
        boss.whenDeadGameEnd = true;
    }
}

// Comes by way of the action that MapEvent::ActiveEvent posts. From here the map's time-line
// waits, while the event runs on its own clock.
void MapTimeLineController::OnMapEventActive(int32_t /*unitId*/, int32_t /*eventId*/)
{
    OrvenKit::ULogFile::sharedInstance().Log("事件被激活，暂停timeline");
    m_pauseBySpecileMonsterSpawn = true;
}

// Success and failure both arrive here, so a failed event releases the time-line too.
void MapTimeLineController::OnMapEventFinished(int32_t /*unitId*/, int32_t /*eventId*/, bool /*success*/)
{
    OrvenKit::ULogFile::sharedInstance().Log("事件结束，恢复timeline");
    m_pauseBySpecileMonsterSpawn = false;
}

} // namespace TansyGame
