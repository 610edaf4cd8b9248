/*
 * Checks that the keeper can move an object or its whole tree to one layer and later put back the
 * layers it saved. The fixture holds a root with two children, and Layers() reads them in the
 * order root, a, b. SetLayer takes the layer, whether to include the children, and a bit mask of
 * layers to leave alone; ResetLayer takes the last two. The shared layer is reported only while
 * the whole tree is known to be on it.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_LayerKeeper.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

class LayerKeeping : public Testing::KitTest {
protected:
    static Ref<SceneObject> Child(const Ref<SceneObject>& parent, std::string_view name, int32_t layer)
    {
        const Ref<SceneObject> child = SceneObject::Create(name);
        child->SetLayer(layer);
        child->transform()->SetParent(parent->transform());
        return child;
    }

    std::vector<int32_t> Layers() const { return {root->layer(), a->layer(), b->layer()}; }

    // The order of these members matters: the children are parented to root as they are made, and
    // the keeper joins a tree that is already complete.
    Ref<SceneObject> root = SceneObject::Create("effect");
    Ref<SceneObject> a = Child(root, "a", 0);
    // Its layer differs from the other two, so a reset that gave the whole tree a single layer
    // would show.
    Ref<SceneObject> b = Child(root, "b", 8);
    Ref<GOU_LayerKeeper> keeper = root->AddComponent<GOU_LayerKeeper>();
};

TEST_F(LayerKeeping, MovesTheTreeAndPutsEveryLayerBack)
{
    keeper->SetLayer(5, true, 0);
    EXPECT_EQ(Layers(), (std::vector{5, 5, 5}));
    EXPECT_EQ(keeper->recursiveLayer(), 5);
    EXPECT_EQ(keeper->SavedLayerOf(b->transform()), 8);

    keeper->ResetLayer(true, 0);
    EXPECT_EQ(Layers(), (std::vector{0, 0, 8}));
    EXPECT_FALSE(keeper->recursiveLayer()) << "the layers differ again";

    // Layers run from 0 to 31, so these are the nearest values outside at either end, and both
    // requests must change nothing.
    for (const int32_t outside : {32, -1}) {
        keeper->SetLayer(outside, true, 0);
        EXPECT_EQ(Layers(), (std::vector{0, 0, 8}));
    }
    keeper->SetLayer(0, true, 0);
    EXPECT_EQ(Layers(), (std::vector{0, 0, 0})) << "the first layer is one";

    keeper->SetLayer(5, true, 0);
    keeper->SetLayer(7, false, 0);
    EXPECT_EQ(Layers(), (std::vector{7, 5, 5}));
    EXPECT_FALSE(keeper->recursiveLayer()) << "the root alone moved";

    keeper->SetLayer(5, true, 0);
    // The root returns to 0, the layer saved at first, and not to the 7 it was given in between.
    keeper->ResetLayer(false, 0);
    EXPECT_EQ(Layers(), (std::vector{0, 5, 5}));
    EXPECT_FALSE(keeper->recursiveLayer()) << "the root alone went back";
    keeper->SetLayer(5, true, 0);
    EXPECT_EQ(Layers(), (std::vector{5, 5, 5}));
}

TEST_F(LayerKeeping, LeavesIgnoredLayersAlone)
{
    const int32_t layer8 = 1 << 8;
    keeper->SetLayer(5, true, layer8);
    EXPECT_EQ(Layers(), (std::vector{5, 5, 8}));
    EXPECT_FALSE(keeper->recursiveLayer());

    // The sign bit is a layer like the others.
    b->SetLayer(31);
    // The bit is shifted as unsigned and then cast, because the mask is signed and this is its
    // sign bit.
    keeper->SetLayer(6, true, static_cast<int32_t>(1U << 31));
    EXPECT_EQ(Layers(), (std::vector{6, 6, 31}));

    // The tree at one layer but for an ignored child is not all at that layer.
    keeper->SetLayer(5, true, 0);
    b->SetLayer(8);
    keeper->SetLayer(5, true, layer8);
    EXPECT_EQ(Layers(), (std::vector{5, 5, 8}));
    EXPECT_FALSE(keeper->recursiveLayer());

    // Put back alone, the root keeps a layer that is ignored.
    keeper->SetLayer(9, false, 0);
    keeper->ResetLayer(false, 1 << 9);
    EXPECT_EQ(root->layer(), 9);
    keeper->ResetLayer(false, 0);
    EXPECT_NE(root->layer(), 9);
}

TEST_F(LayerKeeping, FollowsChildrenThatCome)
{
    keeper->SetLayer(5, true, 0);
    const Ref<SceneObject> late = Child(root, "late", 3);
    EXPECT_TRUE(keeper->childrenDirty());
    // The late child came after the move and was never shifted, so the reset takes in its own 3 as
    // the saved layer and leaves it there.
    keeper->ResetLayer(true, 0);
    EXPECT_EQ(Layers(), (std::vector{0, 0, 8}));
    EXPECT_EQ(late->layer(), 3);
    EXPECT_EQ(keeper->SavedLayerOf(late->transform()), 3);

    keeper->SetAutoChildrenSync(true);
    keeper->SetLayer(5, true, 0);
    const Ref<SceneObject> synced = Child(root, "synced", 2);
    EXPECT_EQ(synced->layer(), 5) << "moved onto the shared layer at once";
    EXPECT_EQ(keeper->SavedLayerOf(synced->transform()), 2);
}

TEST_F(LayerKeeping, SurvivesDestroyedChildrenAndNeverCapturedResets)
{
    keeper->ResetLayer(false, 0);
    EXPECT_FALSE(keeper->cached());

    keeper->SetLayer(5, true, 0);
    keeper->SetAutoChildrenSync(false);
    DestroyNow(a);
    keeper->SetLayer(7, true, 0);
    // The layers are read one by one from here, since Layers() would also read the destroyed
    // child.
    EXPECT_EQ(root->layer(), 7);
    keeper->ResetLayer(true, 0);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(b->layer(), 8);
}

TEST_F(LayerKeeping, RestoresOnDespawnAndOnlyOptionallyOnTeardown)
{
    keeper->SetLayer(5, true, 0);
    keeper->OnDespawned();
    EXPECT_EQ(Layers(), (std::vector{0, 0, 8}));

    keeper->SetLayer(5, true, 0);
    // Only the component is destroyed, so the tree remains and its layers can still be read.
    DestroyNow(keeper);
    EXPECT_EQ(Layers(), (std::vector{5, 5, 5})) << "without autoRestore";
}

} // namespace
