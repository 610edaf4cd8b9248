#include "kit/core/presentation/CameraBoundary.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

using namespace Engine;

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// A camera pitched 60 degrees down with a 60 degree square view. At 10 units from the rectangle's middle it stands at
// (0, 8.660254, -5), and its view covers 5.773503 units to each side of the middle. Moving it along the ground by z
// moves the top of its view by 0.577350 z and the bottom by 1.154701 z, and the sides shift by -0.288675 z.
BoundaryLogic Pitched60()
{
    BoundaryLogic limiter;
    limiter.Setup({.origin = {0, 0, 0},
                   .width = 20,
                   .height = 14,
                   .pitch = 60,
                   .yaw = 0,
                   .distance = 10,
                   .fov = 60,
                   .aspect = 1,
                   .near = 1});
    return limiter;
}

TEST(CameraBoundary, MovesTheCameraAlongTheGroundUntilItsViewIsBackInside)
{
    EXPECT_EQ(BoundaryLogic().DoLimit({3, 4, 5}), Vector3(3, 4, 5));

    const BoundaryLogic limiter = Pitched60();
    ExpectNear(limiter.GetTopOffsetModify(), {0, 0, 1.732051F});
    ExpectNear(limiter.GetBottomOffsetModify(), {0, 0, -0.866025F});

    struct Case {
        const char* what;
        Vector3 camera, limited;
    };
    for (const Case& c : {
             Case{"inside", {0, 8.660254F, -5}, {0, 8.660254F, -5}},
             // The top of the view at 9.237604 comes back to 7 at z = 2.124356 from the middle.
             Case{"beyond the top", {0, 8.660254F, 1}, {0, 8.660254F, -2.875644F}},
             // The bottom at -15.011 comes back to -7 at z = -1.062178.
             Case{"beyond the bottom", {0, 8.660254F, -13}, {0, 8.660254F, -6.062178F}},
             Case{"beyond the right", {7, 8.660254F, -5}, {4.226497F, 8.660254F, -5}},
             Case{"beyond the left", {-8, 8.660254F, -5}, {-4.226497F, 8.660254F, -5}},
             // Back under the top edge first, which moves the right side in by 0.613249, then to the right edge.
             Case{"beyond the top and the right", {7, 8.660254F, 1}, {4.839746F, 8.660254F, -2.875644F}},
             // Within a thousandth of the right edge.
             Case{"on the edge", {4.2270F, 8.660254F, -5}, {4.2270F, 8.660254F, -5}},
             // Its rays point away from the plane.
             Case{"behind the plane", {40, -20, 30}, {40, -20, 30}},
         }) {
        SCOPED_TRACE(c.what);
        ExpectNear(limiter.DoLimit(c.camera), c.limited);
    }
}

TEST(CameraBoundary, AnEdgeOffsetCountsOnlyBeyondTheEdgeAndARayAlongThePlaneMeetsNothing)
{
    const BoundaryLogic limiter = Pitched60();
    ExpectNear(limiter.planeRight().pos, {10, 0, 0});
    ExpectNear(limiter.planeTop().pos, {0, 3.5F, 6.062178F});
    EXPECT_FLOAT_EQ(limiter.PlaneOffsetRight({12.5F, 0, 0}), -2.5F);
    EXPECT_EQ(limiter.PlaneOffsetRight({9, 0, 0}), 0);
    EXPECT_EQ(limiter.PlaneOffsetRight({10.0009F, 0, 0}), 0);
    ExpectNear(limiter.MoveInCameraPlane(0.866025F), {0, 0, 1});

    Vector3 hit{1, 1, 1};
    EXPECT_FALSE(limiter.IntWithPlane(Ray({0, 5, 0}, {1, 0, 0}), hit));
    EXPECT_EQ(hit, Vector3::Zero());
    ASSERT_TRUE(limiter.IntWithPlaneTopRight({0, 8.660254F, -5}, hit));
    ExpectNear(hit, {5.773503F, 2.886751F, 5});

    BoundaryLogic reset = Pitched60();
    reset.Reset();
    EXPECT_EQ(reset.DoLimit({0, 8.660254F, 1}), Vector3(0, 8.660254F, 1));
}

} // namespace
} // namespace OrvenKit
