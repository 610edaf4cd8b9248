/*
 * Steers the battle's moving entities through FaceDirComponent, which holds their course, and
 * turns that course into a velocity for the physics. MoveToPlayerSystem and AttractedSystem write
 * `value`, FixVelocitySystem builds up `offset`, and MoveSystem joins them as value * speed +
 * offset. FixVelocitySystem also reads the velocity back to measure how far the speed changed.
 * While the battle is paused these systems leave their components alone, except MoveSystem, which
 * writes zero velocities.
 */
#include "game/battle/world/MovementSystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/tables/system/Global.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"

#include <algorithm>
#include <cmath>

namespace TansyGame::ECS {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

namespace {

/// A chasing monster aims again after this many updates.
constexpr int32_t kAimDelay = 5;
/// Closer than this to the player a monster stops aiming.
constexpr float kAimRadius = 0.5F;

} // namespace

void MoveSystem::OnUpdate()
{
    // A pause must not end the update early: the bodies would keep the velocity of the last
    // running frame.
    const bool paused = BattleScene::IsBattlePaused();
    world().Query<>().ParallelForEach([paused](const StopMoveComponent& stop, const SpeedComponent& speed,
                                               const FaceDirComponent& face, PhysicsVelocity& velocity) {
        velocity.Angular = 0;
        velocity.Linear = paused || stop.value ? Vector2() : face.value * speed.value + face.offset;
    });
}

void StopMoveComponentSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    world().Query<>().ParallelForEach([dt](StopMoveComponent& stop) {
        // A stop without a positive keepTime does not run out here; it lasts until other code
        // clears it.
        if (!stop.value || !(stop.keepTime > 0)) {
            return;
        }
        // With keepTime 0.5 and dt 0.25, two updates bring tick to 0.5 and the third clears the
        // stop.
        if (stop.keepTime > stop.tick) {
            stop.tick += dt;
        } else {
            stop = {.value = false, .keepTime = 0, .tick = 0};
        }
    });
}

void MoveToPlayerSystem::OnCreate()
{
    const auto [outer, inner] = DBConfig::Global::MonsterSpeedLimitRadius();
    m_radiusMax = outer;
    m_radiusMin = inner;
}

void MoveToPlayerSystem::OnUpdate()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (scene && !scene->isPaused() && scene->player()) {
        Chase(scene->player()->positon());
    }
}

void MoveToPlayerSystem::Chase(Vector2 player)
{
    const float radiusMin = m_radiusMin;
    const float radiusMax = m_radiusMax;
    world().Query<>().ParallelForEach([=](MoveToPlayerComponent& chase, FaceDirComponent& face, SpeedComponent& speed,
                                          const SpeedLimitComponent& limit, const Position2D& position) {
        if (chase.delayframeCount >= 1) {
            --chase.delayframeCount;
            return;
        }
        // Set before the lock is looked at, so a locked monster uses up its turn and, once free,
        // waits for the next.
        chase.delayframeCount = kAimDelay;
        if (face.IsLock()) {
            return;
        }
        const Vector2 d = player - position.Value;
        const float dist = Engine::Length(d);
        if (dist > kAimRadius) {
            face.value = d / dist;
            face.faceTo = position.Value.x - player.x > 0 ? -1 : 1;
        } else {
            face.value = {};
        }
        // Speed grows with distance across the band and is left alone outside it; a band without
        // width would divide by zero. With radii 2 and 10, speedMax 4 and speedMin 1.5, distance 6
        // gives 4 / 8 * 4 = 2, while distance 3 gives 0.5 and is raised to 1.5.
        if (limit.enable && radiusMin <= dist && dist <= radiusMax && radiusMin < radiusMax) {
            const float scaled = (dist - radiusMin) / (radiusMax - radiusMin) * limit.speedMax;
            speed.value = std::isnan(scaled) ? limit.speedMin : std::max(limit.speedMin, scaled);
        }
    });
}

void FixVelocitySystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    world().Query<>().ParallelForEach(
        [dt](VelocityFixComponent& fix, FaceDirComponent& face, const PhysicsVelocity& velocity) {
            const float len = Engine::Length(face.value);
            if (!(len > 0)) {
                return;
            }
            const float speed = Engine::Length(velocity.Linear);
            if (fix.delay > 0) {
                // Followed during the delay too, so that the first charge to limitValue is the
                // change since the delay's last update.
                fix.currentVelocity = speed;
                fix.delay -= dt;
                return;
            }
            if (fix.velocityLimit) {
                if (fix.limitValue <= 0) {
                    return;
                }
                // Gains and losses of speed both use up the budget, and the step that overdraws it
                // still accelerates: with 3 left and changes of 2, two steps run (1, then -1) and
                // the third returns.
                fix.limitValue -= std::abs(speed - fix.currentVelocity);
                fix.currentVelocity = speed;
            }
            if (fix.timeLimit) {
                if (fix.lastsTime <= 0) {
                    return;
                }
                fix.lastsTime -= dt;
            }
            const Vector2 heading = face.value / len;
            const Vector2 along = fix.accVelocity.x == 0 ? Vector2() : heading * fix.accVelocity.x;
            Vector2 across;
            if (fix.accVelocity.y != 0) {
                const Vector2 travel = face.value + face.offset;
                const float travelLength = Engine::Length(travel);
                const Vector2 n = travelLength > 0 ? travel / travelLength : heading;
                // This is n turned a quarter clockwise: travel along (1, 0) with a positive
                // accVelocity.y is pushed toward (0, -1).
                across = Vector2(n.y, -n.x) * fix.accVelocity.y;
            }
            // The offset is a running sum, so a missile whose budget has ended keeps the velocity
            // it gained.
            face.offset = face.offset + (along + across) * dt;
        });
}

void AttractedSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    Engine::EntityWorld& entities = world();
    entities.Query<>().ForEach(
        [&entities](const AttractedComponent& attracted, const Position2D& position, FaceDirComponent& face) {
            // Released, or with its attractor's position gone, the entity keeps the course of the
            // last pull.
            if (attracted.release) {
                return;
            }
            const Position2D* attractor = entities.Find<Position2D>(attracted.entity);
            if (!attractor) {
                return;
            }
            const Vector2 d = attractor->Value - position.Value;
            if (Engine::LengthSquared(d) > 0) {
                face.value = d / Engine::Length(d) * attracted.power;
                face.faceTo = d.x > 0 ? -1 : 1;
            } else {
                face.value = {};
            }
        });
}

} // namespace TansyGame::ECS
