/*
 * Checks how several users share one component on a scene object: each demand raises a count under
 * a text or object key, and a release that brings that count to 0 removes a component that a
 * demand had added. The counts live in a GOU_CounterGroup on the same object, which the tests read
 * back to confirm the numbers. Further tests cover the tie between an object's life and that of
 * its scene object, and the order of an asset path list. The scene tests work on the fixture's
 * camera, while the path list test needs no engine fixture.
 */
#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/scene/SceneObject.h"
#include "objects/assets/GOU_AssetPathList.h"
#include "objects/assets/GOU_AutoDeleter.h"
#include "objects/utilities/GOU_CounterGroup.h"
#include "support/engine/EngineTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

/// What several users of a camera share.
class Proxy final : public Behaviour {
    ENGINE_TYPE(Proxy, Behaviour);
};

// googletest builds a new fixture for each test, so a count left on one camera can't reach the
// next test.
class SharedComponents : public Testing::EngineTest {
protected:
    Ref<SceneObject> camera = SceneObject::Create("camera");
};

TEST_F(SharedComponents, TheLastReleaseUnderANameRemovesWhatTheFirstDemandAdded)
{
    Ref<Proxy> first = GOU_CounterGroup::AquireComponentWithKey<Proxy>(camera, "AquireComponent: CameraCallbackProxy");
    Ref<Proxy> second = GOU_CounterGroup::AquireComponentWithKey<Proxy>(camera, "AquireComponent: CameraCallbackProxy");
    // Two null references would also compare equal, so the test stops here unless a component
    // really came back.
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(camera->GetComponent<GOU_CounterGroup>()->TryGet("AquireComponent: CameraCallbackProxy"), 2);

    // This release takes the count from 2 to 1, so it reports false and leaves the caller's
    // reference set; the next takes it from 1 to 0.
    EXPECT_FALSE(GOU_CounterGroup::ReleaseComponentWithKey(camera, first, "AquireComponent: CameraCallbackProxy"));
    EXPECT_TRUE(first);
    EXPECT_TRUE(GOU_CounterGroup::ReleaseComponentWithKey(camera, second, "AquireComponent: CameraCallbackProxy"));
    EXPECT_FALSE(second) << "the caller's reference is cleared";
    // The component is looked for only after a frame, so this test doesn't demand that a keyed
    // release removes it on the spot.
    RunFrames();
    EXPECT_FALSE(camera->GetComponent<Proxy>());

    EXPECT_FALSE(GOU_CounterGroup::AquireComponentWithKey<Proxy>(nullptr));
    GOU_CounterGroup::AquireComponentWithKey<Proxy>(camera);
    Ref<Proxy> never;
    EXPECT_TRUE(GOU_CounterGroup::ReleaseComponentWithKey(camera, never, "never acquired")) << "it counts as 0";
}

TEST_F(SharedComponents, ACountNeverFallsBelowNoneAndACopyKeepsBothKindsOfCount)
{
    using Key = GOU_CounterGroup::ObjectKey;
    const Ref<GOU_CounterGroup> counters = camera->AddComponent<GOU_CounterGroup>();
    counters->AddCounter("shake");
    EXPECT_EQ(counters->ReleaseCounter("shake", false), 0);
    EXPECT_EQ(counters->TryGet("shake"), 0) << "kept at none, as asked";
    EXPECT_EQ(counters->ReleaseCounter("shake", false), 0);
    // Had the surplus release left the count at -1, this would give 0 and the new user would go
    // uncounted.
    EXPECT_EQ(counters->AddCounter("shake"), 1) << "a release too many takes nothing from the next user";
    EXPECT_EQ(counters->AddCounter(Key()), 0) << "an unset key counts nothing";
    EXPECT_FALSE(counters->TryGet(Key()));

    const Ref<SceneObject> listener = SceneObject::Create("listener");
    // The listener isn't part of the camera, so the clone's key must still match this same object
    // rather than a copy of it.
    counters->AddCounter(Key(listener));
    const Ref<GOU_CounterGroup> copied = Clone(camera)->GetComponent<GOU_CounterGroup>();
    EXPECT_EQ(copied->TryGet("shake"), 1);
    EXPECT_EQ(copied->TryGet(Key(listener)), 1);
}

TEST_F(SharedComponents, AComponentThatWasThereBeforeOutlivesItsUsers)
{
    // The component is added directly, before any demand, so no count owns it: both releases below
    // report false even though they undo the only demand.
    camera->AddComponent<Proxy>();
    Ref<Proxy> proxy = GOU_CounterGroup::AquireComponentWithKey<Proxy>(camera);
    EXPECT_FALSE(GOU_CounterGroup::ReleaseComponentWithKey(camera, proxy));
    EXPECT_TRUE(GOU_CounterGroup::AquireComponentWithRef<Proxy>(camera));
    EXPECT_FALSE(GOU_CounterGroup::ReleaseComponentWithRef<Proxy>(camera));
    EXPECT_TRUE(camera->GetComponent<Proxy>());
}

TEST_F(SharedComponents, UsersKeyedByObjectsCountApart)
{
    const Ref<SceneObject> listener = SceneObject::Create("listener");
    const Ref<SceneObject> shaker = SceneObject::Create("shaker");
    const Ref<Proxy> proxy = GOU_CounterGroup::AquireComponentWithRef<Proxy>(camera, listener);
    EXPECT_EQ(GOU_CounterGroup::AquireComponentWithRef<Proxy>(camera, shaker), proxy);
    EXPECT_EQ(camera->GetComponent<GOU_CounterGroup>()->TryGet(GOU_CounterGroup::ObjectKey(shaker)), 1);
    // The listener's key now stands at 2 and the shaker's at 1. The two releases below take the
    // listener's to 0, and the component goes although the shaker's is still 1: the released key
    // decides, not the sum.
    GOU_CounterGroup::AquireComponentWithRef<Proxy>(camera, listener);
    EXPECT_FALSE(GOU_CounterGroup::ReleaseComponentWithRef<Proxy>(camera, listener));
    EXPECT_TRUE(GOU_CounterGroup::ReleaseComponentWithRef<Proxy>(camera, listener)) << "its key is down to 0";
    EXPECT_FALSE(camera->GetComponent<Proxy>()) << "removed at once";
}

TEST_F(SharedComponents, AnAutoDeleterDestroysItsObjectWithItsSceneObject)
{
    const Ref<Material> one = Create<Material>();
    const Ref<Material> other = Create<Material>();
    EXPECT_TRUE(GOU_AutoDeleter::Attach(camera, one));
    // Attaching the same object again succeeds but adds no second deleter; it turns on
    // m_allowAsset in the first. Three successful calls thus leave two deleters, and the null one
    // adds none.
    EXPECT_TRUE(GOU_AutoDeleter::Attach(camera, one, true));
    EXPECT_TRUE(GOU_AutoDeleter::Attach(camera, other));
    EXPECT_FALSE(GOU_AutoDeleter::Attach(camera, nullptr));
    const std::vector<Ref<GOU_AutoDeleter>> deleters = camera->GetComponents<GOU_AutoDeleter>();
    ASSERT_EQ(deleters.size(), 2U);
    EXPECT_TRUE(deleters[0]->m_allowAsset);

    DestroyNow(camera);
    EXPECT_FALSE(one);
    EXPECT_FALSE(other);
}

TEST(AssetPathLists, SortByLoaderAndThenByPath)
{
    const auto item = [](LoaderType loader, std::string path) {
        AssetPathListPro::Item made;
        made.assetPath.loaderType = loader;
        made.assetPath.fullPath = std::move(path);
        return made;
    };
    AssetPathListPro list;
    // By path alone the order would be a, b, z. Getting z first shows that the loader type is
    // compared before the path.
    list.m_pathList = {item(LoaderType::VFX, "b"), item(LoaderType::Prefab, "z"), item(LoaderType::VFX, "a")};
    list.SortList();
    std::vector<std::string> order;
    for (const AssetPathListPro::Item& sorted : *list.m_pathList) {
        order.push_back(sorted.fullPath());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"z", "a", "b"}));

    // An empty list is not the same as no list: sorting turns the first into the second.
    list.m_pathList.emplace();
    list.SortList();
    EXPECT_FALSE(list.m_pathList);
}

ENGINE_REGISTER(Proxy) {}

} // namespace
