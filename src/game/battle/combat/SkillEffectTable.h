#pragma once

#include "engine/entities/Entity.h"

#include <cstdint>

namespace TansyGame {

/// What an effect does: the `type` of a "skill_effect" row. A, B and C are the row's `value_1` to `value_3`; n is the
/// stack count.
enum class SkillEffectType : int32_t {
    /// Buff A, n times; only triggers.
    AddBuff = 1,
    /// The group of passive skill A, n times; removal deletes the group.
    PassiveSkill = 2,
    /// The target uses skill A; only triggers.
    UseSkill = 4,
    /// Skill A, n times: B 1 on the target as a skill that casts by itself, B 0 to the hero through the skill pool.
    AddSkill = 5,
    /// The map's time-line of type A spawns B times its monsters, until removed.
    SpawnMonsterInrease = 6,
    /// The hero sees A hundredths of the view, until removed.
    LimitPlayerView = 7,
    /// The hero picks a skill; only triggers.
    SelecteSkill = 8,
    /// The damage of skill group A, by B and C per cent.
    AddSkillDamage = 9,
    /// The cool-down of skill group A, by B milliseconds and C per cent.
    FixSkillCoolDown = 10,
    /// The cool-down speed of skill group A, by B ten-thousandths.
    FixSkillCoolDownExt = 11,
    /// The speed of missile B of skill group A, by C ten-thousandths.
    FixMissileSpeed = 12,
    /// Frozen until removed.
    Ice = 100,
    /// Knocked back A hundredths in B milliseconds; only triggers.
    HitBack = 110,
    /// The sprite hops A hundredths off its shadow in B milliseconds.
    SpriteShadowTween = 111,
    /// Pulled toward the effect's other unit with power A, until removed.
    Attract = 112,
    /// Takes no damage until removed.
    IgnorHurt = 113,
    /// The hero takes body A, with property option B and skill option C, until removed.
    MainPlayerChangeModel = 114,
    /// Healed by A ten-thousandths of the maximum hit points; only triggers.
    FixHp = 200,
    /// A damage of n A plus n B ten-thousandths of the host's attack; only triggers.
    Hurt = 210,
    /// The property of the tables' id A, by n B and n C ten-thousandths.
    ChangeProp = 220,
};

/// The effects' rates count ten-thousandths.
inline constexpr float kEffectRate = 10000;

/// One effect as its row gives it: the units, the stack count and the row's three values.
struct EffectCall {
    Engine::Entity host;
    Engine::Entity target;
    Engine::Entity other;
    int32_t effectId;
    bool remove;
    int32_t count;
    int32_t A;
    int32_t B;
    int32_t C;
};

/// Carries out the effect, or undoes it when the call removes it.
using EffectAction = void (*)(const EffectCall&);

/// The action of each `SkillEffectType`: null for a type that does nothing, and for one outside the table.
EffectAction EffectActionOf(int32_t type);

} // namespace TansyGame
