/*
 * Drives a lightmap switcher through DoSwitch and checks what reaches the shared light map and
 * render settings, a reflection probe, listed behaviours and objects, and a renderer's material.
 * The fixture places one switcher in the scene, and each test fills its list of sets directly
 * before switching by name. Where a test depends on the work done after loading, it calls
 * OnFieldsLoaded itself once the list is in place. Lamps write their toggles into a journal held
 * by the fixture, so the order of a switch can be compared as a plain list.
 */
#include "engine/core/types/Register.h"
#include "engine/render/lights/ReflectionProbe.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/render/materials/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "objects/lighting/GOU_LightmapSwitcher.h"
#include "objects/lighting/RenderSettingsFields.h"
#include "objects/materials/GOU_MaterialCache.h"
#include "support/kit/KitTest.h"

#include <optional>
#include <vector>

using namespace Engine;
using namespace GOUtility;
using Set = GOU_LightmapSwitcher::LightmapData;

namespace {

/// Notes when it is switched on and off.
class Lamp final : public Behaviour {
    ENGINE_TYPE(Lamp, Behaviour);

public:
    // While this is null a toggle goes unrecorded. The tests set it only after the lamp's starting
    // state is settled, so the journal holds nothing but what the switch caused.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnEnabled() override { Note("on"); }
    void OnDisabled() override { Note("off"); }

private:
    void Note(std::string_view what)
    {
        if (journal) {
            journal->push_back(sceneObject()->name() + " " + std::string(what));
        }
    }
};

} // namespace

ENGINE_REGISTER(Lamp) {}

namespace {

class LightmapSwitchers : public Testing::KitTest {
protected:
    std::vector<Ref<Texture>> Textures(int count)
    {
        std::vector<Ref<Texture>> textures;
        for (int i = 0; i < count; ++i) {
            textures.push_back(Create<Texture>());
        }
        return textures;
    }

    Ref<GOU_LightmapSwitcher> switcher = SceneObject::Create("lighting")->AddComponent<GOU_LightmapSwitcher>();
    // A reference, not a copy, so an assertion made after a switch reads the state that switch
    // left behind.
    LightmapSettings& baked = LightmapSettings::Get();
    /// What the lamps note. It outlives the engine's run, whose end switches them off.
    std::vector<std::string> journal;
};

TEST_F(LightmapSwitchers, SwitchesToTheSetOfANameInAnyCase)
{
    // The one light probe gives the later switch to night something to clear.
    Set day{.name = "day", .lightmaps = Textures(1), .lightProbes = {SphericalHarmonicsL2{}}};
    day.renderSettings = GOU_LightmapSwitcher::RenderSettings{.ambientIntensity = 1};
    const Ref<ReflectionProbe> probe = SceneObject::Create("probe")->AddComponent<ReflectionProbe>();
    const Ref<Texture> moonlit = Create<Texture>();
    // The lists differ in length: three colour maps, two direction maps and no shadow masks. Three
    // entries are expected, where index 1 carries lightmapsDir[1] and index 2 has a colour map but
    // an unset direction.
    Set night{.name = "night",
              .lightmapsMode = LightmapsMode::CombinedDirectional,
              .lightmaps = Textures(3),
              .lightmapsDir = Textures(2),
              .reflectionProbeBindings = {{probe, moonlit}, {probe, nullptr}}};
    night.renderSettings = GOU_LightmapSwitcher::RenderSettings{.ambientIntensity = 0.3f};
    switcher->m_lightSettings = {day, night};

    EXPECT_TRUE(switcher->DoSwitch("day"));
    EXPECT_EQ(baked.bakedProbes.size(), 1u);
    EXPECT_EQ(RenderSettings::Get().ambientIntensity, 1);

    EXPECT_TRUE(switcher->DoSwitch("NIGHT"));
    ASSERT_EQ(baked.lightmaps.size(), 3u);
    EXPECT_EQ(baked.lightmaps[0].lightmapColor, night.lightmaps[0]);
    EXPECT_EQ(baked.lightmaps[1].lightmapDir, night.lightmapsDir[1]);
    EXPECT_FALSE(baked.lightmaps[2].lightmapDir.isSet());
    EXPECT_FALSE(baked.lightmaps[0].shadowMask.isSet() || baked.lightmaps[2].shadowMask.isSet());
    EXPECT_TRUE(baked.bakedProbes.empty()) << "a set without probes clears them";
    EXPECT_EQ(baked.lightmapsMode, LightmapsMode::CombinedDirectional);
    EXPECT_EQ(RenderSettings::Get().ambientIntensity, 0.3f);
    // Both bindings name the same probe and the null one comes last, so applying it in list order
    // would have replaced the moonlit texture.
    EXPECT_EQ(probe->texture(), moonlit) << "a binding without a cube map is passed over";

    EXPECT_FALSE(switcher->DoSwitch("dusk"));
    EXPECT_EQ(baked.lightmaps.size(), 3u) << "an unknown name changes nothing";
}

TEST_F(LightmapSwitchers, AnEmptyNameTakesTheFirstSetNamedOrNot)
{
    const Set first{.lightmaps = Textures(1)};
    // The sets hold one and two maps, so a count of 1 afterwards shows that index 0 was taken.
    switcher->m_lightSettings = {first, Set{.name = "night", .lightmaps = Textures(2)}};
    EXPECT_TRUE(switcher->DoSwitch(""));
    ASSERT_EQ(baked.lightmaps.size(), 1u);
    EXPECT_EQ(baked.lightmaps[0].lightmapColor, first.lightmaps[0]);

    // Fills in what the sets lack: the unnamed one at index 0 is named after its position, and the
    // named one at index 1 has the switcher as its owner. The generated name can then be switched
    // to in any case, like an authored one.
    switcher->OnFieldsLoaded();
    EXPECT_EQ(switcher->m_lightSettings[0].name, "lightmap_data_0");
    EXPECT_EQ(switcher->m_lightSettings[1].owner, switcher);
    EXPECT_TRUE(switcher->DoSwitch("LIGHTMAP_DATA_0"));

    // With no sets at all there is no first one to take, so even the empty name returns false.
    EXPECT_FALSE(SceneObject::Create("empty")->AddComponent<GOU_LightmapSwitcher>()->DoSwitch(""));
}

TEST_F(LightmapSwitchers, EverythingGoesOffBeforeAnythingComesOn)
{
    const auto lamp = [&](std::string_view name, bool on) {
        const Ref<Lamp> made = SceneObject::Create(name)->AddComponent<Lamp>();
        // The enabled state is set before the journal is attached, which keeps this call out of
        // the expected list.
        made->SetEnabled(on);
        made->journal = &journal;
        return made;
    };
    const Ref<Lamp> a = lamp("A", false);
    const Ref<Lamp> b = lamp("B", true);
    const Ref<SceneObject> c = SceneObject::Create("C");
    // C is inactive before its lamp is added, so the lamp first comes on when the switch activates
    // the object. Its entry lists the scene object rather than a behaviour, which covers the other
    // kind of target.
    c->SetActive(false);
    c->AddComponent<Lamp>()->journal = &journal;
    // The list reads A on, B off, C on. The journal must read B off, A on, C on: the entry that
    // goes off moves ahead, while the two that come on keep their order.
    switcher->m_lightSettings = {Set{.objectStatus = {{.behaviour = a, .active = true},
                                                      {.behaviour = b, .active = false},
                                                      {.sceneObject = c, .active = true}}}};

    EXPECT_TRUE(switcher->DoSwitch({}));
    EXPECT_EQ(journal, (std::vector<std::string>{"B off", "A on", "C on"}));
    // Guards against getting the off-first order by sorting the stored list, since A must still be
    // at index 0.
    EXPECT_EQ(switcher->m_lightSettings[0].objectStatus[0].behaviour, a) << "the authored order stays";
}

TEST_F(LightmapSwitchers, EachRenderSettingOfASetGoesToItsOwnPlaceAndASetWithoutMapsKeepsTheScenes)
{
    const std::vector<Ref<Texture>> maps = Textures(2);
    switcher->m_lightSettings = {Set{.name = "day", .lightmaps = maps}, Set{.name = "fog"}};
    ASSERT_TRUE(switcher->DoSwitch("day"));
    // Refers to the optional inside the switcher's own list, so values written through it are what
    // the next DoSwitch reads. Replacing or growing m_lightSettings from here on would leave this
    // reference dangling.
    std::optional<GOU_LightmapSwitcher::RenderSettings>& fog = switcher->m_lightSettings[1].renderSettings;
    // The shared helper does not cover this colour, so it is set here and compared separately
    // below.
    fog = GOU_LightmapSwitcher::RenderSettings{.subtractiveShadowColor = Color(0, 0, 1, 1)};
    GOU_LightmapSwitcher::RenderSettings& settings = *fog;
    Testing::ExpectEachRenderSettingInItsOwnPlace(settings, [&] { EXPECT_TRUE(switcher->DoSwitch("fog")); });
    EXPECT_EQ(RenderSettings::Get().subtractiveShadowColor, Color(0, 0, 1, 1));
    ASSERT_EQ(baked.lightmaps.size(), 2u) << "a set without light maps leaves the scene's";
    EXPECT_EQ(baked.lightmaps[1].lightmapColor, maps[1]);
}

TEST_F(LightmapSwitchers, ASetSwitchesTheMaterialsOnlyToTheGroupItNames)
{
    const Ref<Material> red = Create<Material>();
    const Ref<Material> blue = Create<Material>();
    const Ref<MeshRenderer> wall = SceneObject::Create("wall")->AddComponent<MeshRenderer>();
    wall->SetSharedMaterials({red});
    const Ref<SceneObject> lighting = switcher->sceneObject();
    // The object stays off while both components are added and filled, so their lists are complete
    // by the time it is switched on again.
    lighting->SetActive(false);
    MaterialBinding binding;
    binding.renderer = wall;
    binding.materials.first = MaterialPair(0, true, red);
    lighting->AddComponent<GOU_MaterialCache>()->m_materialBindings.push_back(binding);
    lighting->AddComponent<GOU_MaterialSwitcher>()->m_switchGroups = {{"Night", {{wall, blue, 0}}}};
    lighting->SetActive(true);
    // The set's name and its group's name are separate strings, and only the second set names a
    // group.
    switcher->m_lightSettings = {Set{.name = "day"}, Set{.name = "night", .materialGroup = "Night"}};
    // The list was assigned from code, so the step that gives the sets their owner is run by hand.
    switcher->OnFieldsLoaded();

    // Day has to come first: the wall is still red here, so a group applied by mistake would show.
    EXPECT_TRUE(switcher->DoSwitch("day"));
    EXPECT_EQ(wall->sharedMaterial(), red) << "a set without a group leaves the materials";
    EXPECT_TRUE(switcher->DoSwitch("night"));
    EXPECT_EQ(wall->sharedMaterial(), blue);
}

} // namespace
