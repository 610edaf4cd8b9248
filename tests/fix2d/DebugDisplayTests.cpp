#include "Arena.h"
#include "engine/render/Display.h"
#include "engine/scene/Transform.h"
#include "fix2d/debug/DebugDisplaySystems.h"
#include "fix2d/debug/DebugLines.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Stage.h"

#include <algorithm>
#include <array>
#include <functional>

namespace Rook::Fix2D::Tests {
namespace {

using namespace Debugging;

class DebugDisplayTest : public Testing::EngineTest, public Testing::Stage, public Arena {
protected:
    size_t LinesAfterAStep()
    {
        Step();
        return world.System<PhysicsDebugStreamSystem>().lines().segments().size();
    }
};

TEST_F(DebugDisplayTest, RecordsWhatIsAskedForAndDrawsItOverTheMainCamera)
{
    AddStatic(Box({4, 2}, {.Flags = MaterialFlags::EnableCollisionEvents}), {0, -1});
    AddStatic(Collider::Create(CapsuleGeometry{{0, 0}, {1, 1}, 0.5f}, CollisionFilter::Default(),
                               {.Flags = MaterialFlags::IsTrigger}),
              {0.5f, 1});
    AddMoving(Ball(), {0, 0.5f});
    settings.Gravity = {0, -10};

    constexpr size_t kBox = 4;
    constexpr size_t kRound = 16;
    const std::pair<PhysicsDebugDisplay, size_t> cases[] = {
        {{}, 0},
        {{.DrawDynamicColliders = true}, kRound},
        {{.DrawColliderAabbs = true}, 3 * kBox},
        {{.DrawBroadphase = true}, 3 * kBox},
        {{.DrawCollisions = true}, 2 + kRound + 1},
        {{.DrawTriggers = true}, 1},
        {{.DrawStaticColliders = true, .StaticColliderColor = Color::Magenta()}, kBox + 2 + 2 * kRound},
    };
    const Entity singleton = world.Create();
    for (const auto& [display, lines] : cases) {
        world.Add(singleton, display);
        EXPECT_EQ(LinesAfterAStep(), lines);
    }
    camera->transform()->SetPosition({0, 0, -10});
    camera->SetOrthographicSize(3);
    const Bitmap picture = CaptureScreen();
    EXPECT_GT(std::ranges::count(picture.pixels(), Color32(255, 0, 255)), 20);

    world.Destroy(singleton);
    EXPECT_EQ(LinesAfterAStep(), 0u);
}

TEST(DebugLines, AShapeWithoutSizeAddsNoLineAndACapsuleIsRoundedAtBothEnds)
{
    DebugLines lines;
    const auto added = [&](const std::function<void()>& draw) {
        lines.Clear();
        draw();
        return lines.segments().size();
    };
    EXPECT_EQ(added([&] { lines.Box({{0, 0}, {2, 0}}, Color::White()); }), 4u) << "a flat box is still drawn";
    EXPECT_EQ(added([&] { lines.Box({{1, 1}, {1, 1}}, Color::White()); }), 0u);
    EXPECT_EQ(added([&] { lines.Polygon(std::array{Vector2(0, 0), Vector2(1, 0)}, {}, Color::White()); }), 0u);

    const ColliderRef capsule = Collider::Create(CapsuleGeometry{{0, 0}, {2, 0}, 0.5f});
    EXPECT_EQ(added([&] { lines.DrawConvex(*capsule, {}, Color::White()); }), 2 + 2 * 16u);
    float left = 0;
    float right = 0;
    for (const DebugLines::Segment& segment : lines.segments()) {
        left = std::min({left, segment.from.x, segment.to.x});
        right = std::max({right, segment.from.x, segment.to.x});
    }
    EXPECT_NEAR(left, -0.5f, 1e-5f);
    EXPECT_NEAR(right, 2.5f, 1e-5f);
}

TEST_F(DebugDisplayTest, AuthoredFlagsCountOnlyInAnEditor)
{
    for (const bool isEditor : {false, true}) {
        options.application.profile.isEditor = isEditor;
        Restart();
        const Ref<SceneObject> object = SceneObject::Create("gizmos");
        object->AddComponent<Fix2DGizmosSettings>()->DrawTriggers = true;
        EXPECT_EQ(world.Get<PhysicsDebugDisplay>(EntityConversion::Convert(world, object)).DrawTriggers, isEditor);
    }
}

} // namespace
} // namespace Rook::Fix2D::Tests
