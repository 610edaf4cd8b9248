#pragma once

#include "engine/core/DelegateTarget.h"
#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/entities/Entity.h"
#include "game/tables/runtime/Row.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <memory>
#include <string_view>

namespace DBConfig {
class SkillPassive;
}

namespace TansyGame {

class IPassiveEffect;
class SkillAdapter;
class SkillHost;

/// A skill of a unit that is never cast: one group of passive rows, one per level. It listens to the battle's events
/// while enabled, and when its trigger is met and its roll succeeds it activates: its effect changes a property of the
/// unit, the damage of one of its active skills, or adds buffs, and its row's buffs and effects are added. An
/// activation starts its cool-down, during which no event is counted, and spends one of its activations.
///
/// It may bring further passive skills into its unit. Main thread only, inside a battle.
class PassiveSkill final : public ISkill,
                           public Engine::EventTarget,
                           public std::enable_shared_from_this<PassiveSkill> {
public:
    /// The error of a group whose links lead back to a group being linked, with the group; the link is not followed.
    static constexpr std::string_view kCycleLine = "被动配置表配置错误，出现循环配置 {0}";

    /// Counts the actions that lead to a trigger, by a key: a skill group, or a group and a kind of monster.
    class SkillActionCount {
    public:
        SkillActionCount() : m_actions(10) {}

        void Update(int32_t key);
        /// A key below 1 gives the count of all the keys.
        int32_t GetCount(int32_t key) const;
        void Clear();
        int32_t total() const { return m_total; }

    private:
        int32_t m_total = 0;
        OrvenKit::Dictionary<int32_t, int32_t> m_actions;
    };

    PassiveSkill(int32_t groupId, Engine::Weak<SkillHost> host, bool isMainSlot);
    ~PassiveSkill() override;

    int32_t id() const override;
    int32_t group() const override { return m_groupId; }
    int32_t level() const override { return m_lv; }
    Engine::Entity hostEntity() const override;

    void LevelUp() override;
    void SetLevel(int32_t level) override;
    bool IsMaxLevel() const override;
    int32_t GetHowManyLevelToMax() const override;
    void Tick(float dt) override;
    void Init(int32_t level) override;
    void UnInit() override;
    int32_t GetProps(SkillProps& /*values*/) override { return 0; }
    void UpdateProp(int32_t /*id*/, float /*value*/, float /*scale*/) override {}
    bool isMainSlotSkill() const override { return m_isMainSlotSkill; }
    void SetEnable(bool enable) override;
    bool isEnable() const override { return m_enable; }

    /// The unit tells it of every active skill that it is given.
    void OnActiveSkillAdded(SkillAdapter& skill);
    /// Starts the cool-down, unless it runs.
    void SetCoolDown();
    /// Spends one of a limited number of activations.
    void UpdateActiveCount();

    bool cooling() const { return m_cooling; }
    /// Activations left; below 0 without a limit.
    int32_t activeCount() const { return m_activeCount; }
    int32_t triggerType() const;
    /// Seconds of the row's cool-down.
    float cd() const;
    /// Seconds of the cool-down left.
    float cdTime() const { return m_cd; }
    Row<DBConfig::SkillPassive> cfg() const { return m_cfg; }
    const OrvenKit::List<Row<DBConfig::SkillPassive>>& skillPool();
    /// Built from the current row on first use; null when the row asks for none.
    IPassiveEffect* passiveEffect();

private:
    void Subscribe(bool subscribe);
    void Refresh();
    bool DoActive();
    bool CheckState() const;
    void RemoveEffect();
    void LinkPassives(bool add);
    void StartCoolDown();
    std::unique_ptr<IPassiveEffect> CreatePassiveEffect() const;
    bool CheckActivedBySkillAction(int32_t actionType, SkillActionCount& counter, int32_t skillId,
                                   Engine::Entity target);
    void WhenHitedTarget(Engine::Entity skill, Engine::Entity host, Engine::Entity target);
    void FixSkillDamage(Engine::Entity skill) const;
    bool Handles(int32_t trigger) const;
    std::shared_ptr<PassiveSkill> Hold();

    void OnSkillHitTarget(int32_t skillId, Engine::Entity skill, Engine::Entity host, Engine::Entity target);
    void OnSkillHurt(int32_t skillId, Engine::Entity host, Engine::Entity target, float hurt);
    void OnSkillCritedHurt(int32_t skillId, Engine::Entity host, Engine::Entity target);
    void OnHurted(Engine::Entity entity);
    void OnPlayerKilledEnemy(int32_t skillId, Engine::Entity killed);
    void OnPlayerStartMove();
    void OnPlayerStopMove();
    void OnSkillEmit(int32_t skillGroup, Engine::Entity host);
    void OnSwitchWeapon(Engine::Entity entity, int32_t skillGroup);

    Engine::Weak<SkillHost> m_host;
    Row<DBConfig::SkillPassive> m_cfg;
    OrvenKit::List<Row<DBConfig::SkillPassive>> m_cfgList;
    std::unique_ptr<IPassiveEffect> m_effect;
    bool m_isMainSlotSkill = false;
    bool m_cooling = false;
    bool m_enable = true;
    bool m_subscribed = false;
    SkillActionCount m_skillHitCount;
    SkillActionCount m_skillHurtCount;
    SkillActionCount m_skilCritCount;
    SkillActionCount m_killCount;
    int32_t m_hurtCount = 0;
    int32_t m_lv = 1;
    int32_t m_groupId = 0;
    int32_t m_activeCount = -1;
    float m_cd = 0;
    std::vector<Engine::Subscription> m_events;
};

} // namespace TansyGame
