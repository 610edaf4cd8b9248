/*
 * Checks how authored scene objects become physics entities. A test builds an object with shape,
 * body or settings components, runs it through EntityConversion::Convert, and reads the collider,
 * mass and other components back from the world. Where motion matters, it clones the converted
 * entity and steps the arena. Two ways of authoring are covered, shape components with an optional
 * Body2D, and PhysicsBodyAuth, which describes shape and body in one. Components must be set up
 * before the conversion, since that is when they are read.
 */
#include "Arena.h"
#include "engine/core/Service.h"
#include "engine/scene/Transform.h"
#include "fix2d/authoring/ConversionUtilities.h"
#include "fix2d/authoring/PhysicsAuthoring.h"
#include "fix2d/shapes/ConvexHull.h"
#include "support/engine/EngineTest.h"

#include <functional>
#include <optional>
#include <vector>

namespace Rook::Fix2D::Tests {
namespace {

using namespace Authoring;

// Joins the engine's test set-up to the physics arena, so that conversion and simulation work on
// the same world. Tests either fill in root and call Convert, or make templates of their own when
// they need several objects.
class ConversionTest : public Testing::EngineTest, public Arena {
protected:
    Entity Convert() { return EntityConversion::Convert(world, root); }
    ColliderRef ColliderOf(Entity entity)
    {
        // An entity without the component yields the empty reference of a default blob, so a test
        // can check for a missing collider without the lookup failing first.
        return world.TryGet<PhysicsColliderBlob>(entity).value_or(PhysicsColliderBlob()).Collider;
    }

    /// The collider of a template with one shape, at that scale.
    template <class Shape>
    ColliderRef ConvertShape(Vector3 scale, const std::function<void(Shape&)>& setUp)
    {
        // Each call makes a fresh template and leaves root alone. setUp runs once the shape is
        // attached but before the conversion, so it can also reach the shape's object and add a
        // body to it.
        const Ref<SceneObject> object = SceneObject::CreateTemplate("shape");
        object->transform()->SetLocalScale(scale);
        setUp(*object->AddComponent<Shape>());
        return ColliderOf(EntityConversion::Convert(world, object));
    }

    /// The points of a regular polygon about the origin, one unit out.
    static std::vector<Vector2> RegularPolygon(int32_t count)
    {
        std::vector<Vector2> points;
        for (int32_t i = 0; i < count; ++i) {
            // The first point is (1, 0) and the rest follow counterclockwise; four points give the
            // corners (1, 0), (0, 1), (-1, 0) and (0, -1).
            points.push_back(Matrix2x2::Rotate(2 * Math::kPi * static_cast<float>(i) / static_cast<float>(count)).c0);
        }
        return points;
    }

    // The name matters: the log lines expected further down begin with it.
    Ref<SceneObject> root = SceneObject::CreateTemplate("crate");
};

TEST_F(ConversionTest, EachShapeBecomesItsColliderAtItsObjectsScale)
{
    const Vector3 scale(2, 3, 1);
    const ColliderRef circle = ConvertShape<CircleShape2D>(scale, [](CircleShape2D& shape) { shape.radius = 0.5f; });
    // A circle cannot be stretched into an ellipse, so one scale has to be chosen: 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(circle->Radius(), 1.5f) << "by the larger of the two scales";

    const ColliderRef box = ConvertShape<BoxShape2D>(scale, [](BoxShape2D&) {});
    EXPECT_THAT(box->Size(), IsAt(2, 3));
    EXPECT_FLOAT_EQ(box->BevelRadius(), 0.01f) << "a sharp box is given the least bevel";

    for (const bool isVertical : {false, true}) {
        SCOPED_TRACE(isVertical);
        const ColliderRef capsule = ConvertShape<CapsuleShape2D>(scale, [&](CapsuleShape2D& shape) {
            shape.size = isVertical ? Vector2(1, 2) : Vector2(2, 1);
            shape.isVertical = isVertical;
        });
        // Scaled, the capsule is 2 by 6 upright and 4 by 3 lying: its radius is half its narrow side.
        EXPECT_FLOAT_EQ(capsule->Radius(), isVertical ? 1 : 1.5f);
        // The ends are the centres of the round caps, half the long side less the radius from the
        // middle: 3 - 1 = 2 upright, 2 - 1.5 = 0.5 lying.
        EXPECT_THAT(capsule->Vertex0(), isVertical ? IsAt(0, 2) : IsAt(0.5f, 0));
    }

    const ColliderRef polygon = ConvertShape<PolygonShape2D>(
        Vector3::One(), [&](PolygonShape2D& shape) { shape.paths = {RegularPolygon(ConvexHull::kMaxVertices)}; });
    ASSERT_TRUE(polygon) << "a path of as many points as a hull may have";
    EXPECT_EQ(polygon->VertexCount(), ConvexHull::kMaxVertices);

    // On its body's own object, a path lies in the body's frame as it stands: the scale is not applied to it.
    const ColliderRef onBody = ConvertShape<PolygonShape2D>(scale, [&](PolygonShape2D& shape) {
        shape.paths = {RegularPolygon(4)};
        shape.sceneObject()->AddComponent<Body2D>();
    });
    // Stops here if there is no collider, as the loop below would otherwise read through an empty
    // reference.
    ASSERT_TRUE(onBody);
    for (const Vector2 vertex : onBody->Vertices()) {
        // Had the scale been applied, the corners would lie 2 and 3 units out.
        EXPECT_NEAR(Length(vertex), 1, 1e-5f);
    }

    EXPECT_FALSE(ConvertShape<BoxShape2D>(scale, [](BoxShape2D& shape) { shape.isMerged = true; }))
        << "one merged into another has no collider of its own";
}

TEST_F(ConversionTest, AnAuthoredBodyWeighsItsAreaAtItsDensityAndATriggerRaisesNoCollisions)
{
    struct Case {
        ColliderShape shape;
        std::vector<Vector2> points;
        float mass;
    };
    // A regular polygon of sixteen corners one unit out has an area of eight times the sine of a sixteenth turn.
    for (const Case& c : {Case{ColliderShape::Circle, {}, 4 * 3.1416f},
                          Case{ColliderShape::Polygon, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
                          Case{ColliderShape::Polygon, RegularPolygon(ConvexHull::kMaxVertices), 3.0614675f}}) {
        SCOPED_TRACE(c.mass);
        const Ref<SceneObject> object = SceneObject::CreateTemplate("body");
        const Ref<PhysicsBodyAuth> body = object->AddComponent<PhysicsBodyAuth>();
        // The shape decides which of the fields below counts. Radius and points are filled in for
        // every case, so reading the wrong one would show up as a wrong mass.
        body->Shape = c.shape;
        body->CircleRadius = 2;
        body->PolygonPoints = c.points;
        body->IsTrigger = true;
        body->FireEvents = true;
        const Entity entity = EntityConversion::Convert(world, object);
        // With no material given, the density is 1 and the mass equals the area: 4 for the square
        // of side 2, so an inverse of 0.25.
        EXPECT_NEAR(world.Get<PhysicsMass>(entity).InverseMass, 1 / c.mass, 1e-5f);
        ASSERT_TRUE(ColliderOf(entity));
        // The flags are compared as a whole. FireEvents is set as well, and its flag must not
        // appear beside the trigger's.
        EXPECT_EQ(ColliderOf(entity)->Material().Flags, MaterialFlags::IsTrigger) << "a trigger raises no collisions";
    }

    const Ref<SceneObject> plain = SceneObject::CreateTemplate("plain");
    plain->AddComponent<PhysicsBodyAuth>()->Shape = ColliderShape::Circle;
    const Entity quiet = EntityConversion::Convert(world, plain);
    ASSERT_TRUE(ColliderOf(quiet));
    EXPECT_EQ(ColliderOf(quiet)->Material().Flags, PhysicsMaterial().Flags) << "a body raises events only when told";
    EXPECT_GT(world.Get<PhysicsMass>(quiet).InverseInertia, 0) << "and turns unless its rotation is frozen";
}

TEST_F(ConversionTest, AuthoredBodyBecomesAPrototypeWhoseClonesShareItsCollider)
{
    const Ref<SceneObject> part = SceneObject::Create("physics", root->transform());
    root->transform()->SetLocalPosition({1, 2});
    part->transform()->SetLocalPlacement({}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
    part->SetLayer(5);
    // The filter is worked out during conversion, so the matrix has to be changed first. Layer 5
    // then gives the category 1 << 5 and a mask of all layers but 0, which is ~1u.
    Service<LayerCollisionMatrix>().SetCollides(0, 5, false);
    const Ref<PhysicsBodyAuth> body = part->AddComponent<PhysicsBodyAuth>();
    body->Shape = ColliderShape::Box;
    body->BoxSize = {2, 3};
    body->FireEvents = true;
    body->Material = Create<PhysicsMaterialAuth>();
    body->Material->MassDensity = 2;
    // Starting from root, the authored body sits on a child, and this is refused. The same part
    // converts below when it is itself the object converted.
    EXPECT_THROW(Convert(), std::runtime_error);

    const Entity prototype = EntityConversion::Convert(world, part);
    const Entity clone = world.Clone(prototype);
    Step();
    // Both the prototype and its clone exist by now, yet one body is counted: a prototype is not
    // simulated itself.
    EXPECT_EQ(physics.PhysicsWorld.DynamicBodyCount(), 1);
    // The references are equal, not just the shapes: cloning copies no geometry.
    EXPECT_EQ(ColliderOf(clone), ColliderOf(prototype));
    EXPECT_THAT(ColliderOf(clone)->Size(), IsAt(4, 6));
    EXPECT_EQ(ColliderOf(clone)->Filter(), (CollisionFilter{1 << 5, ~1u}));
    EXPECT_EQ(ColliderOf(clone)->Material().Flags, MaterialFlags::EnableCollisionEvents);
    // The mass of 12 is the authored 2 by 3 at density 2. The object's scale, which doubles the
    // collider's sides, does not enter into it.
    EXPECT_FLOAT_EQ(world.Get<PhysicsMass>(clone).InverseMass, 1.0f / 12);
    // The part has no offset of its own, so this is its parent's position: the placement is taken
    // in the world, not relative to root.
    EXPECT_THAT(PositionOf(clone), IsAt(1, 2));
    EXPECT_NEAR(world.Get<Rotation2D>(clone).Value, Math::kPi / 2, 1e-5);
}

TEST_F(ConversionTest, ShapeOnAChildJoinsTheBodyAboveIt)
{
    // Replaces the function that turns a layer into a filter. It ignores the layer and returns
    // numbers that are easy to recognise in the result, and it captures nothing, so it depends on
    // nothing in this test.
    ConversionUtilities::GetCollisionFilterFromLayer() = [](int32_t) { return CollisionFilter{4, 8}; };
    // The body is moved and turned on purpose: the vertices below are in its own frame, and
    // neither the (7, 7) nor the 30 degrees may show in them.
    root->transform()->SetLocalPlacement({7, 7}, Quaternion::Euler(0, 0, 30), Vector3::One());
    const Ref<Body2D> body = root->AddComponent<Body2D>();
    body->constraints = Body2D::kFreezeRotation;
    body->material = Create<SurfaceMaterial2D>();
    body->material->bounciness = 0.5f;
    const Ref<SceneObject> arm = SceneObject::Create("arm", root->transform());
    arm->transform()->SetLocalPlacement({2, 0}, Quaternion::Euler(0, 0, 90), Vector3::One());
    arm->AddComponent<CapsuleShape2D>()->size = {1, 3};

    const Entity entity = Convert();
    // Upright, the 1 by 3 capsule has a radius of 0.5 and ends at (0, 1) and (0, -1). The arm's
    // quarter turn takes them to (-1, 0) and (1, 0), and its offset of 2 to (1, 0) and (3, 0).
    EXPECT_THAT(ColliderOf(entity)->Vertices(), testing::ElementsAre(IsAt(1, 0), IsAt(3, 0)));
    // The shape has no material of its own here and takes the one set on the body.
    EXPECT_EQ(ColliderOf(entity)->Material().Restitution, 0.5f);
    EXPECT_EQ(ColliderOf(entity)->Filter(), (CollisionFilter{4, 8}));
    EXPECT_EQ(world.Get<PhysicsMass>(entity).InverseInertia, 0);

    const Ref<CircleShape2D> second = root->AddComponent<CircleShape2D>();
    // A body takes one shape, whether from itself or from a child, so a second enabled one makes
    // the conversion throw. Disabling it is enough, as the last line shows.
    EXPECT_THROW(Convert(), std::runtime_error);
    second->SetEnabled(false);
    EXPECT_NO_THROW(Convert());
}

TEST_F(ConversionTest, BadShapesAreSkipped)
{
    // A shape component with too many points loses its collider without a log line naming the
    // object, whereas the authored body below reports the same mistake.
    root->AddComponent<PolygonShape2D>()->paths = {std::vector<Vector2>(17)};
    EXPECT_FALSE(ColliderOf(Convert()));
    EXPECT_FALSE(log.Contains("crate"));

    const Ref<PhysicsBodyAuth> body = root->AddComponent<PhysicsBodyAuth>();
    body->Shape = ColliderShape::Polygon;
    body->PolygonPoints.resize(17);
    EXPECT_FALSE(ColliderOf(Convert()));
    // All seventeen points are equal, yet the message is about their number: they are counted
    // before repeated ones are dropped.
    EXPECT_EQ(log.Take("crate: Polygon cannot have more than 16 vertices. (Parameter 'Polygon Vertices.')"), 1);

    root->transform()->SetLocalScale({1, 0, 1});
    EXPECT_FALSE(ColliderOf(Convert()));
    // The polygon still has seventeen points, so the scale is checked before them. The line comes
    // twice, with root now carrying both the shape and the authored body.
    EXPECT_EQ(log.Take("crate: Transform XY scale cannot be zero or Infinite/NaN. (Parameter 'Transform XY scale.')"),
              2);
}

TEST_F(ConversionTest, AnAuthoredBodyMovesByItsKindWhenSimulatedAndKeepsEachOfItsDrags)
{
    struct Case {
        BodyKind2D kind;
        bool simulated;
        // Whether the entity gets a velocity. Where it does not, inverseMass is not looked at.
        bool moves;
        float inverseMass;
    };
    // The mass set below is 2 in each case: a dynamic body has the inverse 0.5, a kinematic one 0,
    // so that nothing can push it.
    for (const Case& c : {Case{BodyKind2D::Dynamic, true, true, 0.5f}, Case{BodyKind2D::Kinematic, true, true, 0},
                          Case{BodyKind2D::Dynamic, false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << (c.simulated ? " simulated" : ""));
        const Ref<SceneObject> object = SceneObject::CreateTemplate("body");
        object->AddComponent<CircleShape2D>()->radius = 0.5f;
        const Ref<Body2D> body = object->AddComponent<Body2D>();
        body->kind = c.kind;
        body->simulated = c.simulated;
        body->mass = 2;
        body->linearDrag = 0.25f;
        body->angularDrag = 0.75f;
        const Entity entity = EntityConversion::Convert(world, object);
        EXPECT_EQ(world.Has<PhysicsVelocity>(entity), c.moves);
        if (c.moves) {
            EXPECT_FLOAT_EQ(world.Get<PhysicsMass>(entity).InverseMass, c.inverseMass);
        }
        if (c.moves && c.kind == BodyKind2D::Dynamic) {
            // The two drags differ so that swapping them in the conversion would be noticed.
            EXPECT_FLOAT_EQ(world.Get<PhysicsDamping>(entity).Linear, 0.25f);
            EXPECT_FLOAT_EQ(world.Get<PhysicsDamping>(entity).Angular, 0.75f);
        }
    }
}

TEST_F(ConversionTest, EachKindOfAuthoredBodyFallsByItsOwnGravityScaleOrNotAtAll)
{
    // A step of gravity is 1: a dynamic body of either authoring falls by its scale, a kinematic one not at all, and a
    // static one has no velocity to fall with.
    settings.Gravity = {0, -32};
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> author;
        // The velocity in y after one step. Empty means the entity must have no velocity component
        // at all, which is not the same as a velocity of 0.
        std::optional<float> fallen;
    };
    const auto body2D = [](BodyKind2D kind) {
        // Takes the kind by value, as the function returned is called long after body2D has ended.
        return [kind](SceneObject& object) {
            object.AddComponent<CircleShape2D>()->radius = 0.5f;
            const Ref<Body2D> body = object.AddComponent<Body2D>();
            body->kind = kind;
            body->gravityScale = 0.5f;
        };
    };
    const auto bodyAuth = [](BodyType type) {
        return [type](SceneObject& object) {
            const Ref<PhysicsBodyAuth> body = object.AddComponent<PhysicsBodyAuth>();
            body->Type = type;
            body->GravityScale = 0.5f;
        };
    };
    const Case cases[] = {
        {"a dynamic body", body2D(BodyKind2D::Dynamic), -0.5f},
        {"a kinematic body", body2D(BodyKind2D::Kinematic), 0},
        {"a static body", body2D(BodyKind2D::Static), std::nullopt},
        {"a dynamic physics body", bodyAuth(BodyType::Dynamic), -0.5f},
        {"a kinematic physics body", bodyAuth(BodyType::Kinematic), 0},
        {"a static physics body", bodyAuth(BodyType::Static), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<SceneObject> object = SceneObject::CreateTemplate("body");
        c.author(*object);
        // The clone is what gets stepped, as the converted prototype takes no part in the
        // simulation.
        const Entity entity = world.Clone(EntityConversion::Convert(world, object));
        if (!world.Has<Position2D>(entity)) {
            world.Add(entity, Position2D()); // set on the field, as a body's unit places it
            world.Add(entity, Rotation2D());
        }
        Step();
        // Asserted rather than expected, as reading a velocity that is not there would follow.
        ASSERT_EQ(world.Has<PhysicsVelocity>(entity), c.fallen.has_value());
        if (c.fallen) {
            EXPECT_THAT(VelocityOf(entity), IsAt(0, *c.fallen));
        }
        // The bodies of all cases stand in the same place, so one left behind would overlap the
        // next and a contact could change its velocity.
        world.Destroy(entity);
    }
}

TEST_F(ConversionTest, AuthoredSettingsKeepTheWorldMoving)
{
    const Ref<PhysicsSettingsAuthoring> authored = root->AddComponent<PhysicsSettingsAuthoring>();
    authored->Gravity = {32, 0};
    authored->NumberOfThreadsHint = 3;
    // The authored settings reach the simulation through a clone as well, which must exist before
    // the step.
    world.Clone(Convert());
    const Entity ball = AddMoving(Ball(), {});
    Step();
    // The ball starts at rest, so its velocity is gravity alone: 32 along x over a step of 1/32 is
    // 1.
    EXPECT_THAT(VelocityOf(ball), IsAt(1, 0));
    // The test does not author this value, so it shows that a field left alone converts to a
    // usable default.
    EXPECT_EQ(settings.NumSolverIterations, 2);
    EXPECT_EQ(settings.NumberOfThreadsHint, 3);
}

} // namespace
} // namespace Rook::Fix2D::Tests
