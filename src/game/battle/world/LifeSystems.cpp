/*
 * Decides when buffs fire and when battle entities, monsters and skill objects run out of time,
 * and carries an ending through to destruction. The timers count down in parallel; what follows
 * from a spent timer then runs one entity at a time, because it may change the world's tables.
 * LifeSystem::OnUpdate collects the spent lives and passes each to RemoveEntity, which raises the
 * death's effects, takes the linked children along and records the destruction. An entity so ended
 * stays in the world until the commands are applied, and LifeAuth::dead is what keeps it from
 * being ended twice in between. The monster systems here do not remove anything themselves; they
 * only announce that a monster should die.
 */
#include "game/battle/world/LifeSystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/MonsterSkill.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/EntitySnapshot.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/MissileUtility.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteSheetManager.h"

#include <vector>

namespace TansyGame::ECS {

using Rook::Fix2D::Position2D;

namespace {

/// The cooling of a buff that activates only once: never counted down again.
constexpr float kNeverAgain = 9999;

// Stops at the first value at or below 0, so a finished timer may rest slightly below it; readers
// should test for <= 0, not for 0. The pause is the caller's concern.
template <class T, class Field>
void CountDown(Engine::EntityWorld& world, float dt, Field T::* field)
{
    world.Query<>().ParallelForEach([dt, field](T& component) {
        if (component.*field > 0) {
            component.*field -= dt;
        }
    });
}

} // namespace

void BuffSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    Engine::EntityWorld& entities = world();
    entities.Query<>().ParallelForEach(
        [dt](BuffBornTimeComponent& born, BuffCoolingComponent& cooling, const BuffCoolDownComponent& coolDown) {
            // The two timers run one after the other: cooling starts the frame after the first
            // delay has run out. A buff without a cool-down is not counted, which keeps
            // kNeverAgain in place.
            if (born.value > 0) {
                born.value -= dt;
            } else if (coolDown.value > 0 && cooling.value > 0) {
                cooling.value -= dt;
            }
        });
    for (const Entity buff : Snapshot(entities.Query<BuffBornTimeComponent, BuffCoolingComponent, BuffCoolDownComponent,
                                                     BuffIdComponent, BuffHostComponent>())) {
        // An activation earlier in this loop may have removed a buff that is still on the list.
        if (!entities.Exists(buff)) {
            continue;
        }
        if (entities.Get<BuffBornTimeComponent>(buff).value <= 0 &&
            entities.Get<BuffCoolingComponent>(buff).value <= 0) {
            const float coolDown = entities.Get<BuffCoolDownComponent>(buff).value;
            // Cooling restarts at the full cool-down, whatever the overshoot: with a coolDown of
            // 5, a cooling of -0.01 becomes 5, not 4.99. With a coolDown of 0 it becomes 9999 and
            // the test above fails from then on.
            entities.commands().Set(buff, BuffCoolingComponent{coolDown > 0 ? coolDown : kNeverAgain});
            BuffUtility::OnBuffActive(entities.Get<BuffHostComponent>(buff), entities.Get<BuffIdComponent>(buff).value);
        }
    }
}

void LifeSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    Engine::EntityWorld& entities = world();
    entities.Query<>().ParallelForEach([dt](LifeAuth& life) {
        // Without deadCountDown the life time stands still, so the entity lives until something
        // sets the flag.
        if (life.deadCountDown && life.lifeTime > 0) {
            life.lifeTime -= dt;
        }
    });
    // Only the lives that have run out, in the query's order and as they stood before any of them ends, since ending
    // one changes the world's tables.
    MakeRoom();
    m_living.clear();
    m_lives.clear();
    entities.Query<LifeAuth>().ForEach([this](Entity entity, const LifeAuth& life) {
        // An entity that is dead but not yet destroyed still matches the query; the last condition
        // leaves it out.
        if (life.lifeTime <= 0 && life.deadCountDown && !life.dead) {
            m_living.push_back(entity);
            m_lives.push_back(life);
        }
    });
    for (size_t index = 0; index < m_living.size(); ++index) {
        const Entity entity = m_living[index];
        // This refers into m_lives, so the list must not grow while the loop runs.
        const LifeAuth& life = m_lives[index];
        // A child removed with its parent earlier in this pass is dead already.
        const LifeAuth* now = entities.Find<LifeAuth>(entity);
        if (!now || now->dead) {
            continue;
        }
        // Marked before the drop and the removal, so that whatever they set off, such as a parent
        // removing its linked children, finds this entity dead and passes over it.
        entities.Edit<LifeAuth>(entity).dead = true;
        // Time line drops belong to this path alone: a child that goes with its parent enters at
        // RemoveEntity and drops nothing here.
        if (const Ref<BattleScene> scene = BattleScene::Current();
            scene && !life.systemSkill && entities.Has<TimeLineCompoent>(entity) && entities.Has<Position2D>(entity)) {
            // Copies: the drops change the world's tables.
            const int32_t timeLineId = entities.Get<TimeLineCompoent>(entity).id;
            const Vector2 position = entities.Get<Position2D>(entity).Value;
            scene->DoTimeLineDrop(timeLineId, position);
        }
        RemoveEntity(entity, life.systemSkill);
    }
}

void LifeSystem::MakeRoom()
{
    // No more lives can run out at once than there are entities. The tables of lives would be no bound to keep: each
    // that a fight first comes to joins them with its own room, and the drops' table doubles as the drops pile up.
    const size_t room = world().indexRoom();
    // Both lists are filled in pairs and reserved together, so testing one covers both.
    if (m_living.capacity() < room) {
        m_living.reserve(room);
        m_lives.reserve(room);
    }
}

// The effects that read the entity's components come first, then its children, and the destruction
// last. It does not ask whether the entity is dead already: a caller must check that, or the death
// is announced a second time.
void LifeSystem::RemoveEntity(Entity entity, bool systemKill)
{
    Engine::EntityWorld& entities = world();
    if (!entities.Exists(entity)) {
        return;
    }
    if (LifeAuth* life = entities.Has<LifeAuth>(entity) ? &entities.Edit<LifeAuth>(entity) : nullptr) {
        life->dead = true;
    }
    const Ref<BattleScene> scene = BattleScene::Current();
    if (PlayerUnit* hero = scene ? scene->player() : nullptr) {
        // The hero is never removed with its entities.
        if (entity == hero->entity() || entity == hero->positionEntity()) {
            // The life has been marked dead above, so OnUpdate does not take the hero up again as
            // long as that mark stands.
            return;
        }
        // Any ordinary end of an item counts as the hero picking it up, including a life time that
        // simply ran out.
        if (const ItemAuth* item = systemKill ? nullptr : entities.Find<ItemAuth>(entity)) {
            hero->PickUpItem(entity, item->id, false);
        }
    }
    if (const MonsterComponent* monster = entities.Find<MonsterComponent>(entity)) {
        // System kills are announced too, with the flag passed on so that listeners can tell them
        // apart.
        BattleEvents::NotifyMonsterDead(entity, monster->monsterId, systemKill);
    }
    if (const Ref<BattleScene> scene = BattleScene::Current();
        scene && entities.Has<DamageWhenDeadComponent>(entity) && entities.Has<Position2D>(entity)) {
        const DamageWhenDeadComponent blast = entities.Get<DamageWhenDeadComponent>(entity);
        scene->killMonsterWithRange(blast, entities.Get<Position2D>(entity).Value);
    }
    // Looked up only now, since a pointer from before the notifications and the blast might not
    // outlast a change of the tables.
    const MissileIdComponent* missile = entities.Find<MissileIdComponent>(entity);
    const FaceDirComponent* face = entities.Find<FaceDirComponent>(entity);
    if (missile && face) {
        const Position2D* pos = entities.Find<Position2D>(entity);
        // Copies: the sub-missiles change the world's tables.
        const int32_t missileId = missile->value;
        const Vector2 dir = face->value;
        MissileUtility::OnMissileDead(missileId, entity, pos ? pos->Value : Vector2(), dir);
    }
    // A boss with UnitSrcTag is not announced here; DestroyEntity hands it to the scene's
    // RemoveUnit instead.
    if (entities.Has<BossComponent>(entity) && !entities.Has<UnitSrcTag>(entity)) {
        BattleEvents::NotifyEntityBossDead(entity);
    }
    if (const BuffIdComponent* buff = entities.Find<BuffIdComponent>(entity); buff && !systemKill) {
        BuffUtility::OnBuffRemoved(entity, buff->value);
    }
    if (!systemKill) {
        EmitDeathSkill(entity);
    }
    // Must come before DestroyEntity, while the entity's buffer of children can still be read.
    RemoveAllLinkedEntity(entity);
    DestroyEntity(entity);
}

void LifeSystem::EmitDeathSkill(Entity entity)
{
    Engine::EntityWorld& entities = world();
    // Held by value, so the skill stays readable through all the casts below even if one of them
    // moves the tables.
    const std::optional<MonsterSkillComponent> skill = entities.TryGet<MonsterSkillComponent>(entity);
    // The counterpart of FireReady in the monster skill systems, which skips just these skills.
    // The true passed below marks a cast at death; the timed systems pass false.
    if (!skill || skill->emitType != MonsterSkillComponent::kEmitOnDeath) {
        return;
    }
    if (const std::optional<MonsterSkill_ShutLine> line = entities.TryGet<MonsterSkill_ShutLine>(entity)) {
        MonsterSkill::EmitShutLineSkill(skill->skillId, skill->host, line->shutTotalCount, line->shutInterval, true);
    }
    // The kinds do not exclude each other: an entity that carries several casts each of them.
    if (entities.Has<MonsterSkill_Shut_Scattering_Tag>(entity)) {
        MonsterSkill::EmitShutScatteringSkill(skill->skillId, skill->host, true);
    }
    if (entities.Has<MonsterSkill_Range_Tag>(entity)) {
        MonsterSkill::EmitRangSkill(skill->skillId, skill->host, true);
    }
}

void LifeSystem::RemoveAllLinkedEntity(Entity entity)
{
    Engine::EntityWorld& entities = world();
    if (!entities.Has<Engine::EntityBuffer<LinkedGroup>>(entity)) {
        return;
    }
    // The buffer goes first, so that a child linked back to its parent does not remove it again.
    const auto children = entities.Get<Engine::EntityBuffer<LinkedGroup>>(entity);
    entities.Remove<Engine::EntityBuffer<LinkedGroup>>(entity);
    for (const LinkedGroup& child : children) {
        // A child removed earlier in this pass is dead already, and only waits for the end of the frame.
        if (const LifeAuth* life = entities.Find<LifeAuth>(child.Value); life && life->dead) {
            continue;
        }
        // Children go as system kills, and so do their own children in turn, so a whole group
        // leaves without pick-ups or death skills.
        RemoveEntity(child.Value, true);
    }
}

void LifeSystem::DestroyEntity(Entity entity)
{
    Engine::EntityWorld& entities = world();
    // A unit is given back through the scene, anything else with a sprite buffer through the
    // sprite manager; the entity itself goes the same way for both.
    if (entities.Has<UnitSrcTag>(entity)) {
        if (const Ref<BattleScene> scene = BattleScene::Current()) {
            scene->RemoveUnit(entity);
        }
    } else if (entities.Has<SSR::BufferHook>(entity)) {
        SSR::SpriteSheetManager::DestroyEntityBuffer(entity);
    }
    entities.commands().Destroy(entity);
}

void MonsterLifeSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    // Not held at 0: the value goes on falling, so the test below keeps passing in later frames.
    world().Query<>().ParallelForEach([dt](MonsterLifeTimeCompoent& life) { life.value -= dt; });
    // Every frame until the death has been presented and the monster carries DeadTag.
    world().Query<>().Without<DeadTag>().ForEach([](Entity entity, const MonsterLifeTimeCompoent& life) {
        if (life.value <= 0) {
            BattleEvents::NotifyBeforeMonsterDead(entity);
        }
    });
}

void MonsterSelfKillSystem::OnUpdate()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (scene && !scene->isPaused() && scene->player()) {
        // Each queued monster gets the same notification as one whose life time has run out.
        Check(scene->player()->positon(), &BattleEvents::NotifyBeforeMonsterDead);
    }
}

// The queue outlives the frame: with 250 newly in range, 100 are told now and 150 wait ahead of
// those queued next frame. A monster still in range is queued again each frame, so beforeDead must
// accept the same entity more than once, and one that has since left the world.
void MonsterSelfKillSystem::Check(Vector2 player, const std::function<void(Entity)>& beforeDead)
{
    world().Query<>().ForEach([&](Entity entity, const Position2D& position, const KillSelfCompnent& killSelf) {
        // A range of 0 or less turns the self-kill off; a monster exactly at its range counts as
        // inside.
        if (killSelf.rangeWithPlayer > 0 && Engine::Distance(position.Value, player) <= killSelf.rangeWithPlayer) {
            m_selfKillEntitys.push_back(entity);
        }
    });
    for (int32_t attempt = 0; attempt < kNotificationsPerFrame && !m_selfKillEntitys.empty(); ++attempt) {
        const Entity entity = m_selfKillEntitys.front();
        m_selfKillEntitys.pop_front();
        beforeDead(entity);
    }
}

void MonsterBornTimeSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    CountDown(world(), deltaTime(), &MonsterBornTimeComponent::value);
}

void SkillSystem::OnUpdate()
{
    CountDown(world(), deltaTime(), &SkillComponent::bornTime);
}

void ProtectedHurtSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    CountDown(world(), deltaTime(), &ProtectedComponent::time);
}

} // namespace TansyGame::ECS
