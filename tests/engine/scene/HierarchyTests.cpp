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

    parent->SetLocalPlacement({10, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->right(), {0, 1, 0});
    child->SetPosition({4, 0, 0});
    ExpectNear(child->localPosition(), {0, 3, 0});

    child->SetParent(nullptr);
    ExpectNear(child->localPosition(), {4, 0, 0});
    ExpectNear(child->localScale(), {2, 2, 2});
    child->SetParent(parent, KeepWorld::No);
    ExpectNear(child->position(), {10, 8, 0});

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
    decoy->SetAsLastSibling();

    EXPECT_EQ(root->child(1), decoy);
    EXPECT_THROW(root->child(2), std::out_of_range);
    EXPECT_EQ(root->Find("arm/hand"), hand);
    EXPECT_EQ(Scenes::Find("arm/hand"), hand->sceneObject());
    EXPECT_FALSE(Scenes::Find("/arm/hand"));
    EXPECT_EQ(Scenes::FindWithTag("Grip").size(), 1U);
    EXPECT_EQ(root->GetComponentInChildren<Behaviour>(), turret);

    hand->parent()->sceneObject()->SetActive(false);
    EXPECT_FALSE(Scenes::Find("hand") || Scenes::FindComponent<Turret>() || root->GetComponentInChildren<Turret>());
    EXPECT_EQ(root->GetComponentInChildren<Turret>(Inactive::Include), turret);

    Layers::SetName(31, "Monster");
    EXPECT_EQ(Layers::Mask({"Monster", "UI", "Nothing"}), 0x80000020U);
}

TEST_F(HierarchyTest, ACloneTurnsInnerReferencesAndKeepsOuterOnes)
{
    const Ref<Transform> outside = Node("outside");
    const Ref<Turret> turret = Node("tower")->sceneObject()->AddComponent<Turret>();
    turret->targets = {Node("barrel", turret->transform()), outside};
    turret->health = 7;

    const Ref<Turret> copy = Clone(turret);
    EXPECT_EQ(copy->targets, (std::vector{copy->transform()->Find("barrel"), outside}));
    EXPECT_NE(copy->targets[0], turret->targets[0]);

    const Value damage = 2;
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
    Scenes::Load("Lobby", "Levels/Lobby", SceneLoadMode::Single, {&floor, 1});
    Scenes::Load("Rain", "Levels/Rain", SceneLoadMode::Additive);

    EXPECT_EQ(events, "-Login*Lobby+Lobby+Rain");
    EXPECT_FALSE(lost);
    EXPECT_TRUE(keptChild->sceneObject()->activeInHierarchy() && floor->activeInHierarchy());
    EXPECT_EQ(Node("new")->sceneObject()->scene()->name(), "Lobby");
    Stop();
}

} // namespace

namespace {

TEST_F(HierarchyTest, AChangedFlagHearsOfEveryMoveAbove)
{
    const Ref<Transform> parent = Engine::SceneObject::Create("parent")->transform();
    const Ref<Transform> child = Engine::SceneObject::Create("child", parent)->transform();
    EXPECT_TRUE(child->hasChanged()) << "at first";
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
