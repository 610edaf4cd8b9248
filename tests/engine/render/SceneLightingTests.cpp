/*
 * Renders small scenes and checks the sky and light maps through captured pixels and the built
 * draw list, then checks the coefficient layout of spherical harmonics without a scene. The
 * fixture puts a red-to-blue gradient sky in the global render settings and makes the camera clear
 * to it, so scene tests begin with a sky. Each then changes the camera, material or renderer and
 * captures or builds again to see the effect.
 */
#include "RenderTest.h"

#include "engine/platform/Files.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"

#include <stdexcept>
#include <utility>

using namespace Engine;
using namespace Testing;

namespace {

class SceneLightingTest : public RenderTest {
protected:
    SceneLightingTest()
    {
        const Bytes text = Files::Read(BRIGHTMOOR_SOURCE_DIR "/content/shaders/Skybox/Gradient.shader");
        sky = Create<Material>(Shader::FromText(std::string(AsText(text))));
        sky->SetColor(PropertyIdOf("_Color1"), Color(1, 0, 0, 1));
        sky->SetColor(PropertyIdOf("_Color2"), Color(0, 0, 1, 1));
        RenderSettings::Get().skybox = sky;
        camera->SetClearMode(ClearMode::Skybox);
    }

    // Shared with the render settings, so a property set through it shows in the next capture.
    Ref<Material> sky;
};

} // namespace

TEST_F(SceneLightingTest, TheSkyRunsFromItsTopColourOverheadToItsBottomColourAtTheHorizon)
{
    // Perspective spreads view directions over the screen, so with a level camera y = 4 looks
    // below the horizon and y = 60 above it.
    camera->SetOrthographic(false);
    camera->transform()->SetEulerAngles({-90, 0, 0});
    EXPECT_THAT(Pixel(32, 32), IsAbout(kRed)) << "straight up";
    sky->SetVector(PropertyIdOf("_UpVector"), {0, -1, 0, 0});
    EXPECT_THAT(Pixel(32, 32), IsAbout(kBlue)) << "with the sky upside down";

    camera->transform()->SetEulerAngles({0, 0, 0});
    sky->SetVector(PropertyIdOf("_UpVector"), {0, 1, 0, 0});
    EXPECT_THAT(Pixel(32, 4), IsAbout(kBlue)) << "below the horizon";
    // Short of straight up the gradient is still a blend, so red and blue must both be present.
    const Color32 high = Pixel(32, 60);
    EXPECT_GT(high.r, 60) << "above it, towards the top colour";
    EXPECT_GT(high.b, 60);
}

TEST_F(SceneLightingTest, TheSkyComesFirstAndOnlyForACameraThatClearsToIt)
{
    const Ref<SpriteRenderer> ground = Show(Solid(Color::White()), {0, 0, 64, 8});
    // Even in queue 1000 the sprite has to follow the sky, or the sky would cover its white pixel.
    ground->material()->SetRenderQueue(1000);
    ASSERT_EQ(Build().commands().size(), 2u);
    EXPECT_EQ(Build().commands()[0].material, sky);
    EXPECT_THAT(Pixel(32, 4), IsAbout(kWhite)) << "drawn over the sky";

    camera->SetClearMode(ClearMode::Color);
    EXPECT_EQ(Build().commands().size(), 1u);
    // Clearing to the sky is restored first, so the missing material alone accounts for the lost
    // command.
    camera->SetClearMode(ClearMode::Skybox);
    RenderSettings::Get().skybox = nullptr;
    EXPECT_EQ(Build().commands().size(), 1u);
}

TEST_F(SceneLightingTest, AMeshWithALightMapSlotDrawsWithThatMap)
{
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertices(MakeQuad({0, 0, 8, 8}, {0, 0, 1, 1}, kWhite));
    mesh->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
    const Ref<SceneObject> object = SceneObject::Create("ground");
    object->AddComponent<MeshFilter>()->SetMesh(mesh);
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->properties().SetFloat(PropertyIdOf("_Own"), 2);
    // Keeps the sky out of the list, leaving the mesh as its single command.
    camera->SetClearMode(ClearMode::Color);

    const Ref<Texture> night = Solid(Color(0, 0, 0.3f, 1));
    // Slot 0 is empty and slot 1 holds the map; index 2 equals the size, the first past the end.
    LightmapSettings::Get().lightmaps = {{}, {.lightmapColor = night}};
    // Builds anew on each call, so changes to the renderer since the last one are seen.
    const auto drawn = [&]() -> const PropertyBlock& {
        const DrawList& list = Build();
        EXPECT_EQ(list.commands().size(), 1u);
        return *list.commands()[0].properties;
    };
    EXPECT_FALSE(drawn().GetTexture(PropertyIdOf("_LightMap"))) << "a renderer without a slot";

    renderer->lightmapIndex = 1;
    renderer->lightmapScaleOffset = {0.5f, 0.5f, 0.5f, 0};
    EXPECT_EQ(drawn().GetTexture(PropertyIdOf("_LightMap")), night);
    EXPECT_EQ(drawn().GetVector(PropertyIdOf("_LightMapST")), Vector4(0.5f, 0.5f, 0.5f, 0));
    EXPECT_EQ(drawn().GetFloat(PropertyIdOf("_Own")), 2) << "with its own values";
    EXPECT_FALSE(renderer->properties().GetTexture(PropertyIdOf("_LightMap"))) << "which are left as they were";

    renderer->lightmapIndex = 2;
    EXPECT_FALSE(drawn().GetTexture(PropertyIdOf("_LightMap"))) << "a slot beyond the maps";
}

TEST(SphericalHarmonics, KeepEachChannelsNineCoefficientsInARowAndRefuseAnyOther)
{
    // As a file lists them: the red channel's nine, then the green's, then the blue's.
    SphericalHarmonicsL2 light;
    // Each value equals its flat position, channel * 9 + index: channel 2, index 3 gives 21.
    for (size_t i = 0; i < light.values.size(); ++i) {
        light.values.at(i) = static_cast<float>(i);
    }
    EXPECT_EQ(light.at(0, 8), 8);
    EXPECT_EQ(light.at(1, 0), 9);
    EXPECT_EQ(std::as_const(light).at(2, 3), 21);
    // Channel and index are each bounded: {0, 9} would otherwise land on position 9, green's first
    // value.
    for (const auto& [channel, index] : {std::pair{0, 9}, std::pair{3, 0}, std::pair{-1, 0}, std::pair{0, -1}}) {
        EXPECT_THROW(light.at(channel, index), std::out_of_range) << channel << " " << index;
    }
}
