/*
 * Puts small scene components to work on real objects and reads back transforms, links and
 * callback counts. Components that act with the frame need RunFrames between a change and its
 * check. The static scale helper answers at once, and the random turn is driven by switching its
 * object off and on.
 */
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_RenderHelpers.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

using RenderHelpers = Testing::KitTest;

TEST_F(RenderHelpers, AProxyHearsEveryCameraRender)
{
    const Ref<GOU_SRPCameraCallbackProxy> proxy =
        SceneObject::Create("main")->AddComponent<GOU_SRPCameraCallbackProxy>();
    const Ref<Camera> own = proxy->camera();
    const Ref<Camera> other = SceneObject::Create("other")->AddComponent<Camera>();
    std::vector<Ref<Camera>> begun;
    int32_t ended = 0;
    proxy->onBeginCameraRendering.Add(
        proxy, [&](GOU_SRPCameraCallbackProxy&, const RenderContext&, Camera& camera) { begun.emplace_back(&camera); });
    proxy->onEndCameraRendering.Add(proxy,
                                    [&](GOU_SRPCameraCallbackProxy&, const RenderContext&, Camera&) { ++ended; });
    RunFrames();
    // One frame renders both cameras once, the proxy's own and one on an unrelated object, so the
    // end callback has counted 2.
    EXPECT_EQ(std::ranges::count(begun, own), 1);
    EXPECT_EQ(std::ranges::count(begun, other), 1);
    EXPECT_EQ(ended, 2);
}

TEST_F(RenderHelpers, ALinkerMatchesAnEmptyKeyToANamelessLink)
{
    const Ref<GOU_ObjectsLinker> linker = SceneObject::Create("linker")->AddComponent<GOU_ObjectsLinker>();
    const Ref<SceneObject> door = SceneObject::Create("door");
    const Ref<SceneObject> lamp = SceneObject::Create("lamp");
    linker->m_links = {{"lamp", lamp}, {"", door}};
    EXPECT_EQ(linker->Get(""), door);
    EXPECT_EQ(linker->Get("lamp"), lamp);
    linker->SetLink("door", door);
    EXPECT_EQ(linker->Get("door"), door);
    EXPECT_FALSE(linker->Get("lamp")) << "the others are cleared";
}

TEST_F(RenderHelpers, APoseLockerKeepsItsFirstHeight)
{
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    const Ref<SceneObject> child = SceneObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->transform()->SetPosition({1, 2, 0});
    const Ref<GOU_WorldPoseLocker> locker = child->AddComponent<GOU_WorldPoseLocker>();
    locker->m_lockComponents = GOU_WorldPoseLocker::PositionY;
    // A frame passes at height 2 before the parent moves, so the locker has that height to keep.
    RunFrames();
    parent->transform()->SetPosition({5, 5, 0});
    RunFrames();
    // Unlocked, the child would follow its parent to (6, 7, 0); x moves by 5 while y is held at 2.
    EXPECT_EQ(child->transform()->position(), (Vector3{6, 2, 0}));
}

TEST_F(RenderHelpers, ALossyScaleOverAFlatParentMultipliesTheLocalScale)
{
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    parent->transform()->SetLocalScale({0, 2, 1});
    const Ref<Transform> child = SceneObject::Create("child", parent->transform())->transform();
    child->SetLocalScale({3, 3, 3});
    GOU_WorldPoseLocker::SetTrsLossyScale(child, {2, 2, 2});
    // A parent scale of 0 cannot be divided by, so x becomes the wanted 2 times the old local 3; y
    // is 2 / 2 and z is 2 / 1.
    EXPECT_EQ(child->localScale(), (Vector3{6, 1, 2}));
}

TEST_F(RenderHelpers, ARandomTurnComesOncePerSpawn)
{
    const Ref<SceneObject> object = SceneObject::Create("rock");
    // Added to an inactive object, the component gets its setting before the first enabling makes
    // the turn.
    object->SetActive(false);
    const Ref<GOU_RandomRotate> rotate = object->AddComponent<GOU_RandomRotate>();
    rotate->rotateChildren = false;
    object->SetActive(true);
    const Quaternion first = object->transform()->localRotation();
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(object->transform()->localRotation(), first) << "not on each enabling";
    // Despawning re-arms the turn, and the next enabling makes a new one.
    rotate->OnDespawned();
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_NE(object->transform()->localRotation(), first);
}

} // namespace
