#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/units/UnitPropType.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// What active skills, passive skills, their producers and the units that hold them share.

namespace TansyGame {

/// The units of the skill tables' columns. A value is divided by its scale when it is read, so that a skill keeps
/// seconds, world units and plain factors.
namespace ScaleDefine {
inline constexpr float DISTANCE_SCALE = 100;
inline constexpr float SPEED_SCALE = 100;
/// Effect sizes, in percent.
inline constexpr float RES_SCALE = 100;
/// Milliseconds.
inline constexpr float TIME_SCALE = 1000;
inline constexpr float DAMAGE_SCALE = 10000;
inline constexpr float PROP_SCALE = 10000;
/// Chances, in ten-thousandths.
inline constexpr float CHANCE_SCALE = 10000;
inline constexpr float SHAK_SCALE = 100;
/// Tenths of a degree, where a column says so; most angle columns are whole degrees.
inline constexpr float ANGLE_SCALE = 10;
inline constexpr float VIEW_SCALE = 100;
} // namespace ScaleDefine

/// The value of `buff_timing` and `effect_timing`, in the rows of active and passive skills and of missiles alike, that
/// applies the row's buffs and effects when the skill hits.
inline constexpr int32_t kTimingOnHit = 2;

/// What a skill row emits, and so which producer it gets.
enum class SkillType : int32_t {
    Unknown = 0,
    RangAttack = 1,
    ShutForward = 2,
    Scattering = 3,
    SpawnBullet = 4,
    SpawnSurroundBullet = 5,
    SpawnMonster = 6,
    Electric = 7,
    Line = 8,
    Charge = 9,
};

/// A row's `skill_type`; a value outside the known kinds is `Unknown`, which emits nothing.
SkillType ToSkillType(int32_t value);

/// Whether a row of that kind has the `skill_para` and `cool_down` values that its producer reads. `Unknown` never has.
bool HasProducerValues(SkillType type, int32_t paraCount, int32_t coolDownCount);

/// The role in which a unit is given a skill.
enum class SkillUseType : int32_t {
    Unknown = -1,
    SuperSkill = 0,
    Weapon = 1,
    Active = 2,
    Passive = 3,
    MasterActive = 4,
    MasterPassive = 5,
    PartnerActive = 6,
    PartnerPassive = 7,
    PetActive = 8,
    PetPassive = 9,
};

/// A skill's own property values, by the property that they change.
using SkillProps = OrvenKit::List<std::pair<UnitPropTypeIndex, float>>;

/// An active or a passive skill, as units, the battle's interface and the skill pool handle both.
class ISkill {
public:
    virtual ~ISkill() = default;

    /// The current row's id; 0 without a row.
    virtual int32_t id() const = 0;
    virtual int32_t group() const = 0;
    /// 1 is the group's first row.
    virtual int32_t level() const = 0;
    /// The owning unit's battle entity; the null entity without a unit.
    virtual Engine::Entity hostEntity() const = 0;

    virtual void LevelUp() = 0;
    virtual void SetLevel(int32_t level) = 0;
    virtual bool IsMaxLevel() const = 0;
    /// How many rows of the group lie above the current level.
    virtual int32_t GetHowManyLevelToMax() const = 0;
    /// The battle's tick, in seconds.
    virtual void Tick(float dt) = 0;
    virtual void Init(int32_t level) = 0;
    virtual void UnInit() = 0;
    /// Adds the skill's own property values to `values`; returns how many it added.
    virtual int32_t GetProps(SkillProps& values) = 0;
    virtual void UpdateProp(int32_t id, float value, float scale) = 0;
    /// Whether it takes one of its unit's main skill slots.
    virtual bool isMainSlotSkill() const = 0;
    virtual void SetEnable(bool enable) = 0;
    virtual bool isEnable() const = 0;
};

/// One aim point of a cast.
struct TargetInfo {
    Engine::Vector2 pos;
    /// The aimed unit, or the null entity for a point.
    Engine::Entity entity;
    /// The producer reads the entity's live position, scatters the point, and moves it with the fire point.
    bool needFixed = false;
};

// The battle scene's kinds of effect and of camera shake.
enum class VfxTag : int32_t;
enum class CameraShakeTag : int32_t;

/// An effect's asset and its scale. The scale is given in percent and kept as a factor.
class SrcInfo {
public:
    SrcInfo() = default;
    SrcInfo(std::string_view path, float scalePercent) : m_path(path), m_scale(scalePercent / 100) {}

    const std::string& path() const { return m_path; }
    float scale() const { return m_scale; }

private:
    std::string m_path;
    float m_scale = 0;
};

/// What an active skill emits through: missiles, a charge, an area strike or a summon.
class IProducer {
public:
    virtual ~IProducer() = default;

    /// One emission. Without targets the producer asks its skill to search. True when the cast counts, and the skill
    /// then starts its cool-down.
    virtual bool Emit(const OrvenKit::List<TargetInfo>* targets = nullptr) = 0;
    virtual void Tick(float dt) = 0;
    /// Called before the skill drops the producer.
    virtual void Dispose() = 0;
    /// Bullets left in the clip; 0 for a producer without one.
    virtual int32_t GetBulletCount() const = 0;
};

/// `v` turned by `rad` radians clockwise; exactly `v` for 0.
Engine::Vector2 GetVectorWithAngle(Engine::Vector2 v, float rad);

} // namespace TansyGame
