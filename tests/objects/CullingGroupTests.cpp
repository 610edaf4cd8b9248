/*
 * Checks how a culling group switches scene objects on and off by camera view and by distance
 * band. Parts are listed in the group while its object is inactive; waking it sorts the bands,
 * gives each part the furthest band it may be seen in, and applies the first result. After that, a
 * part is shown while it is in view and its current band does not exceed its own limit. Disabling
 * the group puts back the active state recorded for each part.
 */
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_CullingGroup.h"
#include "support/kit/KitTest.h"

#include <cstdint>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

// Prepares a sleeping group with a camera 10 behind the origin, and distances measured from a
// point. Parts have to be added before Wake, which sets the group up from its list.
class CullingGroups : public Testing::KitTest {
protected:
    CullingGroups()
    {
        camera->transform()->SetPosition({0, 0, -10});
        group->SetTargetCamera(camera);
        group->m_referenceMode = GOU_CullingGroup::ReferenceMode::Point;
    }

    /// A part of that radius, `distance` ahead of the reference point, or off to the side.
    Ref<SceneObject> Part(float radius, float distance, bool inView = true)
    {
        const Ref<SceneObject> part = SceneObject::Create("part");
        GOU_CullingGroup::CullingObject object;
        // The box is flat, so its half-diagonal equals `radius`, and its centre is pushed back by
        // that much to leave the near side at `distance`. Part(2, 28) has its centre at z = 30 and
        // a width of 4. An x of 5000 puts a part far outside the view.
        object.bounds = Bounds(Vector3(inView ? 0 : 5000, 0, distance + radius), Vector3(radius * 2, 0, 0));
        object.status.sceneObject = part;
        group->m_cullingObjects.push_back(object);
        return part;
    }

    void Wake()
    {
        group->m_initOnAwake = true;
        group->sceneObject()->SetActive(true);
        RunFrames();
    }

    Ref<Camera> camera = SceneObject::Create("camera")->AddComponent<Camera>();
    // The object is switched off before the component is added, so the group does not wake until
    // the test has filled it in. It is static because it serves as the initializer of `group`.
    static Ref<GOU_CullingGroup> Asleep()
    {
        const Ref<SceneObject> object = SceneObject::Create("group");
        object->SetActive(false);
        return object->AddComponent<GOU_CullingGroup>();
    }

    Ref<GOU_CullingGroup> group = Asleep();
};

// Each band pairs a distance with a size, and a part's limit is the first band whose size exceeds
// its radius. Sorted, the sizes are 0, 1 and 4: radius 2 gets band 2 and radius 0.5 gets band 1.
// At 28, between 20 and 40, both parts are in band 2, so only the large one is shown.
TEST_F(CullingGroups, ASmallPartGoesInANearerBand)
{
    group->m_boundingDistances = {{40, 4}, {10, 0}, {20, 1}};
    const Ref<SceneObject> large = Part(2, 28);
    const Ref<SceneObject> small = Part(0.5F, 28);
    const Ref<SceneObject> near = Part(0.5F, 15);
    // Before the group has woken there is no band, given as -1, and nothing counts as visible.
    EXPECT_EQ(group->GetDistance(0), -1);
    EXPECT_FALSE(group->IsVisible(0));
    Wake();

    EXPECT_EQ(group->m_boundingDistances.front().x, 10) << "sorted by distance";
    EXPECT_EQ(group->cullingObjects()[0].maxDistanceBand, 2);
    EXPECT_EQ(group->cullingObjects()[1].maxDistanceBand, 1);
    EXPECT_EQ(group->GetDistance(0), 2);
    EXPECT_TRUE(large->activeSelf()) << "band 2, closer than 40";
    EXPECT_FALSE(small->activeSelf());
    EXPECT_TRUE(near->activeSelf()) << "band 1";

    // Both shown parts are exactly at their limit, band 2 of 2 and band 1 of 1, so a bias of one
    // band hides them.
    group->m_distanceBias = 1;
    group->RefreshCulling();
    EXPECT_FALSE(large->activeSelf());
    EXPECT_FALSE(near->activeSelf());
}

TEST_F(CullingGroups, WithoutBandsOnlyTheCameraDecidesAndDisablingRestores)
{
    const Ref<SceneObject> seen = Part(1, 5);
    const Ref<SceneObject> aside = Part(1, 5, false);
    std::vector<int32_t> events;
    group->m_onCullingGroupEvent.listeners.Add([&](const CullingGroupEvent& event) { events.push_back(event.index); });
    Wake();
    EXPECT_TRUE(seen->activeSelf()) << "shown when it came into view";
    EXPECT_FALSE(aside->activeSelf()) << "waking shows just what the camera sees";
    // Only the part that came into view raised an event; the one off to the side was hidden
    // without any.
    EXPECT_EQ(events, (std::vector{0}));

    group->SetEnabled(false);
    EXPECT_TRUE(aside->activeSelf()) << "back to the authored state";
    group->SetEnabled(true);
    EXPECT_FALSE(aside->activeSelf());

    // The camera looks along +z, so from z = 500 the part near z = 6 is behind it.
    camera->transform()->SetPosition({0, 0, 500});
    RunFrames();
    EXPECT_FALSE(seen->activeSelf()) << "behind the camera now";
}

// The comparison is strict. Radius 0.5 fits under size 1, band 1; radius 1 does not and moves on
// to size 4, band 2; radius 4 fits none and gets 3, one past the last band.
TEST_F(CullingGroups, APartGoesInTheFirstBandForWhichItIsSmallerMeasuredAcrossItsWholeBox)
{
    group->m_boundingDistances = {{10, 0}, {20, 1}, {40, 4}};
    for (const float radius : {0.5F, 1.0F, 4.0F}) {
        GOU_CullingGroup::CullingObject object;
        // Tall, not wide: the sphere takes the box's whole half-diagonal.
        object.bounds = Bounds(Vector3(0, 0, 5), Vector3(0, radius * 2, 0));
        object.status.sceneObject = SceneObject::Create("part");
        group->m_cullingObjects.push_back(object);
    }
    Wake();
    EXPECT_EQ(group->cullingObjects()[0].maxDistanceBand, 1);
    EXPECT_EQ(group->cullingObjects()[1].maxDistanceBand, 2) << "a band as large as the part is too small for it";
    EXPECT_EQ(group->cullingObjects()[2].maxDistanceBand, 3);
}

// The part begins 5 from the origin, band 0; about 15 from the camera, band 1; and nearly 1000
// from the far node, beyond both bands and so 2.
TEST_F(CullingGroups, TheDistanceIsMeasuredFromWhatTheModeNamesAndByDefaultFromThePointBesideACamera)
{
    using Mode = GOU_CullingGroup::ReferenceMode;
    struct Case {
        Mode mode;
        int32_t band;
    };
    const Ref<Transform> far = SceneObject::Create("far")->transform();
    far->SetPosition({0, 0, 1000});
    // Distances are measured only for a group that has its camera.
    for (const Case& c :
         {Case{Mode::Default, 0}, Case{Mode::Point, 0}, Case{Mode::Transform, 2}, Case{Mode::Camera, 1}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.mode));
        // Each row needs a group that has not woken yet, with its camera set again, and with this
        // part alone in its list so that index 0 means it.
        group = Asleep();
        group->m_boundingDistances = {{10, 0}, {20, 0}};
        group->m_referenceMode = c.mode;
        // Set for every mode, so the rows also show that the node is ignored unless the mode is
        // Transform.
        group->m_distanceReferenceNode = far;
        group->SetTargetCamera(camera);
        Part(1, 5);
        Wake();
        EXPECT_EQ(group->GetDistance(0), c.band);
    }
}

TEST_F(CullingGroups, DisablingPutsBackAPartThatWasAuthoredOff)
{
    const Ref<SceneObject> seen = Part(1, 5);
    // The object itself is on; only the recorded status says off. Disabling follows the record, so
    // the part ends up switched off.
    group->m_cullingObjects.back().status.initActiveStatus = false;
    Wake();
    EXPECT_TRUE(seen->activeSelf());
    group->SetEnabled(false);
    EXPECT_FALSE(seen->activeSelf());
}

} // namespace
