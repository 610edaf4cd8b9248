#pragma once

#include "engine/core/Event.h"
#include "game/features/stages/SkillHurtData.h"
#include "game/tables/combat/PropertySums.h"
#include "game/units/CharacterUnit.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/collections/Dictionary.h"

#include <string>
#include <string_view>

namespace DBConfig {
class Role;
}

namespace TansyGame {

class BattleCache;
class JoystickUnitTarget;

/// A hero-shaped character: the hero, its followers, and hero-shaped opponents. Only the one bound to the joystick's
/// target is the controlled hero: it moves by the stick, shows its health bar, takes the property bonuses of its
/// skills, keeps the battle's damage statistics, collects items, gains experience and levels up, and can change into
/// another body. Followers and opponents do none of these.
class PlayerUnit : public CharacterUnit, public SkillPoolHero {
public:
    /// The error of a hero made without speed, who then moves at a fallback speed.
    static constexpr std::string_view kNoSpeedLine = "角色移动速度为0";
    static constexpr const char* PLAYER_BLOOD_VFX = "player_blood";
    /// The body's model under a loaded role asset.
    static constexpr const char* kBodyChild = "body";
    /// The box that an item of `add_type` 4 opens.
    static constexpr int32_t kFixedBattleBox = 304;
    /// The item whose count also adds to the gold.
    static constexpr int32_t kGoldItem = 201;
    /// The speed given to a hero whose `SPEED` is not positive, in hundredths.
    static constexpr float kFallbackSpeed = 4;

    PlayerUnit();
    ~PlayerUnit() override;

    void BindJoystickTarget(Ref<JoystickUnitTarget> unitJoystick);
    /// Replaces every property by the totals, keyed by property id. Ids that name no property are logged and skipped.
    void ReserAllProp(const DBConfig::PropertySums& props);
    virtual void SetIgnorHurt(bool allow) { m_ignorHurt = allow; }
    void SetShowHpUI(bool show);
    void ResetSpeed(float value);

    bool showHp() const override;
    bool ignorHurt() const override { return m_ignorHurt; }
    float moveSpeed() const override;
    int32_t heroLevel() const override;

    Ref<JoystickUnitTarget> joystick() const { return m_joystickTarget; }
    int32_t level() const override { return m_level; }
    int32_t goldCount() const { return m_goldCount; }
    int32_t expValue() const { return m_expValue; }
    int32_t useHealthbagCount() const { return m_useHealthbagCount; }
    int32_t useBoomCount() const { return m_useBoomCount; }
    int64_t skillTotalHurt() const { return m_skillTotalHurt; }
    int32_t itemScore() const { return static_cast<int32_t>(m_itemScore); }
    int32_t transformCfgId() const { return m_transformCfgId; }
    const Dictionary<int32_t, int32_t>& itemIncome() const { return m_itemIncome; }
    const Dictionary<int32_t, SkillHurtData>& skillHurtSummary() const { return m_skillHurtSummary; }
    /// In the order of the first hit, for the result screen.
    const List<SkillHurtData>& skillHurtSummary1() const { return m_skillHurtSummary1.list(); }

    /// The battle reports every damage it deals.
    void OnSkillHurt(int32_t skillId, Entity host, Entity target, float hurt);
    /// `e` is the item's entity, or the hero's own for an item granted.
    void PickUpItem(Entity e, int32_t battleItemId, bool byAd);
    /// Makes, as the hero is loaded, what the first pick-up of each kind of item would make in the middle of the fight:
    /// the tables of a buff given, the held skill that an item casts and the plane it calls in, and the entries of
    /// the incomes. What the battle does stays as it was.
    void PreparePickUps();
    void PlayerExpChanged(int32_t addExp);
    /// Rises one level at most; the skill choice asks again for the next.
    void CheckLevelUp() override;
    void LevelUp(int32_t lv);
    /// Restores a resumed battle's progress.
    void ResetWithBattleCache(const BattleCache& cache);
    void UseReviveSkill();

    /// Nothing for the current body, without the joystick's target, or when the role's model cannot be had.
    /// `disableSkill`, when not -1, is the kind of main-slot skills put out of use meanwhile.
    void TransformBody(int32_t roleId, bool resetProps, int32_t disableSkill);
    void ReverseBody(bool resetProps, int32_t disableSkill);

    // The skill pool's view of the hero.

    using CharacterUnit::GetSkillList;
    using CharacterUnit::ReplaceMainWeaponSkill;
    void GetSkillList(List<Shared<ISkill>>& skills) const override { GetSkillList(-1, skills); }
    Shared<ISkill> AddSkill(int32_t group, SkillUseType kind, int32_t level, bool isRootPlayer) override
    {
        return CharacterUnit::AddSkill(group, kind, level, isRootPlayer);
    }
    void DelSkill(int32_t group, bool removeSkillHost) override { CharacterUnit::DelSkill(group, removeSkillHost); }
    int32_t GetMainSkillGroupID() const override { return CharacterUnit::GetMainSkillGroupID(); }
    /// A super skill in the main weapon's place, at its first level.
    void ReplaceMainWeaponSkill(int32_t group, bool /*keepLevel*/) override { ReplaceMainWeaponSkill(group, 1); }

protected:
    void OnInit() override;
    void OnUnInit() override;
    void InitProps() override;
    void OnPropChanged(PropIndex index, float value, float add) override;
    void OnShowHurtEffect(Vector2 pos) override;
    void MarkDead() override;
    void OnDead() override;
    void OnRevive() override;
    void OnStartMove(Vector2 pos) override;
    void OnStopMove(Vector2 pos) override;
    void OnMove(Vector2 pos) override;
    void OnSkillAdd(const Shared<ISkill>& skill) override;

    /// The battle's model of a role asset, loaded once per path; null when it cannot be had.
    virtual Ref<Transform> LoadRoleModel(const std::string& path, float scale);

private:
    void AddJoystickListener();
    void RemoveJoystickListener();
    void OnJoystickUpdatePosition(Vector3 pos, Vector3 delta);
    void OnJoystickStop(Vector3 pos);
    void RefreshBaseProps(const DBConfig::Role& roleCfg, bool reset, int32_t addTag);
    /// Adds a property by its id, unless the id names none.
    void AddPropById(int32_t cfgId, float value);
    void AddDamageStatistics(int32_t skillId, int32_t perKey, int32_t perShow, int32_t hudKey, float hurt);

    Ref<JoystickUnitTarget> m_joystickTarget;
    static constexpr int32_t kSkillsCounted = 10;

    Dictionary<int32_t, SkillHurtData> m_skillHurtSummary{kSkillsCounted};
    QuickList<int32_t, SkillHurtData> m_skillHurtSummary1{kSkillsCounted};
    Dictionary<int32_t, int32_t> m_itemIncome{2000};
    bool m_ignorHurt = false;
    int64_t m_skillTotalHurt = 0;
    int32_t m_level = 1;
    int32_t m_goldCount = 0;
    int32_t m_expValue = 0;
    int32_t m_useHealthbagCount = 0;
    int32_t m_useBoomCount = 0;
    int32_t m_transformCfgId = 0;
    float m_itemScore = 0;
    Ref<Transform> m_originalModel;
    Dictionary<std::string, Ref<Transform>> m_roleModel{5};
    Engine::Subscription m_skillHurt;
    std::vector<Engine::Subscription> m_joystick;
};

} // namespace TansyGame
