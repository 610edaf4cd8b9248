/*
 * Lets monster skills cool down, casts those that are ready, and plays out line volleys shot by
 * shot. MonsterSkillSystem clears isCooling once a skill's timers have run; the systems for the
 * three kinds each take a snapshot of their skills and pass it to FireReady, which sets the flag
 * again, restarts the timers and casts. The delay system works on separate emitter entities,
 * firing one missile per interval, and ends a spent emitter by giving it a LifeAuth for LifeSystem
 * to act on.
 */
#include "game/battle/world/MonsterSkillSystems.h"

#include "engine/entities/EntityWorld.h"
#include "game/battle/combat/MonsterSkill.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/EntitySnapshot.h"
#include "game/units/PlayerUnit.h"

#include <vector>

namespace TansyGame::ECS {

namespace {

/// The monster stands still while it casts.
constexpr int32_t kEmitStanding = 1;

/// Starts the cool-down of each ready skill among `skills`, the system's snapshot of those of one kind, and gives it to
/// `fire`.
template <class Fire>
void FireReady(Engine::EntityWorld& world, const std::vector<Entity>& skills, const Fire& fire)
{
    for (const Entity entity : skills) {
        // A cast earlier in this loop may have removed a skill that the snapshot still lists.
        if (!world.Exists(entity)) {
            continue;
        }
        MonsterSkillComponent skill = world.Get<MonsterSkillComponent>(entity);
        // Skills cast at death are left to LifeSystem::EmitDeathSkill.
        if (skill.isCooling || skill.emitType == MonsterSkillComponent::kEmitOnDeath) {
            continue;
        }
        skill.tick_coolDown = skill.coolDown;
        skill.tick_castTime = skill.castTime;
        skill.isCooling = true;
        // Stored before the cast, so the skill already counts as cooling in whatever the cast sets
        // off; `fire` works on the local copy, which no table change can move.
        world.Set(entity, skill);
        // Only a host that already has a StopMoveComponent is halted, for the length of the cast
        // time.
        if (skill.emitType == kEmitStanding && world.Has<StopMoveComponent>(skill.host)) {
            world.Set(skill.host, StopMoveComponent{.value = true, .keepTime = skill.castTime, .tick = 0});
        }
        fire(entity, skill);
    }
}

} // namespace

void MonsterSkillSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    world().Query<>().ParallelForEach([dt](MonsterSkillComponent& skill) {
        // The three run side by side, so the wait is the longest of them, not their sum: a
        // cool-down of 3 with a cast time of 1 is ready after 3.
        for (float* countdown : {&skill.fristCoolDown, &skill.tick_coolDown, &skill.tick_castTime}) {
            if (*countdown > 0) {
                *countdown -= dt;
            }
        }
        // FireReady looks at isCooling alone, so a first delay holds a skill back only if the
        // skill starts with that flag set. A skill with neither cool-down nor cast time becomes
        // ready at the next update.
        if (skill.isCooling && skill.fristCoolDown <= 0 && (!(skill.coolDown > 0) || skill.tick_coolDown <= 0) &&
            (!(skill.castTime > 0) || skill.tick_castTime <= 0)) {
            skill.isCooling = false;
        }
    });
}

void MonsterSkillShutLineSystem::OnUpdate()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    // Without a player in the scene no line is cast, and the ready skills keep their readiness.
    if (!scene || !scene->player()) {
        return;
    }
    Engine::EntityWorld& entities = world();
    FireReady(entities, Snapshot(entities.Query<MonsterSkill_ShutLine, MonsterSkillComponent>()),
              [&entities](Entity entity, const MonsterSkillComponent& skill) {
                  const MonsterSkill_ShutLine line = entities.Get<MonsterSkill_ShutLine>(entity);
                  MonsterSkill::EmitShutLineSkill(skill.skillId, skill.host, line.shutTotalCount, line.shutInterval,
                                                  false);
              });
}

void MonsterSkillShutScatteringSystem::OnUpdate()
{
    FireReady(world(), Snapshot(world().Query<MonsterSkill_Shut_Scattering_Tag, MonsterSkillComponent>()),
              [](Entity, const MonsterSkillComponent& skill) {
                  MonsterSkill::EmitShutScatteringSkill(skill.skillId, skill.host, false);
              });
}

void MonsterSkillRangeSystem::OnUpdate()
{
    FireReady(world(), Snapshot(world().Query<MonsterSkill_Range_Tag, MonsterSkillComponent>()),
              [](Entity, const MonsterSkillComponent& skill) {
                  MonsterSkill::EmitRangSkill(skill.skillId, skill.host, false);
              });
}

void MonsterSkillDelayEmitSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    Engine::EntityWorld& entities = world();
    entities.Query<>().ParallelForEach([dt](DelayEmitComponent& emitter) {
        if (emitter.time > 0 && emitter.count > 0) {
            emitter.time -= dt;
        }
    });
    for (const Entity entity : Snapshot(entities.Query<DelayEmitComponent>())) {
        if (!entities.Exists(entity)) {
            continue;
        }
        DelayEmitComponent emitter = entities.Get<DelayEmitComponent>(entity);
        // At most one shot per update, and the overshoot is not carried over: with a delay of 0.2
        // and a dt of 0.15 the time goes 0.05, then -0.1, so a shot leaves every second frame.
        if (emitter.count > 0 && emitter.time <= 0) {
            --emitter.count;
            emitter.time = emitter.delay;
            // Written back before the missile is made, so the count is right even if making it
            // changes the tables.
            entities.Set(entity, emitter);
            const SkillPropComponent props = entities.TryGet<SkillPropComponent>(entity).value_or(SkillPropComponent{});
            MonsterSkill::EmitShutLineMissile(emitter.skillId, emitter.hostPos, emitter.hostDir, emitter.hostScale,
                                              props);
        }
        // Also ends an emitter that began with no shots. The LifeAuth check keeps a spent emitter,
        // which lives on until LifeSystem destroys it, from being given a second one.
        if (emitter.count == 0 && !entities.Has<LifeAuth>(entity)) {
            entities.Add(entity, LifeAuth{.lifeTime = 0, .deadCountDown = true});
        }
    }
}

} // namespace TansyGame::ECS
