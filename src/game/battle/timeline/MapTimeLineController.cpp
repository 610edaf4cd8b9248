#include "game/battle/timeline/MapTimeLineController.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleCache.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineArena.h"
#include "game/battle/timeline/MapTimeLineInfinite.h"
#include "game/battle/timeline/MapTimeLineLimited.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/stages/NetWarGame.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/MonsterProp.h"
#include "game/tables/WarGame.h"
#include "game/tables/system/Global.h"
#include "game/tools/RandomHelper.h"
#include "game/units/MonsterUnit.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "sprites/sheets/SpriteComponents.h"

#include <limits>

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

namespace {

constexpr int32_t kCampEnemy = 2;
constexpr int32_t kMapWarGame = 6;
constexpr int32_t kMapArena = 10;

/// Truncates toward zero; what does not fit, infinity and NaN included, gives the smallest int32.
int32_t ToInt(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

void Log(const auto&... message)
{
    OrvenKit::ULogFile::sharedInstance().Log(message...);
}

bool IsEnemy(Entity e)
{
    const Unit_CampType* camp = BattleWorld().Exists(e) ? BattleWorld().Find<Unit_CampType>(e) : nullptr;
    return camp && camp->type == kCampEnemy;
}

/// An effect at the monster's place, and a shake when the row gives all four of its values.
void PlayMonsterEffect(std::string_view vfx, int32_t scale, TArrayView<int32_t> shake, Vector2 position,
                       CameraShakeTag tag)
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        return;
    }
    if (!vfx.empty()) {
        scene->PlayVfx(vfx, position.x, position.y, static_cast<float>(scale) / 100);
    }
    if (shake.size() == 4) {
        scene->ShakeCamera(shake[0], static_cast<float>(shake[1]) / 1000, static_cast<float>(shake[2]) / 100,
                           static_cast<float>(shake[3]) / 1000, tag);
    }
}

void PlayMonsterSpawnEffect(int32_t monsterId, Vector2 position)
{
    if (const Row<DBConfig::Monster> row = DBConfig::Monster::Get(monsterId)) {
        PlayMonsterEffect(row->VfxBorn, row->VfxBornScale, row->CamshakeBorn, position, CameraShakeTag::MonsterSpawn);
    }
}

void PlayMonsterDeadEffect(int32_t monsterId, Vector2 position)
{
    if (const Row<DBConfig::Monster> row = DBConfig::Monster::Get(monsterId)) {
        PlayMonsterEffect(row->VfxDie, row->VfxDieSacal, row->CamshakeDie, position, CameraShakeTag::MonsterDead);
    }
}

void NotifyGameScroeChanged(MapTimeLineController::ScoreType type, int32_t value)
{
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyGameScroeChanged(static_cast<TansyGame::ScoreType>(type), value);
    }
}

} // namespace

ENGINE_REGISTER(MapTimeLineController) {}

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
    m_fixPercent = static_cast<float>(growth) / 10000;
    const auto [bossInterval, decay] = DBConfig::Global::BossScoreFix();
    m_fixBossScroeInterval = bossInterval;
    m_fixBossPercent = static_cast<float>(decay) / 10000;
    RegisterEvents();
    CreateTimeline(timeLineGroup);
}

template <class T>
Ref<T> MapTimeLineController::MakeTimeLine(std::string_view name)
{
    const Ref<SceneObject> node = SceneObject::Create(std::string(name));
    node->transform()->SetParent(transform());
    node->transform()->SetPosition({0, 0, 0});
    return node->AddComponent<T>();
}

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
    m_currentTime = 0;
    Log("第{0}波，开始", nextId);
    return true;
}

void MapTimeLineController::OnGameWarTimeLineBegin(int32_t id)
{
    if (!SwitchNextGroup(id)) {
        GameEnd();
    }
}

void MapTimeLineController::RegisterEvents()
{
    if (m_registered) {
        return;
    }
    m_registered = true;
    BattleEvents::onMonsterSpawn.Add(this, &MapTimeLineController::OnMonsterSpawn);
    BattleEvents::onBeforeMonsterDead.Add(this, &MapTimeLineController::OnBeforeMonsterDead);
    BattleEvents::onMonsterDead.Add(this, &MapTimeLineController::OnMonsterDead);
    BattleEvents::onUnitBossSpawn.Add(this, &MapTimeLineController::OnUnitBossSpawn);
    BattleEvents::onUnitMonsterSpawn.Add(this, &MapTimeLineController::OnUnitMonsterSpawn);
    BattleEvents::onUnitBossDead.Add(this, &MapTimeLineController::OnUnitBossDead);
    BattleEvents::onEntityBossSpawn.Add(this, &MapTimeLineController::OnEntityBossSpawn);
    BattleEvents::onEntityBossDead.Add(this, &MapTimeLineController::OnEntityBossDead);
    BattleEvents::onMapEventActived.Add(this, &MapTimeLineController::OnMapEventActive);
    BattleEvents::onMapEventFinished.Add(this, &MapTimeLineController::OnMapEventFinished);
    BattleEvents::onGameWarTimeLineBegin.Add(this, &MapTimeLineController::OnGameWarTimeLineBegin);
}

void MapTimeLineController::ClearEvents()
{
    if (!m_registered) {
        return;
    }
    m_registered = false;
    BattleEvents::onMonsterSpawn.Remove(this, &MapTimeLineController::OnMonsterSpawn);
    BattleEvents::onBeforeMonsterDead.Remove(this, &MapTimeLineController::OnBeforeMonsterDead);
    BattleEvents::onMonsterDead.Remove(this, &MapTimeLineController::OnMonsterDead);
    BattleEvents::onUnitBossSpawn.Remove(this, &MapTimeLineController::OnUnitBossSpawn);
    BattleEvents::onUnitMonsterSpawn.Remove(this, &MapTimeLineController::OnUnitMonsterSpawn);
    BattleEvents::onUnitBossDead.Remove(this, &MapTimeLineController::OnUnitBossDead);
    BattleEvents::onEntityBossSpawn.Remove(this, &MapTimeLineController::OnEntityBossSpawn);
    BattleEvents::onEntityBossDead.Remove(this, &MapTimeLineController::OnEntityBossDead);
    BattleEvents::onMapEventActived.Remove(this, &MapTimeLineController::OnMapEventActive);
    BattleEvents::onMapEventFinished.Remove(this, &MapTimeLineController::OnMapEventFinished);
    BattleEvents::onGameWarTimeLineBegin.Remove(this, &MapTimeLineController::OnGameWarTimeLineBegin);
}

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

void MapTimeLineController::Resume()
{
    SetEnabled(true);
    if (m_curTimeLine) {
        m_curTimeLine->Resume();
    }
}

void MapTimeLineController::ResetWithCache(const BattleCache& cache)
{
    m_currentTime = ToInt(cache.gameTime * 1000);
    m_monsterKillCount = cache.killMonsterCount;
    m_totalMonsterScore = static_cast<float>(cache.monsterScore);
}

void MapTimeLineController::UnInit()
{
    SetEnabled(false);
    ClearEvents();
    // A win still waiting for its delay belongs to this battle only.
    OrvenKit::DeferredActionQueue::Cancel(m_pendingWin);
    DestroyBoss();
    m_bossEntityList.clear();
    if (const Ref<TimeLineController> timeLine = std::exchange(m_curTimeLine, {})) {
        timeLine->UnInit();
    }
}

int32_t MapTimeLineController::mapType() const
{
    return m_mapsCfg ? m_mapsCfg->Type : 0;
}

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

void MapTimeLineController::KillAllMonster()
{
    Log("立即杀死所有怪物");
    if (MonsterSystem* system = BattleWorld().FindSystem<MonsterSystem>()) {
        system->KillAll();
    }
}

void MapTimeLineController::ClearAllSkill()
{
    Log("清除所有技能");
    if (MonsterSystem* system = BattleWorld().FindSystem<MonsterSystem>()) {
        system->ClearAllSkill();
    }
}

float MapTimeLineController::bossExtScore()
{
    if (m_bossExtScore < 0) {
        m_bossExtScore = 0;
    }
    return m_bossExtScore;
}

int32_t MapTimeLineController::monsterScore() const
{
    return ToInt(m_totalMonsterScore);
}

int32_t MapTimeLineController::bossScre() const
{
    return ToInt(m_bossScore + m_bossExtScore);
}

void MapTimeLineController::Tick(int32_t dt)
{
    if (!enabled() || m_pauseBySpecileMonsterSpawn) {
        return;
    }
    m_currentTime += dt;
    TickBoss(dt);
    if (m_curTimeLine) {
        m_curTimeLine->TickTimeLine(dt);
    }
    const int32_t s = m_currentTime / 1000;
    if (m_currentTime >= 1000 && m_fixScroeInterval >= 1 && s % m_fixScroeInterval == 0) {
        m_fixedBaseScore += m_fixPercent * static_cast<float>(m_baseScore);
    }
    if (m_currentTime % 20000 == 0 && m_currentTime >= 1000) {
        if (const Ref<BattleScene> scene = BattleScene::Current()) {
            scene->PostLevelGAStar(BattleScene::LevelType::Progress, s);
        }
    }
}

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
        NotifyGameScroeChanged(ScoreType::Boss, ToInt(-d));
    }
}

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
    if (const Unit_CampType* camp = entities.Find<Unit_CampType>(entity); camp && camp->type != kCampEnemy) {
        return;
    }
    const TimeLineCompoent* timeLine = entities.Find<TimeLineCompoent>(entity);
    const Row<DBConfig::MapsTimeline> row = timeLine ? DBConfig::MapsTimeline::Get(timeLine->id) : nullptr;
    if (!row) {
        return;
    }
    const Row<DBConfig::MonsterProp> prop = DBConfig::MonsterProp::Get(row->MonsterBase);
    const float b =
        prop ? m_fixedBaseScore * static_cast<float>(prop->ScoreMul) * (static_cast<float>(row->ScoreLevel) / 100) : 0;
    if (monster->Type == 2 || monster->Type == 3) {
        const float paid = b + m_bossExtScore;
        m_bossScore += paid;
        m_bossExtScore = 0;
        NotifyGameScroeChanged(ScoreType::Boss, ToInt(paid));
    } else {
        m_totalMonsterScore += b;
        NotifyGameScroeChanged(ScoreType::kill, ToInt(b));
    }
}

void MapTimeLineController::SetBossExtraScore(Entity entity)
{
    Engine::EntityWorld& entities = BattleWorld();
    const TimeLineCompoent* timeLine = entities.Exists(entity) ? entities.Find<TimeLineCompoent>(entity) : nullptr;
    const Row<DBConfig::MapsTimeline> row = timeLine ? DBConfig::MapsTimeline::Get(timeLine->id) : nullptr;
    if (const Row<DBConfig::MonsterProp> prop = row ? DBConfig::MonsterProp::Get(row->MonsterBase) : nullptr) {
        m_bossExtScore += m_fixedBaseScore * static_cast<float>(prop->ScoreMul2);
    }
}

void MapTimeLineController::OnMonsterSpawn(Entity /*e*/, int32_t /*monsterId*/)
{
    ++m_monsterCount;
}

void MapTimeLineController::OnMonsterDead(Entity e, int32_t monsterId, bool systemKill)
{
    if (const Row<DBConfig::Monster> monster = DBConfig::Monster::Get(monsterId);
        monster && (monster->Type == 0 || monster->Type == 1)) {
        --m_monsterCount;
        if (!systemKill) {
            ++m_monsterKillCount;
        }
    }
    if (!systemKill) {
        UpdateScoreWithMonsterKilled(e, monsterId);
    }
}

void MapTimeLineController::OnEntityBossSpawn(Entity e, int32_t bossId, Vector2 pos, bool whenDeadGameEnd)
{
    m_bossEntityList.push_back({e, bossId, whenDeadGameEnd});
    SetBossExtraScore(e);
    PlayMonsterSpawnEffect(bossId, pos);
    Engine::EntityWorld& entities = BattleWorld();
    if (!entities.Exists(e) || !entities.Has<Unit_CampType>(e)) {
        return;
    }
    if (IsEnemy(e)) {
        Log("Boss出生【sprite_boss】{0}", bossId);
        ++m_enemyBossCount;
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
            display->NotifyBossSpawn(bossId);
            display->NotifyEntityHpChanged(e);
        }
    } else {
        Log("友方Boss出生【sprite_boss】{0}", bossId);
    }
}

void MapTimeLineController::OnEntityBossDead(Entity e)
{
    const auto found = std::find_if(m_bossEntityList.begin(), m_bossEntityList.end(),
                                    [e](const BossData& boss) { return boss.entity == e; });
    if (found == m_bossEntityList.end()) {
        return;
    }
    const BossData boss = *found;
    Engine::EntityWorld& entities = BattleWorld();
    if (const Position2D* position = entities.Exists(e) ? entities.Find<Position2D>(e) : nullptr) {
        PlayMonsterDeadEffect(boss.bossId, position->Value);
    }
    m_bossEntityList.erase(found);
    const bool enemy = IsEnemy(e);
    if (enemy) {
        ++m_bossKillCount;
        --m_enemyBossCount;
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
            display->NotifyBossDead(boss.bossId);
        }
        UpdateScoreWithMonsterKilled(e, boss.bossId);
    }
    if (boss.whenDeadGameEnd) {
        PostWin();
    } else if (enemy && m_enemyBossCount == 0 && m_curTimeLine) {
        m_curTimeLine->OnAfterBossDead();
    }
}

void MapTimeLineController::OnUnitBossSpawn(MonsterUnit* u, int32_t bossId, Vector2 pos)
{
    const Shared<MonsterUnit> unit = u ? std::static_pointer_cast<MonsterUnit>(u->weak_from_this().lock()) : nullptr;
    if (!unit) {
        return;
    }
    m_bossList.push_back(unit);
    SetBossExtraScore(unit->entity());
    PlayMonsterSpawnEffect(bossId, pos);
    if (unit->campType() != UnitCampType::enemy) {
        Log("友方Boss出生【unit_boss】 {0}", bossId);
        return;
    }
    Log("Boss出生【unit_boss】 {0}", bossId);
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyBossSpawn(bossId);
        display->NotifyEntityHpChanged(unit->entity());
    }
    ++m_enemyBossCount;
}

void MapTimeLineController::OnUnitBossDead(int32_t bossId)
{
    const auto found = std::find_if(m_bossList.begin(), m_bossList.end(),
                                    [bossId](const Shared<MonsterUnit>& unit) { return unit->monsterId() == bossId; });
    if (found == m_bossList.end()) {
        return;
    }
    const Shared<MonsterUnit> unit = *found;
    PlayMonsterDeadEffect(bossId, unit->positon());
    m_bossList.erase(found);
    if (unit->campType() != UnitCampType::enemy) {
        return;
    }
    ++m_bossKillCount;
    --m_enemyBossCount;
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyBossDead(bossId);
    }
    UpdateScoreWithMonsterKilled(unit->entity(), bossId);
    if (unit->willGameEnd) {
        PostWin();
    }
    if (m_enemyBossCount == 0 && m_curTimeLine) {
        m_curTimeLine->OnAfterBossDead();
    }
}

void MapTimeLineController::OnUnitMonsterSpawn(MonsterUnit* u, int32_t /*monsterId*/, Vector2 /*pos*/)
{
    if (const Shared<Unit> unit = u ? u->weak_from_this().lock() : nullptr) {
        m_unitMonster.push_back(std::static_pointer_cast<MonsterUnit>(unit));
    }
}

void MapTimeLineController::DestroyBoss()
{
    const std::vector<Shared<MonsterUnit>> bosses = std::exchange(m_bossList, {});
    for (const Shared<MonsterUnit>& unit : bosses) {
        unit->UnInit();
    }
    m_unitMonster.clear();
}

void MapTimeLineController::PostWin()
{
    if (OrvenKit::DeferredActionQueue::IsAlive(m_pendingWin).value_or(false)) {
        return;
    }
    m_pendingWin = OrvenKit::DeferredActionQueue::PostSmoothAction(
        [] {
            if (const Ref<BattleScene> scene = BattleScene::Current()) {
                scene->BattleWin();
            }
        },
        3, OrvenKit::DeferredActionQueue::kDefaultMaxDelay, OrvenKit::UpdateType::LateUpdate,
        OrvenKit::TimeType::RealTime);
}

void MapTimeLineController::GameEnd()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    const int32_t type = scene ? scene->battleType() : -1;
    if (type == static_cast<int32_t>(BattleArgs::Type::Arena)) {
        Log("关卡时间结束,竞技场挑战失败");
        scene->BattleLose();
        return;
    }
    if (type == static_cast<int32_t>(BattleArgs::Type::BossRush) || IsBossDead()) {
        if (scene) {
            scene->BattleWin();
        }
        return;
    }
    Log("关卡时间结束,等待boss被击杀");
    for (const Shared<MonsterUnit>& unit : m_bossList) {
        unit->MarkBattleWillEnd();
    }
    for (BossData& boss : m_bossEntityList) {
        boss.whenDeadGameEnd = true;
    }
}

void MapTimeLineController::OnMapEventActive(int32_t /*unitId*/, int32_t /*eventId*/)
{
    Log("事件被激活，暂停timeline");
    m_pauseBySpecileMonsterSpawn = true;
}

void MapTimeLineController::OnMapEventFinished(int32_t /*unitId*/, int32_t /*eventId*/, bool /*success*/)
{
    Log("事件结束，恢复timeline");
    m_pauseBySpecileMonsterSpawn = false;
}

void MapTimeLineController::OnBeforeMonsterDead(Entity e)
{
    Engine::EntityWorld& entities = BattleWorld();
    if (!entities.Exists(e) || entities.Has<DeadTag>(e)) {
        return;
    }
    entities.Add(e, DeadTag{});
    StopMonster(e);
    GameWorld& game = GameWorld::sharedInstance();
    const int32_t frames =
        game.PlaySpriteAnimation(e, SSR::AnimationType::Dead, SSR::SpriteSheetAnimation::RepetitionType::Once, 5);
    LifeAuth life;
    life.lifeTime = static_cast<float>(frames + 1) * 0.1f;
    life.deadCountDown = true;
    entities.Add(e, life);
    game.DelinkFromEntityWithTag<AimAtTag>(e);
    game.DelinkFromEntityWithTag<MonsterSkillComponent>(e);
    game.DelinkFromEntityWithTag<SkillTag>(e);
    const MonsterComponent* monster = entities.Find<MonsterComponent>(e);
    const Row<DBConfig::Monster> row = monster ? DBConfig::Monster::Get(monster->monsterId) : nullptr;
    if (!row) {
        return;
    }
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current(); display && row->UiMark > 0) {
        display->NotifyArrowTargetDelete(e);
    }
    if (const Position2D* position = entities.Find<Position2D>(e); row->Type == 1 && position) {
        PlayMonsterDeadEffect(monster->monsterId, position->Value);
    }
}

void MapTimeLineController::StopMonster(Entity e)
{
    Engine::EntityWorld& entities = BattleWorld();
    entities.Add(e, StopMoveComponent{true, 0, 0});
    if (FaceDirComponent* face = entities.Has<FaceDirComponent>(e) ? &entities.Edit<FaceDirComponent>(e) : nullptr) {
        face->SetLockState(FaceDirComponent::Lock, true);
    }
    if (entities.Has<Rook::Fix2D::PhysicsMass>(e)) {
        auto& mass = entities.Edit<Rook::Fix2D::PhysicsMass>(e);
        entities.Add(e, PhysicsMassBake{mass.InverseMass});
        entities.Edit<Rook::Fix2D::PhysicsMass>(e).InverseMass = 0;
    }
    entities.Remove<Rook::Fix2D::PhysicsColliderBlob>(e);
}

} // namespace TansyGame

namespace TansyGame {

namespace {

/// The battle's spawn point `id`, or the root's position; zero without a battle.
Vector2 SpawnPoint(int32_t id)
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    Vector3 found;
    if (battle) {
        battle->TryGetSpawnPoint(id, found);
    }
    return {found.x, found.y};
}

} // namespace

namespace {

template <class T>
void SpawnUnitsOf(std::span<const MonsterEntityInfo> monsters, std::string_view path, float scale,
                  std::vector<Entity>* entities)
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const Shared<T> source = battle ? battle->GetOrCreateUnitEntity<T>(path, scale, 0, true) : nullptr;
    if (!source) {
        return;
    }
    MonsterFactory::SpawnUnitMonster<T>(source, monsters, {}, {}, {}, entities);
}

void SpawnUnits(std::span<const MonsterEntityInfo> monsters, const DBConfig::Monster& cfg, float scale,
                std::vector<Entity>* entities)
{
    switch (cfg.Type) {
    case 5:
        return SpawnUnitsOf<EventUnit>(monsters, cfg.ResId, scale, entities);
    case 6:
    case 7:
        return SpawnUnitsOf<MapTrapUnit>(monsters, cfg.ResId, scale, entities);
    default:
        return SpawnUnitsOf<MonsterUnit>(monsters, cfg.ResId, scale, entities);
    }
}

} // namespace

void MapTimeLineController::SpawnMonster(std::span<const MonsterEntityInfo> monsters, const DBConfig::Monster& cfg,
                                         std::vector<Entity>* entities)
{
    if (monsters.empty()) {
        return;
    }
    const float scale = static_cast<float>(cfg.ResScale) / 100;
    switch (cfg.Type) {
    case 3:
    case 5:
    case 6:
    case 7:
        SpawnUnits(monsters, cfg, scale, entities);
        return;
    default: {
        // A template of its own for this call: the records' components never reach the shared sprite.
        const Entity source = MonsterFactory::CreateMonsterTemplate(cfg.ResId, scale, monsters.front());
        MonsterFactory::SpawnMonster(source, monsters, {}, {}, entities);
        Engine::EntityWorld& world = BattleWorld();
        if (world.Exists(source)) {
            world.Destroy(source);
        }
        return;
    }
    }
}

void MapTimeLineController::TestGenMonster(int32_t monsterId, UnitCampType campType, int32_t count, float scale,
                                           int32_t posId, Vector2 dir, float hp, float atk, float speed, float rang,
                                           int32_t skillId, float damageCoolDown)
{
    const Row<DBConfig::Monster> row = DBConfig::Monster::Get(monsterId);
    if (!row || row->ResId.empty()) {
        return;
    }
    std::vector<int32_t> skills;
    if (skillId >= 1) {
        skills.push_back(skillId);
    } else {
        for (const int32_t skill : row->Skill) {
            skills.push_back(std::max(skill, 0));
        }
    }
    const Vector2 place = SpawnPoint(posId);
    const float size = scale == 0 ? static_cast<float>(row->ResScale) / 100 : scale;
    const float pace = speed < 0 ? static_cast<float>(row->SpdMonster) / 100 : speed;
    std::vector<MonsterEntityInfo> records;
    for (int32_t i = 0; i < count; ++i) {
        MonsterEntityInfo info = MonsterFactory::CreateMonsterBaseInfo(*row);
        info.hp = hp;
        info.atk = atk;
        info.moveSpeed = pace;
        info.speedMin = pace;
        info.position = count == 1 ? place : RandomHelper::GetPointsWithCircle(place, rang);
        info.dir = dir;
        info.scale = size;
        info.gameEnd = false;
        info.campType = campType;
        if (damageCoolDown >= 0) {
            info.damageCoolDown = damageCoolDown;
        }
        info.skills = skills;
        const MonsterProps none;
        MonsterFactory::FixProps(info, &none);
        records.push_back(std::move(info));
    }
    if (!records.empty()) {
        SpawnMonster(records, *row, nullptr);
    }
}

} // namespace TansyGame
