/*
 * Checks a component that stands its object on the terrain below it and leans it towards the
 * ground's normal. The tests lay box colliders on a named layer, place a rider above them and run
 * frames, or call the static height query directly. That query returns whether it hit and writes
 * the height, which it changes on a miss too.
 */
#include "engine/physics/Colliders.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/VehicleCaster.h"
#include "support/kit/KitTest.h"

#include <cmath>
#include <numbers>

using namespace Engine;
using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

constexpr int32_t kTerrain = 10;

/// A ground on the layer "Terrain", turned by `slope` degrees about z; the project has no "TerrainMesh".
class VehicleCasterTest : public Testing::KitTest {
protected:
    VehicleCasterTest() { Layers::SetName(kTerrain, "Terrain"); }

    static void Ground(float slope)
    {
        const Ref<SceneObject> ground = SceneObject::Create("Ground");
        ground->SetLayer(kTerrain);
        ground->transform()->SetRotation(Quaternion::Euler(0, 0, slope));
        const Ref<BoxCollider> box = ground->AddComponent<BoxCollider>();
        // The centre lies half the thickness down, so the top face passes through the object's
        // origin: at x = 0, z = 0 the ground is at height 0 whatever the slope.
        box->SetCenter({0, -0.5F, 0});
        box->SetSize({40, 1, 40});
    }

    static Ref<VehicleCaster> Rider(Vector3 position)
    {
        const Ref<VehicleCaster> rider = SceneObject::Create("Rider")->AddComponent<VehicleCaster>();
        rider->transform()->SetPosition(position);
        return rider;
    }
};

TEST_F(VehicleCasterTest, TheTerrainMaskTakesBit31ForALayerThatTheProjectLacks)
{
    // Terrain alone gives 1 << 10 = 1024; only the mask that also asks for the absent layer has
    // bit 31.
    EXPECT_EQ(VehicleCaster::TerrainPath_Mask(), (1U << kTerrain) | (1U << 31));
    EXPECT_EQ(VehicleCaster::GetLayerMask({"Terrain"}), 1U << kTerrain);
}

TEST_F(VehicleCasterTest, StandsOnFlatGroundAsItWasTurned)
{
    Ground(0);
    const Ref<VehicleCaster> rider = Rider({1, 3, 2});
    rider->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    RunFrames(1);
    EXPECT_NEAR(rider->transform()->position().y, VehicleCaster::kStandOff, 1e-5);
    EXPECT_NEAR(rider->transform()->eulerAngles().y, 30, 1e-3);

    float height = 7;
    EXPECT_FALSE(VehicleCaster::GetHeightOnTerrain(100, 0, height)) << "over the edge, a hole";
    // A miss still writes to the height: the value passed in, 7, comes back lowered by kMissDrop.
    EXPECT_EQ(height, 7 - VehicleCaster::kMissDrop);
}

// The cast starts 200 units up and reaches 1000 down: a slab a tenth thick is found only with its top in that span.
TEST_F(VehicleCasterTest, FindsGroundFromTwoHundredUnitsUpToEightHundredDown)
{
    for (const auto& [top, found] :
         {std::pair{199.9F, true}, std::pair{200.5F, false}, std::pair{-799.9F, true}, std::pair{-800.5F, false}}) {
        const Ref<SceneObject> slab = SceneObject::Create("Slab");
        slab->SetLayer(kTerrain);
        slab->transform()->SetPosition({0, top, 0});
        const Ref<BoxCollider> box = slab->AddComponent<BoxCollider>();
        box->SetCenter({0, -0.05F, 0});
        box->SetSize({40, 0.1F, 40});
        RunFrames(1);
        float height = 0;
        EXPECT_EQ(VehicleCaster::GetHeightOnTerrain(0, 0, height), found) << top;
        // Without this the slab with its top at 199.9 would still be there to be hit when the one
        // at 200.5 must be missed.
        DestroyNow(slab);
    }
}

TEST_F(VehicleCasterTest, FollowsNoSteeperGroundThanItsLimitAndTiltsAFifthAFrame)
{
    Ground(50);
    const Ref<VehicleCaster> rider = Rider({0, 3, 0});
    RunFrames(1);
    EXPECT_EQ(rider->transform()->position(), Vector3(0, 3, 0));

    float height = 0;
    Vector3 normal;
    ASSERT_TRUE(VehicleCaster::GetHeightOnTerrain(0, 0, height, normal));
    const float slope = 50 * std::numbers::pi_v<float> / 180;
    EXPECT_NEAR(normal.x, -std::sin(slope), 1e-5);

    // The same 50 degrees were refused a moment ago, so a value of 0 lets the rider follow steeper
    // ground, not flatter.
    rider->m_maxSlop = 0;
    for (int32_t frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const Vector3 up = rider->transform()->up();
        RunFrames(1);
        // From upright, the first frame goes a fifth of the way to (-0.766, 0.643, 0), giving
        // (-0.153, 0.929, 0) before normalizing: a tilt of about 9.4 degrees.
        const Vector3 expected = Normalized(up + (normal - up) * 0.2F);
        EXPECT_NEAR(Dot(rider->transform()->up(), expected), 1, 1e-5);
    }
    EXPECT_NEAR(rider->transform()->position().y, VehicleCaster::kStandOff, 1e-4) << "on the slope's middle";
}

TEST_F(VehicleCasterTest, OverAHoleItStaysWhereItWas)
{
    const Ref<VehicleCaster> rider = Rider({0, 3, 0});
    RunFrames(1);
    EXPECT_EQ(rider->transform()->position(), Vector3(0, 3, 0));
}

} // namespace
