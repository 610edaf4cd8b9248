/*
 * Checks which debug line segments come out of a physics step for a given set of display flags,
 * down to their number, colour and end points. Most tests lay a small scene, put a
 * PhysicsDebugDisplay on an entity, step the world once and read back what
 * PhysicsDebugStreamSystem holds. The expected numbers rest on two costs: a box takes 4 segments
 * and a full circle 16. The last two tests need no such scene: one draws into DebugLines directly,
 * the other converts an authored component and looks at the flag that results.
 */
#include "Arena.h"
#include "engine/render/Display.h"
#include "engine/scene/Transform.h"
#include "fix2d/debug/DebugDisplaySystems.h"
#include "fix2d/debug/DebugLines.h"
#include "fix2d/simulation/PhysicsEvents.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Stage.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace Rook::Fix2D::Tests {
namespace {

using namespace Debugging;

class DebugDisplayTest : public Testing::EngineTest, public Testing::Stage, public Arena {
protected:
    // Steps before it reads, so a display that was just added, changed or destroyed is already
    // reflected in the count.
    size_t LinesAfterAStep()
    {
        Step();
        return world.System<PhysicsDebugStreamSystem>().lines().segments().size();
    }

    // The span owns no segments, so callers finish with one result before they step again.
    std::span<const DebugLines::Segment> SegmentsAfterAStep()
    {
        Step();
        return world.System<PhysicsDebugStreamSystem>().lines().segments();
    }

    /// The box that the ball lies on, and the trigger that it lies in.
    Entity LayTheScene()
    {
        // Centred at y = -1 and 2 high, the box has its top at y = 0, where a ball of radius 0.5
        // placed at y = 0.5 just rests.
        AddStatic(Box({4, 2}, {.Flags = MaterialFlags::EnableCollisionEvents}), {0, -1});
        // The capsule's axis starts at the body's own position, (0.5, 1), about 0.71 from the
        // ball's centre. That is less than its radius of 0.5 and the ball's together, so the two
        // overlap from the first step.
        AddStatic(Collider::Create(CapsuleGeometry{{0, 0}, {1, 1}, 0.5f}, CollisionFilter::Default(),
                                   {.Flags = MaterialFlags::IsTrigger}),
                  {0.5f, 1});
        settings.Gravity = {0, -10};
        return AddMoving(Ball(), {0, 0.5f});
    }
};

// Compares colours exactly, so a segment counts only if it carries the very colour given to the
// display.
size_t CountOf(std::span<const DebugLines::Segment> segments, Color color)
{
    return static_cast<size_t>(
        std::ranges::count_if(segments, [&](const DebugLines::Segment& segment) { return segment.color == color; }));
}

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
    // With three bodies, bounds cost 3 * 4 = 12 lines. The single contact costs 2 for its mark, 16
    // for its ring and 1 for its impulse, 19 in all. The static shapes cost 4 for the box, then 2
    // sides and two whole circles for the capsule, 38 in all.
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
        // Replaces the display of the previous case, so flags do not add up from one case to the
        // next.
        world.Add(singleton, display);
        EXPECT_EQ(LinesAfterAStep(), lines);
    }
    // The last case is still in force here, so the static shapes are magenta in the picture. A
    // case appended after it would change what the pixel count below sees.
    camera->transform()->SetPosition({0, 0, -10});
    camera->SetOrthographicSize(3);
    const Bitmap picture = CaptureScreen();
    EXPECT_GT(std::ranges::count(picture.pixels(), Color32(255, 0, 255)), 20);

    // Without any display entity the next step must leave no lines, not even those of the last
    // case.
    world.Destroy(singleton);
    EXPECT_EQ(LinesAfterAStep(), 0u);
}

// Two static bodies and a moving one: each drawing in its own colour, the static and the moving ones apart.
TEST_F(DebugDisplayTest, EachDrawingTakesTheColourOfWhatItDraws)
{
    LayTheScene();
    struct Case {
        PhysicsDebugDisplay display;
        std::vector<std::pair<Color, size_t>> counts;
    };
    constexpr size_t kBox = 4;
    constexpr size_t kRound = 16;
    const Color a = Color::Cyan();
    const Color b = Color::Magenta();
    // Where a case expects no lines of a colour, that colour is set on a related option that must
    // not be used. The bounds case, for instance, sets the static collider colour to b and still
    // expects all 12 lines in a.
    const Case cases[] = {
        {{.DrawBroadphase = true, .StaticBroadphaseColor = a, .DynamicBroadphaseColor = b}, {{a, 2 * kBox}, {b, kBox}}},
        {{.DrawColliderAabbs = true, .StaticColliderColor = b, .ColliderAabbColor = a}, {{a, 3 * kBox}, {b, 0}}},
        {{.DrawDynamicColliders = true, .StaticColliderColor = b, .DynamicColliderColor = a}, {{a, kRound}, {b, 0}}},
        {{.DrawStaticColliders = true,
          .DrawDynamicColliders = true,
          .StaticColliderColor = b,
          .DynamicColliderColor = a},
         {{a, kRound}, {b, kBox + 2 + 2 * kRound}}},
        {{.DrawCollisions = true, .CollisionsColor = a, .TriggersColor = b}, {{a, 2 + kRound + 1}, {b, 0}}},
        {{.DrawTriggers = true, .CollisionsColor = b, .TriggersColor = a}, {{a, 1}, {b, 0}}},
    };
    const Entity singleton = world.Create();
    for (const Case& k : cases) {
        world.Add(singleton, k.display);
        const std::span<const DebugLines::Segment> segments = SegmentsAfterAStep();
        for (const auto& [color, count] : k.counts) {
            EXPECT_EQ(CountOf(segments, color), count) << color.r << " " << color.g << " " << color.b;
        }
    }
}

// A trigger's line joins the two bodies; a contact's line starts at the contact and points along the event's normal,
// as long as 0.3 for a touch and at most 2 for the hardest hit.
TEST_F(DebugDisplayTest, AnEventsLineJoinsItsBodiesOrShowsTheImpulseAlongItsNormal)
{
    const Entity ball = LayTheScene();
    const Entity singleton = world.Create(PhysicsDebugDisplay{.DrawTriggers = true});
    const std::span<const DebugLines::Segment> trigger = SegmentsAfterAStep();
    ASSERT_EQ(trigger.size(), 1u);
    const Vector2 ballAt = PositionOf(ball);
    // The order of the two ends is left open. The trigger's end is its body's position, (0.5, 1),
    // and not the middle of its capsule, which lies at (1, 1.5).
    EXPECT_THAT((std::array{trigger[0].from, trigger[0].to}),
                testing::UnorderedElementsAre(IsAt(0.5f, 1), IsAt(ballAt.x, ballAt.y, 0.01f)));

    world.Add(singleton, PhysicsDebugDisplay{.DrawCollisions = true});
    struct Case {
        float height;
        float speed;
        float least;
        float most;
    };
    // The resting ball must give nearly the shortest line. The fast one starts 0.02 above the box
    // and comes down at 40, which must reach the cap of 2 exactly.
    for (const Case& k : {Case{0.5f, 0, 0.3f, 0.35f}, Case{0.52f, -40, 2, 2}}) {
        SCOPED_TRACE(k.speed);
        // Position and velocity are both set anew, so the second hit does not depend on how the
        // first one left the ball.
        world.Set(ball, Position2D({0, k.height}));
        world.Set(ball, PhysicsVelocity{{0, k.speed}});
        const std::span<const DebugLines::Segment> segments = SegmentsAfterAStep();
        ASSERT_EQ(simulation().CollisionEvents().size(), 1u);
        const CollisionEvent& event = simulation().CollisionEvents()[0];
        ASSERT_FALSE(segments.empty());
        // The impulse is the last segment recorded for a contact, after its mark and ring. With
        // just one event, the last segment of all is therefore this one.
        const DebugLines::Segment& impulse = segments.back();
        const CollisionEvent::Details details = event.CalculateDetails(physics.PhysicsWorld);
        const Vector2 middle = details.AverageContactPointPosition();
        EXPECT_THAT(impulse.from, IsAt(middle.x, middle.y));
        const float length = Distance(impulse.from, impulse.to);
        EXPECT_GE(length, k.least - 1e-5f);
        EXPECT_LE(length, k.most + 1e-5f);
        const Vector2 direction = (impulse.to - impulse.from) / length;
        EXPECT_THAT(direction, IsAt(event.Normal.x, event.Normal.y));
    }

    // A crate lying flat touches at both its bottom corners, and its line starts half way between them.
    world.Destroy(ball);
    // The crate spans x from -1.7 to -0.7, within the box's top and clear of the trigger, which
    // reaches no farther left than x = 0.
    AddMoving(Box({1, 1}), {-1.2f, 0.5f});
    const std::span<const DebugLines::Segment> segments = SegmentsAfterAStep();
    ASSERT_EQ(simulation().CollisionEvents().size(), 1u);
    ASSERT_EQ(
        simulation().CollisionEvents()[0].CalculateDetails(physics.PhysicsWorld).EstimatedContactPointPositions.size(),
        2u);
    ASSERT_FALSE(segments.empty());
    EXPECT_THAT(segments.back().from, IsAt(-1.2f, 0, 0.01f));
    EXPECT_EQ(segments.size(), 1 + 2 * (2 + 16) + 1u) << "the points joined, each marked and ringed, and the impulse";
}

TEST(DebugLines, AShapeWithoutSizeAddsNoLineAndACapsuleIsRoundedAtBothEnds)
{
    DebugLines lines;
    // Clears before drawing, so each count belongs to one call, and leaves the lines in place for
    // a closer look afterwards.
    const auto added = [&](const std::function<void()>& draw) {
        lines.Clear();
        draw();
        return lines.segments().size();
    };
    EXPECT_EQ(added([&] { lines.Box({{0, 0}, {2, 0}}, Color::White()); }), 4u) << "a flat box is still drawn";
    EXPECT_EQ(added([&] { lines.Box({{1, 1}, {1, 1}}, Color::White()); }), 0u);
    // Two corners enclose no area, so a polygon needs more than that to be drawn.
    EXPECT_EQ(added([&] { lines.Polygon(std::array{Vector2(0, 0), Vector2(1, 0)}, {}, Color::White()); }), 0u);

    const ColliderRef capsule = Collider::Create(CapsuleGeometry{{0, 0}, {2, 0}, 0.5f});
    EXPECT_EQ(added([&] { lines.DrawConvex(*capsule, {}, Color::White()); }), 2 + 2 * 16u);
    // Both start at 0, which lies within the capsule's expected extent of -0.5 to 2.5, so neither
    // can hide an end that is missing.
    float left = 0;
    float right = 0;
    // These are still the capsule's lines, as nothing has been drawn since. Its axis runs from 0
    // to 2, and the radius of 0.5 must show beyond both ends.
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
        // Set before the restart, so that the world used below comes up with this profile.
        options.application.profile.isEditor = isEditor;
        Restart();
        const Ref<SceneObject> object = SceneObject::Create("gizmos");
        object->AddComponent<Fix2DGizmosSettings>()->DrawTriggers = true;
        // The converted entity has a display in both cases; outside an editor its flag simply
        // stays false.
        EXPECT_EQ(world.Get<PhysicsDebugDisplay>(EntityConversion::Convert(world, object)).DrawTriggers, isEditor);
    }
}

} // namespace
} // namespace Rook::Fix2D::Tests
