/*
 * Moves entities along paths that are worked out step by step: homing missiles, lobbed missiles,
 * experience pickups and dropped items. Homing only turns the facing and leaves the travelling to
 * whatever uses it, while the other three write the position themselves through MoveTo, which
 * keeps the old place for interpolation. Pickups and items end by way of LifeAuth, with a life
 * time of 0 and the countdown on, rather than being destroyed here. Nothing advances while the
 * battle is paused.
 */
#include "game/battle/world/PathSystems.h"

#include "engine/entities/EntityWorld.h"
#include "engine/render/cameras/Camera.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/tables/system/Global.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/runtime/scene/CameraTracker.h"

#include <algorithm>
#include <cmath>

namespace TansyGame::ECS {

using Engine::Matrix4x4;
using Engine::Vector3;
using Rook::Fix2D::Position2D;

namespace {

constexpr float kDegToRad = 0.017453292F;

/// A pickup that starts its flight recoils at this speed, which falls by the first number a step and, once it turns
/// in, rises by the second; a step is never faster than the cap.
constexpr float kRecoilSpeed = 20;
constexpr float kRecoilSlowing = 1.6F;
constexpr float kApproachSpeeding = 0.8F;
constexpr float kApproachCap = 20;
/// A pickup this close is taken; one taken on touch, this close.
constexpr float kCollectDistance = 0.5F;
constexpr float kTouchDistance = 1;
/// The reach of a pickup that ignores the player's attraction.
constexpr float kLimitedReach = 1;
/// An item this close to its point, squared, has arrived.
constexpr float kArrivedSquared = 0.25F;

/// Moved as the presentation should show it: from where it was to where it is.
void MoveTo(Position2D& position, Vector2 value)
{
    // The old value must be saved before it is overwritten, or the interpolation would have no
    // distance to cover.
    position.LastValue = position.Value;
    position.Value = value;
    position.InterpolateType = Position2D::kInterpolated;
}

/// Signed, in degrees: positive when turning from v to n is counter-clockwise.
float TurnAngle(Vector2 v, Vector2 n)
{
    const float lengths = std::sqrt(Engine::LengthSquared(v) * Engine::LengthSquared(n));
    // A vector of no length has no direction; 0 lets the caller take the new heading at once and
    // avoids a division by zero.
    if (lengths < 1e-15F) {
        return 0;
    }
    // Rounding can carry the quotient just past 1 for parallel vectors, where acos would give NaN.
    const float angle = std::acos(std::clamp(Engine::Dot(v, n) / lengths, -1.0F, 1.0F)) * kDegreesPerRadian;
    return v.x * n.y - v.y * n.x >= 0 ? angle : -angle;
}

} // namespace

void MoveToTargetSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    Engine::EntityWorld& entities = world();
    entities.Query<>().ForEach(
        [&entities, dt](FaceDirComponent& face, MoveToTargetComponent& homing, Position2D& position) {
            homing.time += dt;
            // Both ends are exclusive. Outside the window the missile keeps its heading and tick
            // stands still.
            if (!(homing.startTime < homing.time && homing.time < homing.endTime)) {
                return;
            }
            if (homing.tick > 0) {
                homing.tick -= dt;
                return;
            }
            // The wait is set here and this step's dt comes off at the end, so aims are one
            // interval apart: with interval 0.5 and dt 0.25, tick goes to 0.25, then 0, and the
            // third step aims again.
            homing.tick = homing.interval;
            const Vector2 p = position.Value;
            if (entities.Has<DeadTag>(homing.entity)) {
                return;
            }
            if (const Position2D* target = entities.Find<Position2D>(homing.entity)) {
                const Vector2 d = target->Value - p;
                if (Engine::LengthSquared(d) > 0) {
                    const Vector2 n = d / Engine::Length(d);
                    const Vector2 v = face.value;
                    const float angle = TurnAngle(v, n);
                    // With offesetAngle 10, a target 30 degrees off gets a turn of 10, and one 8
                    // degrees off is faced exactly, so the missile does not swing past it.
                    if (std::abs(angle) > std::abs(homing.offesetAngle)) {
                        const float sign = angle > 0 ? 1.0F : -1.0F;
                        face.value = GetVectorWithAngle(v, -homing.offesetAngle * sign * kDegToRad);
                    } else {
                        face.value = n;
                    }
                    MoveTo(position, p);
                }
            }
            homing.tick -= dt;
        });
}

void MoveWithParabolaSystem::OnCreate()
{
    const auto angle = static_cast<float>(DBConfig::Global::ParabolaCameraViewAngle());
    m_rotateXMatrix = Matrix4x4::Rotate(Engine::Quaternion::Euler(angle, 0, 0));
    m_moveZMatrix = Matrix4x4::Translate({0, 0, CAMERA_Z});
}

void MoveWithParabolaSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    if (const Engine::Ref<Engine::Camera> camera = OrvenKit::EngineUtils::mainCamera()) {
        Fly(camera->worldToCamera(), camera->cameraToWorld());
    }
}

void MoveWithParabolaSystem::Fly(const Matrix4x4& worldToCamera, const Matrix4x4& cameraToWorld)
{
    const float dt = deltaTime();
    // Applied from right to left: into camera space, CAMERA_Z along its z axis, then the tilt
    // about x. Built once for each step, since the camera may have moved.
    const Matrix4x4 toArc = m_rotateXMatrix * m_moveZMatrix * worldToCamera;
    world().Query<>().ParallelForEach([&](Rook::Fix2D::Position2D& position, ParabolaComponent& arc) {
        arc.time -= dt;
        // The velocity changes before the position, so this step already uses it: z velocity 5,
        // accZ -10 and dt 0.1 give 4 and a rise of 0.4.
        arc.velocity.z += arc.accZ * dt;
        arc.pos.x += arc.velocity.x * dt;
        arc.pos.y += arc.velocity.y * dt;
        arc.pos.z += arc.velocity.z * dt;
        // arc.pos remains the real state of the flight. The position is derived anew from it at
        // each step, so changing the position elsewhere does not bend the arc.
        const Vector3 shown = cameraToWorld.MultiplyPoint(toArc.MultiplyPoint(arc.pos));
        MoveTo(position, {shown.x, shown.y});
    });
}

void ExpMoveSystem::OnUpdate()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene || scene->isPaused() || !scene->player() || scene->player()->isDead()) {
        return;
    }
    const float attract = scene->player()->GetProp(UnitPropTypeIndex::ATTRACT, 100);
    // std::max would pass a NaN on, and as `dist > reach` is then false, idle pickups at any
    // distance would start to fly. Radius 0 leaves the reach to pickups with collectLimit.
    Attract(scene->player()->positon(), std::isnan(attract) ? 0 : std::max(attract, 1.0F));
}

void ExpMoveSystem::Attract(Vector2 player, float radius)
{
    const float dt = deltaTime();
    Engine::EntityCommands& commands = world().commands();
    world().Query<>().ParallelForEach([&, dt](Entity entity, Position2D& position, ItemAuth& item) {
        const auto collect = [&] {
            // Adding a component goes through the commands, as the loop is still walking the
            // entities in parallel.
            commands.Add(entity, LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = false, .dead = false});
        };
        const float dist = Engine::Distance(position.Value, player);
        if (item.immediately) {
            if (dist <= kTouchDistance) {
                collect();
            }
            return;
        }
        const float reach = item.collectLimit ? kLimitedReach : radius;
        // The reach only decides the start; once moving, a pickup follows the player however far
        // away he gets.
        if (!item.move) {
            if (dist > reach) {
                return;
            }
            item.move = true;
            item.reverse = false;
            item.moveSpeed = kRecoilSpeed;
        }
        // Checked before the direction is worked out, which also keeps the division below away
        // from a length of zero.
        if (dist < kCollectDistance) {
            return collect();
        }
        const Vector2 n = (player - position.Value) / Engine::Length(player - position.Value);
        Vector2 step;
        // The speed changes by a fixed amount a step, not by dt. From 20 it falls to 18.4, 16.8
        // and so on; the thirteenth step takes it from 0.8 to -0.8, which already moves the pickup
        // slightly inward, and the next step sets reverse.
        if (item.moveSpeed > 0 && !item.reverse) {
            item.moveSpeed -= kRecoilSlowing;
            step = -n * item.moveSpeed * dt;
        } else {
            // Kept set, because the speed soon rises above 0 again and would otherwise start a
            // second recoil.
            item.reverse = true;
            item.moveSpeed += kApproachSpeeding;
            step = n * std::min(item.moveSpeed, kApproachCap) * dt;
        }
        MoveTo(position, position.Value + step);
    });
}

void ItemMoveToTargetSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    world().Query<>().ParallelForEach([dt](const MoveToTarget& flight, LifeAuth& life, Position2D& position) {
        const Vector2 d = flight.target - position.Value;
        if (Engine::LengthSquared(d) > kArrivedSquared) {
            MoveTo(position, position.Value + d / Engine::Length(d) * flight.speed * dt);
        } else {
            // LifeAuth is part of the query, so it is written in place. The item ends where it is,
            // up to 0.5 from its point, without being moved onto it.
            life.deadCountDown = true;
            life.systemSkill = true;
            life.lifeTime = 0;
        }
    });
}

} // namespace TansyGame::ECS
