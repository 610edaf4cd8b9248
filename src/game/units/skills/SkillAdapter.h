#pragma once

#include "engine/core/Shared.h"
#include "game/tables/runtime/Row.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/collections/List.h"

#include <array>
#include <optional>

namespace DBConfig {
class Skill;
class SkillMissile;
} // namespace DBConfig

namespace TansyGame {

class SkillAdapter;

/// What an active skill needs of the unit that holds it.
class SkillHost {
public:
    virtual ~SkillHost() = default;

    /// The unit, or the root unit it belongs to, is dead.
    virtual bool isSkillHostDead() const = 0;
    virtual bool isArenaBattle() const = 0;
    /// The hero's level when the unit is the hero or one of its followers; 0 for any other unit.
    virtual int32_t heroLevel() const = 0;
    virtual Engine::Entity entity() const = 0;
    virtual void AddSkill(int32_t group, SkillUseType kind, int32_t level, bool levelUp) = 0;
    virtual void DelSkill(int32_t group, bool withEffects) = 0;
};

/// Builds the producer of a row's skill type. The producers register one for each type that they serve.
using ProducerMaker = Engine::Shared<IProducer> (*)(SkillAdapter& skill);

/// Sets the maker of one skill type; null removes it.
void SetProducerMaker(SkillType type, ProducerMaker maker);

/// One active skill of a unit: one group of skill rows, one per level. It cools down and, when it emits by itself,
/// casts through its producer whenever the cool-down has run out. Held skills are cast with `Use`.
///
/// Values are read from the rows in seconds, world units and plain factors. Main thread only.
class SkillAdapter final : public ISkill {
public:
    /// A skill owned by `host`, with no row until `Init`.
    SkillAdapter(int32_t groupId, Engine::Weak<SkillHost> host, bool isMainSlot, bool autoEmit);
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
    Row<DBConfig::Skill> cfg() const { return m_curCfg; }
    Row<DBConfig::SkillMissile> missileCfg() const { return m_missileCfg; }
    const OrvenKit::List<Row<DBConfig::Skill>>& skillPool() const { return m_skills; }
    Engine::Shared<SkillHost> host() const { return m_host.Lock(); }

private:
    void Reset();
    void RefreshSkill();
    void InitProps();
    void AddLinkedPassive();
    void RemoveLinkedPassive();
    void Cooling(float dt);
    void LoadPool();

    using Props = std::array<std::optional<float>, static_cast<size_t>(UnitPropTypeIndex::PROPT_MAX)>;

    Row<DBConfig::SkillMissile> m_missileCfg;
    Engine::Weak<SkillHost> m_host;
    Props m_baseProps{};
    Props m_props{};
    OrvenKit::List<Row<DBConfig::Skill>> m_skills;
    Row<DBConfig::Skill> m_curCfg;
    Engine::Shared<IProducer> m_producer;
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
    bool m_showCastWarning = true;
};

} // namespace TansyGame
