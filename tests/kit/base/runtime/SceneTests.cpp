/*
 * Exercises the kit's scene helpers on a small tree of objects: searches, component lookups,
 * layers, scales, callback relays, binders and camera tracking. Results are mostly compared as
 * strings of names, so both the selection and the order are pinned. Much of it depends on object
 * lifetime: references turn false once their object is destroyed, and components on an inactive
 * object do not wake. Relays and camera state are checked after running frames, since they follow
 * the frame's own sequence.
 */
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/drawing/Drawing.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/textures/RenderTexture.h"
#include "kit/base/runtime/math/MathLib.h"
#include "kit/base/runtime/scene/BehaviourBinder.h"
#include "kit/base/runtime/scene/BehaviourCallbacks.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "kit/base/runtime/scene/Components.h"
#include "support/engine/Stage.h"
#include "support/kit/KitTest.h"

namespace OrvenKit {
namespace {

using namespace EngineUtils;

/// Root has the children A and B, and A has A1 and A2. Each of them has a `CachedBehaviour`.
class KitScene : public Testing::KitTest {
protected:
    static Ref<Transform> Make(std::string_view name, Ref<Transform> parent = nullptr)
    {
        return SceneObject::Create(name, parent)->AddComponent<CachedBehaviour>()->transform();
    }

    // Each name is followed by a space, the last one too, which is why the expected strings end in
    // one.
    static std::string Names(const auto& components)
    {
        std::string names;
        for (const auto& component : components) {
            names += component->name() + ' ';
        }
        return names;
    }

    // Members are initialised in the order of declaration, so a parent has to stand above its
    // children. This order also fixes the order of siblings.
    Ref<Transform> root = Make("Root");
    Ref<Transform> a = Make("A", root);
    Ref<Transform> b = Make("B", root);
    Ref<Transform> a1 = Make("A1", a);
    Ref<Transform> a2 = Make("A2", a);
};

TEST_F(KitScene, MeasuresPathsAndDepths)
{
    EXPECT_EQ(GetHierarchyPathFrom(a1, root), "A/A1");
    EXPECT_EQ(GetHierarchyPathFrom(a1, a1), "");
    // b is no ancestor of a1, so the path runs from the top and includes Root, which a path from
    // root itself leaves out.
    EXPECT_EQ(GetHierarchyPathFrom(a1, b), "Root/A/A1");
    // Counts the objects in between, here just A. The same object or a null ancestor gives -1.
    EXPECT_EQ(GetHierarchyDepthFrom(a1, root), 1);
    EXPECT_EQ(GetHierarchyDepthFrom(a1, a1), -1);
    EXPECT_EQ(GetHierarchyDepthFrom(a1, nullptr), -1);
}

TEST_F(KitScene, WalksTheLastChildFirstAndAllowsNestedSearches)
{
    std::vector<Ref<Transform>> visited;
    // The result decides whether the walk goes deeper. Root and B find "b", ignoring case, but A
    // finds none and its children are not visited. The search runs inside the walk and must not
    // disturb its state.
    WalkHierarchy(root, [&](Ref<Transform> at) {
        visited.push_back(at);
        return SearchHierarchy(at, "b", true) != nullptr;
    });
    EXPECT_EQ(Names(visited), "Root B A ");
    EXPECT_EQ(Names(FindComponentsInScene<CachedBehaviour>()), "Root B A A2 A1 ");
}

TEST_F(KitScene, FindsByNameAmongTheActive)
{
    std::vector<Ref<Transform>> found;
    // A1 and A2 contain the letter too but lie a level deeper, so just the direct child A is
    // found.
    FindAllChildContainsString(root, "a", found);
    EXPECT_EQ(Names(found), "A ");
    EXPECT_EQ(FindChildWithName(root, "a2", true), a2);
    EXPECT_FALSE(FindChildWithName(root, "a2"));
    SetSceneObjectActive(a1, false);
    EXPECT_EQ(FindChildContainsName(a, "A"), a2);
    // The inactive A1 is found and not made a second time; the missing A3 is created under A.
    EXPECT_EQ(RequireChildTransform(a, "A1"), a1);
    EXPECT_EQ(RequireChildTransform(a, "A3")->parent(), a);
}

TEST_F(KitScene, FindsComponentsByDepthFilterAndAncestry)
{
    SetSceneObjectActive(a, false);
    EXPECT_EQ(Names(GetComponentsInChildren<CachedBehaviour>(root, 0)), "Root ");
    EXPECT_EQ(Names(GetComponentsInChildren<CachedBehaviour>(root, 1)), "Root A B ");
    // The filter leaves out the object it returns true for but not what lies below it, so A1 and
    // A2 remain.
    EXPECT_EQ(Names(GetComponentsInChildren<CachedBehaviour>(root->sceneObject(), [&](auto at) { return at == a; })),
              "Root A1 A2 B ");
    // The search starts at the object itself and stops short of the topmost one: Root is missing
    // here, and a search from Root finds nothing.
    EXPECT_EQ(Names(GetAllComponentsFromParents<CachedBehaviour>(a1->sceneObject())), "A1 A ");
    EXPECT_FALSE(GetNearestComponentFromParents<CachedBehaviour>(root->sceneObject()));
    EXPECT_EQ(GetComponentInParent<CachedBehaviour>(a1, false)->transform(), a);

    bool isNew = false;
    const Ref<SpriteRenderer> sprite = RequireComponent<SpriteRenderer>(a2->sceneObject(), isNew);
    EXPECT_TRUE(isNew);
    // The sprite sits two levels below root, beyond the limit of 1. Without a limit it is found
    // although its parent A is inactive.
    EXPECT_FALSE(GetComponentInChildren<Renderer>(root, 1));
    EXPECT_EQ(GetComponentInChildren<Renderer>(root), sprite);
    SetRenderOrder(root, 7, true);
    EXPECT_EQ(sprite->sortingOrder(), 7);

    std::vector<Ref<Component>> list{sprite, a, b, root};
    // The final true also takes the sprite out of the list. The pop then takes the last Transform,
    // which leaves A and B.
    EXPECT_EQ(RequireComponent<SpriteRenderer>(a2->sceneObject(), list, true), sprite);
    EXPECT_EQ(PopComponentFromList<Transform>(list), root);
    EXPECT_EQ(Names(list), "A B ");
}

TEST_F(KitScene, ChangesLayersScalesAndChildren)
{
    SetLayer(a, 3);
    // The mask names layers to leave alone: A keeps its 3, yet A1 below it still changes to 5.
    SetLayerRecursively(root, 5, 1 << 3);
    EXPECT_EQ(a->sceneObject()->layer(), 3);
    EXPECT_EQ(a1->sceneObject()->layer(), 5);
    // "UI" is layer 5. An unknown name is not skipped but sets bit 31.
    EXPECT_EQ(GetLayerMask({"UI", "no such layer"}), INT32_MIN | 1 << 5);

    root->SetLocalScale({4, 0, 1});
    // This is the local scale that cancels the parents' scale: 1 / 4 = 0.25. An axis scaled by 0
    // cannot be cancelled and gets 1, as the next check shows.
    EXPECT_EQ(GetTransformScaleX(a1), 0.25f);
    EXPECT_EQ(ResetLossyScale(a)->localScale(), Vector3(0.25f, 1, 1));

    // Detaching comes first so that A1 and A2 survive when A is destroyed with root's other
    // children.
    DetachAllChildren(a);
    DestroyAllChildren(root);
    EXPECT_TRUE(root && a1 && a2 && !a && !b);
}

TEST_F(KitScene, RelaysPassOnTheirOwnObjectsCallbacks)
{
    std::string calls;
    const auto note = [&](char c) { return [&calls, c](Ref<SceneObject> object) { calls += c + object->name(); }; };
    const Ref<SceneObject> object = b->sceneObject();
    object->AddComponent<Camera>();
    a->sceneObject()->AddComponent<Camera>();

    // Waking happens inside AddComponent, too early for a listener on the instance, so this event
    // belongs to the class and is filled beforehand.
    BehaviourCallback_AwakeDestroy::onAwake().Add(note('+'));
    object->AddComponent<BehaviourCallback_AwakeDestroy>()->onDestroy.Add(note('-'));
    object->AddComponent<BehaviourCallback_Update>()->onLateUpdate.Add(note('l'));
    object->AddComponent<BehaviourCallback_OnGUI>()->onGUI.Add(note('g'));
    object->AddComponent<BehaviourCallback_PreCull>()->onPreCull.Add(note('c'));
    const Ref<BehaviourCallback_Rendering> rendering = object->AddComponent<BehaviourCallback_Rendering>();
    rendering->onPreCull.Add(note('C'));
    rendering->onPreRender.Add(note('P'));
    rendering->onPostRender.Add(note('r'));
    // The camera's own drawing lies between the two.
    object->GetComponent<Camera>()->onPreRender.Add([&calls] { calls += 'p'; });
    object->GetComponent<Camera>()->onPostRender.Add([&calls] { calls += 'o'; });
    object->AddComponent<BehaviourTracker>()->onDestroy = [] { throw std::runtime_error("dropped"); };
    RunFrames();
    DestroyNow(object);
    RunFrames();
    // Read in pairs of mark and name, with the camera's bare 'p' and 'o' in between. A's camera
    // renders too but leaves no mark, and the frame after the destruction adds nothing.
    EXPECT_EQ(calls, "+BlBgBcBCBpPBorB-B");
}

TEST_F(KitScene, ACamerasImageRelayCopiesTheImageOnlyWhenNobodyTakesIt)
{
    const Testing::Stage stage;
    Testing::Stage::Show(Testing::Stage::Solid(Color(1, 0, 0)), {0, 0, 64, 64});
    const Ref<BehaviourCallback_OnRenderImage> relay =
        stage.camera->sceneObject()->AddComponent<BehaviourCallback_OnRenderImage>();
    EXPECT_EQ(Testing::Stage::At(CaptureScreen(), 32, 32), Color32(255, 0, 0));
    // With a listener the relay no longer copies, so the listener itself has to fill the
    // destination.
    relay->onRenderImage.Add([](Ref<RenderTexture> source, Ref<RenderTexture> destination) {
        Drawing::Copy(source, destination, BuiltinMaterial(BuiltinShader::Grey));
    });
    EXPECT_NEAR(Testing::Stage::At(CaptureScreen(), 32, 32).g, 76, 2) << "the listener's grey, not a copy";
}

TEST_F(KitScene, BinderDestroysTheInstanceThatItReplaces)
{
    const Ref<BaseBehaviourBinder> binder = root->sceneObject()->AddComponent<BaseBehaviourBinder>();
    const Ref<Behaviour> first = a->GetComponent<Behaviour>();
    const Ref<Behaviour> second = b->GetComponent<Behaviour>();
    binder->SetInstance(first);
    binder->SetInstance(second);
    // Setting the same instance again must not destroy it as if it were being replaced.
    binder->SetInstance(second);
    RunFrames();
    EXPECT_TRUE(!first && second && BaseBehaviourBinder::GetInstance(binder) == second);
    EXPECT_FALSE(BaseBehaviourBinder::GetInstance(second)) << "an object that is no binder holds none";
    EXPECT_FALSE(BaseBehaviourBinder::GetInstance(nullptr));
}

TEST_F(KitScene, BinderCallsItsHookOnceAsItWakesUnlessDisabled)
{
    std::vector<Ref<BaseBehaviourBinder>> called;
    BehaviourBinder::initHook() = [&](Ref<BaseBehaviourBinder> binder) {
        called.push_back(binder);
        return binder->sceneObject()->AddComponent<CachedBehaviour>();
    };
    const Ref<SceneObject> object = SceneObject::Create("bound");
    // Inactive from the start, so that the second binder can be disabled before it would wake.
    // Activating the object twice later still calls the hook once.
    object->SetActive(false);
    const Ref<BehaviourBinder> enabled = object->AddComponent<BehaviourBinder>();
    const Ref<BehaviourBinder> disabled = object->AddComponent<BehaviourBinder>();
    disabled->SetEnabled(false);
    EXPECT_TRUE(called.empty()) << "an inactive object's binders have not woken";
    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    ASSERT_EQ(called.size(), 1U);
    EXPECT_EQ(called[0], enabled);
    EXPECT_FALSE(BehaviourBinder::AttachBinderRoot(object, true));
}

TEST_F(KitScene, TrackerFollowsTheCamerasThatRender)
{
    EXPECT_FALSE(MathLib::TestSphereWithCameraFrustum({}, 1));
    const Ref<Camera> main = a->sceneObject()->AddComponent<Camera>();
    const Ref<Camera> other = b->sceneObject()->AddComponent<Camera>();
    main->sceneObject()->SetTag(Camera::kMainTag);
    RunFrames();
    EXPECT_EQ(mainCamera(), main);
    // The camera rendered in the frame just run, so that frame is still reported; after one more
    // frame without it the answer is -1.
    other->SetEnabled(false);
    EXPECT_EQ(CameraTracker::sharedInstance()->GetLastActiveFrame(other), Time::frameCount());
    RunFrames();
    EXPECT_EQ(CameraTracker::sharedInstance()->GetLastActiveFrame(other), -1);

    // The camera sees 5 units up and down. Its planes hold for the whole frame.
    EXPECT_TRUE(MathLib::TestSphereWithCameraFrustum({0, 5.9f, 5000}, 1));
    a->SetPosition({0, 10, 0});
    // The moved camera would see heights 5 to 15 and so the sphere at 6.1, but the planes are
    // still those for -5 to 5, and its lowest point is 5.1.
    EXPECT_FALSE(MathLib::TestSphereWithCameraFrustum({0, 6.1f, 1}, 1));
    RunFrames();
    EXPECT_TRUE(MathLib::TestSphereWithCameraFrustum({0, 6.1f, 1}, 1));
}

} // namespace
} // namespace OrvenKit
