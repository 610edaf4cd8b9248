/*
 * Applies a table effect to a unit, or takes it back when `remove` is set. `DoEffect` finds the
 * row, tests the target and hands the row's values to the action for its type; the other methods
 * do single changes to units, entities, the scene or the display. Where a target may be either, a
 * character object is changed through its own methods and a plain monster through its components.
 * What an undo needs is kept on the target itself: the baked mass, the face locks, the attraction
 * component or the character's delayed list.
 */
#include "game/battle/combat/EffectUtility.h"

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/MonsterSkill.h"
#include "game/battle/combat/SkillEffectTable.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Monster.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillEffect.h"
#include "game/tables/SkillMonster.h"
#include "game/tables/SkillPassive.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/UnitManager.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/logging/LogFile.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteTweens.h"

#include <algorithm>

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::PhysicsMass;
using Rook::Fix2D::Position2D;

namespace {

/// The unit object of the entity, when the battle has one.
Shared<Unit> UnitOf(Entity entity)
{
    // Null both outside a battle and for an entity without a unit object, so callers handle the
    // two cases alike.
    const Ref<BattleScene> scene = BattleScene::Current();
    UnitManager* units = scene ? scene->units() : nullptr;
    return units ? units->Find(entity) : nullptr;
}

Shared<CharacterUnit> CharacterOf(Entity entity)
{
    // A unit that is not a character gives null here, although `UnitOf` finds it.
    return std::dynamic_pointer_cast<CharacterUnit>(UnitOf(entity));
}

int32_t GroupOfSkill(int32_t skillId)
{
    const Row<DBConfig::Skill> row = DBConfig::Skill::Get(skillId);
    return row ? row->GroupId : 0;
}

/// The skill-bound effects: applied to the character's skill of the group, or, without one, kept on the character's
/// delayed list until the group arrives. A removal applies its own values to the skill and takes the effect off the
/// list.
template <class Apply>
void WithSkillOfGroup(Entity target, int32_t group, int32_t effectId, bool remove, Apply apply)
{
    // Plain monsters have no skills to change and no delayed list, so the skill-bound effects end
    // here for them.
    const Shared<CharacterUnit> character = CharacterOf(target);
    if (!character) {
        return;
    }
    const Shared<SkillAdapter> skill = character->GetSkillWithGroup(group);
    if (skill) {
        // `apply` runs for an addition and for a removal alike and is not told which it is, so the
        // values that undo an effect must already be in what the caller passes.
        apply(*skill);
    }
    // The delayed entry is dropped whether or not the skill was found. Otherwise an effect that
    // ended while waiting would still be on the list when its group arrives.
    if (remove) {
        character->RemoveEffectFromDelay(group, effectId);
    } else if (!skill) {
        character->AddEffectToDelay(group, effectId);
    }
}

int32_t MonsterTypeOf(Engine::EntityWorld& world, Entity entity)
{
    // -1 stands for an entity that is no monster, or one whose row is unknown. It equals none of
    // the types that `MatchesTargetType` compares with.
    const MonsterComponent* monster = world.Find<MonsterComponent>(entity);
    const Row<DBConfig::Monster> row = monster ? DBConfig::Monster::Get(monster->monsterId) : nullptr;
    return row ? row->Type : -1;
}

} // namespace

// An entity that is gone is skipped, so callers need not repeat that test before writing a
// component.
template <class T>
void EffectUtility::SetOrAddComponentData(Engine::EntityWorld& entityManager, Entity entity, T value)
{
    if (entityManager.Exists(entity)) {
        entityManager.Add(entity, value);
    }
}

// The template's body is in this file and not in the header, so another file can only link against
// the component types listed here. A new type used elsewhere needs its own line.
template void EffectUtility::SetOrAddComponentData(Engine::EntityWorld&, Entity, HitBackComponent);
template void EffectUtility::SetOrAddComponentData(Engine::EntityWorld&, Entity, LifeAuth);
template void EffectUtility::SetOrAddComponentData(Engine::EntityWorld&, Entity, PhysicsMassBake);
template void EffectUtility::SetOrAddComponentData(Engine::EntityWorld&, Entity, StopMoveComponent);

void EffectUtility::ShowNumber(std::string_view prefix, float value, Entity at, Vector4 color)
{
    Engine::EntityWorld& world = BattleWorld();
    const Ref<BattleUIOpt> display = BattleUIOpt::Current();
    // The number is dropped quietly when there is no battle display or the unit has no position to
    // show it at.
    if (display && world.Has<Position2D>(at)) {
        display->ShowHurtHUD(prefix, value, world.Get<Position2D>(at).Value, Color(color), false);
    }
}

// The bits are alternatives, and one match is enough: a `targetType` of 6 accepts normal monsters
// and elites but not the hero. Players and bosses are known by their components, the other kinds
// by the type in the monster's row.
bool EffectUtility::MatchesTargetType(Entity target, int32_t targetType, bool forEffect)
{
    Engine::EntityWorld& world = BattleWorld();
    if (!world.Exists(target)) {
        return false;
    }
    if ((targetType & 1) != 0 && world.Has<PlayerAuth>(target)) {
        return true;
    }
    if ((targetType & 8) != 0 && world.Has<BossComponent>(target)) {
        return true;
    }
    const int32_t type = MonsterTypeOf(world, target);
    if (((targetType & 2) != 0 && type == 0) || ((targetType & 4) != 0 && type == 1)) {
        return true;
    }
    // Types 5 and 6 are map events and map traps, which effects may reach but buffs may not. Type
    // 7 is accepted by neither.
    const bool object = forEffect ? type >= 4 && type <= 6 : type == 4;
    return (targetType & 16) != 0 && object;
}

bool EffectUtility::CheckCanAddEffect(Entity target, int32_t targetType)
{
    return MatchesTargetType(target, targetType, true);
}

void EffectUtility::DoEffect(Entity host, Entity target, int32_t effectId, Entity other, bool remove, int32_t count)
{
    const Row<DBConfig::SkillEffect> row = DBConfig::SkillEffect::Get(effectId);
    // A removal passes through the same test as an addition, so nothing is undone on a target that
    // is gone or no longer fits the row's target types.
    if (!row || !CheckCanAddEffect(target, row->TargetType)) {
        return;
    }
    // A row type without an action does nothing. `remove` and `count` are handed over as they are,
    // and it is up to the action to negate or multiply the row's values.
    if (const EffectAction action = EffectActionOf(row->Type)) {
        action({.host = host,
                .target = target,
                .other = other,
                .effectId = effectId,
                .remove = remove,
                .count = count,
                .A = row->Value1,
                .B = row->Value2,
                .C = row->Value3});
    }
}

void EffectUtility::DoUseSkill(Entity target, int32_t skillId)
{
    // A character is tried first and never falls through to the monster skills, even if the id
    // exists in both tables.
    if (const Shared<CharacterUnit> character = CharacterOf(target)) {
        character->UseSkill(skillId, 1);
    } else if (DBConfig::SkillMonster::Get(skillId)) {
        MonsterSkill::UseSkill(target, skillId);
    }
}

void EffectUtility::DoAddSkill(int32_t skillId, bool remove, int32_t count)
{
    // Adding goes through the skill pool, but removing goes straight to the hero and takes the
    // whole group in one call, whatever `count` says.
    if (remove) {
        if (PlayerUnit* hero = BattleScene::CurrentPlayer()) {
            hero->DelSkill(GroupOfSkill(skillId), true);
        }
        return;
    }
    // The pool deals in groups: a skill's row names the group it is a level of.
    const int32_t group = GroupOfSkill(skillId);
    for (int32_t i = 0; i < count; ++i) {
        SkillHelper::sharedInstance().AddSkill(group);
    }
}

void EffectUtility::DoAddAutoTickSkill(Entity target, int32_t skillId, bool remove, int32_t count)
{
    const Shared<CharacterUnit> character = CharacterOf(target);
    if (!character) {
        return;
    }
    // One removal takes the skill's group away once; `count` matters only for adding.
    if (remove) {
        character->DelSkill(GroupOfSkill(skillId), true);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        character->AddAutoTickSkill(skillId, 1, false);
    }
}

void EffectUtility::DoSpawnMonsterInrease(int32_t timeLineType, int32_t factor)
{
    // The scene holds the increase, so outside a battle there is nothing to change.
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->SetMonsterSpawnNum(timeLineType, factor);
    }
}

void EffectUtility::DoLimitPlayerView(float limit, bool remove)
{
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyChangePlayerView(limit, remove, true);
    }
}

void EffectUtility::DoSelecteSkill()
{
    // This only raises the level-up signal; showing the choice is the work of whoever listens to
    // it.
    Sig().Battle.LevelUp.Raise();
}

void EffectUtility::DoPassiveSkill(Entity target, int32_t passiveId, bool remove, int32_t count)
{
    const Row<DBConfig::SkillPassive> row = DBConfig::SkillPassive::Get(passiveId);
    const Shared<CharacterUnit> character = CharacterOf(target);
    // The row is needed for a removal too, because the character knows the skill by its group and
    // not by `passiveId`.
    if (!row || !character) {
        return;
    }
    if (remove) {
        character->DelSkill(row->GroupId, true);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        character->AddSkill(row->GroupId, SkillUseType::Passive, 1, false);
    }
}

void EffectUtility::DoAddSkillDamage(Entity target, int32_t group, int32_t effectId, float value, float percent,
                                     bool remove, int32_t count)
{
    (void)count;
    // `value` and `percent` are applied once per call, whatever `count` is. The lambda may capture
    // by reference because `WithSkillOfGroup` calls it before returning and does not keep it.
    WithSkillOfGroup(target, group, effectId, remove, [&](SkillAdapter& skill) {
        skill.UpdateProp(static_cast<int32_t>(UnitPropTypeIndex::SKILL_DAMAGE), value, percent);
    });
}

void EffectUtility::FixSkillCoolDown(Entity target, int32_t group, int32_t effectId, float value, float percent,
                                     bool remove, int32_t count)
{
    (void)count;
    // `effectId` does not reach the skill. Together with the group it names the entry on the
    // delayed list, so a removal must pass the same pair as the addition did.
    WithSkillOfGroup(target, group, effectId, remove, [&](SkillAdapter& skill) { skill.FixCoolDown(value, percent); });
}

void EffectUtility::FixSkillCoolDownExt(Entity target, int32_t group, int32_t effectId, float speed, bool remove,
                                        int32_t count)
{
    (void)count;
    WithSkillOfGroup(target, group, effectId, remove, [&](SkillAdapter& skill) { skill.FixCoolDownExt(speed); });
}

void EffectUtility::FixMissileSpeed(Entity target, int32_t group, int32_t effectId, int32_t missileId, float factor,
                                    bool remove, int32_t count)
{
    (void)count;
    // `missileId` is passed on to the skill, which is found by its group alone.
    WithSkillOfGroup(target, group, effectId, remove,
                     [&](SkillAdapter& skill) { skill.FixMissileSpeed(missileId, factor); });
}

void EffectUtility::DoIce(Entity target, bool remove)
{
    Engine::EntityWorld& world = BattleWorld();
    // Units with an object are left out, so this freezes plain monsters only, and of those only
    // the ones that already carry a `StopMoveComponent`.
    if (!world.Exists(target) || UnitOf(target) || !world.Has<StopMoveComponent>(target)) {
        return;
    }
    // The whole component is replaced, so the `keepTime` and `tick` of an earlier stop do not
    // carry over into the ice or out of it.
    world.Set(target, StopMoveComponent{.value = !remove, .keepTime = 0, .tick = 0});
    GameWorld::sharedInstance().PlaySpriteAnimation(target, remove ? SSR::AnimationType::Idle : SSR::AnimationType::Ice,
                                                    SSR::SpriteSheetAnimation::RepetitionType::Loop);
    if (FaceDirComponent* face = world.Has<FaceDirComponent>(target) ? &world.Edit<FaceDirComponent>(target) : nullptr;
        face && !face->CheckLockState(FaceDirComponent::Lock)) {
        face->SetLockState(FaceDirComponent::LockByIce, !remove);
    }
    if (!world.Has<PhysicsMass>(target)) {
        return;
    }
    if (!remove) {
        const float inverseMass = world.Get<PhysicsMass>(target).InverseMass;
        SetOrAddComponentData(world, target, PhysicsMassBake{inverseMass});
        // A body with an inverse mass of 0 counts as infinitely heavy, so collisions cannot push
        // the frozen monster.
        world.Edit<PhysicsMass>(target).InverseMass = 0;
    } else if (const PhysicsMassBake* bake = world.Find<PhysicsMassBake>(target)) {
        const float inverseMass = bake->InverseMass;
        world.Edit<PhysicsMass>(target).InverseMass = inverseMass;
    }
}

void EffectUtility::DoHitBack(Entity target, float distance, float time)
{
    Engine::EntityWorld& world = BattleWorld();
    const SpeedComponent* speed = world.Exists(target) ? world.Find<SpeedComponent>(target) : nullptr;
    // One of no time ends a running knock-back: the knock-back system never moves by the speed of a spent one.
    if (!speed) {
        return;
    }
    // The unit's own speed is added to the speed that covers the distance in time: a distance of 2
    // in 0.5 seconds with a speed of 3 gives 4 + 3 = 7.
    SetOrAddComponentData(world, target, HitBackComponent{.time = time, .speed = distance / time + speed->value});
}

void EffectUtility::DoSpriteShadowTween(Entity target, float distance, float time)
{
    Engine::EntityWorld& world = BattleWorld();
    const SSR::SpriteSheetScale* scale = world.Exists(target) ? world.Find<SSR::SpriteSheetScale>(target) : nullptr;
    if (!scale) {
        return;
    }
    const SSR::TweenDistanceWithShadow* running = world.Find<SSR::TweenDistanceWithShadow>(target);
    // While a tween runs, the scale's `w` is somewhere between its ends, so the resting value
    // comes from the running tween. Reading the scale instead would make a unit hit twice in quick
    // succession settle at a wrong height.
    const float back = running ? running->back : scale->value.w;
    // The tween runs twice, out and back, each for half the time: a `time` of 0.4 gives 0.2 to
    // reach `distance` and 0.2 to return to `back`.
    world.commands().Add(target, SSR::TweenDistanceWithShadow{.from = back,
                                                              .to = distance,
                                                              .back = back,
                                                              .easeType = SSR::EaseType{17},
                                                              .duration = time / 2,
                                                              .currentTime = 0,
                                                              .times = 2,
                                                              .currentTimes = 0,
                                                              .pingPong = true});
}

void EffectUtility::AttractEffect(Entity target, Entity puller, float power, bool remove)
{
    Engine::EntityWorld& world = BattleWorld();
    if (!world.Exists(target)) {
        return;
    }
    if (!remove) {
        if (world.Has<FaceDirComponent>(target)) {
            world.Edit<FaceDirComponent>(target).SetLockState(FaceDirComponent::LockByAttract, true);
        }
        // The face is locked before this, and no reference to it is kept, since adding a component
        // may move the entity's other components in memory.
        world.Add(target, AttractedComponent{.entity = puller, .power = power, .release = false});
        return;
    }
    if (world.Has<FaceDirComponent>(target)) {
        FaceDirComponent& face = world.Edit<FaceDirComponent>(target);
        // The direction is cleared only if this attraction still holds the lock, so a second
        // removal does not wipe out a direction set since.
        if (face.CheckLockState(FaceDirComponent::LockByAttract)) {
            face.SetLockState(FaceDirComponent::LockByAttract, false);
            face.value = Vector2(0, 0);
        }
    }
    // The component stays on the entity with `release` set, leaving the end of the pull to the
    // code that reads it. `puller` and `power` play no part in a removal.
    if (world.Has<AttractedComponent>(target)) {
        world.Edit<AttractedComponent>(target).release = true;
    }
}

void EffectUtility::DoIgnorHurt(Entity target, bool remove)
{
    Engine::EntityWorld& world = BattleWorld();
    if (world.Exists(target) && world.Has<HealthComponent>(target)) {
        // This is a plain flag that `DoHurt` tests before dealing damage. It holds no count of the
        // effects that set it.
        world.Edit<HealthComponent>(target).ignorHurt = !remove;
    }
}

void EffectUtility::MainPlayerChangeModel(int32_t modelId, int32_t propOpt, int32_t skillOpt, bool remove)
{
    PlayerUnit* hero = BattleScene::CurrentPlayer();
    if (!hero) {
        return;
    }
    // The change is made to the current hero, not to a target. Both options count only when
    // exactly 1: another `skillOpt` gives the mode -1, and another `propOpt` gives false.
    const int32_t skillMode = skillOpt == 1 ? 2 : -1;
    if (remove) {
        hero->ReverseBody(propOpt == 1, skillMode);
    } else {
        hero->TransformBody(modelId, propOpt == 1, skillMode);
    }
}

float EffectUtility::DoFixHp(Entity target, float rate)
{
    Engine::EntityWorld& world = BattleWorld();
    if (!world.Exists(target) || !world.Has<HealthComponent>(target)) {
        return 0;
    }
    // A character's recovery bonus is added to the rate before the share is taken: a rate of 1000
    // and a bonus of 500 on 2000 maximum hit points ask for 300. The character applies it and
    // reports the amount.
    if (const Shared<CharacterUnit> character = CharacterOf(target)) {
        const float care = character->GetProp(UnitPropTypeIndex::RECOVERY_CARE);
        return character->UpdateHpBuffer((care + rate) / kEffectRate * world.Get<HealthComponent>(target).hpMax);
    }
    HealthComponent& health = world.Edit<HealthComponent>(target);
    const float missing = health.hpMax - health.hp;
    // A monster at full health, or above it, is left as it is and reports 0.
    if (!(missing > 0)) {
        return 0;
    }
    // With 950 of 1000 hit points and a rate of 1000, the share is 100 but only the missing 50 are
    // given and returned.
    const float gain = std::min(missing, rate / kEffectRate * health.hpMax);
    health.hp += gain;
    return gain;
}

void EffectUtility::DoHurt(Entity host, Entity target, float extraValue, float extraPercent)
{
    Engine::EntityWorld& world = BattleWorld();
    if (host.IsNull() || target.IsNull() || !world.Exists(host) || !world.Exists(target) ||
        !world.Has<Engine::EntityBuffer<PropElementData>>(target) || !world.Has<HealthComponent>(target)) {
        return;
    }
    // This is a copy, so `health.hp` still holds the points from before the hit when the log line
    // is written.
    const HealthComponent health = world.Get<HealthComponent>(target);
    if (!(health.hp > 0) || health.ignorHurt) {
        return;
    }
    float atk = 0;
    float hurtUp = 0;
    // A host with skill properties uses those, and otherwise its character's own. A host with
    // neither, such as a plain entity without attack, deals nothing.
    if (const SkillPropComponent* prop = world.Find<SkillPropComponent>(host)) {
        atk = prop->atk;
        hurtUp = prop->hurtUp;
    } else if (const Shared<CharacterUnit> character = CharacterOf(host)) {
        atk = character->GetProp(UnitPropTypeIndex::ATK);
        hurtUp = character->GetProp(UnitPropTypeIndex::HURT_UP);
    } else {
        return;
    }
    const float hurtDown = PropElementData::GetPropValue(world.Get<Engine::EntityBuffer<PropElementData>>(target),
                                                         UnitPropTypeIndex::HURT_DOWN);
    // With `extraPercent` 5000, an attack of 200 and `extraValue` 20 the base is 120; a hurt bonus
    // of 3000 against a reduction of 1000 makes it 144. A reduction above the bonus leaves the
    // factor at 1, so it never weakens the base. Unlike `DamageRule::CaculatHurt`, there is no
    // defence, critical test or arena rate.
    const float damage =
        (extraPercent / kEffectRate * atk + extraValue) * (std::max((hurtUp - hurtDown) / kEffectRate, 0.0f) + 1);
    if (!(damage > 0)) {
        return;
    }
    const float hp = health.hp - damage;
    world.Edit<HealthComponent>(target).hp = hp;
    // Shown before the death handling, so the killing hit has its number too.
    ShowNumber("-", damage, target, Vector4(1, 56.0f / 255, 1.0f / 255, 1));
    if (hp > 0) {
        return;
    }
    // The hero's death is announced to the battle and the method returns, so the hero's entity is
    // not given the spent life that ends other units.
    if (const PlayerUnit* hero = BattleScene::CurrentPlayer(); hero && hero->entity() == target) {
        BattleEvents::NotifyPlayerDead();
        OrvenKit::ULogFile::sharedInstance().Log("玩家被击杀(附加伤害): hp ={0} hurt = {1}", health.hp, damage);
        return;
    }
    // A life of 0 that counts down marks the unit for its end; the entity is not destroyed here,
    // so callers may go on using it.
    SetOrAddComponentData(world, target, LifeAuth{.lifeTime = 0, .deadCountDown = true});
}

void EffectUtility::DoChangeProp(Entity target, UnitPropTypeIndex index, float value, float percent)
{
    // A character keeps its own properties, so the components below are not touched for it.
    if (const Shared<CharacterUnit> character = CharacterOf(target)) {
        character->UpdateProp(index, value, percent);
        return;
    }
    Engine::EntityWorld& world = BattleWorld();
    const auto i = static_cast<int32_t>(index);
    if (!world.Exists(target) || i < 0 || i > 10) {
        return;
    }
    if (index == UnitPropTypeIndex::CUR_HP) {
        // Hit points change by a share of the maximum, and never rise above it.
        if (HealthComponent* health =
                world.Has<HealthComponent>(target) ? &world.Edit<HealthComponent>(target) : nullptr) {
            // The percentage is of the maximum, not of the current points: with 1900 of 2000, a
            // percent of 1000 would add 200 and is cut to 100.
            health->hp = std::min(health->hp + percent / kEffectRate * health->hpMax + value, health->hpMax);
        }
        return;
    }
    const auto* props = world.Find<Engine::EntityBuffer<PropElementData>>(target);
    // The buffer is indexed by the property's number, so the entry must lie within its size and be
    // marked valid before it is read.
    if (!props || i >= props->size() || !(*props)[i].valid) {
        return;
    }
    // The share is taken of the value in the buffer, which this method never changes, and not of
    // the component's current value. Repeated changes therefore add up evenly, and negated
    // arguments undo them: a value of 200 with percent 1000 and value 5 gives 25, and -1000 with
    // -5 gives -25.
    const float delta = percent / kEffectRate * (*props)[i].value + value;
    if (delta == 0) {
        return;
    }
    // Speed has a component of its own, which `DoHitBack` also reads; the properties below belong
    // to `SkillPropComponent`.
    if (index == UnitPropTypeIndex::SPEED) {
        if (world.Has<SpeedComponent>(target)) {
            world.Edit<SpeedComponent>(target).value += delta;
        }
        return;
    }
    // `DoHurt` and `DamageRule` read their attack values from this component, so a change here
    // counts from the next hit that uses this entity's properties.
    SkillPropComponent* prop =
        world.Has<SkillPropComponent>(target) ? &world.Edit<SkillPropComponent>(target) : nullptr;
    if (!prop) {
        return;
    }
    switch (index) {
    case UnitPropTypeIndex::ATK:
        prop->atk += delta;
        break;
    case UnitPropTypeIndex::CRIT:
        prop->critValue += delta;
        break;
    case UnitPropTypeIndex::CRIT_HURT:
        prop->crithurt += delta;
        break;
    case UnitPropTypeIndex::HURT_UP:
        prop->hurtUp += delta;
        break;
    default:
        break;
    }
}

} // namespace TansyGame
