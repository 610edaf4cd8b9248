/*
 * Ties a scene model to entities of the battle's world and moves, turns, mirrors and swaps that
 * model. `SetPosition` writes both the model and the position component, while
 * `SetPositionWithInterpolated` writes the component alone. `UpdatePosition` moves only the model
 * and derives the last direction from the step made, which `moveDirection` then returns. Mirroring
 * works on the child that `body` caches until `ResetModel` swaps the model.
 */
#include "game/units/Unit.h"

#include "engine/core/Object.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/GameWorld.h"

#include <cmath>

namespace TansyGame {

using Rook::Fix2D::Position2D;

namespace {

using ECS::BattleWorld;

// Units live on the main thread only.
int32_t g_liveUnits = 0;

} // namespace

Unit::Unit()
{
    ++g_liveUnits;
}

Unit::~Unit()
{
    --g_liveUnits;
}

int32_t Unit::liveCount()
{
    return g_liveUnits;
}

void Unit::Init(Entity entity, Ref<Transform> transform, int32_t cfgID)
{
    m_transform = transform;
    m_entity = entity;
    // Both entities start as one, so `ResetPositionEntity` has to come after this; another `Init`
    // would undo it.
    m_positionEntity = entity;
    m_sceneObject = transform ? transform->sceneObject() : nullptr;
    m_cfgId = cfgID;
    m_active = true;
    OnInit();
}

void Unit::UnInit()
{
    if (!m_active) {
        return;
    }
    // Cleared before the hook runs, so a call that comes back in from the hook returns at once.
    m_active = false;
    OnUnInit();
}

void Unit::OnUnInit()
{
    if (m_sceneObject) {
        DestroyNow(m_sceneObject);
    }
}

void Unit::SetCamp(UnitCampType type)
{
    m_campType = type;
    EntityWorld& world = BattleWorld();
    const ECS::Unit_CampType camp{static_cast<int32_t>(type)};
    if (world.Exists(m_entity)) {
        world.Add(m_entity, camp);
    }
    if (m_positionEntity != m_entity && world.Exists(m_positionEntity)) {
        world.Add(m_positionEntity, camp);
    }
}

Ref<Transform> Unit::body()
{
    if (!m_bodyRoot && m_transform) {
        m_bodyRoot = m_transform->Find(ROOT);
        if (m_bodyRoot) {
            // Read before `FaceToDir` can mirror the child, so the sign kept is the model's own.
            m_defaultFaceDir = m_bodyRoot->localScale().x;
        }
    }
    return m_bodyRoot;
}

Vector2 Unit::positon() const
{
    if (const Position2D* position = BattleWorld().Find<Position2D>(m_positionEntity)) {
        return position->Value;
    }
    if (m_transform) {
        const Vector3 at = m_transform->position();
        return {at.x, at.y};
    }
    return {};
}

Vector2 Unit::moveDirection()
{
    // A zero direction, left by no move or by a step too short to measure, is replaced in the
    // field itself.
    if (LengthSquared(m_dir) < 1e-10F) {
        m_dir = {1, 0};
    }
    return m_dir;
}

void Unit::SetPosition(Vector2 pos)
{
    if (!m_transform) {
        return;
    }
    m_transform->SetPosition({pos.x, pos.y, 0});
    EntityWorld& world = BattleWorld();
    if (!world.Exists(m_positionEntity)) {
        return;
    }
    Position2D position;
    if (!world.TryGet<Position2D>(m_positionEntity)) {
        position = Position2D(pos, Position2D::kNotInterpolated);
    } else {
        position = world.Get<Position2D>(m_positionEntity);
        // An interpolated component keeps its old value as `LastValue` and turns uninterpolated;
        // one already uninterpolated is rebuilt with `kSnapOnce` instead.
        if (position.InterpolateType != Position2D::kNotInterpolated) {
            position.LastValue = position.Value;
            position.Value = pos;
            position.InterpolatedValue = {};
            position.InterpolateType = Position2D::kNotInterpolated;
        } else {
            position = Position2D(pos, Position2D::kSnapOnce);
        }
    }
    world.Add(m_positionEntity, position);
}

void Unit::SetPositionWithInterpolated(Vector2 fixedPos, Vector2 to)
{
    if (!m_transform) {
        return;
    }
    EntityWorld& world = BattleWorld();
    if (!world.Exists(m_positionEntity)) {
        return;
    }
    Position2D position;
    position.LastValue = fixedPos;
    position.Value = to;
    position.InterpolatedValue = {};
    position.InterpolateType = Position2D::kInterpolated;
    world.Add(m_positionEntity, position);
}

void Unit::ModifyScale(float scale)
{
    if (m_transform) {
        m_transform->SetLocalScale({scale, scale, scale});
    }
}

void Unit::SetLayer(int32_t layer)
{
    if (!m_sceneObject) {
        return;
    }
    for (const Ref<SpriteRenderer>& sprite :
         m_sceneObject->GetComponentsInChildren<SpriteRenderer>(Inactive::Include)) {
        // Added to each sprite's own order, which keeps the layering within the model. Repeated
        // calls add up: 3 raised by 10 twice ends at 23.
        sprite->SetSortingOrder(sprite->sortingOrder() + layer);
    }
}

void Unit::UpdatePosition(Vector3 pos, Vector2 /*dir*/, bool faceToDir)
{
    if (!m_transform) {
        return;
    }
    const Vector3 old = m_transform->position();
    if (pos == old) {
        return;
    }
    const Vector3 step = pos - old;
    const float length = Length(step);
    // The caller's direction is unused. A step from (0, 0, 0) to (3, 4, 0) has length 5 and gives
    // (0.6, 0.8); the threshold avoids dividing by nearly zero.
    const Vector2 dir = length > 1e-5F ? Vector2(step.x / length, step.y / length) : Vector2();
    if (faceToDir) {
        TurnTo(dir);
    }
    m_dir = dir;
    m_transform->SetPosition(pos);
}

void Unit::TurnTo(Vector2 dir)
{
    if (!m_transform) {
        return;
    }
    m_dir = dir;
    const float angle = Angle(Vector2(1, 0), dir);
    // The side comes from y: (0, 1) is a quarter turn one way, (0, -1) a quarter turn the other.
    m_transform->SetLocalRotation(Quaternion::Euler(0, 0, dir.y >= 0 ? angle : -angle));
}

void Unit::FaceToDir(Vector2 dir)
{
    const Ref<Transform> root = body();
    if (!root || LengthSquared(dir) < 1e-10F) {
        return;
    }
    Vector3 scale = root->localScale();
    // Built from the stored default rather than by negating the current scale, so repeated calls
    // do not flip back. With a default of 0.5, left gives -0.5 and straight up gives 0.5.
    scale.x = dir.x < 0 ? -m_defaultFaceDir : m_defaultFaceDir;
    root->SetLocalScale(scale);
}

void Unit::ResetModel(Ref<Transform> model)
{
    Ref<Transform> parent;
    Vector3 position;
    if (m_transform) {
        parent = m_transform->parent();
        position = m_transform->position();
    }
    if (m_sceneObject) {
        // The old model is hidden, not destroyed, so a holder of it can pass it back in later.
        m_sceneObject->SetActive(false);
    }
    m_transform = model;
    m_sceneObject = model ? model->sceneObject() : nullptr;
    if (model) {
        model->SetParent(parent);
        model->SetPosition(position);
        m_sceneObject->SetActive(true);
    }
    // Makes `body` search the new model and read its default facing afresh.
    m_bodyRoot = nullptr;
}

} // namespace TansyGame
