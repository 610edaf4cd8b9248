#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_LocalViewSpaceAnchor.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4F);
    EXPECT_NEAR(actual.y, expected.y, 1e-4F);
    EXPECT_NEAR(actual.z, expected.z, 1e-4F);
}

class Anchors : public Testing::KitTest {
protected:
    Anchors()
    {
        const Ref<SceneObject> camera = SceneObject::Create("camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
    }

    static Ref<GOU_LocalViewSpaceAnchor> Anchor(Vector3 viewOffset = {1, 2, 4})
    {
        const Ref<SceneObject> object = SceneObject::Create("anchor");
        object->SetActive(false);
        const Ref<GOU_LocalViewSpaceAnchor> anchor = object->AddComponent<GOU_LocalViewSpaceAnchor>();
        anchor->m_anchorViewOffset = viewOffset;
        object->SetActive(true);
        return anchor;
    }

    static GOU_LocalViewSpaceAnchor::Settings Override(int32_t priority)
    {
        return {{0, 5, 0}, {0, 0, 3}, 2, nullptr, nullptr, priority};
    }
};

TEST_F(Anchors, HomeSitsAtTheViewOffsetAndFacesTheAimPoint)
{
    const Ref<GOU_LocalViewSpaceAnchor> anchor = Anchor();
    const Vector3 aim{0, 1, 0};
    // The camera looks along +z, and its view space along -z.
    ExpectNear(anchor->home()->position(), aim + Vector3{1, 2, -4});
    ExpectNear(anchor->home()->forward(), Normalized(aim - anchor->home()->position()));

    const Ref<GOU_LocalViewSpaceAnchor> flat = Anchor({0, 0, 0});
    ExpectNear(flat->home()->position(), aim);
}

TEST_F(Anchors, OverridesStackByPriorityAndGoBackToTheAuthored)
{
    const Ref<GOU_LocalViewSpaceAnchor> anchor = Anchor();
    const Ref<SceneObject> first = SceneObject::Create("first");
    const Ref<SceneObject> second = SceneObject::Create("second");
    EXPECT_TRUE(anchor->Push(first, Override(1)));
    EXPECT_FALSE(anchor->Push(second, Override(2))) << "a higher number loses";
    EXPECT_TRUE(anchor->Push(second, Override(1)));
    EXPECT_TRUE(anchor->IsCurrent(second));
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{0, 0, 3}));

    GOU_LocalViewSpaceAnchor::Settings replaced = Override(1);
    replaced.anchorViewOffset = {9, 9, 9};
    replaced.owner = first;
    EXPECT_TRUE(anchor->Push(first, replaced));
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{0, 0, 3})) << "replaced below the top";

    DestroyNow(second);
    RunFrames();
    EXPECT_TRUE(anchor->IsCurrent(first)) << "a gone owner's override goes at the next update";
    EXPECT_TRUE(anchor->Pop(first));
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{1, 2, 4}));
    EXPECT_EQ(anchor->m_smoothSpeed, 5);
}

TEST_F(Anchors, APoseLockerHoldsOnlyThePosition)
{
    const Ref<SceneObject> object = SceneObject::Create("locked");
    object->AddComponent<GOU_LocalPoseLocker>();
    object->transform()->SetLocalPlacement({1, 2, 3}, Quaternion::Euler({0, 30, 0}), {2, 2, 2});
    RunFrames();
    EXPECT_EQ(object->transform()->localPosition(), Vector3());
    EXPECT_EQ(object->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 30, 1e-3F);
}

} // namespace
