/*
 * Runs the level's shadow set-up with a sun in the scene, with and without a shadow renderer, and
 * checks the renderer's direction, the global keyword and the components put on the sun.
 */
#include "engine/platform/Files.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/Game.h"
#include "game/assets/SceneLoader.h"
#include "kit/core/gfx/shadows/ShadowRenderer.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "objects/utilities/GOU_SceneObjectGroups.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

using namespace OrvenKit::Gfx;
using ShadowSetup = Testing::KitTest;

// The light shines along its own forward axis, which the rotation turns to the given direction.
Ref<SceneObject> Sun(Vector3 forward)
{
    const Ref<Light> light = SceneObject::Create("Sun")->AddComponent<Light>();
    light->SetType(LightType::Directional);
    light->transform()->SetRotation(Quaternion::LookRotation(forward));
    return light->sceneObject();
}

TEST_F(ShadowSetup, ALevelAimsTheShadowsByItsSunAndKeepsTheGlobalReceiversOn)
{
    Shader::FromText(Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/shaders/Shadows/Projector.shader"));
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    renderer->SetGlobalReceiverEnabled(true);
    // This sun shines down at 45 degrees. The set-up makes the shadows steeper, 60 degrees, and
    // keeps the heading along z: hence -0.866 for y and 0.5 for z.
    const Ref<SceneObject> sun = Sun({0, -0.7071068F, 0.7071068F});

    SceneLoader::SetupShadowRenderer();
    const Vector3 forward = renderer->transform()->forward();
    EXPECT_NEAR(forward.y, -0.8660254F, 1e-5);
    EXPECT_NEAR(forward.z, 0.5F, 1e-5);
    EXPECT_TRUE(ShaderGlobals::Get().IsKeywordEnabled("USE_PROJECTOR_SHADOW"));
    const Ref<GOUtility::GOU_CustomTag> tag = sun->GetComponent<GOUtility::GOU_CustomTag>();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->customTag(), "Light_Scene");
    EXPECT_TRUE(sun->GetComponent<GOUtility::GOU_SceneObjectMutex>());
}

TEST_F(ShadowSetup, WithoutARendererThereIsNothingToSetUp)
{
    // A sun is present, so the missing renderer alone decides, and the set-up must not bring one
    // into being.
    Sun({0, -1, 0});
    SceneLoader::SetupShadowRenderer();
    EXPECT_FALSE(ShadowRenderer::valid());
}

} // namespace
} // namespace TansyGame
