/*
 * Checks two components that hold saved lighting, one for light maps and renderer placement, the
 * other for render settings, and apply it to the scene when they wake or when Load is called. The
 * fixture's Woken helper builds a holder, fills it while it is inactive and then activates it, so
 * most tests see the result of waking. Calling Load afterwards shows what a holder still keeps.
 * Results are read from the shared settings and from the renderers themselves.
 */
#include "engine/render/lights/Light.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "objects/lighting/LightmapSavedData.h"
#include "objects/lighting/RenderSettingsFields.h"
#include "objects/lighting/RenderSettingsSavedData.h"
#include "support/kit/KitTest.h"

#include <array>
#include <cstdint>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

class SavedLighting : public Testing::KitTest {
protected:
    /// Wakes a holder filled by `fill`, as a scene does.
    template <class T>
    Ref<T> Woken(const auto& fill)
    {
        const Ref<SceneObject> object = SceneObject::Create("baked");
        // The object must be off before the component is added. Otherwise the holder would wake
        // before `fill` had run and would find an empty record that is not yet valid.
        object->SetActive(false);
        const Ref<T> data = object->AddComponent<T>();
        fill(*data);
        object->SetActive(true);
        return data;
    }

    std::vector<Ref<Texture>> Textures(int count)
    {
        std::vector<Ref<Texture>> textures;
        for (int i = 0; i < count; ++i) {
            textures.push_back(Create<Texture>());
        }
        return textures;
    }

    LightmapSettings& baked = LightmapSettings::Get();
};

TEST_F(SavedLighting, LightMapsArePlacedOnceAndOnlyWhenEveryListedMapIsThere)
{
    const Ref<MeshRenderer> ground = SceneObject::Create("ground")->AddComponent<MeshRenderer>();
    const Ref<MeshRenderer> gone = SceneObject::Create("gone")->AddComponent<MeshRenderer>();
    const Ref<Mesh> streams = Create<Mesh>();
    const std::vector<Ref<Texture>> colors = Textures(3);
    const std::vector<Ref<Texture>> masks = Textures(2);
    // Leaves the record's first entry pointing at a destroyed renderer. The ground entry behind it
    // must still be placed, so a dead renderer is passed over without ending the loop.
    DestroyNow(gone->sceneObject());

    const Ref<LightmapSavedData> data = Woken<LightmapSavedData>([&](LightmapSavedData& d) {
        d.m_RendererInfo = {{gone, 1, {1, 1, 0, 0}, nullptr}, {ground, 2, {0.5f, 0.5f, 0.25f, 0}, streams}};
        d.m_Lightmaps = colors;
        // Two masks for three colour maps: index 1 gets masks[1] and index 2 is left without one.
        d.m_ShadowMasks = masks;
        d.valid = true;
    });
    EXPECT_EQ(ground->lightmapIndex, 2);
    EXPECT_EQ(ground->lightmapScaleOffset, Vector4(0.5f, 0.5f, 0.25f, 0));
    EXPECT_EQ(ground->additionalVertexStreams(), streams);
    ASSERT_EQ(baked.lightmaps.size(), 3u);
    EXPECT_EQ(baked.lightmaps[1].shadowMask, masks[1]);
    EXPECT_FALSE(baked.lightmaps[2].shadowMask.isSet()) << "the third has no mask";
    EXPECT_EQ(baked.ColorOf(2), colors[2]);

    // Emptying the shared list makes a second installation visible. It stays empty after Load
    // because the holder no longer has the maps it applied on waking.
    baked.lightmaps.clear();
    data->Load();
    EXPECT_TRUE(baked.lightmaps.empty()) << "what was applied on waking is let go";

    // Only the middle map of three is destroyed. The list was emptied above, so finding it still
    // empty shows that the two surviving maps were not installed on their own.
    DestroyNow(colors[1]);
    Woken<LightmapSavedData>([&](LightmapSavedData& d) {
        d.m_Lightmaps = colors;
        d.valid = true;
    });
    EXPECT_TRUE(baked.lightmaps.empty()) << "a missing map leaves the light maps as they were";

    // The map is live and only `valid` is left unset, so the flag alone decides here.
    Woken<LightmapSavedData>([&](LightmapSavedData& d) { d.m_Lightmaps = Textures(1); });
    EXPECT_TRUE(baked.lightmaps.empty()) << "a record that is not valid installs nothing";
}

TEST_F(SavedLighting, RenderSettingsAreSetFromAValidRecordWithTheProbeByChannel)
{
    const Ref<Light> sun = SceneObject::Create("sun")->AddComponent<Light>();
    const Ref<Material> sky = Create<Material>();
    const auto record = [&](bool valid) {
        // `valid` is captured by value because the outer lambda's parameter is gone by the time
        // Woken calls this one. The sky and the sun are locals of the test and outlive the call,
        // so references do.
        return [&, valid](RenderSettingsSavedData& d) {
            d.valid = valid;
            d.ambientMode = AmbientMode::Flat;
            d.ambientLight = Color(0.1f, 0.2f, 0.3f, 1);
            d.fog = true;
            d.fogMode = FogMode::Linear;
            d.skybox = sky;
            d.sun = sun;
            // One coefficient per channel, each at a different index: shr0 is read back at (0, 0),
            // shg8 at (1, 8) and shb4 at (2, 4).
            d.ambientProbe.shr0 = 1;
            d.ambientProbe.shg8 = 2;
            d.ambientProbe.shb4 = 3;
        };
    };
    // The invalid record goes first, while the scene has no skybox yet. After the valid one the
    // null check could not hold.
    Woken<RenderSettingsSavedData>(record(false));
    EXPECT_EQ(RenderSettings::Get().skybox, nullptr) << "a record that is not valid changes nothing";

    Woken<RenderSettingsSavedData>(record(true));
    const RenderSettings& scene = RenderSettings::Get();
    EXPECT_EQ(scene.ambientMode, AmbientMode::Flat);
    EXPECT_EQ(scene.ambientLight, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(scene.fog);
    EXPECT_EQ(scene.fogMode, FogMode::Linear);
    EXPECT_EQ(scene.skybox, sky);
    EXPECT_EQ(scene.sun, sun);
    EXPECT_EQ(scene.ambientProbe.at(0, 0), 1);
    EXPECT_EQ(scene.ambientProbe.at(1, 8), 2);
    EXPECT_EQ(scene.ambientProbe.at(2, 4), 3);
    // Green's first coefficient was never set, so a 1 here would mean that red's value had landed
    // in the wrong channel.
    EXPECT_EQ(scene.ambientProbe.at(1, 0), 0);
}

TEST_F(SavedLighting, ARendererIsPlacedOnceAndAListedDirectionMapThatIsMissingInstallsNoMaps)
{
    const Ref<MeshRenderer> ground = SceneObject::Create("ground")->AddComponent<MeshRenderer>();
    const Ref<LightmapSavedData> data = Woken<LightmapSavedData>([&](LightmapSavedData& d) {
        d.m_RendererInfo = {{ground, 2, {1, 1, 0, 0}, nullptr}};
        d.valid = true;
    });
    ASSERT_EQ(ground->lightmapIndex, 2);
    // Moves the renderer off its placed index, so a second placement would show as 2 again.
    ground->lightmapIndex = 0;
    data->Load();
    EXPECT_EQ(ground->lightmapIndex, 0) << "what was placed on waking is let go";

    std::vector<Ref<Texture>> directions = Textures(2);
    // Both colour maps are live and one direction map is dead, yet nothing is installed: a listed
    // map of either kind holds back the whole set.
    DestroyNow(directions[1]);
    Woken<LightmapSavedData>([&](LightmapSavedData& d) {
        d.m_Lightmaps = Textures(2);
        d.m_LightmapDirs = directions;
        d.valid = true;
    });
    EXPECT_TRUE(baked.lightmaps.empty());
}

TEST_F(SavedLighting, EachSettingAndEachCoefficientOfTheProbeGoesToItsOwnPlace)
{
    using SHL2 = RenderSettingsSavedData::SHL2;
    // The order is red 0 to 8, green 0 to 8, blue 0 to 8, so position i stands for channel i / 9
    // and coefficient i % 9. For example, i = 13 is shg4, which is given 14 and read back at (1,
    // 4). Changing the order here breaks the check at the end.
    const std::array<float SHL2::*, 27> coefficients = {
        &SHL2::shr0, &SHL2::shr1, &SHL2::shr2, &SHL2::shr3, &SHL2::shr4, &SHL2::shr5, &SHL2::shr6,
        &SHL2::shr7, &SHL2::shr8, &SHL2::shg0, &SHL2::shg1, &SHL2::shg2, &SHL2::shg3, &SHL2::shg4,
        &SHL2::shg5, &SHL2::shg6, &SHL2::shg7, &SHL2::shg8, &SHL2::shb0, &SHL2::shb1, &SHL2::shb2,
        &SHL2::shb3, &SHL2::shb4, &SHL2::shb5, &SHL2::shb6, &SHL2::shb7, &SHL2::shb8};
    // The holder wakes with nothing filled in and not valid. The values are written afterwards, so
    // it is the Load passed to the helper that applies them.
    const Ref<RenderSettingsSavedData> data = Woken<RenderSettingsSavedData>([](RenderSettingsSavedData&) {});
    data->valid = true;
    for (size_t i = 0; i < coefficients.size(); ++i) {
        data->ambientProbe.*coefficients[i] = static_cast<float>(i + 1);
    }
    // The helper writes only the plain settings and leaves the probe alone, so the same Load
    // carries both the numbered fields and the 27 coefficients.
    Testing::ExpectEachRenderSettingInItsOwnPlace(*data, [&] { data->Load(); });
    for (int32_t i = 0; i < 27; ++i) {
        EXPECT_EQ(RenderSettings::Get().ambientProbe.at(i / 9, i % 9), static_cast<float>(i + 1)) << i;
    }
}

} // namespace
