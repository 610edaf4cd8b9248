#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "game/battle/session/DelayClosure.h"
#include "game/tables/runtime/Row.h"
#include "game/units/UnitCampType.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/collections/List.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DBConfig {
class Skill;
class SkillMissile;
} // namespace DBConfig

namespace OrvenKit {
class VFXffect;
}

namespace Engine {
class Transform;
}

namespace TansyGame {

class EquipUnit;
class SkillAdapter;

/// What active and passive skills need of the unit that holds them. A character unit is one; tests give their own.
class SkillHost {
public:
    virtual ~SkillHost() = default;

    /// The unit, or the root unit it belongs to, is dead.
    virtual bool isSkillHostDead() const = 0;
    virtual bool isArenaBattle() const = 0;
    /// The hero's level when the unit is the hero or one of its followers; 0 for any other unit.
    virtual int32_t heroLevel() const = 0;
    virtual Engine::Entity entity() const = 0;
    /// The entity that carries the unit's position: its own, unless its model has a separate collider.
    virtual Engine::Entity skillPositionEntity() const = 0;
    /// Whose properties its skills hit with: the root unit's entity for a follower, else its own.
    virtual Engine::Entity propEntity() const = 0;
    virtual UnitCampType skillCamp() const = 0;
    virtual Engine::Vector2 skillPosition() const = 0;
    /// The direction of the unit's last move.
    virtual Engine::Vector2 skillMoveDirection() const = 0;
    /// Where the model's slot of that name is; the unit's position when it has none.
    virtual Engine::Vector2 SlotPosition(std::string_view slot) const = 0;
    virtual bool HasSlot(std::string_view slot) const = 0;
    /// Plays an effect in the slot, turned by `angle` degrees; null when it does not play.
    virtual Engine::Ref<OrvenKit::VFXffect> PlayVfxInSlot(std::string_view slot, std::string_view path, float scale,
                                                          float angle, VfxTag tag) = 0;
    /// Shows a model in a slot of the unit, turning with the unit's moves when `followMoveDir`; null when it cannot.
    virtual Engine::Ref<Engine::Transform> AddChildToSlot(std::string_view slot, std::string_view path,
                                                          bool followMoveDir) = 0;
    virtual void RemoveChildFromSlot(std::string_view slot, std::string_view path) = 0;
    /// A new skill at `level`, or the next level of one held; `isRootPlayer` lets a row's follower hold it.
    virtual Engine::Shared<ISkill> AddSkill(int32_t group, SkillUseType kind, int32_t level, bool isRootPlayer) = 0;
    virtual void DelSkill(int32_t group, bool withEffects) = 0;
    /// The unit's active skill of that group: its main skill when the group matches, else one of its list; or null.
    virtual Engine::Shared<SkillAdapter> FindActiveSkill(int32_t group) const = 0;
    /// Adds `value` and `percent` in 1/10000 of the base to one of the unit's properties.
    virtual void UpdateProp(UnitPropTypeIndex index, float value, float percent) = 0;
    /// A current property of the unit that its skills take their properties from: the root unit for a follower.
    virtual float GetHostProp(UnitPropTypeIndex index) const = 0;
    /// Before and after one of its skills emits.
    virtual void OnBeforeSkillEmit(SkillAdapter& skill) = 0;
    virtual void OnSkillEmit(SkillAdapter& skill, Engine::Vector2 pos, Engine::Vector2 dir) = 0;
};

/// Builds the producer of a row's skill type for `row`, one of the skill's levels, which the skill may not have reached
/// yet: a skill makes those of the levels that a level-up reaches as it loads its pool.
using ProducerMaker = Engine::Shared<IProducer> (*)(SkillAdapter& skill, const DBConfig::Skill& row);

/// Replaces the maker of one skill type (tests); null leaves the type without a producer for the rest of the run.
void SetProducerMaker(SkillType type, ProducerMaker maker);

/// One active skill of a unit: one group of skill rows, one per level. It cools down and, when it emits by itself,
/// casts through its producer whenever the cool-down has run out. Held skills are cast with `Use`.
///
/// Values are read from the rows in seconds, world units and plain factors. Main thread only.
class SkillAdapter final : public ISkill {
public:
    /// What a skill that kills its caster logs, once it has been cast.
    static constexpr std::string_view kKilledItsCasterLine = "释放完技能后自杀";

    /// A skill owned by `host`, with no row until `Init`.
    SkillAdapter(int32_t groupId, Engine::Weak<SkillHost> host, bool isMainSlot, bool autoEmit);
    /// A sub-skill of one row, ready at once. It never casts by itself: its parent casts it.
    SkillAdapter(Row<DBConfig::Skill> skillCfg, Engine::Weak<SkillHost> host);
    ~SkillAdapter() override;

    int32_t id() const override;
    int32_t group() const override { return m_groupID; }
    int32_t level() const override { return m_level; }
    Engine::Entity hostEntity() const override;

    void LevelUp() override;
    void SetLevel(int32_t level) override;
    bool IsMaxLevel() const override;
    int32_t GetHowManyLevelToMax() const override;
    void Tick(float dt) override;
    void Init(int32_t level) override;
    void UnInit() override;
    int32_t GetProps(SkillProps& values) override;
    void UpdateProp(int32_t type, float value, float percent) override;
    bool isMainSlotSkill() const override { return m_isMainSlotSkill; }
    void SetEnable(bool enable) override { m_enable = enable; }
    bool isEnable() const override { return m_enable; }

    /// One cast now; without targets the producer searches. False when nothing was cast.
    bool Use(const OrvenKit::List<TargetInfo>* inputTargets = nullptr);
    /// Casts that row of the group, switching to it first.
    void Use(int32_t skillId);
    /// The cast of a skill that emits by itself: only when ready, and then it cools down.
    void UseSkill();
    void StartCoolDown();
    void RestCd() { m_collLeftTime = 0; }
    void ResetSkillState() { m_skillUsing = false; }
    /// Only while cooling: `value` in milliseconds and `percent` in 1/10000 of the cool-down; negative shortens.
    void FixCoolDown(float value, float percent);
    void FixCoolDownExt(float speed) { m_fixCoolDownValue += speed; }
    void FixMissileSpeed(int32_t missileId, float speed);
    int32_t CurrentBulletNum() const;
    SkillType CheckAndGetSkillType() const;

    /// A new search from the fire point. The aim points are followed by the base point, the search's origin; the list
    /// is the skill's own and the next search refills it.
    OrvenKit::List<TargetInfo>& RefreshTargets();
    /// The held targets, after dropping those that are gone.
    const OrvenKit::List<Engine::Entity>& targets();
    /// Drops held targets that are gone and, with a radius, those at that distance from the unit or farther.
    void CheckTargets(float maxRadius = 0);

    /// Shows and removes the range indicator in its slot of the unit.
    void SetSkillRange();
    void RemoveSkillRange();

    /// What a producer calls before an emission: the unit stands still, and the unit and the battle are told.
    void OnBeforeSkillEmit();
    /// The cast's sound, shake and, when asked, effect. Returns the effect only when it loops, so that the producer
    /// can end it.
    Engine::Ref<OrvenKit::VFXffect> OnSkillEmit(Engine::Vector2 pos, Engine::Vector2 dir, bool playCastVfx = true);
    /// Holds the unit still for `keepTime` seconds; 0 takes the row's stop time.
    void StopMove(float keepTime = 0);
    /// The current value of a property entry; 0 when it is not set.
    float GetProp(UnitPropTypeIndex type) const;

    /// The delay rule of sub-skills: `group_cast` -1 takes `cast`, 0 gives 0, a positive value that many
    /// milliseconds, and another negative value leaves `delay` as it was.
    static void ReCaculatDelayTime(const DBConfig::Skill& skillCfg, float cast, float& delay);

    float coolDown() const;
    bool isCooling() const { return m_collLeftTime > 0; }
    float coolTime() const { return m_collLeftTime; }
    float firstCoolTime() const { return m_firstCoolDown; }
    float castTime() const;
    float stopMoveTime() const;
    float targetDelay() const;
    float missileSpeed() const;
    float missileLifeDistance() const { return GetProp(UnitPropTypeIndex::MISSILE_DIS); }
    float skillRange() const { return GetProp(UnitPropTypeIndex::SKILL_RANGE); }
    float hurtInternal() const { return GetProp(UnitPropTypeIndex::SKILL_LASTS); }
    float damage() const { return m_damageBase + damageLv(); }
    float damageLv() const;
    float damageFix() const;
    float damagePre() const;
    bool isHitBack() const;
    int32_t hitType() const;
    int32_t hostSelfKill() const;
    bool autoEmit() const { return m_autoEmit; }
    float fixCoolDownValue() const { return m_fixCoolDownValue; }
    float fixMissileSpeed() const { return m_fixMissileSpeed; }
    Engine::Entity hostPositionEntity() const;
    Engine::Entity propEntity() const;
    Engine::Vector2 defaultPos() const;
    Engine::Vector2 defaultDir() const;
    /// Where missiles leave from: the model's cast slot.
    Engine::Vector2 firePos() const;
    const SrcInfo& castSrc() const { return m_castSrc; }
    const std::string& castSlotName() const { return m_castSlotName; }
    const OrvenKit::List<Engine::Shared<SkillAdapter>>& subSkills() const { return m_subSkillList; }
    const OrvenKit::List<TargetInfo>& targetPos() const { return m_targetPos; }
    Row<DBConfig::Skill> cfg() const { return m_curCfg; }
    Row<DBConfig::SkillMissile> missileCfg() const { return m_missileCfg; }
    const OrvenKit::List<Row<DBConfig::Skill>>& skillPool() const { return m_skills; }
    Engine::Shared<SkillHost> host() const { return m_host.Lock(); }
    /// Releases the weapon bound before.
    void BindWeapon(Engine::Weak<EquipUnit> equipUnit);
    Engine::Shared<EquipUnit> weapon() const { return m_weapon.Lock(); }

private:
    void Reset();
    /// Gives back the pools of `missile`, the row that the skill fired before it changed level, unless the skill at its
    /// new level fires the same: a skill levelled up keeps its pools, which `RefreshSkill` tops up to what the new
    /// level keeps flying, where they were made anew in the frame of the choice.
    void ReleasePoolsLeftBehind(const Row<DBConfig::SkillMissile>& missile);
    void RefreshSkill();
    /// What the missiles of the skill, at its level and those above it, need made ahead (`MissileUtility::Prepare`).
    void PrepareMissiles();
    /// Keeps the hit effects of the skill's level and of those above it ready in the battle's effects' pool.
    void ReserveHitEffects();
    /// Gives the lists that the skill's casts fill with their targets the room of the most that its level, or a level
    /// above it, aims at.
    void ReserveTargets();
    void InitProps();
    void AddLinkedPassive();
    void RemoveLinkedPassive();
    void Cooling(float dt);
    void LoadPool();
    /// The producer of `row`'s type, for `row`; null for a type without one.
    Engine::Shared<IProducer> MakeProducer(const DBConfig::Skill& row);
    /// The producer made with the pool for the current level, the first time that level has it; else a new one.
    Engine::Shared<IProducer> TakeProducer();
    void CreateSubSkills();
    void ReleaseSubSkills();
    void EmitSubSkill();
    void QueueSelfKill();
    Engine::Ref<OrvenKit::VFXffect> PlayCastVfxAt(Engine::Vector2 dir);

    using Props = std::array<std::optional<float>, static_cast<size_t>(UnitPropTypeIndex::PROPT_MAX)>;

    SrcInfo m_castSrc;
    Engine::Weak<EquipUnit> m_weapon;
    Row<DBConfig::SkillMissile> m_missileCfg;
    Engine::Weak<SkillHost> m_host;
    Props m_baseProps{};
    Props m_props{};
    OrvenKit::List<Engine::Shared<SkillAdapter>> m_subSkillList;
    OrvenKit::List<Engine::Entity> m_targets;
    OrvenKit::List<TargetInfo> m_targetPos;
    /// Sub-skill casts and the host's self-destruction, in the skill's own ticks.
    DelayClosureQueue m_delayQueue;
    OrvenKit::List<Row<DBConfig::Skill>> m_skills;
    Row<DBConfig::Skill> m_curCfg;
    std::string m_castSlotName;
    Engine::Shared<IProducer> m_producer;
    /// By level, the producers made with the pool for the levels that a level-up reaches, each taken once.
    std::vector<Engine::Shared<IProducer>> m_levelsProducers;
    int32_t m_groupID = 0;
    int32_t m_level = 0;
    bool m_skillUsing = false;
    bool m_enable = true;
    bool m_autoEmit = false;
    bool m_isMainSlotSkill = false;
    float m_collLeftTime = 0;
    float m_coolDown = 0;
    float m_damageBase = 0;
    float m_firstCoolDown = 0;
    float m_fixCoolDownValue = 0;
    float m_fixMissileSpeed = 1;
    int32_t m_fixMissileId = 0;
    /// The missile whose pools `PrepareMissiles` filled for the skill; 0 when they were given back.
    int32_t m_preparedMissile = 0;
    /// The lowest level whose hit effects, and those of every level above it, are reserved in the battle; 0 for none.
    int32_t m_hitEffectsFromLevel = 0;
    std::string m_rangeSlotName;
    std::string m_rangeSrcPath;
    bool m_showCastWarning = true;
};

} // namespace TansyGame
