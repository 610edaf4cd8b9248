/*
 * Checks that a level script names its object after its type, sets the custom tag if the object
 * has one, and keeps an exception thrown by a hook from reaching the caller.
 */
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "objects/utilities/GOU_LevelScriptBase.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

class ForestLevel final : public GOU_LevelScriptBase {
    ENGINE_TYPE(ForestLevel, GOU_LevelScriptBase);

public:
    int32_t awakened = 0;

protected:
    void OnAwake() override { ++awakened; }
    void OnPostInitGamePlayScene(const OrvenKit::SValue& /*value*/) override
    {
        throw std::runtime_error("the forest burns");
    }
};

ENGINE_REGISTER(ForestLevel) {}

using LevelScripts = Testing::KitTest;

TEST_F(LevelScripts, NamesAndTagsItsObjectAndGuardsItsHooks)
{
    const Ref<SceneObject> tagged = SceneObject::Create("level");
    // The object stays inactive until both components are on it, so the script finds the tag when
    // it awakes.
    tagged->SetActive(false);
    tagged->AddComponent<GOU_CustomTag>();
    const Ref<ForestLevel> script = tagged->AddComponent<ForestLevel>();
    tagged->SetActive(true);
    EXPECT_EQ(tagged->name(), "{LevelScript-(ForestLevel)}");
    EXPECT_EQ(tagged->GetComponent<GOU_CustomTag>()->customTag(), "LevelScript");
    EXPECT_EQ(script->awakened, 1);

    script->NotifyInitGamePlayScene({});
    // The call above returns although the hook throws, and the message is logged exactly once.
    EXPECT_EQ(log.Take("the forest burns"), 1);

    const Ref<SceneObject> plain = SceneObject::Create("plain");
    plain->AddComponent<ForestLevel>();
    EXPECT_FALSE(plain->GetComponent<GOU_CustomTag>()) << "no tag is added";
}

} // namespace
