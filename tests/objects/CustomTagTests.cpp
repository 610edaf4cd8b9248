/*
 * Checks a registry that finds scene objects by a text tag, optionally narrowed by flags, and the
 * asset that holds a list of tag names. Setting a tag enters an object under it in order of
 * arrival, and searches then skip inactive objects unless asked for them. Templates stay out of
 * the registry, while their clones join it with tidied flags. The registry is reached through
 * static functions, so the tests make tagged objects and compare the names that a search returns.
 */
#include "engine/core/Value.h"
#include "engine/core/types/Member.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "support/engine/EngineTest.h"

#include <string>
#include <utility>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

// Supplies a maker of tagged objects and a search that returns names, so that results can be
// compared as plain lists, order included.
class CustomTags : public Testing::EngineTest {
protected:
    static Ref<GOU_CustomTag> Tagged(std::string_view name, std::string_view tag, std::vector<std::string> flags = {})
    {
        const Ref<GOU_CustomTag> custom = SceneObject::Create(name)->AddComponent<GOU_CustomTag>();
        for (const std::string& flag : flags) {
            custom->AddFlag(flag);
        }
        custom->SetCustomTag(tag);
        return custom;
    }

    static std::vector<std::string> Found(std::string_view tag, bool includeInactive = false,
                                          const std::optional<GOU_CustomTag::Flags>& flags = {})
    {
        // A caller's list is filled anew: what it held before goes.
        std::vector<Ref<SceneObject>> objects{SceneObject::Create("stale")};
        // Without `flags` the search goes by tag alone; with them, an object also needs a matching
        // flag.
        GOU_CustomTag::FindSceneObjectsWithCustomTag(tag, &objects, includeInactive, false, flags);
        std::vector<std::string> names;
        for (const Ref<SceneObject>& object : objects) {
            names.push_back(object->name());
        }
        return names;
    }
};

TEST_F(CustomTags, ObjectsAreFoundByTagInTheOrderTheyCame)
{
    Tagged("a", "Spawn");
    const Ref<GOU_CustomTag> b = Tagged("b", "Spawn", {"boss"});
    Tagged("c", "Spawn", {"elite", "boss"});
    Tagged("other", "Exit");
    EXPECT_EQ(Found("Spawn"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Found("Spawn", false, GOU_CustomTag::Flags("elite")), (std::vector<std::string>{"c"}));
    // One matching flag is enough, and the empty entry is passed over: b has only \"boss\", c has
    // it beside \"elite\", and a has no flags.
    EXPECT_EQ(Found("Spawn", false, GOU_CustomTag::Flags(std::vector<std::string>{"", "boss"})),
              (std::vector<std::string>{"b", "c"}));
    // A filter holding just an empty flag matches nobody, which differs from giving no filter at
    // all.
    EXPECT_TRUE(Found("Spawn", false, GOU_CustomTag::Flags("")).empty());
    EXPECT_TRUE(Found("").empty());

    b->sceneObject()->SetActive(false);
    EXPECT_EQ(Found("Spawn"), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Found("Spawn", true).size(), 3U);

    // A new tag puts the object at the end of that tag's list: b was made before \"other\" but now
    // comes after it.
    b->SetCustomTag("Exit");
    EXPECT_EQ(Found("Exit", true), (std::vector<std::string>{"other", "b"}));
    DestroyNow(b->sceneObject());
    // Clears out entries whose object is gone, here b's, which was destroyed a moment before.
    GOU_CustomTag::TrimNullObjects();
    EXPECT_EQ(Found("Exit", true), (std::vector<std::string>{"other"}));
}

TEST_F(CustomTags, FlagsAreASetAndTemplatesAreLeftOut)
{
    const Ref<GOU_CustomTag> tag = Tagged("a", "T", {"x"});
    // AddFlag reports whether the set changed, so a flag already there and an empty one both give
    // false.
    EXPECT_FALSE(tag->AddFlag("x"));
    EXPECT_FALSE(tag->AddFlag(""));
    EXPECT_EQ(tag->defaultFlag(), "x");
    EXPECT_TRUE(tag->RemoveFlag("x"));
    EXPECT_FALSE(tag->ContainsFlag("x"));
    // Clearing succeeds even though the last flag has already been removed.
    EXPECT_TRUE(tag->ClearFlag());

    const Ref<SceneObject> prefab = SceneObject::CreateTemplate("prefab");
    prefab->AddComponent<GOU_CustomTag>()->SetCustomTag("T");
    // The search includes inactive objects, so the prefab is missing because it is a template, not
    // because it is off.
    EXPECT_EQ(Found("T", true), (std::vector<std::string>{"a"}));
    Clone(prefab);
    EXPECT_EQ(Found("T", true).size(), 2U) << "a copy is registered as it is made";
}

// Three objects share the tag, but one has its camera disabled and one has no camera, so a single
// camera comes back.
TEST_F(CustomTags, CamerasAreFoundByTagWhenTheyAreOn)
{
    const Ref<GOU_CustomTag> main = Tagged("main", "View");
    main->sceneObject()->AddComponent<Camera>();
    const Ref<GOU_CustomTag> off = Tagged("off", "View");
    off->sceneObject()->AddComponent<Camera>()->SetEnabled(false);
    Tagged("none", "View");
    const std::vector<Ref<Camera>> cameras = GOU_CustomTag::FindCamerasWithTag("View");
    ASSERT_EQ(cameras.size(), 1U);
    EXPECT_EQ(cameras[0]->sceneObject()->name(), "main");
}

TEST_F(CustomTags, ASwitchedOffTagIsFoundOnlyWithTheInactiveAndAFlagGoesWhollyWhenRemoved)
{
    const Ref<GOU_CustomTag> off = Tagged("off", "Spawn", {"boss", "elite"});
    Tagged("on", "Spawn");
    off->SetEnabled(false);
    EXPECT_EQ(Found("Spawn"), (std::vector<std::string>{"on"}));
    // Disabling the tag hides it from a plain search without taking it out of the list: it keeps
    // its place ahead of \"on\".
    EXPECT_EQ(Found("Spawn", true), (std::vector<std::string>{"off", "on"}));

    EXPECT_TRUE(off->RemoveFlag("boss"));
    // With \"boss\" gone the default flag moves on to the one that remains.
    EXPECT_EQ(off->defaultFlag(), "elite");
    EXPECT_EQ(off->flags(), (std::vector<std::string>{"elite"}));
}

TEST_F(CustomTags, AsItIsMadeACopyKeepsOneOfEachOfItsFlagsAndNoEmptyOne)
{
    const Ref<GOU_CustomTag> tag = SceneObject::CreateTemplate("prefab")->AddComponent<GOU_CustomTag>();
    // Writing the field directly goes around AddFlag and its checks, so the repeated and the empty
    // flag really are stored in the template. Cloning is what tidies them: four entries become
    // two.
    WriteFields(*tag,
                Value::Map{{"m_tag", Value("Spawn")},
                           {"m_flags", Value(Value::List{Value("elite"), Value("boss"), Value("elite"), Value("")})}});
    const Ref<GOU_CustomTag> copy = Clone(tag);
    EXPECT_EQ(copy->flags(), (std::vector<std::string>{"boss", "elite"}));
    EXPECT_EQ(Found("Spawn", false, GOU_CustomTag::Flags("boss")), (std::vector<std::string>{"prefab(Clone)"}));
}

// Seven flags with one repeat become six, sorted by name and not by arrival: \"fast\" is written
// first and ends up fifth.
TEST_F(CustomTags, FlagsMadeOneOfEachAreInTheirOrderOfName)
{
    const Ref<GOU_CustomTag> tag = SceneObject::CreateTemplate("prefab")->AddComponent<GOU_CustomTag>();
    Value::List flags;
    for (const char* flag : {"fast", "elite", "cursed", "boss", "elite", "armoured", "giant"}) {
        flags.emplace_back(flag);
    }
    WriteFields(*tag, Value::Map{{"m_tag", Value("Spawn")}, {"m_flags", Value(std::move(flags))}});
    EXPECT_EQ(Clone(tag)->flags(), (std::vector<std::string>{"armoured", "boss", "cursed", "elite", "fast", "giant"}));
}

// The asset is used as a plain object, without the engine fixture.
TEST(CustomTagsAsset, ProposesTheFirstFreeNameAndKeepsOneOfEach)
{
    GOU_CustomTagsAsset asset;
    EXPECT_EQ(asset.AddTag(), "CustomTag_0");
    asset._CustomTagList = {"CustomTag_0", "CustomTag_2", "CustomTag_0"};
    // The numbers 0 and 2 are taken, so the gap at 1 is offered. AddTag only proposes the name and
    // does not store it, as the list after Deduplicate shows.
    EXPECT_EQ(asset.AddTag(), "CustomTag_1");
    asset.Deduplicate();
    // The first of the equal names stays where it was.
    EXPECT_EQ(asset._CustomTagList, (std::vector<std::string>{"CustomTag_0", "CustomTag_2"}));
    // An index past the end is ignored.
    asset.RemoveByIndex(5);
    asset.RemoveByValue("CustomTag_2");
    EXPECT_EQ(asset._CustomTagList, (std::vector<std::string>{"CustomTag_0"}));
    asset.RemoveByIndex(1);
    EXPECT_EQ(asset._CustomTagList, (std::vector<std::string>{"CustomTag_0"})) << "one past the end removes nothing";
    asset._CustomTagList.emplace_back("CustomTag_1");
    EXPECT_EQ(asset.AddTag(), "CustomTag_2");
}

} // namespace
