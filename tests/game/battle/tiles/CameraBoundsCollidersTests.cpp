/*
 * Checks that a collider entity takes the camera's recorded position at each fixed step and is
 * destroyed once that record is gone.
 */
#include "game/battle/tiles/CameraBoundsColliders.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using Rook::Fix2D::Position2D;

TEST(UpdateCameraBoundsColliders, BoxesRideWithTheCameraAndEndWithItsRecord)
{
    Engine::EntityWorld world;
    world.SetFixedTimeStep(0.1F);
    world.fixedStep().Add<UpdateCameraBoundsCollidersSystem>();
    auto camera = std::make_shared<CameraInfo>(CameraInfo{{3, 4, -10}});
    const Engine::Entity box = world.Create(CameraBoundsColliderData{camera}, Position2D());
    // One step of exactly the fixed length, so the system runs. Only x and y are taken over; the
    // camera's -10 in z is dropped.
    world.Simulate(0.1F);
    EXPECT_EQ(world.Get<Position2D>(box).Value, Engine::Vector2(3, 4));

    camera->Position = {5, 6, -10};
    world.Simulate(0.1F);
    EXPECT_EQ(world.Get<Position2D>(box).Value, Engine::Vector2(5, 6));

    // Drops the test's hold on the record; the box must not keep it alive.
    camera.reset();
    world.Simulate(0.1F);
    EXPECT_FALSE(world.Exists(box));
}

} // namespace
} // namespace TansyGame
