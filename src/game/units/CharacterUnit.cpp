#include "game/units/CharacterUnit.h"

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/GameWorld.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/gfx/matfx/MaterialFSMProxy.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXPlayParams.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

using ECS::HealthComponent;
using ECS::PropElementData;
using Engine::EntityBuffer;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

namespace {

EntityWorld& World()
{
    return ECS::GameWorld::sharedInstance().world();
}

float Sign(float value)
{
    return value > 0 ? 1.0F : (value < 0 ? -1.0F : 0.0F);
}

} // namespace

CharacterUnit::CharacterUnit() = default;

void CharacterUnit::OnInit()
{
    m_unitProp = UnitProp([this](PropIndex index, float value, float add) { OnPropChanged(index, value, add); });
    // TODO(UnitSlots): create the model slots on the transform.
    EntityWorld& world = World();
    if (world.Exists(m_entity) && !world.Has<EntityBuffer<PropElementData>>(m_entity)) {
        world.Add(m_entity, EntityBuffer<PropElementData>());
    }
    InitProps();
}

void CharacterUnit::OnUnInit()
{
    m_mainSkill = nullptr;
    for (const Shared<SkillAdapter>& skill : m_activeSkillList.list()) {
        skill->UnInit();
    }
    m_activeSkillList.Clear();
    // TODO(PassiveSkill): un-initialise every passive skill and empty the list.
    // TODO(EquipUnit): un-initialise every weapon and empty the weapon map.
    for (const Shared<SkillAdapter>& skill : m_holdSkills.list()) {
        skill->UnInit();
    }
    m_holdSkills.Clear();
    // TODO(UnitSlots): release the recorded track, then dispose the slots.
    Unit::OnUnInit();
}

void CharacterUnit::Tick(float dt)
{
    if (m_isDead) {
        return;
    }
    OnTick(dt);
    // TODO(CharacterAI): the AI's Tick(dt) when the unit has one.
}

void CharacterUnit::OnTick(float dt)
{
    // A skill that lives on a follower is listed under its group here too, and is ticked by that follower.
    const List<Shared<SkillAdapter>>& active = m_activeSkillList.list();
    for (int32_t i = active.Count() - 1; i >= 0; --i) {
        if (i >= active.Count()) {
            continue;
        }
        const Shared<SkillAdapter> skill = active[i];
        if (skill->hostEntity() == m_entity) {
            skill->Tick(dt);
        }
    }
    const List<Shared<SkillAdapter>>& held = m_holdSkills.list();
    for (int32_t i = 0; i < held.Count(); ++i) {
        const Shared<SkillAdapter> skill = held[i];
        skill->Tick(dt);
    }
    // TODO(PassiveSkill): tick the passive skills, from the last to the first.

    m_recoverTick += dt;
    if (m_recoverTick >= RECOVER_INTERNAL) {
        m_recoverTick = 0;
        const float recovery = GetProp(PropIndex::RECOVERY_NORMAL);
        if (recovery > 0) {
            const float healed = UpdateHpBuffer(recovery * GetProp(PropIndex::MAX_HP) / 10000);
            if (healed > 0) {
                // TODO(BattleHUD): ShowHurtHUD("+" + healed, positon(), colour (216/255, 1, 0, 1)).
            }
        }
    }
}

void CharacterUnit::FixedUpdate()
{
    if (m_isDead) {
        return;
    }
    // TODO(EquipUnit): aim the main weapon at the first target of its skill that still exists.
    OnFixedUpdate();
}

void CharacterUnit::OnFixedUpdate()
{
    // TODO(CharacterAI): the AI's FixedUpdate() when the unit has one.
    // TODO(PlayerUnit): record the own track while moving, then follow the parent (followers are player units).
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
    // TODO(UnitSlots): turn the slots that follow the move direction to moveDirection().
}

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
    EntityWorld& world = World();
    if (!world.Exists(m_entity) || !world.Has<EntityBuffer<PropElementData>>(m_entity)) {
        return;
    }
    auto& buffer = world.Edit<EntityBuffer<PropElementData>>(m_entity);
    const auto position = static_cast<int32_t>(index);
    if (position < buffer.size()) {
        buffer[position] = PropElementData{.value = value, .valid = true};
        return;
    }
    buffer.Resize(position);
    buffer.Add(PropElementData{.value = value, .valid = true});
}

void CharacterUnit::NotifyHpChanged()
{
    // TODO(BattleHUD): NotifyEntityHpChanged(m_entity).
}

void CharacterUnit::UpdateMaxHpBuffer(float maxHp)
{
    EntityWorld& world = World();
    if (!world.Exists(m_entity)) {
        return;
    }
    HealthComponent health;
    if (const HealthComponent* found = world.Find<HealthComponent>(m_entity)) {
        health = *found;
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
    EntityWorld& world = World();
    if (!world.Exists(m_entity)) {
        return 0;
    }
    const HealthComponent* found = world.Find<HealthComponent>(m_entity);
    if (!found) {
        const float maxHp = GetProp(PropIndex::MAX_HP);
        if (maxHp <= 0) {
            return 0;
        }
        UpdateMaxHpBuffer(maxHp);
        return maxHp;
    }
    HealthComponent health = *found;
    const float room = health.hpMax - std::max(health.hp, 0.0F);
    if (room <= 0) {
        return 0;
    }
    const float applied = std::min(room, hp);
    health.hp += applied;
    world.Add(m_entity, health);
    NotifyHpChanged();
    return applied;
}

void CharacterUnit::SetHP(float hp)
{
    EntityWorld& world = World();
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
    const HealthComponent* found = World().Find<HealthComponent>(m_entity);
    if (!found) {
        return;
    }
    const float rate = std::isnan(reviveHp) ? 1.0F : std::min(reviveHp / 10000, 1.0F);
    const float hp = std::max(rate * found->hpMax, 1.0F);
    if (UDebug::enabled()) {
        UDebug::Log(UDebug::SafeFormat("设置复活血量:{0} -> {1}", reviveHp, hp));
    }
    SetHP(hp);
}

void CharacterUnit::Revive()
{
    SetReviveHp(GetProp(PropIndex::REVIVE_HP));
    m_isDead = false;
    OnRevive();
}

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
    // The proxy is put on the body when the unit is made; a body without one does not blink.
    const Ref<Transform> root = body();
    const Ref<OrvenKit::Gfx::MatFX::MaterialFSMProxy> proxy =
        root ? root->sceneObject()->GetComponent<OrvenKit::Gfx::MatFX::MaterialFSMProxy>() : nullptr;
    OrvenKit::Gfx::MatFX::BaseMaterialFSM* machine = proxy ? proxy->fsm() : nullptr;
    if (!machine) {
        return;
    }
    machine->StopColorFX(m_hurtEffectId);
    m_hurtEffectId = machine->StartColorFX(OrvenKit::Gfx::MatFX::ColorFX::Blink);
}

void CharacterUnit::StopMove()
{
    EntityWorld& world = World();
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

void CharacterUnit::UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir)
{
    const PhysicsVelocity* velocity = World().Find<PhysicsVelocity>(m_positionEntity);
    if (!velocity || !m_transform) {
        return;
    }
    const Vector3 at = m_transform->position();
    if (velocity->Linear == Vector2() && pos.x == at.x && pos.y == at.y) {
        if (m_moving) {
            m_moving = false;
            OnStopMove({at.x, at.y});
        }
        return;
    }
    OnMove({pos.x, pos.y});
    if (!m_moving) {
        m_moving = true;
        OnStartMove({pos.x, pos.y});
    }
    Unit::UpdatePosition(pos, dir, faceToDir);
    FaceToDir(m_dir);
}

void CharacterUnit::FaceToDir(Vector2 dir)
{
    const Ref<Transform> root = body();
    if (!root || LengthSquared(dir) < 1e-10F) {
        return;
    }
    Unit::FaceToDir(dir);
    if (const Ref<Transform> slots = slotRoot()) {
        const float sign = Sign(m_defaultFaceDir);
        Vector3 scale = slots->localScale();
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
    // TODO(SoundManager): post "player_start" at the unit's position with a random pitch.
    if (OrvenKit::VFXManager::valid()) {
        const Vector2 at = positon();
        OrvenKit::VFXManager::sharedInstance()->PlayAt(
            OrvenKit::VFXPlayAtParams("vfx_role_stage_1", {.position = Vector3(at.x, at.y, 0)}));
    }
    // TODO(UnitSlots): reset the slots on the new model.
    m_slotRoot = nullptr;
    m_animator = nullptr;
    slotRoot();
    animator();
}

Ref<Animator> CharacterUnit::animator()
{
    if (!m_animator) {
        if (const Ref<Transform> root = body()) {
            m_animator = root->sceneObject()->GetComponent<Animator>();
        }
    }
    return m_animator;
}

Ref<Transform> CharacterUnit::slotRoot()
{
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
