/*
 * Checks two ways of keeping one object of a group switched on, and a searcher that finds objects
 * by tag. Named groups are switched by a call on their owner, while mutex members react to their
 * own enabling and disabling and share a list kept per custom tag. Order matters throughout: it
 * decides which member takes over when the active one goes off. The helpers therefore create
 * objects switched off and let the tests turn them on in a chosen order.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "objects/utilities/GOU_SceneObjectGroups.h"
#include "support/kit/KitTest.h"

#include <array>

using namespace Engine;
using namespace GOUtility;

namespace {

class SceneObjectGroups : public Testing::KitTest {
protected:
    // The object is switched off before its components are added, so that the tag is set before
    // the mutex is first enabled and joins a group. It is returned still off; the caller decides
    // when it comes on.
    static Ref<SceneObject> Tagged(std::string_view name, std::string_view tag, bool withMutex = true)
    {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->SetActive(false);
        object->AddComponent<GOU_CustomTag>()->SetCustomTag(tag);
        if (withMutex) {
            object->AddComponent<GOU_SceneObjectMutex>();
        }
        return object;
    }

    /// Members A, B and C of that tag, switched on in the order given.
    static std::array<Ref<SceneObject>, 3> ThreeSwitchedOn(std::string_view tag, std::string_view order)
    {
        const std::array members{Tagged("A", tag), Tagged("B", tag), Tagged("C", tag)};
        for (const char name : order) {
            // The letter is turned into an index, 'A' giving 0, so `order` may hold no letters but
            // A, B and C.
            members[static_cast<size_t>(name - 'A')]->SetActive(true);
        }
        return members;
    }

    // Gives the group in its own list order, where the member that is on stands first.
    static std::vector<std::string> Names(std::string_view tag)
    {
        std::vector<std::string> names;
        for (const Ref<GOU_SceneObjectMutex>& member : GOU_SceneObjectMutex::MembersOf(tag)) {
            names.push_back(member->sceneObject()->name());
        }
        return names;
    }
};

TEST_F(SceneObjectGroups, AMutexGroupLeavesOneOn)
{
    struct Case {
        std::vector<std::string> groups;
        std::string name;
        bool active;
        std::vector<bool> wanted;
    };
    // Switching B off hands over to the next group, C; with B the last of two, it wraps round to
    // A. Switching C on turns the others off. The lower-case names show that case does not matter
    // in the lookup.
    for (const Case& c :
         {Case{{"A", "B", "C"}, "b", false, {false, false, true}}, Case{{"A", "B"}, "B", false, {true, false}},
          Case{{"A", "B", "C"}, "c", true, {false, false, true}}}) {
        SCOPED_TRACE(c.name);
        const Ref<GOU_SceneObjectGroups> groups = SceneObject::Create("groups")->AddComponent<GOU_SceneObjectGroups>();
        for (const std::string& name : c.groups) {
            // The null entry shows that a group may hold an empty reference and still be switched.
            groups->groupInfos.push_back({name, {SceneObject::Create(name), nullptr}});
        }
        EXPECT_FALSE(groups->SetGroupActive(c.name, c.active, true));
        for (size_t i = 0; i < c.groups.size(); ++i) {
            EXPECT_EQ(groups->groupInfos[i].groupObjs[0]->activeSelf(), c.wanted[i]) << c.groups[i];
        }
    }
}

TEST_F(SceneObjectGroups, AGroupSwitchedOutsideTheMutexLeavesTheOthersAsTheyWere)
{
    const Ref<GOU_SceneObjectGroups> groups = SceneObject::Create("groups")->AddComponent<GOU_SceneObjectGroups>();
    for (const char* name : {"A", "B"}) {
        groups->groupInfos.push_back({name, {SceneObject::Create(name)}});
    }
    // The objects start switched on, so off comes first and on then restores it; B has to stay on
    // through both.
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        EXPECT_FALSE(groups->SetGroupActive("a", active, false));
        EXPECT_EQ(groups->groupInfos[0].groupObjs[0]->activeSelf(), active);
        EXPECT_TRUE(groups->groupInfos[1].groupObjs[0]->activeSelf());
    }
}

TEST_F(SceneObjectGroups, AMutexKeepsTheLastEnabledOn)
{
    const auto [a, b, c] = ThreeSwitchedOn("Light_Scene", "ABC");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    // The result fits a newcomer changing places with the front: A, then B A, then C A B.
    EXPECT_EQ(Names("Light_Scene"), (std::vector<std::string>{"C", "A", "B"}));

    // With C off, the next in the list, A, comes on and changes places with C, while B stays last.
    c->SetActive(false);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(Names("Light_Scene"), (std::vector<std::string>{"A", "C", "B"}));

    // Under an inactive parent, a member is passed over.
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    parent->SetActive(false);
    b->transform()->SetParent(parent->transform());
    a->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
}

TEST_F(SceneObjectGroups, AMemberWhoseParentIsOffInTheHierarchyIsNotSwitchedOnInItsTurn)
{
    const auto [a, b, c] = ThreeSwitchedOn("Lamps", "BAC");
    ASSERT_EQ(Names("Lamps"), (std::vector<std::string>{"C", "B", "A"}));

    // B's parent is on itself, but under one that is off.
    const Ref<SceneObject> outer = SceneObject::Create("outer");
    outer->SetActive(false);
    b->transform()->SetParent(SceneObject::Create("inner", outer->transform())->transform());
    // B is next in line, but its parent is off in the hierarchy. Looking at the parent's own
    // switch alone would pick B, which could not become visible.
    c->SetActive(false);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(a->activeSelf()) << "the next one whose parent is on";
}

TEST_F(SceneObjectGroups, AMemberUnderASwitchedOffParentKeepsItsOwnSwitchWhenAnotherComesOn)
{
    // A has been in the group; it is switched on again while its parent is off, so the group hears nothing of it.
    const Ref<SceneObject> a = Tagged("A", "Lamps");
    // Going on and off once puts A in the group's list, so that B's coming on has a member to pass
    // over.
    a->SetActive(true);
    a->SetActive(false);
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    parent->SetActive(false);
    a->transform()->SetParent(parent->transform());
    a->SetActive(true);
    const Ref<SceneObject> b = Tagged("B", "Lamps");
    b->SetActive(true);
    EXPECT_TRUE(a->activeSelf()) << "passed over, since its parent is off";
    EXPECT_TRUE(b->activeSelf());
    // Now A becomes enabled in the hierarchy and the mutex hears of it, so A takes over and B goes
    // off.
    parent->SetActive(true);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(SceneObjectGroups, AMemberMovesWithItsTag)
{
    const Ref<SceneObject> a = Tagged("A", "one");
    a->SetActive(true);
    a->SetActive(false);
    // The tag changes while the member is off; the next enabling takes it out of "one" and puts it
    // in "two".
    a->GetComponent<GOU_CustomTag>()->SetCustomTag("two");
    a->SetActive(true);
    EXPECT_EQ(Names("one"), (std::vector<std::string>{}));
    EXPECT_EQ(Names("two"), (std::vector<std::string>{"A"}));
}

TEST_F(SceneObjectGroups, ASearcherFindsByEngineOrCustomTag)
{
    const Ref<SceneObject> self = SceneObject::Create("self");
    self->SetTag("Player");
    const Ref<GOU_SceneObjectSearcher> searcher = self->AddComponent<GOU_SceneObjectSearcher>();
    EXPECT_EQ(searcher->target(), self) << "the only object with its tag";

    const Ref<SceneObject> door = Tagged("door", "Door", false);
    door->SetActive(true);
    // A custom tag that is not empty turns on the search by custom tag, and an empty one goes back
    // to the engine tag.
    searcher->SetCustomTag("Door");
    EXPECT_TRUE(searcher->m_useCustomTag);
    EXPECT_EQ(searcher->target(), door);

    searcher->SetIncludeInactive(true);
    EXPECT_FALSE(searcher->includeInactive()) << "not with a custom tag";
    searcher->SetCustomTag("");
    EXPECT_FALSE(searcher->m_useCustomTag);
    EXPECT_EQ(searcher->target(), self);
}

} // namespace
