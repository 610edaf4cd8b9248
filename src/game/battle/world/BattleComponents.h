#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/EntityComponents.h"
#include "game/tables/runtime/Scales.h"
#include "game/units/UnitPropType.h"

#include <cstdint>

// The components that battle entities carry. Which of them an entity has says what it is: a monster, a skill object, a
// unit's body, a pick-up, a buff or a collider of the map. All are plain values; the systems that give a field its
// value say what it means beyond the comment here. Times are seconds, positions and distances world units, and angles
// degrees.

namespace TansyGame::ECS {

using Engine::Entity;
using Engine::Vector2;
using Engine::Vector3;

using DBConfig::kDegreesPerRadian;

// Life and health.

/// Any code ends an entity by giving it one with a `lifeTime` of 0 and `deadCountDown` set; the life system does the
/// rest.
struct LifeAuth {
    float lifeTime = 0;
    bool deadCountDown = false;
    /// A removal by the system: no drops, no pick-up, no effects on death.
    bool systemSkill = false;
    /// Already removed by the life system.
    bool dead = false;
};

/// A monster's removal by a system: a tenth of a second on, with no drops, pick-up or effects on death.
inline constexpr LifeAuth kSystemKill{.lifeTime = 0.1F, .deadCountDown = true, .systemSkill = true, .dead = false};

struct HealthComponent {
    HealthComponent() = default;
    HealthComponent(float maxHp, float hp, bool showHpUI, bool ignoreHurt, bool infinite)
        : inited(true), hp(hp), hpMax(maxHp), show(showHpUI), ignorHurt(ignoreHurt), hpInfinite(infinite)
    {}

    bool inited = false;
    float hp = 0;
    float hpMax = 0;
    /// A health bar is shown.
    bool show = false;
    bool ignorHurt = false;
    /// Hit points never fall.
    bool hpInfinite = false;
};

/// Seconds of protection left after a hit.
struct ProtectedComponent {
    float time = 0;
};

/// Dying: searches, counts and most systems skip the entity.
struct DeadTag {};

struct PlayerAuth {};

/// Element i is the unit property of index i. Elements never written are 0 and not valid.
struct PropElementData {
    /// Room in place for every property, so that a buffer never grows as its properties are written.
    static constexpr int32_t kItemsInPlace = static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX);

    float value = 0;
    bool valid = false;

    /// 0 past the end of the buffer and for an element that is not valid.
    static float GetPropValue(const Engine::EntityBuffer<PropElementData>& buffer, UnitPropTypeIndex type)
    {
        const auto index = static_cast<int32_t>(type);
        if (index < 0 || index >= buffer.size() || !buffer[index].valid) {
            return 0;
        }
        return buffer[index].value;
    }
};

/// The attacker's properties when the skill object was made, from which its damage is worked out.
struct SkillPropComponent {
    float atk = 0;
    float hurtUp = 0;
    float critValue = 0;
    float crithurt = 0;
    float damagePre = 0;
    float monster_normal_hurt = 0;
    float monster_elite_hurt = 0;
    float monster_master_hurt = 0;
    float race_human_hurt = 0;
    float race_animal_hurt = 0;
    float race_ghost_hurt = 0;
    float race_corpse_hurt = 0;
    float race_machinery_hurt = 0;
    float race_insect_hurt = 0;
    float pvp_damage = 0;
    Entity host;
};

// Monsters.

/// Of the enemy camp: the monster system's bulk operations act on these.
struct EnemyComponent {};

struct MonsterComponent {
    int32_t monsterId = 0;
    /// Has been inside the view, and may be moved back near the player.
    bool canReposition = false;
    /// Pushed away to be removed.
    bool willDead = false;
};

/// Seconds spent outside the view.
struct OutViewLifeTime {
    float value = 0;
};

/// Seconds of the spawn phase left.
struct MonsterBornTimeComponent {
    float value = 0;
};

/// 0 normal, 1 elite, 2 and 3 bosses. Searches and counts leave out the types above 3.
struct MonsterTypeComponent {
    static constexpr int32_t kNormal = 0;

    int32_t value = 0;
};

/// 1 to 6; selects a race bonus of the attacker.
struct MonsterRaceComponent {
    int32_t value = 0;
};

struct BodyScaleComponent {
    float value = 0;
};

struct BossComponent {
    int32_t bossId = 0;
};

/// The time-line entry that spawned the monster.
struct TimeLineCompoent {
    int32_t id = 0;
};

/// Seconds the monster may live.
struct MonsterLifeTimeCompoent {
    float value = 0;
};

/// Above 0, the monster dies on coming that close to the player.
struct KillSelfCompnent {
    float rangeWithPlayer = 0;
};

struct SummonTag {
    Entity hostEntity;
};

/// A `UnitCampType`: 0 unknown, 1 player, 2 enemy.
struct Unit_CampType {
    int32_t type = 0;
};

// Movement.

struct SpeedComponent {
    float value = 0;
};

struct SpeedLimitComponent {
    float speedMin = 0;
    float speedMax = 0;
    bool enable = false;
};

struct StopMoveComponent {
    bool value = false;
    float keepTime = 0;
    float tick = 0;
};

struct FaceDirComponent {
    /// A set of bits.
    enum LockDirType : int32_t {
        None = 0,
        Lock = 1,
        LockByHitBack = 2,
        LockByIce = 4,
        LockBySystem = 8,
        LockByAttract = 16,
    };

    void SetLockState(int32_t type, bool isLock) { lockState = isLock ? lockState | type : lockState & ~type; }

    /// False for a value that is not one of the named flags.
    bool CheckLockState(int32_t type) const
    {
        const bool named =
            type == Lock || type == LockByHitBack || type == LockByIce || type == LockBySystem || type == LockByAttract;
        return named && (lockState & type) != 0;
    }

    bool IsLock() const { return lockState > 0; }

    /// The direction of movement and facing.
    Vector2 value;
    /// A velocity added to the movement: knock-back, retreat, acceleration.
    Vector2 offset;
    /// +1 or -1.
    int32_t faceTo = 0;
    int32_t lockState = None;
};

struct MoveToPlayerComponent {
    /// Updates left before the next aim at the player.
    int32_t delayframeCount = 0;
};

/// A homing window; `offesetAngle` is the largest turn of one aim, in degrees.
struct MoveToTargetComponent {
    Entity entity;
    float startTime = 0;
    float endTime = 0;
    float time = 0;
    float offesetAngle = 0;
    float interval = 0;
    float tick = 0;
};

struct AttractedComponent {
    Entity entity;
    float power = 0;
    bool release = false;
};

struct VelocityFixComponent {
    Vector2 accVelocity;
    bool velocityLimit = false;
    float limitValue = 0;
    float currentVelocity = 0;
    bool timeLimit = false;
    float lastsTime = 0;
    float delay = 0;
};

/// A lobbed flight in a space of three dimensions, projected onto the battle's plane.
struct ParabolaComponent {
    float time = 0;
    float accZ = 0;
    Vector3 velocity;
    Vector3 pos;
};

/// What a charge puts back when it ends.
struct BeforeChargeComponent {
    float preSpeed = 0;
    Vector2 preDir;
    float preAtk = 0;
    float time = 0;
};

struct HitBackComponent {
    /// Knock-back time left.
    float time = 0;
    float speed = 0;
};

struct HitBackCoolDownComponent {
    /// Until the next knock-back may start.
    float time = 0;
    /// The cool-down's length; below 0 the monster is never knocked back.
    float internalTime = 0;
};

/// The last position known to be a number.
struct Position2DBake {
    Vector2 Value;
};

/// A pick-up's flight to a point.
struct MoveToTarget {
    Vector2 target;
    float speed = 0;
};

/// A pick-up: the battle item taken when the entity is removed, and how it is drawn in.
struct ItemAuth {
    int32_t id = 0;
    bool immediately = false;
    bool move = false;
    bool reverse = false;
    bool collectLimit = false;
    float moveSpeed = 0;
};

// Skill objects, bullets and damage.

struct SkillTag {};

struct SkillComponent {
    bool hitBack = false;
    bool showHurtInTarget = false;
    Entity hostEntity;
    /// Whose properties give the damage.
    Entity propEntity;
    int32_t skillId = 0;
    int32_t distory = 0;
    float hurt = 0;
    float hurtFix = 0;
    float hurtPre = 0;
    /// Seconds before the object may hit.
    float bornTime = 0;
};

struct MissileIdComponent {
    int32_t value = 0;
};

struct BulletComponent {
    /// Distance travelled.
    float value = 0;
    /// The bullet ends there.
    float lifeDistance = 0;
};

struct BulletTickComponent {
    float time = 0;
    float tickInterval = 0;
};

struct BulletSurroundComponent {
    float redius = 0;
    float angleSpeed = 0;
    /// The sign of the direction.
    int32_t surroundType = 0;
    /// The current angle.
    float rad = 0;
    Entity host;
};

/// An area hit dealt where the object ends.
struct DamageWhenDeadComponent {
    bool isHitBack = false;
    Entity host;
    Entity propHost;
    int32_t skillId = 0;
    int32_t campType = 0;
    int32_t hitType = 0;
    float range = 0;
    float damage = 0;
    float damageFix = 0;
    float damagePre = 0;
};

/// The kinds of a shot's damage, as bits of a missile row's `damage_type` and as the kind of a monster's shot: a shot
/// of the one hits the same target once in a row (`DamageOnceComponent`), of the other again after its interval
/// (`DamageCoolDownComponent`).
inline constexpr int32_t kDamageOnce = 1;
inline constexpr int32_t kDamageRepeated = 2;

/// Between repeated hits of one contact.
struct DamageCoolDownComponent {
    float coolInterval = 0;
};

/// The target hit last.
struct HitTargetComponent {
    Entity value;
};

/// The same target is not hit twice in a row.
struct DamageOnceComponent {
    Entity target;
};

struct HitType {
    int32_t type = 0;
};

struct ReflectionWithTargetComponent {
    Entity value;
};

struct ReflectionTypeComponent {
    int32_t value = 0;
};

struct BerrierReflectionComponent {};
struct CameraBoundsReflectionComponent {};
struct EnemyReflectionComponent {};

/// An aiming marker linked to its target.
struct AimAtTag {};

// Buffs.

/// On the buff's target, one for each buff it carries.
struct BuffsComponent {
    Entity entity;
    int32_t id = 0;
};

struct BuffIdComponent {
    int32_t value = 0;
};

struct BuffHostComponent {
    Entity host;
    Entity target;
    Entity other;
};

/// Seconds before the first activation.
struct BuffBornTimeComponent {
    float value = 0;
};

/// Seconds until the next activation.
struct BuffCoolingComponent {
    float value = 0;
};

/// Between activations; 0 or less, the buff activates once.
struct BuffCoolDownComponent {
    float value = 0;
};

// Monster skills.

struct MonsterSkillComponent {
    Entity host;
    int32_t skillId = 0;
    float coolDown = 0;
    float fristCoolDown = 0;
    float castTime = 0;
    float damage = 0;
    float tick_coolDown = 0;
    float tick_castTime = 0;
    bool isCooling = false;
    /// `kEmitOnDeath`: cast when the host dies.
    int32_t emitType = 0;

    static constexpr int32_t kEmitOnDeath = 2;
};

struct MonsterSkill_ShutLine {
    int32_t shutTotalCount = 0;
    float shutInterval = 0;
};

struct MonsterSkill_Shut_Scattering_Tag {};
struct MonsterSkill_Range_Tag {};

struct DelayEmitComponent {
    int32_t count = 0;
    float delay = 0;
    float time = 0;
    int32_t skillId = 0;
    Vector2 hostPos;
    Vector2 hostDir;
    float hostScale = 0;
};

// Layers, sources and presentation: one layer tag for each physics layer.

struct Layer_Tag_Default {};
struct Layer_Tag_Player {};
struct Layer_Tag_Player_Collider {};
struct Layer_Tag_Barrier {};
struct Layer_Tag_CameraBounds {};
struct Layer_Tag_Items {};
struct Layer_Tag_HitArea_Enemy {};
struct Layer_Tag_HitArea_Player {};
struct Layer_Tag_Monster {};
struct Layer_Tag_Projectiles {};

/// The body of a unit object of the battle: removing it removes the unit.
struct UnitSrcTag {};

/// A sprite made by the battle's resources.
struct SpriteSrcTag {};

/// The entity's position and facing go to its unit object each frame.
struct UpdateUnitPositionComponent {};

// Links.

/// On the parent, one for each linked child.
struct LinkedGroup {
    /// A monster's skills, marks and aim are linked to it: room for them in place.
    static constexpr int32_t kItemsInPlace = 8;

    Entity Value;
};

/// On the child: the parent, and the offset from it, whose x the parent's facing mirrors.
struct LinkedWith {
    Entity Value;
    Vector2 offeset;
};

// Tiles.

struct TileInfo {
    enum class Direction : int32_t { none, left, right, up, down };
    enum class ColliderType : int32_t { Default, CameraBounds, StaticBounds, StaticBlocks, DynamicBlock };

    Direction Value = Direction::none;
    ColliderType Type = ColliderType::Default;
};

// Event records that nothing makes yet.

struct ProjectileToEnemyEvent {
    Entity projectile;
    Entity enemy;
    Vector2 normal;
    bool used = false;
};

struct ProjectileToPlayerEvent {
    Entity projectile;
    Entity player;
    bool used = false;
};

struct EnemyToPlayerEvent {
    Entity player;
    Entity enemy;
    bool used = false;
};

struct ProjectileToProjectileEvent {
    Entity projectileA;
    Entity projectileB;
    bool used = false;
};

struct ProjectileToBerrierEvent {
    Entity projectile;
    Entity berrier;
    Vector2 normal;
    bool used = false;
};

struct ProjectileToCameraBoundsEvent {
    Entity projectile;
    Entity cameraBound;
    Vector2 normal;
    bool used = false;
};

struct EnemyToBerrierEvent {
    Entity enemy;
    Entity berrier;
    Vector2 normal;
    bool used = false;
};

struct BulletVelocityBuffer {
    Vector2 accVelocity;
    Vector2 velocityLimit;
    float changeInterval = 0;
};

} // namespace TansyGame::ECS

namespace TansyGame {

/// A pinned body's inverse mass, put back when it is let go.
struct PhysicsMassBake {
    float InverseMass = 0;
};

} // namespace TansyGame
