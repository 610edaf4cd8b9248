/*
 * Checks the shared ShadowRenderer from both ends: how it aims and draws casters into its depth
 * map, and how receivers learn of that map. Casters are models flagged with SetCastShadows, and
 * their effect is read after RunFrames has let the renderer draw. Receivers are reached through
 * ShaderGlobals, which hold the map, its matrix and keywords, or through material copies that
 * carry the keywords themselves. Mode, enabled state and the global receiver switch decide which
 * keyword is set and where. The fixture supplies the shaders, the camera at the origin and the
 * figures.
 */
#include "ShadowFixture.h"

#include "engine/render/lights/Light.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/RenderTexture.h"
#include "kit/core/gfx/shadows/ShadowRenderer.h"

using namespace Engine;
using namespace OrvenKit;
using namespace OrvenKit::Gfx;
using namespace Testing;

namespace {

using ShadowRendererTest = ShadowTest;

// Looked up both on materials and in the global keywords. The tests below tell the two apart,
// since a receiver may go by either.
constexpr std::string_view kProjectorShadow = "USE_PROJECTOR_SHADOW";

// Makes a light that stays in the scene after the call, so an update given no light can still find
// it. The up vector is +z because these lights point mostly downwards: with the usual +y, a
// forward of (0, -1, 0) would be parallel to it and the rotation undefined.
Ref<Transform> DirectionalLight(Vector3 forward)
{
    const Ref<Light> light = SceneObject::Create("Sun")->AddComponent<Light>();
    light->SetType(LightType::Directional);
    light->transform()->SetRotation(Quaternion::LookRotation(forward, Vector3::Forward()));
    return light->transform();
}

TEST_F(ShadowRendererTest, AimsDownTiltedTowardsTheLightByThirtyDegreesAtMost)
{
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    struct Case {
        Vector3 light;
        Vector3 shadow;
    };
    // The first light leans 45 degrees from straight down and is held to 30, which gives y = -cos
    // 30 = -0.866 and z = sin 30 = 0.5. Straight down stays as it is, and so does the last, at 15
    // degrees (sin 15 = 0.2588).
    for (const Case& c : {Case{{0, -0.7071068F, 0.7071068F}, {0, -0.8660254F, 0.5F}}, Case{{0, -1, 0}, {0, -1, 0}},
                          Case{{0.2588190F, -0.9659258F, 0}, {0.2588190F, -0.9659258F, 0}}}) {
        SCOPED_TRACE(testing::PrintToString(c.light));
        EXPECT_TRUE(renderer->UpdateProjectDirection(std::nullopt, DirectionalLight(c.light)));
        const Vector3 forward = renderer->transform()->forward();
        EXPECT_NEAR(forward.x, c.shadow.x, 1e-5);
        EXPECT_NEAR(forward.y, c.shadow.y, 1e-5);
        EXPECT_NEAR(forward.z, c.shadow.z, 1e-5);
    }
}

TEST_F(ShadowRendererTest, WithoutADirectionalLightAimsByTheGivenDirectionAndSaysSo)
{
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    // Set up without a light, it fell back to 45 degrees down towards +z.
    EXPECT_NEAR(renderer->transform()->forward().y, -0.7071068F, 1e-5);
    // False reports that no light was used. The given (1, -1, 0) leans 45 degrees towards +x, and
    // the same limit of 30 applies, hence x = sin 30 = 0.5.
    EXPECT_FALSE(renderer->UpdateProjectDirection(Vector3(1, -1, 0), nullptr));
    EXPECT_NEAR(renderer->transform()->forward().x, 0.5F, 1e-5);

    // Once a directional light exists it wins over the given direction, even though the call still
    // passes null for the light.
    DirectionalLight({0, -1, 0});
    EXPECT_TRUE(renderer->UpdateProjectDirection(Vector3(1, -1, 0), nullptr));
    EXPECT_NEAR(renderer->transform()->forward().y, -1, 1e-5);
}

TEST_F(ShadowRendererTest, PublishesTheMapItsMatrixIntensityAndDepthParameters)
{
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    ASSERT_TRUE(renderer->isSupported());
    ASSERT_TRUE(renderer->depthMap());
    EXPECT_EQ(renderer->depthMap()->format(), RenderTextureFormat::R8);
    // The map exists and is published before anything has been drawn into it. Zero here means it
    // holds no picture yet.
    EXPECT_EQ(renderer->targetDirty(), 0);

    const ShaderGlobals& globals = ShaderGlobals::Get();
    EXPECT_EQ(globals.GetTexture(PropertyIdOf("_MyShadowMap")), renderer->depthMap());
    EXPECT_FLOAT_EQ(globals.GetFloat(PropertyIdOf("_ShadowIntensity")), 0.6F);
    // The four values hang together: x is 1 - y, and z and w are x and y divided by 1000. The
    // tolerances shrink by the same factor.
    const Vector4 depth = globals.GetVector(PropertyIdOf("_ShadowDepthBufferParams"));
    EXPECT_NEAR(depth.x, -3332.333F, 1e-3);
    EXPECT_NEAR(depth.y, 3333.333F, 1e-3);
    EXPECT_NEAR(depth.z, -3.332333F, 1e-6);
    EXPECT_NEAR(depth.w, 3.333333F, 1e-6);

    // Disabled, receivers see the plain white map.
    renderer->SetEnabled(false);
    // depthMap() is null by now, as the next line confirms, so this inequality proves that a
    // texture is still bound for receivers to sample.
    EXPECT_NE(globals.GetTexture(PropertyIdOf("_MyShadowMap")), renderer->depthMap());
    EXPECT_FALSE(renderer->depthMap());
}

TEST_F(ShadowRendererTest, KeepsItsResolutionAPowerOfTwoAndItsCasterReachPositive)
{
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    struct Case {
        int32_t asked, given;
    };
    // Zero and negative sizes are raised to 64, 100 goes up to the next power of two, 512 is kept,
    // and 20000 stops at the largest side a bitmap may have. The map's width is read with no frame
    // in between, so the map has to follow the setter at once.
    for (const Case& c : {Case{0, 64}, Case{-5, 64}, Case{100, 128}, Case{512, 512}, Case{20000, Bitmap::kMaxSide}}) {
        renderer->SetShadowResolution(c.asked);
        EXPECT_EQ(renderer->GetShadowResolution(), c.given) << c.asked;
        EXPECT_EQ(renderer->depthMap()->width(), c.given) << c.asked;
    }
    // Zero would leave no caster within reach, so the setter puts the default back instead of
    // storing it.
    renderer->SetMaxShadowCasterDistanceSq(0);
    EXPECT_EQ(renderer->maxShadowCasterDistanceSq(), ShadowRenderer::Default_MaxShadowCasterDistanceSq);
}

TEST_F(ShadowRendererTest, DrawsOnlyTaggedCastersNearTheCameraAndClearsTheMapOnceAfterTheLast)
{
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    const Ref<ModelInfoCache> near = Figure({0, 0, 5});
    const Ref<ModelInfoCache> far = Figure({0, 0, 90});
    const Ref<ModelInfoCache> untagged = Figure({1, 0, 5}, "");
    // The flag is set directly, without a ShadowCaster, so this depends on the renderer's own
    // choice among flagged models.
    for (const Ref<ModelInfoCache>& model : {near, far, untagged}) {
        model->SetCastShadows(true);
    }
    RunFrames(1);
    // Models out of reach or without the tag stay listed; they are just not drawn. Asserted,
    // because the lines below index into the list in the order the models were flagged.
    ASSERT_EQ(renderer->renderers().size(), 3U);
    EXPECT_TRUE(renderer->renderers()[0].castShadows);
    EXPECT_FALSE(renderer->renderers()[1].castShadows) << "beyond 80 units";
    EXPECT_EQ(renderer->staticRendererCount(), 1) << "the untagged material is no caster";
    EXPECT_EQ(renderer->shadowCamera()->cullingMask(), 1U << kUnit) << "units alone cast";
    EXPECT_EQ(renderer->targetDirty(), 1);
    EXPECT_EQ(ShaderGlobals::Get().GetMatrix(PropertyIdOf("_MyWorld2ShadowProj")),
              renderer->shadowCamera()->worldToClip())
        << "receivers look up the map as the shadow camera drew it";
    // What was hidden for the picture is back on its layer.
    EXPECT_EQ(far->mainRenderers()[0].renderer->sceneObject()->layer(), kUnit);

    // The far and the untagged model are still flagged, but neither is drawn, so near was the last
    // real caster. The frame after it goes must clear the map, or its shadow would stay on the
    // ground.
    near->SetCastShadows(false);
    RunFrames(1);
    EXPECT_EQ(renderer->staticRendererCount(), 0);
    EXPECT_EQ(renderer->targetDirty(), 0);
}

TEST_F(ShadowRendererTest, WithoutTheBlurShaderDrawsTheMapUnblurredAndSaysSoOnce)
{
    DestroyNow(Shader::FindLoaded(ShadowRenderer::Shader_Blur));
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    Figure({0, 0, 5})->SetCastShadows(true);
    // Three frames, so that a message logged on each draw would be counted three times and not
    // once.
    RunFrames(3);
    EXPECT_EQ(renderer->targetDirty(), 1) << "the map is drawn";
    EXPECT_FALSE(renderer->blur());
    EXPECT_EQ(log.Take("Shader: Hollows/Postprocess/GaussianBlur not found."), 1);
}

TEST_F(ShadowRendererTest, GivesReceiversCopiesThatCarryTheKeywordOnlyForTheirShaders)
{
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    renderer->SetEnableMaterialInstancing(true);
    const Ref<Material> terrain = Create<Material>(ShowroomShader("Diorama/Terrain"));
    terrain->SetName("Ground");
    // Receives by its _ShadowType, but its shader is not one of the receivers'.
    const Ref<Material> other = Create<Material>(ContentShader("Shadows/Blob"));
    other->SetFloat(PropertyIdOf("_ShadowType"), 2);

    std::vector<Ref<MeshRenderer>> grounds;
    // Two renderers share the same pair of materials, which shows whether copies are made per
    // material or per renderer.
    for (int32_t i = 0; i < 2; ++i) {
        const Ref<SceneObject> object = SceneObject::Create("Ground");
        object->SetTag("ShadowReceiver");
        grounds.push_back(object->AddComponent<MeshRenderer>());
        grounds.back()->SetSharedMaterials({terrain, other});
    }

    renderer->RefreshInstancedShadowReceivers(true);
    const Ref<Material> copy = grounds[0]->sharedMaterial();
    EXPECT_NE(copy, terrain);
    EXPECT_EQ(copy->name(), "Ground(Clone)");
    EXPECT_TRUE(copy->IsKeywordEnabled(kProjectorShadow));
    EXPECT_FALSE(terrain->IsKeywordEnabled(kProjectorShadow));
    EXPECT_EQ(grounds[1]->sharedMaterial(), copy) << "one copy for every renderer that shares the material";
    EXPECT_EQ(grounds[0]->sharedMaterials()[1], other);
    // The two grounds have four material slots between them, yet the logged material count is 2,
    // as shared materials are not counted again.
    EXPECT_NE(LogFileText().find("ShadowReceiver count: 2, material count: 2"), std::string::npos);

    // Only the projector's type of receiving counts, not the built-in one.
    for (const float type :
         {ShadowRenderer::ShadowType_Off, ShadowRenderer::ShadowType_Builtin, ShadowRenderer::ShadowType_Projector}) {
        const Ref<Material> ground = Create<Material>(ShowroomShader("Diorama/Terrain"));
        ground->SetFloat(PropertyIdOf("_ShadowType"), type);
        EXPECT_EQ(ShadowRenderer::DoesSupportsProjectorShadow(ground), type == ShadowRenderer::ShadowType_Projector);
    }

    // A copy is known by its name, and only refreshed.
    renderer->SetMode(false);
    EXPECT_EQ(grounds[0]->sharedMaterial(), copy);
    // SetMode alone brings the existing copy up to date. The two keywords are exchanged, so a
    // receiver never has both after a change of mode.
    EXPECT_TRUE(copy->IsKeywordEnabled("USE_SIMPLE_SHADOW"));
    EXPECT_FALSE(copy->IsKeywordEnabled(kProjectorShadow));
}

TEST_F(ShadowRendererTest, GlobalReceiversGoByTheGlobalKeywordsUnlessTheRefreshIsForCopies)
{
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    const ShaderGlobals& globals = ShaderGlobals::Get();
    EXPECT_FALSE(globals.IsKeywordEnabled(kProjectorShadow)) << "a renderer made by code has both switches off";

    renderer->SetGlobalReceiverEnabled(true);
    EXPECT_TRUE(globals.IsKeywordEnabled(kProjectorShadow));
    // Passing true hands the shadow over to the copies, so the global keyword goes off although
    // the global switch is still on. RefreshShaderKeywords then goes by that switch again and
    // restores it.
    renderer->RefreshInstancedShadowReceivers(true);
    EXPECT_FALSE(globals.IsKeywordEnabled(kProjectorShadow));
    renderer->RefreshShaderKeywords();
    EXPECT_TRUE(globals.IsKeywordEnabled(kProjectorShadow));

    renderer->SetMode(false);
    EXPECT_FALSE(globals.IsKeywordEnabled(kProjectorShadow));
    EXPECT_TRUE(globals.IsKeywordEnabled("USE_SIMPLE_SHADOW"));
    // Disabling clears the keyword of the simple mode as well, so receivers are not left in either
    // mode.
    renderer->SetEnabled(false);
    EXPECT_FALSE(globals.IsKeywordEnabled("USE_SIMPLE_SHADOW"));
}

} // namespace
