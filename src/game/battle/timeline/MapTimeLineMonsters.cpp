// The time line's monsters and bosses as they come and go: spawning them, counting them, the effects of their coming
// and their death, and what a boss's death ends.

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapEvent.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Monster.h"
#include "game/tools/RandomHelper.h"
#include "game/units/MonsterUnit.h"
#include "kit/base/logging/LogFile.h"
#include "sprites/sheets/SpriteComponents.h"

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

namespace {

// An entity that is gone or carries no camp reads as not an enemy. Callers that count by camp
// therefore need the entity to exist still when they ask.
bool IsEnemy(Entity e)
{
    const Unit_CampType* camp = BattleWorld().Exists(e) ? BattleWorld().Find<Unit_CampType>(e) : nullptr;
    return camp && camp->type == static_cast<int32_t>(UnitCampType::enemy);
}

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

template <class T>
void SpawnUnitsOf(std::span<const MonsterEntityInfo> monsters, std::string_view path, float scale,
                  std::vector<Entity>* entities)
{
    // Without a battle there is no source unit to copy from, so nothing is spawned and the
    // caller's list stays as it was.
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
    // Turns the row's type number into a C++ class: WithUnitClass hands the lambda a type_identity
    // tag, which carries no data and only fixes T, and so picks the SpawnUnitsOf to run.
    MonsterFactory::WithUnitClass(
        cfg.Type, [&]<class T>(std::type_identity<T>) { SpawnUnitsOf<T>(monsters, cfg.ResId, scale, entities); });
}

} // namespace

void MapTimeLineController::OnMonsterSpawn(Entity /*e*/, int32_t /*monsterId*/)
{
    ++m_monsterCount;
}

void MapTimeLineController::OnMonsterDead(Entity e, int32_t monsterId, bool systemKill)
{
    // The living count and the kill count follow types 0 and 1 only. A system kill lowers the
    // living count but earns neither a kill nor score: with 10 alive, 3 system kills leave 7 alive
    // and the kill count unchanged.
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
    // Listed before the camp is looked at, so a friendly boss is in the list too and its death is
    // found there. Only an enemy one raises m_enemyBossCount, the number that decides when the
    // time-line goes on.
    m_bossEntityList.push_back({e, bossId, whenDeadGameEnd});
    SetBossExtraScore(e);
    MapEventManager::PlayMonsterSpawnEffect(bossId, pos);
    Engine::EntityWorld& entities = BattleWorld();
    if (!entities.Exists(e) || !entities.Has<Unit_CampType>(e)) {
        return;
    }
    if (IsEnemy(e)) {
        OrvenKit::ULogFile::sharedInstance().Log("Boss出生【sprite_boss】{0}", bossId);
        ++m_enemyBossCount;
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
            display->NotifyBossSpawn(bossId);
            display->NotifyEntityHpChanged(e);
        }
    } else {
        OrvenKit::ULogFile::sharedInstance().Log("友方Boss出生【sprite_boss】{0}", bossId);
    }
}

void MapTimeLineController::OnEntityBossDead(Entity e)
{
    const auto found = std::find_if(m_bossEntityList.begin(), m_bossEntityList.end(),
                                    [e](const BossData& boss) { return boss.entity == e; });
    if (found == m_bossEntityList.end()) {
        return;
    }
    // A copy, because the erase below invalidates the iterator while the id and the game-end flag
    // are still needed.
    const BossData boss = *found;
    Engine::EntityWorld& entities = BattleWorld();
    if (const Position2D* position = entities.Exists(e) ? entities.Find<Position2D>(e) : nullptr) {
        MapEventManager::PlayMonsterDeadEffect(boss.bossId, position->Value);
    }
    m_bossEntityList.erase(found);
    // The camp is read once and used for both the tally and the release below, so a friendly
    // boss's death neither counts as a kill nor lets the time-line go on.
    const bool enemy = IsEnemy(e);
    if (enemy) {
        ++m_bossKillCount;
        --m_enemyBossCount;
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
            display->NotifyBossDead(boss.bossId);
        }
        UpdateScoreWithMonsterKilled(e, boss.bossId);
    }
    // A game-ending boss posts the win whatever its camp, and the time-line is not released.
    // Otherwise the last enemy boss releases it: of two, the first death leaves the count at 1 and
    // the hold stays, the second brings it to 0.
    if (boss.whenDeadGameEnd) {
        PostWin();
    } else if (enemy && m_enemyBossCount == 0 && m_curTimeLine) {
        m_curTimeLine->OnAfterBossDead();
    }
}

void MapTimeLineController::OnUnitBossSpawn(MonsterUnit* u, int32_t bossId, Vector2 pos)
{
    // The event brings a raw pointer, and the list needs ownership. A unit that no shared pointer
    // owns any longer gives null here and is ignored.
    const Shared<MonsterUnit> unit = u ? std::static_pointer_cast<MonsterUnit>(u->weak_from_this().lock()) : nullptr;
    if (!unit) {
        return;
    }
    m_bossList.push_back(unit);
    SetBossExtraScore(unit->entity());
    MapEventManager::PlayMonsterSpawnEffect(bossId, pos);
    // A friendly unit boss stays in m_bossList, so DestroyBoss still un-initialises it, but it
    // does not enter the enemy count.
    if (unit->campType() != UnitCampType::enemy) {
        OrvenKit::ULogFile::sharedInstance().Log("友方Boss出生【unit_boss】 {0}", bossId);
        return;
    }
    OrvenKit::ULogFile::sharedInstance().Log("Boss出生【unit_boss】 {0}", bossId);
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyBossSpawn(bossId);
        display->NotifyEntityHpChanged(unit->entity());
    }
    ++m_enemyBossCount;
}

void MapTimeLineController::OnUnitBossDead(int32_t bossId)
{
    // Matched by monster id, not by unit: of two living bosses with the same id, the one that came
    // first is taken.
    const auto found = std::find_if(m_bossList.begin(), m_bossList.end(),
                                    [bossId](const Shared<MonsterUnit>& unit) { return unit->monsterId() == bossId; });
    if (found == m_bossList.end()) {
        return;
    }
    // Holds the unit past the erase, which may drop the last other owner; its camp, entity and
    // game-end flag are read afterwards.
    const Shared<MonsterUnit> unit = *found;
    MapEventManager::PlayMonsterDeadEffect(bossId, unit->positon());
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
    // Unlike for an entity boss, posting the win does not skip the check below, so a game-ending
    // unit that is the last enemy boss also calls OnAfterBossDead. A friendly unit has already
    // returned above.
    if (unit->willGameEnd) {
        PostWin();
    }
    if (m_enemyBossCount == 0 && m_curTimeLine) {
        m_curTimeLine->OnAfterBossDead();
    }
}

void MapTimeLineController::OnUnitMonsterSpawn(MonsterUnit* u, int32_t /*monsterId*/, Vector2 /*pos*/)
{
    // Null or no longer owned units are skipped. The lock yields the base Unit, hence the cast
    // back to MonsterUnit.
    if (const Shared<Unit> unit = u ? u->weak_from_this().lock() : nullptr) {
        m_unitMonster.push_back(std::static_pointer_cast<MonsterUnit>(unit));
    }
}

void MapTimeLineController::OnUnitMonsterDead(int32_t monsterId)
{
    const auto found =
        std::find_if(m_unitMonster.begin(), m_unitMonster.end(),
                     [monsterId](const Shared<MonsterUnit>& unit) { return unit->monsterId() == monsterId; });
    if (found != m_unitMonster.end()) {
        m_unitMonster.erase(found);
    }
}

void MapTimeLineController::DestroyBoss()
{
    // The member is emptied before the loop. Should an UnInit lead back into OnUnitBossDead, it
    // finds no such boss and returns, so the list being walked does not change and no kill or
    // score is counted.
    const std::vector<Shared<MonsterUnit>> bosses = std::exchange(m_bossList, {});
    for (const Shared<MonsterUnit>& unit : bosses) {
        unit->UnInit();
    }
    m_unitMonster.clear();
}

// Turns a living monster into a dying one: it is tagged, stopped, given its death animation and a
// limited life, and cut loose from what is linked to it. The entity itself is not destroyed here.
void MapTimeLineController::OnBeforeMonsterDead(Entity e)
{
    Engine::EntityWorld& entities = BattleWorld();
    // DeadTag doubles as the guard against a second call, which would restart the animation and
    // the life countdown.
    if (!entities.Exists(e) || entities.Has<DeadTag>(e)) {
        return;
    }
    entities.Add(e, DeadTag{});
    StopMonster(e);
    GameWorld& game = GameWorld::sharedInstance();
    const int32_t frames =
        game.PlaySpriteAnimation(e, SSR::AnimationType::Dead, SSR::SpriteSheetAnimation::RepetitionType::Once, 5);
    LifeAuth life;
    // The life follows the animation's length with one frame to spare, so that the last frame is
    // still seen: 9 frames give (9 + 1) * 0.1 = 1.0.
    life.lifeTime = static_cast<float>(frames + 1) * 0.1f;
    life.deadCountDown = true;
    entities.Add(e, life);
    game.DelinkFromEntityWithTag<AimAtTag>(e);
    game.DelinkFromEntityWithTag<MonsterSkillComponent>(e);
    game.DelinkFromEntityWithTag<SkillTag>(e);
    const MonsterComponent* monster = entities.Find<MonsterComponent>(e);
    const Row<DBConfig::Monster> row = monster ? DBConfig::Monster::Get(monster->monsterId) : nullptr;
    // All steps above apply to any entity; the arrow and the effect below need the table row, so
    // one without a monster component or row ends here.
    if (!row) {
        return;
    }
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current(); display && row->UiMark > 0) {
        display->NotifyArrowTargetDelete(e);
    }
    if (const Position2D* position = entities.Find<Position2D>(e); row->Type == 1 && position) {
        MapEventManager::PlayMonsterDeadEffect(monster->monsterId, position->Value);
    }
}

// Freezes the body for its death animation: no movement, no turning, no push from physics and no
// collider.
void MapTimeLineController::StopMonster(Entity e)
{
    Engine::EntityWorld& entities = BattleWorld();
    entities.Add(e, StopMoveComponent{true, 0, 0});
    if (FaceDirComponent* face = entities.Has<FaceDirComponent>(e) ? &entities.Edit<FaceDirComponent>(e) : nullptr) {
        face->SetLockState(FaceDirComponent::Lock, true);
    }
    if (entities.Has<Rook::Fix2D::PhysicsMass>(e)) {
        auto& mass = entities.Edit<Rook::Fix2D::PhysicsMass>(e);
        // The old inverse mass is stored before it becomes 0, which to a physics solver means a
        // body that impulses cannot move. The mass is fetched again for the write, so it does not
        // rely on a reference taken before the entity got a new component.
        entities.Add(e, PhysicsMassBake{mass.InverseMass});
        entities.Edit<Rook::Fix2D::PhysicsMass>(e).InverseMass = 0;
    }
    entities.Remove<Rook::Fix2D::PhysicsColliderBlob>(e);
}

void MapTimeLineController::SpawnMonster(std::span<const MonsterEntityInfo> monsters, const DBConfig::Monster& cfg,
                                         std::vector<Entity>* entities)
{
    // The default branch reads the first record, so an empty span has to stop here.
    if (monsters.empty()) {
        return;
    }
    const float scale = static_cast<float>(cfg.ResScale) / 100;
    // Types 3, 5, 6 and 7 are spawned as unit objects with a class of their own; the other types
    // become plain sprite entities copied from a template entity.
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
        // The template has served once the copies are made; left alive, it would stay in the world
        // as one more entity for each call.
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
    // A given skill replaces the row's whole list. From the row, a negative entry becomes 0
    // instead of being dropped, so the others keep their places.
    if (skillId >= 1) {
        skills.push_back(skillId);
    } else {
        for (const int32_t skill : row->Skill) {
            skills.push_back(std::max(skill, 0));
        }
    }
    const Vector2 place = SpawnPoint(posId);
    // The two defaults are told apart by different marks: scale 0 with a ResScale of 80 gives 0.8,
    // and speed -1 with an SpdMonster of 250 gives 2.5, while speed 0 is taken as given and makes
    // a monster that stands still.
    const float size = scale == 0 ? static_cast<float>(row->ResScale) / 100 : scale;
    const float pace = speed < 0 ? static_cast<float>(row->SpdMonster) / 100 : speed;
    std::vector<MonsterEntityInfo> records;
    for (int32_t i = 0; i < count; ++i) {
        MonsterEntityInfo info = MonsterFactory::CreateMonsterBaseInfo(*row);
        info.hp = hp;
        info.atk = atk;
        info.moveSpeed = pace;
        info.speedMin = pace;
        // A single monster stands exactly on the spawn point; several are scattered about it by
        // rang, each with a point of its own draw.
        info.position = count == 1 ? place : RandomHelper::GetPointsWithCircle(place, rang);
        info.dir = dir;
        info.scale = size;
        info.gameEnd = false;
        info.campType = campType;
        // A negative value leaves the cool-down that CreateMonsterBaseInfo set from the row.
        if (damageCoolDown >= 0) {
            info.damageCoolDown = damageCoolDown;
        }
        info.skills = skills;
        const MonsterProps none;
        MonsterFactory::FixProps(info, &none);
        records.push_back(std::move(info));
    }
    // A count of 0 or less makes no records, and then nothing is spawned.
    if (!records.empty()) {
        SpawnMonster(records, *row, nullptr);
    }
}

} // namespace TansyGame
