/*
 * Checks what follows from an object's place in a hierarchy: its placement in the world, how it is
 * found, cloned, kept across scene loads, sent messages and torn down. The tests build small trees
 * with `Node`, change a parent, a flag or a scene, and read the outcome from the objects or from
 * behaviours that note what they hear. Turret is the component to find, clone and send messages
 * to, by the method it registers. Two other behaviours report through static members, which
 * outlive their objects and must be set before the step they measure.
 */
#include "engine/core/types/Register.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

using namespace Engine;

namespace {

class Turret : public Behaviour {
    ENGINE_TYPE(Turret, Behaviour);

public:
    void Hit(int32_t damage) { health -= damage; }

    int32_t health = 10;
    std::vector<Ref<Transform>> targets;
};

ENGINE_REGISTER(Turret)
{
    type.Field("health", &Turret::health);
    type.Field("targets", &Turret::targets);
    type.Method("Hit", &Turret::Hit);
}

Ref<Transform> Node(std::string_view name, Ref<Transform> parent = nullptr)
{
    return SceneObject::Create(name, parent)->transform();
}

// Compares by distance, since turning a point by 90 degrees leaves rounding errors that an exact
// comparison would trip over.
void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_LT(Distance(actual, expected), 1e-4F) << actual.x << ", " << actual.y << ", " << actual.z;
}

using HierarchyTest = Testing::EngineTest;

TEST_F(HierarchyTest, WorldPlacementFollowsParentsAndSurvivesReparenting)
{
    const Ref<Transform> parent = Node("parent");
    const Ref<Transform> child = Node("child", parent);
    child->SetLocalPosition({1, 0, 0});
    ExpectNear(child->position(), {1, 0, 0});

    // A local point is scaled, then turned, then moved: (1, 0, 0) becomes (2, 0, 0), then (0, 2,
    // 0), then (10, 2, 0).
    parent->SetLocalPlacement({10, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->right(), {0, 1, 0});
    // The same steps backwards: (4, 0, 0) less the parent's position is (-6, 0, 0), turned back
    // (0, 6, 0), and halved (0, 3, 0).
    child->SetPosition({4, 0, 0});
    ExpectNear(child->localPosition(), {0, 3, 0});

    // Without a second argument the world placement is kept, so the local scale takes over the 2
    // that came from the parent.
    child->SetParent(nullptr);
    ExpectNear(child->localPosition(), {4, 0, 0});
    ExpectNear(child->localScale(), {2, 2, 2});
    // Here the local values stay and the world ones change: (4, 0, 0) is scaled to (8, 0, 0),
    // turned to (0, 8, 0) and moved to (10, 8, 0).
    child->SetParent(parent, KeepWorld::No);
    ExpectNear(child->position(), {10, 8, 0});

    // The child lies under the parent, so this would close a loop; it is expected to be logged.
    parent->SetParent(child);
    EXPECT_EQ(log.Take("which lies in it"), 1);
}

TEST_F(HierarchyTest, FindsByPathTypeAndTagInSiblingOrder)
{
    const Ref<Transform> root = Node("root");
    const Ref<Transform> decoy = Node("arm", root);
    const Ref<Transform> hand = Node("hand", Node("arm", root));
    const Ref<Turret> turret = hand->sceneObject()->AddComponent<Turret>();
    hand->sceneObject()->SetTag("Grip");
    // Both arms have the same name. With the decoy last, index 1 is the decoy and the arm that
    // holds the hand comes first.
    decoy->SetAsLastSibling();

    EXPECT_EQ(root->child(1), decoy);
    EXPECT_THROW(root->child(2), std::out_of_range);
    EXPECT_EQ(root->Find("arm/hand"), hand);
    EXPECT_EQ(Scenes::Find("arm/hand"), hand->sceneObject());
    // A leading slash ties the path to a root, and `arm` is not one; without the slash the path
    // may start deeper, as in the line before.
    EXPECT_FALSE(Scenes::Find("/arm/hand"));
    EXPECT_EQ(Scenes::FindWithTag("Grip").size(), 1U);
    EXPECT_EQ(root->GetComponentInChildren<Behaviour>(), turret);

    // Switches off the arm, not the hand. The hand's own flag is untouched, yet the searches pass
    // it over because something above it is inactive.
    hand->parent()->sceneObject()->SetActive(false);
    EXPECT_FALSE(Scenes::Find("hand") || Scenes::FindComponent<Turret>() || root->GetComponentInChildren<Turret>());
    EXPECT_EQ(root->GetComponentInChildren<Turret>(Inactive::Include), turret);

    Layers::SetName(31, "Monster");
    // Layer 31 gives 0x80000000 and UI, layer 5, gives 0x20; a name that no layer has adds no bit.
    EXPECT_EQ(Layers::Mask({"Monster", "UI", "Nothing"}), 0x80000020U);
}

TEST_F(HierarchyTest, ACloneTurnsInnerReferencesAndKeepsOuterOnes)
{
    const Ref<Transform> outside = Node("outside");
    const Ref<Turret> turret = Node("tower")->sceneObject()->AddComponent<Turret>();
    // One target lies inside what is cloned and one outside. The copy must point at its own
    // barrel, but at the same `outside`.
    turret->targets = {Node("barrel", turret->transform()), outside};
    turret->health = 7;

    const Ref<Turret> copy = Clone(turret);
    EXPECT_EQ(copy->targets, (std::vector{copy->transform()->Find("barrel"), outside}));
    EXPECT_NE(copy->targets[0], turret->targets[0]);

    const Value damage = 2;
    // The braces hold a pointer and a count, so the argument needs a variable that lives through
    // the call. The result tells whether a component took the message; 7 - 2 leaves the copy at 5.
    EXPECT_TRUE(copy->sceneObject()->SendMessage("Hit", {&damage, 1}));
    EXPECT_FALSE(copy->sceneObject()->SendMessage("Heal"));
    EXPECT_EQ(copy->health, 5);
    EXPECT_EQ(turret->health, 7);
}

TEST_F(HierarchyTest, ASingleLoadReplacesAllButWhatIsKept)
{
    Scenes::Load("Login", "Levels/Login", SceneLoadMode::Single);
    const Ref<Transform> kept = Node("windows");
    const Ref<Transform> keptChild = Node("tips", kept);
    const Ref<Transform> lost = Node("backdrop");
    Scenes::KeepAcrossLoads(kept->sceneObject());

    std::string events;
    Scenes::onUnloaded().Add([&](Ref<Scene> scene) { events += "-" + scene->name(); });
    Scenes::onActiveChanged().Add([&](Ref<Scene>, Ref<Scene> scene) { events += "*" + scene->name(); });
    Scenes::onLoaded().Add([&](Ref<Scene> scene, SceneLoadMode) { events += "+" + scene->name(); });
    const Ref<SceneObject> floor = SceneObject::CreateTemplate("floor");
    // A single load unloads the old scene, then changes the active one, then reports the new one
    // as loaded. The additive load after it adds only its own `+Rain`, so Lobby stays active and
    // receives new objects.
    Scenes::Load("Lobby", "Levels/Lobby", SceneLoadMode::Single, {&floor, 1});
    Scenes::Load("Rain", "Levels/Rain", SceneLoadMode::Additive);

    EXPECT_EQ(events, "-Login*Lobby+Lobby+Rain");
    EXPECT_FALSE(lost);
    EXPECT_TRUE(keptChild->sceneObject()->activeInHierarchy() && floor->activeInHierarchy());
    EXPECT_EQ(Node("new")->sceneObject()->scene()->name(), "Lobby");
    // The handlers hold the local `events` by reference, so the engine is stopped while that
    // string still exists.
    Stop();
}

} // namespace

namespace {

TEST_F(HierarchyTest, AChangedFlagHearsOfEveryMoveAbove)
{
    const Ref<Transform> parent = Engine::SceneObject::Create("parent")->transform();
    const Ref<Transform> child = Engine::SceneObject::Create("child", parent)->transform();
    EXPECT_TRUE(child->hasChanged()) << "at first";
    // The flag stays up until it is lowered by hand, so both are lowered here for the next move to
    // show.
    child->SetHasChanged(false);
    parent->SetHasChanged(false);
    parent->SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(child->hasChanged());
    child->SetHasChanged(false);
    // The parent was not read since it moved; the child hears the next move all the same.
    parent->SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(child->hasChanged());
    EXPECT_TRUE(parent->hasChanged());
}

} // namespace

namespace {

/// Notes what its object's other components hear as it is torn down: a message sent to the object, and its children
/// changing as it lets its first child go.
class Parting : public Behaviour {
    ENGINE_TYPE(Parting, Behaviour);

public:
    static inline bool s_wasReceived = false;

protected:
    void OnTeardown() override
    {
        const Value damage = 1;
        s_wasReceived = sceneObject()->SendMessage("Hit", {&damage, 1});
        // `child(0)` would throw on an object without children.
        if (transform()->childCount() > 0) {
            transform()->child(0)->SetParent(nullptr);
        }
    }
};

/// Counts the changes to its object's children that it hears.
class ChildWatcher : public Behaviour {
    ENGINE_TYPE(ChildWatcher, Behaviour);

public:
    static inline int32_t s_heard = 0;

protected:
    void OnChildrenChanged() override { ++s_heard; }
};

ENGINE_REGISTER(Parting) {}
ENGINE_REGISTER(ChildWatcher) {}

TEST_F(HierarchyTest, WhatIsBeingTornDownHearsNeitherAMessageNorItsChildrenChanging)
{
    const Ref<Transform> tower = Node("tower");
    const Ref<Transform> barrel = Node("barrel", tower);
    tower->sceneObject()->AddComponent<Turret>();
    tower->sceneObject()->AddComponent<ChildWatcher>();
    // Added last because components are torn down in the order they were added: the turret and the
    // watcher must be gone when this one sends its message and lets the barrel go.
    tower->sceneObject()->AddComponent<Parting>();
    // Set to the opposite of what is expected, so that a teardown hook that never ran would fail
    // the test too.
    Parting::s_wasReceived = true;
    ChildWatcher::s_heard = 0;

    barrel->SetParent(nullptr);
    EXPECT_EQ(ChildWatcher::s_heard, 1) << "while the tower stands";
    barrel->SetParent(tower);
    // Putting the barrel back is a change as well, so the count starts again before the
    // destruction.
    ChildWatcher::s_heard = 0;
    DestroyNow(tower->sceneObject());
    EXPECT_FALSE(Parting::s_wasReceived) << "the turret was torn down before the message";
    EXPECT_EQ(ChildWatcher::s_heard, 0) << "the watcher was torn down before the barrel left";
    // Moved out during the teardown, the barrel outlives its tower and has to be destroyed by
    // itself.
    EXPECT_TRUE(barrel);
    DestroyNow(barrel->sceneObject());
}

TEST_F(HierarchyTest, ABroadcastReachesOnlyWhatIsActiveAndTheCountOfAHierarchyEveryObjectAndComponent)
{
    const Ref<Turret> tower = Node("tower")->sceneObject()->AddComponent<Turret>();
    const Ref<Turret> shown = Node("shown", tower->transform())->sceneObject()->AddComponent<Turret>();
    const Ref<Turret> hidden = Node("hidden", tower->transform())->sceneObject()->AddComponent<Turret>();
    Node("empty", hidden->transform());
    // The broadcast passes `hidden` over, so its health stays 10 while the others fall to 10 - 3 =
    // 7. The count of the hierarchy still takes in `hidden` and its child.
    hidden->sceneObject()->SetActive(false);

    const Value damage = 3;
    EXPECT_TRUE(tower->sceneObject()->BroadcastMessage("Hit", {&damage, 1}));
    EXPECT_EQ(tower->health, 7);
    EXPECT_EQ(shown->health, 7);
    EXPECT_EQ(hidden->health, 10);
    // Four objects, each with its transform, and three turrets.
    EXPECT_EQ(tower->sceneObject()->ObjectsInHierarchy(), 4 + 4 + 3);
}

TEST_F(HierarchyTest, AComponentAboveIsFoundOnlyWhereItsObjectIsActiveInTheHierarchy)
{
    const Ref<Transform> top = Node("top");
    const Ref<Transform> middle = Node("middle", top);
    const Ref<Turret> turret = middle->sceneObject()->AddComponent<Turret>();
    const Ref<Transform> leaf = Node("leaf", middle);
    EXPECT_EQ(leaf->GetComponentInParent<Turret>(), turret);

    top->sceneObject()->SetActive(false);
    EXPECT_TRUE(middle->sceneObject()->activeSelf());
    EXPECT_FALSE(leaf->GetComponentInParent<Turret>()) << "its object is switched on, but what lies above it is not";
    EXPECT_EQ(leaf->GetComponentInParent<Turret>(Inactive::Include), turret);
}

TEST_F(HierarchyTest, ALayerOutsideTheThirtyTwoIsRefusedAndTheLastOneKept)
{
    const Ref<SceneObject> object = Node("object")->sceneObject();
    // Starts from 31, the highest layer; 32 and -1 then lie just past either end of the range.
    object->SetLayer(Layers::kCount - 1);
    for (const int32_t refused : {Layers::kCount, -1}) {
        object->SetLayer(refused);
        EXPECT_EQ(log.Take("must be from 0 to 31, not " + std::to_string(refused)), 1);
        EXPECT_EQ(object->layer(), Layers::kCount - 1);
    }
}

TEST_F(HierarchyTest, ACloneKeepsItsLayerTagAndPlaceInTheWorldAndIsNamedAsACopy)
{
    const Ref<Transform> parent = Node("parent");
    parent->SetLocalPlacement({10, 0, 0}, Quaternion::Identity(), {2, 2, 2});
    const Ref<Transform> child = Node("child", parent);
    child->SetLocalPosition({1, 0, 0});
    child->sceneObject()->SetLayer(7);
    child->sceneObject()->SetTag("Grip");

    const Ref<SceneObject> copy = Clone(child->sceneObject());
    EXPECT_EQ(copy->name(), "child(Clone)");
    EXPECT_EQ(copy->layer(), 7);
    EXPECT_EQ(copy->tag(), "Grip");
    EXPECT_FALSE(copy->transform()->parent());
    // The copy has no parent, so its own position must hold the world place of the source: 10 + 2
    // * 1 = 12.
    ExpectNear(copy->transform()->position(), {12, 0, 0});
}

} // namespace
