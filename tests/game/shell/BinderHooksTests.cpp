#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/startup/Setup.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/presentation/ModelInfoData.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

using BinderHooks = Testing::KitTest;

/// A model whose cache is authored on it, waking with a class override.
Ref<SceneObject> WakeModel(std::string_view classOverride)
{
    const Ref<SceneObject> model = SceneObject::Create("model");
    model->SetActive(false);
    model->AddComponent<ModelInfoCache>()->m_classOverride = classOverride;
    model->SetActive(true);
    return model;
}

TEST_F(BinderHooks, AModelGetsTheComponentOfItsClassOverrideOnceAModelHasBeenBound)
{
    Setup::InstallBinderHooks();
    EXPECT_FALSE(WakeModel("SpriteRenderer")->GetComponent<SpriteRenderer>()) << "no model bound yet";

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

} // namespace
} // namespace TansyGame
