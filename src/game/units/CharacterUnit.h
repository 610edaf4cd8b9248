#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Shared.h"
#include "game/tools/QuickList.h"
#include "game/units/Unit.h"
#include "game/units/UnitProp.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/Queue.h"

#include <memory>

#include <string_view>

namespace OrvenKit::Gfx::MatFX {
class MaterialFSMProxy;
}

namespace TansyGame {

class CharacterAI;
class EquipUnit;
class SlotNode;
class UnitSlots;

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
///
/// Skills are kept by group: at most one of a group in each of the active, held and passive lists. Six active and six
/// passive skills may take the main slots; skills of `rogue_type` 2 or 3 never do. A skill whose row names a follower
/// (`minor_role`) lives on that follower, and is listed here too. Followers either roam under their AI or walk in the
/// track of the unit ahead of them in a chain.
class CharacterUnit : public Unit,
                      public ITick,
                      public IUnitFixedUpdate,
                      public IUnitLateUpdate,
                      public IUnitUpdate,
                      public SkillHost {
public:
    using SkillList = List<Shared<ISkill>>;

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

    /// The least length of track, in world units, between two recorded points.
    static constexpr float kTrackStep = 0.06F;

    CharacterUnit();
    ~CharacterUnit() override;

    void Tick(float dt) final;
    void FixedUpdate() final;
    void LateUpdate() final;
    void Update() final;

    void UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir) override;
    void FaceToDir(Vector2 dir) override;
    void ResetModel(Ref<Transform> model) override;

    /// The current value over `scale`; a scale of 0 or less reads as 1.
    float GetProp(PropIndex index, float scale = 1) const
    {
        return m_unitProp.GetProp(index) / (scale > 0 ? scale : 1);
    }
    void AddProp(PropIndex index, float value) { m_unitProp.AddProp(index, value); }
    void UpdateProp(PropIndex index, float value, float percent) override
    {
        m_unitProp.UpdateProp(index, value, percent);
    }
    void UpdateBaseProp(PropIndex index, float addValue) { m_unitProp.UpdateBaseProp(index, addValue); }
    void ResetBaseProp(PropIndex index, float value) { m_unitProp.ResetBaseProp(index, value); }
    bool HasBaseProp(PropIndex index) const { return m_unitProp.HasBaseProp(index); }
    void ClearAllProp() { m_unitProp.ClearAllProps(); }
    UnitProp& unitProp() { return m_unitProp; }

    bool isDead() const { return m_isDead; }
    bool isMoving() const { return m_moving; }
    const QuickList<int32_t, Shared<SkillAdapter>>& activeSkills() const { return m_activeSkillList; }
    const QuickList<int32_t, Shared<SkillAdapter>>& holdSkills() const { return m_holdSkills; }
    const QuickList<int32_t, Shared<ISkill>>& passiveList() const { return m_passiveList; }
    const QuickList<int32_t, List<DelayEffectData>>& delaySkillEffects() const { return m_delaySkillEffects; }
    const Shared<SkillAdapter>& mainSkill() const { return m_mainSkill; }
    const Shared<SkillAdapter>& surroudSkill() const { return m_surroudSkill; }
    bool disableAllMainSlotActiveSkill() const { return m_disableAllMainSlotActiveSkill; }

    /// The body's animator, found on first use.
    Ref<Animator> animator();
    /// The model's child "slots", found on first use.
    Ref<Transform> slotRoot();
    /// The body's material effects, put on the body and prepared on first use; null without a body.
    Ref<OrvenKit::Gfx::MatFX::MaterialFSMProxy> materialFSMProxy();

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

    void OnBeforeSkillEmit(SkillAdapter& /*skill*/) override {}
    void OnSkillEmit(SkillAdapter& /*skill*/, Vector2 /*pos*/, Vector2 /*dir*/) override {}

    // Slots of the model.

    Ref<Transform> AddChildToSlot(std::string_view slotName, std::string_view childPath, bool followMoveDir) override;
    Ref<Transform> SetChildToSlot(std::string_view slotName, std::string_view childPath);
    void RemoveChildFromSlot(std::string_view slotName, std::string_view childPath) override;
    void SetSlotDir(std::string_view slotName, float angle);
    /// Null when the model has no such point.
    SlotNode* GetSlot(std::string_view slotName);
    /// Where the named point is, else where the unit is.
    Vector2 GetSlotPos(std::string_view slotName);
    /// Where the surround skill circles, else where the unit is.
    Vector2 GetSurroudSkillPosition();
    UnitSlots* unitSlots() const { return m_unitSlots.get(); }

    // The skill host.

    /// The unit, or the unit it follows, is dead.
    bool isSkillHostDead() const override;
    bool isArenaBattle() const override;
    int32_t heroLevel() const override { return 0; }
    Entity entity() const override { return m_entity; }
    Entity skillPositionEntity() const override { return m_positionEntity; }
    /// The root unit's entity for a follower, else the unit's own.
    Entity propEntity() const override;
    UnitCampType skillCamp() const override { return m_campType; }
    Vector2 skillPosition() const override { return positon(); }
    Vector2 skillMoveDirection() const override;
    Vector2 SlotPosition(std::string_view slot) const override;
    bool HasSlot(std::string_view slot) const override;
    Ref<VFXffect> PlayVfxInSlot(std::string_view slot, std::string_view path, float scale, float angle,
                                VfxTag tag) override;
    Shared<SkillAdapter> FindActiveSkill(int32_t group) const override;
    /// The root unit's property for a follower, else the unit's own.
    float GetHostProp(PropIndex index) const override;
    /// `Weapon`, `Active`, `PetActive` are active skills, `Passive` and `PetPassive` passive ones; any other kind adds
    /// nothing. A group held already rises a level, or to `level` when that is above 1.
    Shared<ISkill> AddSkill(int32_t group, SkillUseType type, int32_t level, bool isRootPlayer) override;
    void DelSkill(int32_t group, bool removeSkillHost) override;

    // Skills.

    /// Null when the group has no row at that level, or the main slots are full.
    Shared<SkillAdapter> AddActiveSkill(int32_t group, bool isMainSlotSkill, int32_t level, bool isRootPlayer);
    Shared<ISkill> AddPassiveSkill(int32_t group, int32_t level, bool isMainSlotSkill, bool isRootPlayer);
    /// The active skill of a row's group, taking no main slot.
    Shared<ISkill> AddAutoTickSkill(int32_t skillId, int32_t level, bool isRootPlayer);
    /// Casts a row once through the held skill of its group, made when missing.
    void UseSkill(int32_t skillId, int32_t level);
    /// Makes the held skill that the row's first `UseSkill` would make, and keeps it aside, neither held nor ticked,
    /// until that first use: for a row that a pick-up casts minutes into a fight. Nothing for an unknown row or a
    /// group held or made already.
    void PrepareSkillUse(int32_t skillId);
    Shared<SkillAdapter> GetOrAddSkillWithNoTick(int32_t skillId);
    /// The main weapon's skill: the new one, or the old one when nothing could be added.
    Shared<SkillAdapter> CreateMainSkill(int32_t groupId, int32_t level);
    void DeleteActiveSkill(int32_t group, bool removeSkillHost);
    void DeletePassiveSkill(int32_t group);
    void DeletExtraSkill(int32_t group);
    /// Gives the main weapon the skill of another group. False without a weapon, for the group it has, or when the
    /// skill cannot be made.
    bool ReplaceMainWeaponSkill(int32_t group, int32_t skillLv);
    /// Turns a skill into its successor; the main weapon keeps its model.
    void ReplaceSkill(int32_t oldGroup, int32_t newGroup, SkillUseType skillTyp, int32_t lv);

    Shared<ISkill> TryGetExistSkill(int32_t groupID) const;
    Shared<SkillAdapter> GetActiveSkill(int32_t skillId) const;
    Shared<SkillAdapter> GetSkillWithGroup(int32_t skillGroup) const;
    Shared<SkillAdapter> GetActiveSkillWithNoTickByGroup(int32_t skillGroup) const;
    /// `Weapon`: the main skill; `Active`, `Passive`: the main-slot skills of that kind; -1: every active skill, then
    /// every passive one; any other kind: none.
    SkillList GetSkillList(int32_t type) const;
    /// The same, into a list that keeps its room: a level's choice asks at every opening.
    void GetSkillList(int32_t type, SkillList& skills) const;
    SkillList GetSkillList(SkillUseType type) const { return GetSkillList(static_cast<int32_t>(type)); }
    /// Main-slot skills: active ones for `Active` or -1, passive ones for `Passive` or -1.
    int32_t CountMainSlotSkills(int32_t type) const;
    SkillList GetExtActive() const;
    SkillList GetExtPassive() const;
    /// The active skills, then the held ones.
    List<Shared<SkillAdapter>> GetAllActiveSkills() const;
    int32_t GetMianSkillID() const;
    int32_t GetMainSkillGroupID() const;

    // Weapons.

    /// Weapon 0 is the default one; level 0 is the row's.
    void EquipWeapon(int32_t weaponId, int32_t weaponLv);
    /// Hangs the replacement model that the skill's row names.
    void AddEquipWithSkill(const Shared<SkillAdapter>& skill);
    void ResetMainWeapon();
    void HideMainWeapon(bool hide);
    void SetAllMainSlotSkillEnableState(SkillUseType type, bool enable);
    virtual Shared<EquipUnit> mainWeapon() const;
    const Dictionary<int32_t, Shared<EquipUnit>>& equipDir() const { return m_equipDir; }
    /// The targets of the main weapon's skill; null without one.
    virtual const List<Entity>* targets() const;

    // Effects that wait for a skill of their group.

    void AddEffectToDelay(int32_t group, int32_t effect);
    void RemoveEffectFromDelay(int32_t group, int32_t effect);
    /// Runs the group's waiting effects on this unit, and forgets them.
    void TryActiveEffect(int32_t group);

    // Followers.

    /// The follower of that Role, made when missing; null without a row or when it cannot be made.
    Shared<CharacterUnit> AddFollowCharacter(int32_t followId, bool aiFollow);
    void RemoveFollowCharacter(const Shared<CharacterUnit>& unit);
    void SetParent(Shared<CharacterUnit> unit) { m_parent = std::move(unit); }
    void SetChild(Shared<CharacterUnit> unit) { m_child = std::move(unit); }
    void SetRootUnit(Shared<CharacterUnit> unit) { m_rootUnit = std::move(unit); }
    /// Where a new member of the chain stands: the follow distance behind this unit.
    Vector2 CaculatFollowChildPostion();
    /// Starts the track anew from `from` to where the unit is.
    void EnableRecordsMovePath(Vector2 from);
    /// With `fixPosition`, a long segment is laid as points at most a track step apart.
    void RecordsMovePath(Vector2 from, Vector2 to, bool fixPosition);
    /// The next point for the unit behind, once enough track lies ahead of it.
    bool CheckAndGetMovePos(Vector2 from, Vector2& to);
    void FollowWithParent();
    Shared<CharacterUnit> parent() const { return m_parent.Lock(); }
    Shared<CharacterUnit> child() const { return m_child.Lock(); }
    Shared<CharacterUnit> rootUnit() const { return m_rootUnit.Lock(); }

    /// Gives the unit an AI of these `battle_ai` rows in place of any it had; it ticks with the unit while alive.
    void SetAIBehaviour(const std::vector<int32_t>& battleAiIds);
    const Shared<CharacterAI>& ai() const { return m_ai; }
    const QuickList<int32_t, Shared<CharacterUnit>>& aiCharacters() const { return m_aiCharacters; }
    const QuickList<int32_t, Shared<CharacterUnit>>& snakeCharacters() const { return m_snakeCharacters; }
    bool recordMovePath() const { return m_recordMovePath; }
    float moveDistance() const { return m_moveDistance; }
    float followDestance() const { return m_followDestance; }
    Queue<Vector2>& movePath();

    /// The hit-point bar is shown when the health is made.
    virtual bool showHp() const { return false; }
    /// The health is made invulnerable.
    virtual bool ignorHurt() const { return false; }
    virtual float moveSpeed() const { return 0; }
    /// At the start of a death that the battle presents (the hero's, the enemy master's): the unit stops and counts
    /// as dead.
    virtual void MarkDead();

protected:
    void OnInit() override;
    void PrepareFor(Ref<Transform> model) override;
    void OnUnInit() override;

    virtual void OnShowHurtEffect(Vector2 pos);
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
    /// Applies the skill's property bonuses, and tells the passive skills of a new active one.
    virtual void OnSkillAdd(const Shared<ISkill>& skill);
    void OnSkillDelete(const Shared<ISkill>& skill);

    /// The battle makes a follower's unit; null when it cannot.
    virtual Shared<CharacterUnit> CreateFollower(int32_t followId);

    /// Tells the battle's display that this unit's hit points changed.
    void NotifyHpChanged();

    UnitProp m_unitProp;
    std::unique_ptr<UnitSlots> m_unitSlots;
    /// The model whose slots `PrepareFor` made the holder of, until the unit is set up with it.
    Ref<Transform> m_slotsPreparedFor;
    Dictionary<int32_t, Shared<EquipUnit>> m_equipDir;
    QuickList<int32_t, Shared<ISkill>> m_passiveList{20};
    QuickList<int32_t, Shared<SkillAdapter>> m_activeSkillList{20};
    QuickList<int32_t, Shared<SkillAdapter>> m_holdSkills{10};
    /// Held skills made ahead of their first use (`PrepareSkillUse`); without room until then, as most units have none.
    QuickList<int32_t, Shared<SkillAdapter>> m_readySkills;
    QuickList<int32_t, List<DelayEffectData>> m_delaySkillEffects{10};
    Shared<SkillAdapter> m_surroudSkill;
    Shared<SkillAdapter> m_mainSkill;
    Ref<Animator> m_animator;
    Ref<Transform> m_slotRoot;
    Ref<OrvenKit::Gfx::MatFX::MaterialFSMProxy> m_MaterialFSMProxy;
    UnitAnimationState m_currentAnimationState = UnitAnimationState::none;
    int32_t m_hurtEffectId = 0;
    bool m_moving = false;
    bool m_isDead = false;
    bool m_disableAllMainSlotActiveSkill = false;
    float m_recoverTick = 0;

    // Followers are held by their leader; links toward the leader are weak.
    Weak<CharacterUnit> m_parent;
    Weak<CharacterUnit> m_child;
    Weak<CharacterUnit> m_rootUnit;
    Shared<CharacterAI> m_ai;
    QuickList<int32_t, Shared<CharacterUnit>> m_aiCharacters{10};
    QuickList<int32_t, Shared<CharacterUnit>> m_snakeCharacters{10};
    std::unique_ptr<Queue<Vector2>> m_movePath;
    bool m_recordMovePath = false;
    bool m_startFollow = false;
    Vector2 m_lastPointInPath;
    float m_moveDistance = 0;
    float m_followDestance = KEEP_DISTANCE;

private:
    /// Null for a unit that no `Shared` holds.
    Shared<CharacterUnit> self() { return std::static_pointer_cast<CharacterUnit>(weak_from_this().lock()); }
    /// Turns the main weapon toward the first target of its skill that still exists.
    void AimMainWeapon();
    /// Applies (or with -1 takes back) a skill's property list.
    void ApplySkillProps(ISkill& skill, float sign, bool addMissing);
};

} // namespace TansyGame
