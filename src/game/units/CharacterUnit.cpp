/*
 * Drives a fighting unit through its frames and its life. Tick, FixedUpdate, Update and LateUpdate
 * test m_isDead and then hand over to virtual hooks, so a subclass changes the hooks and leaves
 * the test alone. A change in m_unitProp comes back through the callback set in OnInit and is
 * written to the world from there, so OnInit has to run before properties are filled in.
 * UpdatePosition turns position updates into start and stop events, which drive the animations and
 * the track recording. Lookups on the model are cached and dropped again in ResetModel.
 */
#include "game/units/CharacterUnit.h"

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/ai/CharacterAI.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "game/tools/SFX.h"
#include "game/units/EquipUnit.h"
#include "game/units/UnitSlots.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/gfx/matfx/MaterialFSMProxy.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

using ECS::HealthComponent;
using ECS::PropElementData;
using Engine::EntityBuffer;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

namespace {

using ECS::BattleWorld;

/// The colour of a regeneration's floating text.
constexpr Color kHealColor{216.0F / 255, 1, 0, 1};

// Zero gives 0, and so does NaN, since both comparisons fail.
float Sign(float value)
{
    return value > 0 ? 1.0F : (value < 0 ? -1.0F : 0.0F);
}

/// Un-initialises every skill of the list, then empties it. It walks a copy: an un-initialised skill may call back into
/// the lists.
template <class Skill>
void UnInitAll(QuickList<int32_t, Shared<Skill>>& skills)
{
    const List<Shared<Skill>> copy = skills.list();
    for (const Shared<Skill>& skill : copy) {
        skill->UnInit();
    }
    skills.Clear();
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares UnitSlots,
// and the unique_ptr member needs the complete type to delete it.
CharacterUnit::CharacterUnit() = default;

CharacterUnit::~CharacterUnit() = default;

// Each setup starts from a new UnitProp, whose callback captures this unit. The order matters:
// InitProps comes last because OnPropChanged drops a value while the entity has no property
// buffer.
void CharacterUnit::OnInit()
{
    m_unitProp = UnitProp([this](PropIndex index, float value, float add) { OnPropChanged(index, value, add); });
    // Slots made by PrepareFor are kept only if they belong to the transform the unit really got.
    // The exchange also clears the mark, so a later setup finds no match and builds a new holder
    // in place of the one that OnUnInit disposed.
    if (!m_unitSlots || std::exchange(m_slotsPreparedFor, nullptr) != m_transform) {
        m_unitSlots = std::make_unique<UnitSlots>(m_transform);
    }
    EntityWorld& world = BattleWorld();
    if (world.Exists(m_entity) && !world.Has<EntityBuffer<PropElementData>>(m_entity)) {
        world.Add(m_entity, EntityBuffer<PropElementData>());
    }
    InitProps();
}

void CharacterUnit::PrepareFor(Ref<Transform> model)
{
    // The slots' holder, which a shrine's setting up made in the frame in which it came.
    m_unitSlots = std::make_unique<UnitSlots>(model);
    // The move comes after the holder is built, as it empties the parameter.
    m_slotsPreparedFor = std::move(model);
}

// Takes the unit apart while its transform and entity links are still those of the base class:
// skills and weapons first, then the slots, and the base teardown last.
void CharacterUnit::OnUnInit()
{
    m_ai = nullptr;
    m_mainSkill = nullptr;
    UnInitAll(m_activeSkillList);
    UnInitAll(m_passiveList);
    // A copy, as the skills' is: an un-initialised weapon may call back into the lists.
    const Dictionary<int32_t, Shared<EquipUnit>> weapons = m_equipDir;
    for (const auto& [group, weapon] : weapons) {
        weapon->UnInit();
    }
    m_equipDir.Clear();
    UnInitAll(m_holdSkills);
    m_readySkills.Clear();
    m_movePath.reset();
    if (m_unitSlots) {
        m_unitSlots->Dispose();
    }
    Unit::OnUnInit();
}

// The AI ticks after the skills. The local Shared keeps it alive through its own tick even if that
// tick replaces or clears m_ai.
void CharacterUnit::Tick(float dt)
{
    if (m_isDead) {
        return;
    }
    OnTick(dt);
    if (const Shared<CharacterAI> ai = m_ai) {
        ai->Tick(dt);
    }
}

void CharacterUnit::SetAIBehaviour(const std::vector<int32_t>& battleAiIds)
{
    m_ai = CharacterAI::Create(self(), battleAiIds);
}

void CharacterUnit::OnTick(float dt)
{
    // A skill that lives on a follower is listed under its group here too, and is ticked by that follower.
    const List<Shared<SkillAdapter>>& active = m_activeSkillList.list();
    // Runs backwards over the live list, since a tick may remove skills. If the list shrinks from
    // 5 to 2 while index 4 ticks, indices 3 and 2 are skipped by the check below and 1 is next.
    for (int32_t i = active.Count() - 1; i >= 0; --i) {
        if (i >= active.Count()) {
            continue;
        }
        // The copy holds the skill until its Tick returns, even when that tick takes it out of the
        // list.
        const Shared<SkillAdapter> skill = active[i];
        if (skill->hostEntity() == m_entity) {
            skill->Tick(dt);
        }
    }
    const List<Shared<SkillAdapter>>& held = m_holdSkills.list();
    // Held skills run forwards with the count read afresh on each pass, so one appended during the
    // loop is ticked in this same frame.
    for (int32_t i = 0; i < held.Count(); ++i) {
        const Shared<SkillAdapter> skill = held[i];
        skill->Tick(dt);
    }
    const List<Shared<ISkill>>& passives = m_passiveList.list();
    for (int32_t i = passives.Count() - 1; i >= 0; --i) {
        if (i >= passives.Count()) {
            continue;
        }
        const Shared<ISkill> skill = passives[i];
        skill->Tick(dt);
    }

    m_recoverTick += dt;
    if (m_recoverTick >= RECOVER_INTERNAL) {
        // The timer restarts from zero rather than keeping the remainder, so a long frame yields
        // one step and the excess time is dropped.
        m_recoverTick = 0;
        const float recovery = GetProp(PropIndex::RECOVERY_NORMAL);
        if (recovery > 0) {
            // Recovery is in ten-thousandths of the maximum: 50 with a maximum of 2000 heals 10
            // points per step. The text shows what was really applied, so a unit at full health
            // shows none.
            const float healed = UpdateHpBuffer(recovery * GetProp(PropIndex::MAX_HP) / 10000);
            if (healed > 0) {
                if (const Ref<BattleUIOpt> hud = BattleUIOpt::Current()) {
                    hud->ShowHurtHUD("+", healed, positon(), kHealColor, false);
                }
            }
        }
    }
}

// The weapon is aimed before the hook runs, so the AI's fixed step already finds it turned to the
// current target.
void CharacterUnit::FixedUpdate()
{
    if (m_isDead) {
        return;
    }
    AimMainWeapon();
    OnFixedUpdate();
}

void CharacterUnit::AimMainWeapon()
{
    const Shared<EquipUnit> weapon = mainWeapon();
    const List<Entity>* aims = targets();
    if (!weapon || !aims || !m_transform) {
        return;
    }
    EntityWorld& world = BattleWorld();
    for (const Entity target : *aims) {
        if (!world.Exists(target)) {
            continue;
        }
        const Position2D* at = world.Find<Position2D>(target);
        // Only the first existing target counts. If it has no position the weapon keeps its
        // direction, and later targets are not tried.
        if (!at) {
            return;
        }
        const Vector3 from = m_transform->position();
        const Vector2 d = at->Value - Vector2(from.x, from.y);
        const float length = Length(d);
        // A target exactly on the unit has no direction; skipping it avoids a division by zero.
        if (length > 0) {
            weapon->UpdateDir(d / length);
        }
        return;
    }
}

void CharacterUnit::OnFixedUpdate()
{
    if (const Shared<CharacterAI> ai = m_ai) {
        ai->FixedUpdate();
    }
    // The track is taken from the simulated position, not from the transform, and only while
    // UpdatePosition has the unit marked as moving.
    if (m_recordMovePath && m_moving) {
        if (const Position2D* at = BattleWorld().Find<Position2D>(m_positionEntity)) {
            RecordsMovePath(m_lastPointInPath, at->Value, false);
        }
    }
    FollowWithParent();
}

void CharacterUnit::Update()
{
    if (!m_isDead) {
        OnUpdate();
    }
}

void CharacterUnit::LateUpdate()
{
    if (!m_isDead) {
        OnLateUpdate();
    }
}

void CharacterUnit::OnLateUpdate()
{
    if (m_unitSlots) {
        m_unitSlots->LookAt(moveDirection());
    }
}

// Routes a property change to its place in the world. The two hit-point properties go to the
// health component and never reach the buffer; current hit points pass on the change `add`, not
// the total, because damage alters the health without going through UnitProp.
void CharacterUnit::OnPropChanged(PropIndex index, float value, float add)
{
    if (index == PropIndex::MAX_HP) {
        UpdateMaxHpBuffer(value);
        return;
    }
    if (index == PropIndex::CUR_HP) {
        UpdateHpBuffer(add);
        return;
    }
    EntityWorld& world = BattleWorld();
    if (!world.Exists(m_entity) || !world.Has<EntityBuffer<PropElementData>>(m_entity)) {
        return;
    }
    auto& buffer = world.Edit<EntityBuffer<PropElementData>>(m_entity);
    const auto position = static_cast<int32_t>(index);
    if (position < buffer.size()) {
        buffer[position] = PropElementData{.value = value, .valid = true};
        return;
    }
    // The buffer is indexed by property. With 2 entries and index 5, it grows to 5 so that the
    // entry added next lands at 5.
    buffer.Resize(position);
    buffer.Add(PropElementData{.value = value, .valid = true});
}

void CharacterUnit::NotifyHpChanged()
{
    if (const Ref<BattleUIOpt> hud = BattleUIOpt::Current()) {
        hud->NotifyEntityHpChanged(m_entity);
    }
}

void CharacterUnit::UpdateMaxHpBuffer(float maxHp)
{
    EntityWorld& world = BattleWorld();
    if (!world.Exists(m_entity)) {
        return;
    }
    HealthComponent health;
    if (const HealthComponent* found = world.Find<HealthComponent>(m_entity)) {
        health = *found;
        // With 80 of 100 and a new maximum of 150, the rise is 50 and the result 130 of 150. The
        // second bound matters when hit points stand above the old maximum: 120 of 100 gains only
        // 30, ending at 150.
        const float rise = maxHp - health.hpMax;
        if (rise <= 0) {
            return;
        }
        health.hp += std::min(rise, maxHp - health.hp);
        health.hpMax = maxHp;
    } else {
        health = HealthComponent(maxHp, maxHp, showHp(), ignorHurt(), false);
    }
    world.Add(m_entity, health);
    NotifyHpChanged();
}

float CharacterUnit::UpdateHpBuffer(float hp)
{
    EntityWorld& world = BattleWorld();
    if (!world.Exists(m_entity)) {
        return 0;
    }
    const HealthComponent* found = world.Find<HealthComponent>(m_entity);
    // The first call for an entity without health creates it full and reports the whole maximum;
    // `hp` itself is not added. Without a positive maximum nothing is made.
    if (!found) {
        const float maxHp = GetProp(PropIndex::MAX_HP);
        if (maxHp <= 0) {
            return 0;
        }
        UpdateMaxHpBuffer(maxHp);
        return maxHp;
    }
    HealthComponent health = *found;
    // Hit points below zero count as zero when measuring the room, so one call never applies more
    // than the maximum.
    const float room = health.hpMax - std::max(health.hp, 0.0F);
    if (room <= 0) {
        return 0;
    }
    // A negative `hp` passes through the minimum unchanged, and nothing here stops the result at
    // zero.
    const float applied = std::min(room, hp);
    health.hp += applied;
    world.Add(m_entity, health);
    NotifyHpChanged();
    return applied;
}

// Writes the value as given, without holding it to the maximum; callers such as SetReviveHp bound
// it themselves.
void CharacterUnit::SetHP(float hp)
{
    EntityWorld& world = BattleWorld();
    if (!world.Exists(m_entity)) {
        return;
    }
    HealthComponent health;
    if (const HealthComponent* found = world.Find<HealthComponent>(m_entity)) {
        health = *found;
    } else {
        health = HealthComponent(hp, hp, showHp(), ignorHurt(), false);
    }
    health.hp = hp;
    world.Add(m_entity, health);
    NotifyHpChanged();
}

void CharacterUnit::SetReviveHp(float reviveHp)
{
    const HealthComponent* found = BattleWorld().Find<HealthComponent>(m_entity);
    if (!found) {
        return;
    }
    // For example, 5000 with a maximum of 300 gives 150, and 0 gives 1. NaN has to be caught
    // first, as it would pass through both min and max and end up in the health; it counts as a
    // full revive.
    const float rate = std::isnan(reviveHp) ? 1.0F : std::min(reviveHp / 10000, 1.0F);
    const float hp = std::max(rate * found->hpMax, 1.0F);
    if (UDebug::enabled()) {
        UDebug::Log(UDebug::SafeFormat("设置复活血量:{0} -> {1}", reviveHp, hp));
    }
    SetHP(hp);
}

// Hit points are restored before the dead flag is lifted, so OnRevive sees a living unit with its
// health already set.
void CharacterUnit::Revive()
{
    SetReviveHp(GetProp(PropIndex::REVIVE_HP));
    m_isDead = false;
    OnRevive();
}

// MarkDead is separate so that a death can be shown first; OnDead always finds the flag set.
void CharacterUnit::DoDead()
{
    MarkDead();
    OnDead();
}

void CharacterUnit::MarkDead()
{
    m_isDead = true;
    PlayAnimation(UnitAnimationState::dead);
}

void CharacterUnit::OnShowHurtEffect(Vector2 /*pos*/)
{
    const Ref<OrvenKit::Gfx::MatFX::MaterialFSMProxy> proxy = materialFSMProxy();
    OrvenKit::Gfx::MatFX::BaseMaterialFSM* machine = proxy ? proxy->fsm() : nullptr;
    if (!machine) {
        return;
    }
    // The last blink is stopped by its id before a new one starts, so quick hits restart the
    // effect instead of piling up.
    machine->StopColorFX(m_hurtEffectId);
    m_hurtEffectId = machine->StartColorFX(OrvenKit::Gfx::MatFX::ColorFX::Blink);
}

void CharacterUnit::StopMove()
{
    EntityWorld& world = BattleWorld();
    if (world.Exists(m_positionEntity)) {
        world.commands().Set(m_positionEntity, PhysicsVelocity::Zero());
    }
}

void CharacterUnit::OnStartMove(Vector2 /*pos*/)
{
    PlayAnimation(UnitAnimationState::walk);
}

void CharacterUnit::OnStopMove(Vector2 /*pos*/)
{
    StopMove();
    PlayAnimation(UnitAnimationState::idle);
}

// Compares the new position with the transform's to tell standing from moving. Without a velocity
// component or a transform the update is ignored.
void CharacterUnit::UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir)
{
    const PhysicsVelocity* velocity = BattleWorld().Find<PhysicsVelocity>(m_positionEntity);
    if (!velocity || !m_transform) {
        return;
    }
    const Vector3 at = m_transform->position();
    // Both conditions are needed: a unit whose velocity is already zero may still have a last
    // position to take over. The comparison is exact and leaves out z.
    if (velocity->Linear == Vector2() && pos.x == at.x && pos.y == at.y) {
        if (m_moving) {
            m_moving = false;
            OnStopMove({at.x, at.y});
        }
        return;
    }
    // On the first moving frame OnMove comes before OnStartMove, and both run before the base
    // class is given the new position.
    OnMove({pos.x, pos.y});
    if (!m_moving) {
        m_moving = true;
        OnStartMove({pos.x, pos.y});
    }
    Unit::UpdatePosition(pos, dir, faceToDir);
    // Faces m_dir as it stands after the base call, not the `dir` passed in.
    FaceToDir(m_dir);
}

void CharacterUnit::FaceToDir(Vector2 dir)
{
    const Ref<Transform> root = body();
    // Directions shorter than about 0.00001 are ignored, so a unit that stops keeps its last
    // facing.
    if (!root || LengthSquared(dir) < 1e-10F) {
        return;
    }
    Unit::FaceToDir(dir);
    if (const Ref<Transform> slots = slotRoot()) {
        const float sign = Sign(m_defaultFaceDir);
        Vector3 scale = slots->localScale();
        // Mirrors the slots along with the body. For a model with a default facing of -1, moving
        // right gives a scale of -1 and moving left 1; a purely vertical direction counts as
        // right. The x scale is overwritten, while y and z stay.
        scale.x = dir.x < 0 ? -sign : sign;
        slots->SetLocalScale(scale);
    }
}

void CharacterUnit::ResetModel(Ref<Transform> model)
{
    if (!model) {
        return;
    }
    Unit::ResetModel(model);
    const Vector2 at = positon();
    SFX::Post("player_start", {.position = Vector3(at.x, at.y, 0)});
    PlayBattleVfx("vfx_role_stage_1", at, 1, 0, nullptr, VfxTag::None);
    if (m_unitSlots) {
        m_unitSlots->Reset(model);
    } else {
        m_unitSlots = std::make_unique<UnitSlots>(model);
    }
    // The getters search only when their field is null, so the old model's references must be
    // cleared first. Calling them right away does the search now instead of in the middle of play.
    m_slotRoot = nullptr;
    m_animator = nullptr;
    m_MaterialFSMProxy = nullptr;
    slotRoot();
    animator();
    materialFSMProxy();
}

// A failed search is not remembered: without an animator each call looks again.
Ref<Animator> CharacterUnit::animator()
{
    if (!m_animator) {
        if (const Ref<Transform> root = body()) {
            m_animator = root->sceneObject()->GetComponent<Animator>();
        }
    }
    return m_animator;
}

Ref<OrvenKit::Gfx::MatFX::MaterialFSMProxy> CharacterUnit::materialFSMProxy()
{
    using OrvenKit::Gfx::MatFX::MaterialFSMProxy;
    if (!m_MaterialFSMProxy) {
        if (const Ref<Transform> root = body()) {
            Ref<MaterialFSMProxy> proxy = root->sceneObject()->GetComponent<MaterialFSMProxy>();
            if (!proxy) {
                proxy = root->sceneObject()->AddComponent<MaterialFSMProxy>();
                // Check runs only for a proxy added here; one already on the body is used as it
                // is.
                proxy->Check();
            }
            m_MaterialFSMProxy = proxy;
        }
    }
    return m_MaterialFSMProxy;
}

Ref<Transform> CharacterUnit::slotRoot()
{
    // A model without this child is searched again on each call, and FaceToDir calls this for
    // every turn.
    if (!m_slotRoot && m_transform) {
        m_slotRoot = m_transform->Find(SLOTS);
    }
    return m_slotRoot;
}

void CharacterUnit::PlayAnimation(UnitAnimationState state)
{
    if (state == m_currentAnimationState) {
        return;
    }
    const Ref<Animator> body = animator();
    if (!body || body->layers.empty()) {
        return;
    }
    // The state is recorded only once an animator with layers is there, so a request that came too
    // early can simply be repeated. `none` plays nothing but is recorded, which lets the previous
    // state be played again.
    m_currentAnimationState = state;
    const std::string_view name = GetAnimationName(state);
    if (!name.empty()) {
        body->Play(name);
    }
}

std::string_view CharacterUnit::GetAnimationName(UnitAnimationState state)
{
    switch (state) {
    case UnitAnimationState::idle:
        return ANIMATION_STATE_IDLE;
    case UnitAnimationState::walk:
        return ANIMATION_STATE_WALK;
    case UnitAnimationState::dead:
        return ANIMATION_STATE_DEAD;
    case UnitAnimationState::born:
        return ANIMATION_STATE_BORN;
    case UnitAnimationState::active:
        return ANIMATION_STATE_ACTIVE;
    case UnitAnimationState::finish:
        return ANIMATION_STATE_FINISH;
    case UnitAnimationState::none:
        break;
    }
    return {};
}

} // namespace TansyGame

namespace TansyGame {

Ref<Transform> CharacterUnit::AddChildToSlot(std::string_view slotName, std::string_view childPath, bool followMoveDir)
{
    return m_unitSlots ? m_unitSlots->AddChildToSlot(slotName, childPath, followMoveDir) : nullptr;
}

Ref<Transform> CharacterUnit::SetChildToSlot(std::string_view slotName, std::string_view childPath)
{
    return m_unitSlots ? m_unitSlots->SetChildToSlot(slotName, childPath) : nullptr;
}

void CharacterUnit::RemoveChildFromSlot(std::string_view slotName, std::string_view childPath)
{
    if (m_unitSlots) {
        m_unitSlots->RemoveChildFromSlot(slotName, childPath);
    }
}

void CharacterUnit::SetSlotDir(std::string_view slotName, float angle)
{
    if (m_unitSlots) {
        m_unitSlots->SetSlotDir(slotName, angle);
    }
}

SlotNode* CharacterUnit::GetSlot(std::string_view slotName)
{
    return m_unitSlots ? m_unitSlots->GetSlot(slotName) : nullptr;
}

Vector2 CharacterUnit::GetSlotPos(std::string_view slotName)
{
    if (const SlotNode* slot = GetSlot(slotName)) {
        return slot->position();
    }
    return positon();
}

Vector2 CharacterUnit::GetSurroudSkillPosition()
{
    return m_surroudSkill ? m_surroudSkill->defaultPos() : positon();
}

} // namespace TansyGame

namespace TansyGame {

// Goes to the leader in one step, and falls back to the unit itself once the weak link has
// expired. GetHostProp makes the same choice, so both refer to the same unit.
Entity CharacterUnit::propEntity() const
{
    const Shared<CharacterUnit> root = rootUnit();
    return root ? root->entity() : m_entity;
}

float CharacterUnit::GetHostProp(PropIndex index) const
{
    const Shared<CharacterUnit> root = rootUnit();
    return root ? root->GetProp(index) : GetProp(index);
}

// A unit without a direction aims to the right, so a skill gets a usable direction in that case
// too.
Vector2 CharacterUnit::skillMoveDirection() const
{
    return LengthSquared(m_dir) < 1e-10F ? Vector2(1, 0) : m_dir;
}

// Uses FindSlotNode because GetSlot is not const. A missing slot gives the unit's own position, so
// call HasSlot when the difference matters.
Vector2 CharacterUnit::SlotPosition(std::string_view slot) const
{
    if (const Ref<Transform> point = m_unitSlots ? m_unitSlots->FindSlotNode(slot) : nullptr) {
        const Vector3 at = point->position();
        return {at.x, at.y};
    }
    return positon();
}

bool CharacterUnit::HasSlot(std::string_view slot) const
{
    return m_unitSlots && m_unitSlots->FindSlotNode(slot);
}

Ref<VFXffect> CharacterUnit::PlayVfxInSlot(std::string_view slot, std::string_view path, float scale, float angle,
                                           VfxTag tag)
{
    SlotNode* node = GetSlot(slot);
    return node ? node->PlayVfx(path, scale, angle, tag) : nullptr;
}

// The main skill is tried first and wins over a listed skill of the same group. The result is null
// when neither has it.
Shared<SkillAdapter> CharacterUnit::FindActiveSkill(int32_t group) const
{
    if (m_mainSkill && m_mainSkill->group() == group) {
        return m_mainSkill;
    }
    Shared<SkillAdapter> skill;
    m_activeSkillList.TryGet(group, skill);
    return skill;
}

} // namespace TansyGame
