/*
 * Checks two effects of the installed binder hooks, each test installing them itself first. A
 * model that wakes with a class override gains the component of that name, and an effect's play
 * passes its owner mask on to the group mask component on the same object.
 */
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/startup/Setup.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/presentation/ModelInfoData.h"
#include "kit/core/presentation/VFXffect.h"
#include "objects/utilities/GOU_BehaviourGroupMask.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

using BinderHooks = Testing::KitTest;

/// A model whose cache is authored on it, waking with a class override.
Ref<SceneObject> WakeModel(std::string_view classOverride)
{
    const Ref<SceneObject> model = SceneObject::Create("model");
    // Inactive while it is put together, so that the cache wakes with its override already set.
    model->SetActive(false);
    model->AddComponent<ModelInfoCache>()->m_classOverride = classOverride;
    model->SetActive(true);
    return model;
}

TEST_F(BinderHooks, AModelGetsTheComponentOfItsClassOverrideOnceAModelHasBeenBound)
{
    Setup::InstallBinderHooks();
    EXPECT_FALSE(WakeModel("SpriteRenderer")->GetComponent<SpriteRenderer>()) << "no model bound yet";

    // This object is given only the data, yet ends up with a cache too, and the override handler
    // changes once; from then on a waking model's override is acted on.
    const Ref<SceneObject> bound = SceneObject::Create("bound");
    bound->SetActive(false);
    bound->AddComponent<ModelInfoData>();
    bound->SetActive(true);
    ASSERT_TRUE(bound->GetComponent<ModelInfoCache>());
    EXPECT_EQ(log.Take("ModelInfoCache ClassOverrideHandler changed."), 1);

    EXPECT_TRUE(WakeModel("SpriteRenderer")->GetComponent<SpriteRenderer>());
    WakeModel("NoSuchClass");
    EXPECT_EQ(log.Take("Unknown ClassOverride: NoSuchClass"), 1);
}

TEST_F(BinderHooks, AnEffectSwitchesOnTheGroupsOfTheOwnerMaskItIsPlayedWith)
{
    Setup::InstallBinderHooks();
    const Ref<SceneObject> effect = SceneObject::Create("effect");
    const Ref<SceneObject> glow = SceneObject::Create("glow", effect->transform());
    glow->SetActive(false);
    // The entry's group is 0b10: a play with 0b01 shares no bit with it and leaves the glow off,
    // while one with 0b10 switches it on.
    const std::vector<GOUtility::GOU_BehaviourGroupMask::ComponentMask> entries{{nullptr, glow, false, false, 0b10}};
    effect->AddComponent<GOUtility::GOU_BehaviourGroupMask>()->SetTargets(&entries);
    const Ref<VFXffect> vfx = effect->AddComponent<VFXffect>();

    vfx->Play(0b01, true);
    EXPECT_FALSE(glow->activeSelf()) << "a mask of another group";
    vfx->Play(0b10, true);
    EXPECT_TRUE(glow->activeSelf());
}

} // namespace
} // namespace TansyGame
