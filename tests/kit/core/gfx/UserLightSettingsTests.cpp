/*
 * Checks the values that the directional light and the light settings publish as shader globals
 * and keywords. The components write on enabling, through their setters or in a frame's update,
 * and the tests read the globals back by name. Because those globals are shared, the tests also
 * cover what the last component to be disabled resets. Settings are mostly written as fields on a
 * sleeping object, so that they are in place when it wakes. The attenuation formula is tested by
 * itself, without a scene.
 */
#include "engine/core/types/Member.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/PropertyId.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/lights/UserDirectionalLight.h"
#include "kit/core/gfx/lights/UserLightSettings.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

Vector4 Global(std::string_view name)
{
    return ShaderGlobals::Get().GetVector(PropertyIdOf(name));
}

float GlobalFloat(std::string_view name)
{
    return ShaderGlobals::Get().GetFloat(PropertyIdOf(name));
}

void ExpectVector(Vector4 actual, Vector4 expected)
{
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
    }
}

using SceneLights = Testing::KitTest;

TEST_F(SceneLights, DirectionalLightPointsShadersTowardsItselfAndKeepsItsLastValuesWhenDark)
{
    const Ref<SceneObject> sun = SceneObject::Create("sun");
    // Looking straight down, the light needs another up vector than the usual one, which would be
    // parallel to the view. The shaders get the opposite direction, (0, 1, 0).
    sun->transform()->SetRotation(Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}));
    const Ref<Light> light = sun->AddComponent<Light>();
    light->SetColor(Color(1, 0.5f, 0.25f, 0.5f));
    light->SetIntensity(2);
    const Ref<UserDirectionalLight> directional = sun->AddComponent<UserDirectionalLight>();
    RunFrames(1);

    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(light->type(), Engine::LightType::Directional);
    EXPECT_TRUE(ShaderGlobals::Get().IsKeywordEnabled(UserDirectionalLight::ShaderKeyword));
    ExpectVector(Global("_User_WorldSpaceLightPos0"), {0, 1, 0, 0});
    // The intensity scales the three colours, (1, 0.5, 0.25) * 2, and leaves alpha at 0.5.
    ExpectVector(Global("_User_LightColor0"), {2, 1, 0.5f, 0.5f}); // alpha as authored

    // Colour and direction both change, so the old values below prove that a black light publishes
    // neither.
    light->SetColor(Color::Black());
    sun->transform()->SetRotation(Quaternion::LookRotation({1, 0, 0}));
    RunFrames(1);
    ExpectVector(Global("_User_WorldSpaceLightPos0"), {0, 1, 0, 0});
    ExpectVector(Global("_User_LightColor0"), {2, 1, 0.5f, 0.5f});

    // Switched on, the light is the engine's to draw, and the shaders keep what they had.
    light->SetEnabled(true);
    light->SetColor(Color::White());
    RunFrames(1);
    ExpectVector(Global("_User_LightColor0"), {2, 1, 0.5f, 0.5f});
    light->SetEnabled(false);

    // A second one is reported; only the last disable resets.
    const Ref<SceneObject> moon = SceneObject::Create("moon");
    moon->AddComponent<Light>();
    const Ref<UserDirectionalLight> second = moon->AddComponent<UserDirectionalLight>();
    EXPECT_EQ(log.Take("More than 1 UserDirectionalLight have been found in scene"), 1);
    EXPECT_EQ(UserDirectionalLight::sharedInstance(), directional);
    // With one of the two still enabled the keyword has to stay; the reset comes with the last
    // one.
    second->SetEnabled(false);
    EXPECT_TRUE(ShaderGlobals::Get().IsKeywordEnabled(UserDirectionalLight::ShaderKeyword));
    directional->SetEnabled(false);
    EXPECT_FALSE(ShaderGlobals::Get().IsKeywordEnabled(UserDirectionalLight::ShaderKeyword));
    ExpectVector(Global("_User_WorldSpaceLightPos0"), {0, 0, 0, 0});
    ExpectVector(Global("_User_LightColor0"), {0, 0, 0, 1});
}

TEST_F(SceneLights, LinearSettingsTakeTheGammaFormOfAnIntensityAndTheLinearFormOfAColour)
{
    // Worked by hand from the sRGB curve: 2 in gamma form is 1.35326, and 0.5 in linear form 0.21404.
    Engine::LightingSettings& lighting = Engine::LightingSettings::Get();
    // The lighting settings are one shared object, so a copy is kept and written back to spare
    // later tests the changes.
    const Engine::LightingSettings before = lighting;
    lighting.lightsUseLinearIntensity = true;
    const Ref<SceneObject> sun = SceneObject::Create("sun");
    const Ref<Light> light = sun->AddComponent<Light>();
    light->SetColor(Color(1, 0.5f, 0.25f, 1));
    light->SetIntensity(2);
    sun->AddComponent<UserDirectionalLight>();
    RunFrames(1);
    // Only the intensity is converted here: 1.35326 times 1, 0.5 and 0.25.
    ExpectVector(Global("_User_LightColor0"), {1.35326f, 0.67663f, 0.33832f, 1});
    // And each channel of 1, 0.5 and 0.25 in linear form.
    lighting.linearColorSpace = true;
    // An intensity of 1 is the same in both forms, which leaves the conversion of the colour alone
    // to be seen.
    light->SetIntensity(1);
    RunFrames(1);
    ExpectVector(Global("_User_LightColor0"), {1, 0.21404f, 0.050876f, 1});

    lighting = before;
    lighting.linearColorSpace = true;
    const Ref<UserLightSettings> settings = SceneObject::Create("settings")->AddComponent<UserLightSettings>();
    // The field is written first, and switching the spot light on then publishes it. Its 0.5 is
    // converted in the three colours but stays as it is in the fourth component.
    Engine::WriteFields(Engine::Instance(*settings), Value::Map{{"m_SpotPointLight_Intensity", 0.5f}});
    settings->SetSpotPointLightEnabled(true);
    ExpectVector(Global("_SpotPointLight_Color"), {0.21404f, 0.21404f, 0.21404f, 0.5f});
    lighting = before;
}

TEST_F(SceneLights, SettingsHonourAComplexModeOnceThenScaleByTheGlobalFactor)
{
    const Ref<SceneObject> object = SceneObject::Create("settings");
    object->SetActive(false);
    const Ref<UserLightSettings> settings = object->AddComponent<UserLightSettings>();
    Engine::WriteFields(
        Engine::Instance(*settings),
        Value::Map{{"m_GITuningMode", "Complex"}, {"m_GlobalIntensity", 2}, {"m_GlobalDirectLightIntensity", 3}});
    object->SetActive(true);
    // The complex mode multiplies: 2 * 3 = 6 for direct light, while the diffuse factor, left at
    // its default, gives 2 * 1 = 2.
    EXPECT_EQ(GlobalFloat("_User_GlobalDirectLightIntensity"), 6.0f);
    EXPECT_EQ(GlobalFloat("_User_GlobalIndirectDiffuseIntensity"), 2.0f);

    // After this call only the last argument counts. If the others were still multiplied in, they
    // would give 1.5, 2 and 2.5 in place of 0.5.
    settings->SetGlobalLightIntensity(3, 4, 5, 0.5f);
    EXPECT_EQ(GlobalFloat("_User_GlobalDirectLightIntensity"), 0.5f);
    EXPECT_EQ(GlobalFloat("_User_GlobalIndirectSpecularIntensity"), 0.5f);

    settings->SetEnabled(false);
    EXPECT_EQ(GlobalFloat("_User_GlobalDirectLightIntensity"), 1.0f) << "defaults once none is enabled";
}

TEST_F(SceneLights, SettingsScaleEachIntensityByTheGlobalOneOnlyInTheComplexModes)
{
    struct Case {
        const char* mode;
        float direct;
        float diffuse;
        float specular;
    };
    // The complex modes give 2 * 3, 2 * 4 and 2 * 5; the simple ones ignore the separate factors
    // and publish the global 2 for each.
    for (const Case& c : {Case{"Complex", 6, 8, 10}, Case{"Complex_BakedOnly", 6, 8, 10}, Case{"Simple", 2, 2, 2},
                          Case{"Simple_BakedOnly", 2, 2, 2}}) {
        SCOPED_TRACE(c.mode);
        const Ref<SceneObject> object = SceneObject::Create("settings");
        object->SetActive(false);
        const Ref<UserLightSettings> settings = object->AddComponent<UserLightSettings>();
        Engine::WriteFields(Engine::Instance(*settings), Value::Map{{"m_GITuningMode", c.mode},
                                                                    {"m_GlobalIntensity", 2},
                                                                    {"m_GlobalDirectLightIntensity", 3},
                                                                    {"m_GlobalIndirectDiffuseIntensity", 4},
                                                                    {"m_GlobalIndirectSpecularIntensity", 5}});
        object->SetActive(true);
        EXPECT_EQ(GlobalFloat("_User_GlobalDirectLightIntensity"), c.direct);
        EXPECT_EQ(GlobalFloat("_User_GlobalIndirectDiffuseIntensity"), c.diffuse);
        EXPECT_EQ(GlobalFloat("_User_GlobalIndirectSpecularIntensity"), c.specular);
        // Destroyed at once, so that the next case starts without enabled settings from this one.
        DestroyNow(object);
    }
}

TEST_F(SceneLights, AViewLightShinesOnlyWithAColourAndAnIntensityAndFallsOffOverItsTwoRanges)
{
    const Ref<SceneObject> object = SceneObject::Create("settings");
    object->SetActive(false);
    const Ref<UserLightSettings> settings = object->AddComponent<UserLightSettings>();
    struct Case {
        const char* what;
        float intensity;
        const char* color;
        bool shines;
    };
    for (const Case& c : {Case{"lit", 2, "#FFFFFFFF", true}, Case{"no intensity", 0, "#FFFFFFFF", false},
                          Case{"black", 2, "#000000FF", false}}) {
        SCOPED_TRACE(c.what);
        // One object serves all cases, so it is put to sleep before its fields change and
        // publishes them when it wakes again.
        object->SetActive(false);
        Engine::WriteFields(Engine::Instance(*settings), Value::Map{{"m_ViewLight_Enabled", true},
                                                                    {"m_ViewLight_Color", c.color},
                                                                    {"m_ViewLight_Intensity", c.intensity},
                                                                    {"m_ViewLight_SpreadAttenFactor", 8},
                                                                    {"m_ViewLight_SpreadRange", 2},
                                                                    {"m_ViewLight_ViewAttenFactor", 9},
                                                                    {"m_ViewLight_ViewRange", 3}});
        object->SetActive(true);
        EXPECT_EQ(ShaderGlobals::Get().IsKeywordEnabled("_VIEW_LIGHT_ON"), c.shines);
        if (c.shines) {
            // White times an intensity of 2, and unlike the directional light's this alpha is
            // scaled too.
            ExpectVector(Global("_View_LightColor"), {2, 2, 2, 2});
            // Each factor is divided by its squared range, 8 / 2² = 2 and 9 / 3² = 1, and the
            // ranges themselves follow.
            ExpectVector(Global("_View_LightAtten"), {8 / 4.0f, 9 / 9.0f, 2, 3});
        }
    }
}

TEST_F(SceneLights, SpotPointLightFollowsItsSettingsAndRaisesAZeroRange)
{
    const Ref<SceneObject> object = SceneObject::Create("settings");
    const Ref<UserLightSettings> settings = object->AddComponent<UserLightSettings>();
    Engine::WriteFields(Engine::Instance(*settings),
                        Value::Map{{"m_SpotPointLight_Range", 0}, {"m_SpotPointLight_Intensity", 2}});
    settings->SetSpotPointLightEnabled(true);
    EXPECT_TRUE(ShaderGlobals::Get().IsKeywordEnabled("_SPOT_POINT_LIGHT_ON"));
    // A range of 0 would divide by zero. The first two numbers equal 25 / 0.01² and 1 / 0.01,
    // those of a small range in its place.
    ExpectVector(Global("_SpotPointLight_Atten"), {250000, 100, 0.3f, 0.7f});
    ExpectVector(Global("_SpotPointLight_Color"), {2, 2, 2, 2});

    object->transform()->SetPosition({1, 2, 3});
    // The position needs a frame to reach the shaders, whereas the switch above publishes within
    // the call.
    RunFrames(1);
    ExpectVector(Global("_SpotPointLight_Position"), {1, 2, 3, 0});

    settings->SetSpotPointLightEnabled(false);
    EXPECT_FALSE(ShaderGlobals::Get().IsKeywordEnabled("_SPOT_POINT_LIGHT_ON"));
    ExpectVector(Global("_SpotPointLight_Atten"), {0, 0, 0, 0});

    // The last settings to go put the spot light out with the rest of the defaults.
    settings->SetSpotPointLightEnabled(true);
    // Makes sure the light is on again, or the zeros below would prove nothing about the
    // deactivation.
    ASSERT_NE(Global("_SpotPointLight_Atten")[0], 0.0f);
    object->SetActive(false);
    EXPECT_FALSE(ShaderGlobals::Get().IsKeywordEnabled("_SPOT_POINT_LIGHT_ON"));
    ExpectVector(Global("_SpotPointLight_Atten"), {0, 0, 0, 0});
}

TEST(UserLightSettingsMath, AttenuationFallsToZeroAtTheRange)
{
    struct Case {
        float squaredRatio;
        float expected;
    };
    // Below a squared ratio of 0.64 the value is 1 / (1 + 25 * r), so 0.5 gives 1 / 13.5. From
    // there a linear factor, (1 - r) / 0.36, pulls it to zero at 1: for 0.9 that is 0.1 / 0.36 on
    // top of 1 / 23.5.
    for (const Case& c :
         {Case{0, 1}, Case{0.5f, 1 / 13.5f}, Case{0.9f, 1 / 23.5f * 0.1f / 0.36f}, Case{1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.squaredRatio);
        EXPECT_NEAR(UserLightSettings::AttenuateNormalized(c.squaredRatio), c.expected, 1e-6f);
    }
}

} // namespace
