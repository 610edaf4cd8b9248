#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Contacts.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class Contacts : public Testing::EngineTest {
protected:
    static Ref<Collider> Ball(Vector3 position, float radius)
    {
        const Ref<SceneObject> object = SceneObject::Create("ball");
        object->transform()->SetPosition(position);
        const Ref<SphereCollider> ball = object->AddComponent<SphereCollider>();
        ball->SetRadius(radius);
        return ball;
    }

    static Ref<Collider> Crate(Vector3 position, Vector3 size, Vector3 degrees = {})
    {
        const Ref<SceneObject> object = SceneObject::Create("crate");
        object->transform()->SetPosition(position);
        object->transform()->SetEulerAngles(degrees);
        const Ref<BoxCollider> crate = object->AddComponent<BoxCollider>();
        crate->SetSize(size);
        return crate;
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4F) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4F) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4F) << what;
}

// Worked by hand: the normal points from the first toward the second, the depth is the overlap (less than 0 across a
// gap within the tolerance) and the point lies half way between the surfaces, or where the ball's centre leaves a box
// it is inside of, through the nearest face.
TEST_F(Contacts, ATouchPointsFromTheFirstToTheSecondByItsDepthAtAPointBetweenTheirSurfaces)
{
    struct Case {
        std::string what;
        Ref<Collider> a;
        Ref<Collider> b;
        float tolerance;
        std::optional<Vector3> normal;
        float depth = 0;
        Vector3 point;
    };
    const Vector3 cube{2, 2, 2};
    // A crate turned about a slanted axis, 0.2 beyond a cube along its own first face's normal: only that face parts
    // them, neither the cube's faces nor any crossing of edges.
    const Ref<Collider> turned = Crate({}, cube);
    turned->transform()->SetRotation(Quaternion::AngleAxis(50, {1, 2, 3}));
    const Vector3 face = turned->transform()->right();
    turned->transform()->SetPosition(face * (std::abs(face.x) + std::abs(face.y) + std::abs(face.z) + 1.2F));
    const std::vector<Case> cases{
        {"balls across a gap", Ball({}, 1), Ball({3, 0, 0}, 1.5F), 1, Vector3{1, 0, 0}, -0.5F, {1.25F, 0, 0}},
        {"balls too far apart", Ball({}, 1), Ball({3, 0, 0}, 1.5F), 0.4F, std::nullopt},
        {"balls in each other", Ball({}, 1), Ball({2, 0, 0}, 1.5F), 0, Vector3{1, 0, 0}, 0.5F, {0.75F, 0, 0}},
        {"one ball round another's centre", Ball({}, 1), Ball({}, 0.5F), 0, Vector3{0, 1, 0}, 1.5F, {0, 0.25F, 0}},
        {"a ball over a crate", Crate({}, cube), Ball({0, 2.5F, 0}, 1), 1, Vector3{0, 1, 0}, -0.5F, {0, 1, 0}},
        {"a ball over a crate, at the tolerance",
         Crate({}, cube),
         Ball({0, 2.5F, 0}, 1),
         0.5F,
         Vector3{0, 1, 0},
         -0.5F,
         {0, 1, 0}},
        {"a crate under a ball", Ball({0, 2.5F, 0}, 1), Crate({}, cube), 1, Vector3{0, -1, 0}, -0.5F, {0, 1, 0}},
        {"a ball inside a crate, near its top",
         Crate({}, {4, 2, 6}),
         Ball({0.5F, 0.2F, -0.5F}, 0.5F),
         0,
         Vector3{0, 1, 0},
         1.3F,
         {0.5F, 1, -0.5F}},
        {"a ball inside a crate, near its bottom",
         Crate({}, {4, 2, 6}),
         Ball({0.5F, -0.2F, -0.5F}, 0.5F),
         0,
         Vector3{0, -1, 0},
         1.3F,
         {0.5F, -1, -0.5F}},
        {"a crate on a tall crate",
         Crate({}, {2, 4, 2}),
         Crate({0.2F, 2.5F, 0}, cube),
         0,
         Vector3{0, 1, 0},
         0.5F,
         {0.1F, 1.75F, 0}},
        {"a crate beside a tall crate",
         Crate({}, {2, 4, 2}),
         Crate({-1.5F, 0.2F, 0}, cube),
         0,
         Vector3{-1, 0, 0},
         0.5F,
         {-0.75F, 0.1F, 0}},
        // Ridge over ridge, 0.2 apart: only the axis across both edges parts them.
        {"crossed ridges", Crate({}, cube, {45, 0, 0}), Crate({0, 2 * std::sqrt(2.0F) + 0.2F, 0}, cube, {0, 0, 45}),
         0.01F, std::nullopt},
        {"a crate beyond a face of the other", Crate({}, cube), turned, 0.01F, std::nullopt},
    };
    for (const Case& k : cases) {
        const std::optional<Touch> touch = FindTouch(*k.a, *k.b, k.tolerance);
        ASSERT_EQ(touch.has_value(), k.normal.has_value()) << k.what;
        if (touch) {
            ExpectNear(touch->normal, *k.normal, k.what + ": normal");
            EXPECT_NEAR(touch->depth, k.depth, 1e-4F) << k.what;
            ExpectNear(touch->point, k.point, k.what + ": point");
        }
    }
}

} // namespace
