#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Shared.h"
#include "game/tools/QuickList.h"
#include "game/units/Unit.h"
#include "game/units/UnitProp.h"
#include "game/units/skills/SkillAdapter.h"

#include <string_view>

namespace TansyGame {

enum class UnitAnimationState : int32_t {
    none = 0,
    idle = 1,
    walk = 2,
    dead = 3,
    born = 4,
    active = 5,
    finish = 6,
};

/// An effect that waits for a skill of its group.
struct DelayEffectData {
    int32_t effectId = 0;
    int32_t count = 0;
};

/// The base of every unit that fights. It owns the unit's properties and mirrors them into its entity: hit points into
/// the entity's health, where the battle's damage reads and writes them, and every other property into the entity's
/// property buffer. It ticks its skills and regenerates while alive; a dead unit neither ticks nor updates.
class CharacterUnit : public Unit, public ITick, public IUnitFixedUpdate, public IUnitLateUpdate, public IUnitUpdate {
public:
    using PropIndex = UnitPropTypeIndex;

    static constexpr int32_t MAX_SKILL_COUNT = 6;
    static constexpr int32_t MAX_PASSIVE_COUNT = 6;
    /// Seconds between two regeneration steps.
    static constexpr float RECOVER_INTERNAL = 5;
    static constexpr float KEEP_DISTANCE = 1;
    static constexpr const char* SLOTS = "slots";

    static constexpr std::string_view ANIMATION_STATE_IDLE = "idle";
    static constexpr std::string_view ANIMATION_STATE_WALK = "walk";
    static constexpr std::string_view ANIMATION_STATE_DEAD = "dead";
    static constexpr std::string_view ANIMATION_STATE_BORN = "born";
    static constexpr std::string_view ANIMATION_STATE_ACTIVE = "active";
    static constexpr std::string_view ANIMATION_STATE_FINISH = "finish";

    CharacterUnit();
    ~CharacterUnit() override = default;

    void Tick(float dt) final;
    void FixedUpdate() final;
    void LateUpdate() final;
    void Update() final;

    void UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir) override;
    void FaceToDir(Vector2 dir) override;
    void ResetModel(Ref<Transform> model) override;

    float GetProp(PropIndex index, float scale = 1) const { return m_unitProp.GetProp(index) * scale; }
    void AddProp(PropIndex index, float value) { m_unitProp.AddProp(index, value); }
    void UpdateProp(PropIndex index, float value, float percent) { m_unitProp.UpdateProp(index, value, percent); }
    void UpdateBaseProp(PropIndex index, float addValue) { m_unitProp.UpdateBaseProp(index, addValue); }
    void ResetBaseProp(PropIndex index, float value) { m_unitProp.ResetBaseProp(index, value); }
    bool HasBaseProp(PropIndex index) const { return m_unitProp.HasBaseProp(index); }
    void ClearAllProp() { m_unitProp.ClearAllProps(); }
    UnitProp& unitProp() { return m_unitProp; }

    bool isDead() const { return m_isDead; }
    bool isMoving() const { return m_moving; }
    const QuickList<int32_t, Shared<SkillAdapter>>& activeSkills() const { return m_activeSkillList; }
    const QuickList<int32_t, Shared<SkillAdapter>>& holdSkills() const { return m_holdSkills; }
    const QuickList<int32_t, List<DelayEffectData>>& delaySkillEffects() const { return m_delaySkillEffects; }
    const Shared<SkillAdapter>& mainSkill() const { return m_mainSkill; }
    const Shared<SkillAdapter>& surroudSkill() const { return m_surroudSkill; }
    bool disableAllMainSlotActiveSkill() const { return m_disableAllMainSlotActiveSkill; }

    /// The body's animator, found on first use.
    Ref<Animator> animator();
    /// The model's child "slots", found on first use.
    Ref<Transform> slotRoot();

    /// Nothing when the state is already playing, or without an animator that has states.
    void PlayAnimation(UnitAnimationState state);
    static std::string_view GetAnimationName(UnitAnimationState state);

    /// The battle calls it when the unit is hit at `pos`.
    void ShowHurtEffect(Vector2 pos) { OnShowHurtEffect(pos); }
    void Revive();
    void DoDead();

    /// Sets the current hit points, giving the entity a health of that maximum when it has none.
    void SetHP(float hp);
    /// Ten-thousandths of the maximum, at most all of it and at least 1 point.
    void SetReviveHp(float reviveHp);
    /// Heals by `hp` (hurts when negative) up to the maximum, and returns the change applied. A unit at its maximum
    /// is not changed at all.
    float UpdateHpBuffer(float hp);
    /// Only a higher maximum is applied; the rise is healed as far as it fits.
    void UpdateMaxHpBuffer(float maxHp);

    /// Stops the body through the world's commands.
    void StopMove();

    void OnBeforeSkillEmit(SkillAdapter& /*skill*/) {}
    void OnSkillEmit(SkillAdapter& /*skill*/, Vector2 /*pos*/, Vector2 /*dir*/) {}

    /// The hit-point bar is shown when the health is made.
    virtual bool showHp() const { return false; }
    /// The health is made invulnerable.
    virtual bool ignorHurt() const { return false; }
    virtual float moveSpeed() const { return 0; }

protected:
    void OnInit() override;
    void OnUnInit() override;

    virtual void OnShowHurtEffect(Vector2 pos);
    virtual void MarkDead();
    virtual void OnDead() {}
    virtual void OnRevive() {}
    virtual void OnTick(float dt);
    virtual void InitProps() {}
    virtual void OnLateUpdate();
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate();
    virtual void OnPropChanged(PropIndex index, float value, float add);
    virtual void OnStartMove(Vector2 pos);
    virtual void OnMove(Vector2 /*pos*/) {}
    virtual void OnStopMove(Vector2 pos);

    /// Tells the battle's display that this unit's hit points changed.
    void NotifyHpChanged();

    UnitProp m_unitProp;
    QuickList<int32_t, Shared<SkillAdapter>> m_activeSkillList{20};
    QuickList<int32_t, Shared<SkillAdapter>> m_holdSkills{10};
    QuickList<int32_t, List<DelayEffectData>> m_delaySkillEffects{10};
    Shared<SkillAdapter> m_surroudSkill;
    Shared<SkillAdapter> m_mainSkill;
    Ref<Animator> m_animator;
    Ref<Transform> m_slotRoot;
    UnitAnimationState m_currentAnimationState = UnitAnimationState::none;
    int32_t m_hurtEffectId = 0;
    bool m_moving = false;
    bool m_isDead = false;
    bool m_disableAllMainSlotActiveSkill = false;
    float m_recoverTick = 0;
    float m_followDestance = KEEP_DISTANCE;
};

} // namespace TansyGame
