/*
 * Checks that scene components and records keep the values they are given, and that a list of
 * objects follows the component that holds it. The first test works on one holder after another,
 * setting a value and reading it back. The second drives a holder object through off, on, off, on
 * and destruction, so each expectation depends on the switches before it.
 */
#include "engine/core/Value.h"
#include "engine/core/types/Codec.h"
#include "engine/core/types/Member.h"
#include "engine/scene/SceneObject.h"
#include "objects/scene/SceneDataHolders.h"
#include "objects/scene/SceneObjectNodeRef.h"
#include "objects/scene/SceneReference.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

using SceneData = Testing::KitTest;

TEST_F(SceneData, HoldersKeepWhatTheyAreGivenAsTheyShould)
{
    const Ref<SceneObject> object = SceneObject::Create("scenery");
    const Ref<StaticBatchingGroup> group = object->AddComponent<StaticBatchingGroup>();
    group->SetGroup("  rocks \t");
    EXPECT_EQ(group->group(), "rocks");
    group->SetGroup("");
    EXPECT_EQ(group->group(), "");

    const Ref<BehaviourBlob> blob = object->AddComponent<BehaviourBlob>();
    Bytes bytes = {1, 2, 3};
    blob->SetData(std::span<const uint8_t>(bytes));
    // Changing the source after the call tells a copy from a view: a stored span would now read 9,
    // 2, 3.
    bytes[0] = 9;
    EXPECT_EQ(blob->GetData(), (Bytes{1, 2, 3})) << "a copy is kept";
    std::optional<Bytes> copy = blob->GetInstancedData();
    // The fourth byte goes into the returned vector only, so the blob must still count 3.
    copy->push_back(4);
    EXPECT_EQ(blob->GetData()->size(), 3u);
    blob->SetData(std::nullopt);
    EXPECT_FALSE(blob->GetData());
    EXPECT_FALSE(blob->GetInstancedData());

    SceneReference scene{.m_Name = "Diorama", .m_Path = "Assets/Scenes/output/Diorama.scene", .m_BuildIndex = -1};
    EXPECT_FALSE(scene.isInBuild());
    // Zero is the lowest index that counts as built, so the check must split at negative numbers,
    // not at zero.
    scene.SetBuildIndex(0);
    EXPECT_TRUE(scene.isInBuild());
    // A reference whose template gives no index names a scene left out of the build.
    SceneReference listed;
    WriteFields({TypeOf<SceneReference>(), &listed}, Value::Map{{"m_Name", "Diorama"}, {"m_Path", "Diorama.scene"}});
    EXPECT_EQ(listed.name(), "Diorama");
    EXPECT_FALSE(listed.isInBuild());

    EXPECT_TRUE(ScriptingDefineSymbols::IsDefined("USE_NATIVE_LUA"));
    EXPECT_FALSE(ScriptingDefineSymbols::IsDefined("use_native_lua"));
    EXPECT_FALSE(ScriptingDefineSymbols::IsDefined(""));
}

TEST_F(SceneData, ANodeRefSwitchesItsObjectsWithItselfAndPutsBackWhatWasRecorded)
{
    const Ref<SceneObject> shown = SceneObject::Create("shown");
    const Ref<SceneObject> hidden = SceneObject::Create("hidden");
    const Ref<SceneObject> holder = SceneObject::Create("holder");
    // Switched off first, so that the list is filled before the component is ever enabled; the
    // next check shows that adding it changed nothing.
    holder->SetActive(false);
    holder->AddComponent<SceneObjectNodeRef>()->sceneObjects = {{shown, true}, {hidden, false}};
    EXPECT_TRUE(hidden->activeSelf());
    holder->SetActive(true);
    EXPECT_TRUE(shown->activeSelf() && hidden->activeSelf()) << "on while it is enabled";
    holder->SetActive(false);
    EXPECT_FALSE(shown->activeSelf() || hidden->activeSelf());
    holder->SetActive(true);
    // Destroyed while on, when both objects are active, so only the recorded false can turn the
    // second one off.
    DestroyNow(holder);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf()) << "as recorded, when it ends";
}

} // namespace
