/*
 * Checks a component that writes ambient light values into the scene's render settings and drives
 * a gradient sky from the sun's direction. Which values it writes depends on the ambient mode it
 * takes from the scene as it wakes, so each test prepares the scene first and then calls
 * Ambient(). Writing happens as frames run. The sky is driven on a copy, which stands in for the
 * authored material until the light is destroyed.
 */
#include "engine/core/math/Color.h"
#include "engine/render/lights/Light.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/lighting/GOU_AmbientLight.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

// Builds the shader text of a gradient sky, with or without _UpVector. The two colours have no
// default here, so a material nobody wrote to reads them as Color(), which the tests use to tell
// that a sky was not driven.
std::string GradientSky(bool withUp)
{
    return std::string("@name Skybox/Gradient\n@property vec4 _Color1\n@property vec4 _Color2\n"
                       "@property float _Intensity 1\n@property float _Exponent 1\n") +
           (withUp ? "@property vec4 _UpVector 0 1 0 0\n" : "") +
           "@fragment\nvoid main()\n{\n    outColor = vec4(1.0);\n}\n";
}

class AmbientLights : public Testing::KitTest {
protected:
    Ref<GOU_AmbientLight> Ambient(Ref<Material> sky)
    {
        const Ref<SceneObject> object = SceneObject::Create("ambient");
        // The object is inactive while the fields are filled, so the light wakes with its sun and
        // sky in place. Its ambient mode is not set here, because waking takes that from the scene
        // and would replace it. The sky may be null for tests that are only about the light
        // values.
        object->SetActive(false);
        const Ref<GOU_AmbientLight> ambient = object->AddComponent<GOU_AmbientLight>();
        ambient->sun = sun;
        ambient->syncSunDirectionToSkybox = true;
        ambient->skybox = sky;
        ambient->skyboxTopColor = Color(0, 0, 1, 1);
        ambient->skyboxBottomColor = Color(1, 0.5f, 0, 1);
        ambient->skyboxIntensity = 1.5f;
        ambient->skyboxTopRangeExponent = 0.7f;
        object->SetActive(true);
        return ambient;
    }

    // A reference to the one shared settings object, so assigning to it changes the scene itself
    // and not a copy.
    RenderSettings& scene = RenderSettings::Get();
    // The sun is made while the fixture's members are initialised, after the KitTest base is
    // built, so it exists before any test body calls Ambient().
    Ref<Light> sun = [] {
        const Ref<SceneObject> object = SceneObject::Create("sun");
        object->transform()->SetEulerAngles({90, 0, 0}); // straight down
        const Ref<Light> light = object->AddComponent<Light>();
        light->SetType(LightType::Directional);
        return light;
    }();
};

TEST_F(AmbientLights, WritesTheValuesOfTheScenesOwnMode)
{
    const Color red(1, 0, 0, 1);
    const Color green(0, 1, 0, 1);
    struct Case {
        AmbientMode mode;
        DefaultReflectionMode reflection;
        float intensity, reflectionIntensity;
        Color flat, sky;
    };
    // Taken before the loop and expected again in the cases where a colour must not be written.
    // This holds because the scene starts with the same values that the reset in the loop gives
    // it.
    const Color before = scene.ambientLight;
    const Color beforeSky = scene.ambientSkyColor;
    // The light offers an intensity of 2, a reflection of 0.25, red and green in every case, and
    // the mode picks among them. Skybox takes the intensity, and the reflection too if that is
    // Custom. Flat takes red, Trilight takes green as its sky colour, and Custom takes nothing, so
    // the scene keeps 1, 1 and its old colours.
    for (const Case& c : {Case{AmbientMode::Skybox, DefaultReflectionMode::Skybox, 2, 1, before, beforeSky},
                          Case{AmbientMode::Skybox, DefaultReflectionMode::Custom, 2, 0.25f, before, beforeSky},
                          Case{AmbientMode::Flat, DefaultReflectionMode::Custom, 1, 1, red, beforeSky},
                          Case{AmbientMode::Trilight, DefaultReflectionMode::Custom, 1, 1, before, green},
                          Case{AmbientMode::Custom, DefaultReflectionMode::Custom, 1, 1, before, beforeSky}}) {
        SCOPED_TRACE(EnumName(c.mode));
        // Clears what the case before has written, since the settings are shared by the whole run.
        scene = RenderSettings{};
        scene.ambientMode = c.mode;
        scene.defaultReflectionMode = c.reflection;
        const Ref<GOU_AmbientLight> ambient = Ambient(nullptr);
        EXPECT_EQ(ambient->ambientMode, c.mode) << "taken from the scene as it wakes";
        // These are set after waking, so the frame that follows has to be what carries them into
        // the scene.
        ambient->ambientIntensity = 2;
        ambient->reflectionIntensity = 0.25f;
        ambient->ambientLight = red;
        ambient->ambientSkyColor = green;
        RunFrames();
        EXPECT_EQ(scene.ambientIntensity, c.intensity);
        EXPECT_EQ(scene.reflectionIntensity, c.reflectionIntensity);
        EXPECT_EQ(scene.ambientLight, c.flat);
        EXPECT_EQ(scene.ambientSkyColor, c.sky);
        // Removed at once, so that the next case has only its own light writing to the scene.
        DestroyNow(ambient->sceneObject());
    }
}

TEST_F(AmbientLights, DrivesACopyOfTheAuthoredSkyFromTheSunAndGivesTheOriginalBack)
{
    const Ref<Material> sky = Create<Material>(Shader::FromText(GradientSky(true)));
    // The scene has to show the very material that the light was given, or the light leaves the
    // sky alone.
    scene.skybox = sky;
    const Ref<GOU_AmbientLight> ambient = Ambient(sky);
    RunFrames();

    const Ref<Material> driven = scene.skybox;
    ASSERT_TRUE(driven);
    // The scene now shows a copy. Writing into the authored material would change it for everyone
    // who uses it.
    EXPECT_NE(driven, sky);
    EXPECT_EQ(driven, ambient->skyboxInstance);
    EXPECT_EQ(driven->GetColor(PropertyIdOf("_Color1")), Color(0, 0, 1, 1));
    EXPECT_EQ(driven->GetColor(PropertyIdOf("_Color2")), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(driven->GetFloat(PropertyIdOf("_Intensity")), 1.5f);
    EXPECT_EQ(driven->GetFloat(PropertyIdOf("_Exponent")), 0.7f);
    const Vector4 up = driven->GetVector(PropertyIdOf("_UpVector"));
    EXPECT_NEAR(up.y, 1, 1e-5) << "against the sun, which shines straight down";
    EXPECT_EQ(up.w, 0);
    EXPECT_EQ(sky->GetColor(PropertyIdOf("_Color1")), Color()) << "the authored sky is left alone";

    DestroyNow(ambient->sceneObject());
    EXPECT_EQ(scene.skybox, sky);
    // The reference is still held here but reads as false, because the copy was destroyed along
    // with the light.
    EXPECT_FALSE(driven);
}

TEST_F(AmbientLights, LeavesAnotherSkyAloneAndTheFirstGradientSkyDecidesForTheRun)
{
    const Ref<Material> authored = Create<Material>(Shader::FromText(GradientSky(true)));
    // Made from the same text as the authored sky but a separate material, which shows that the
    // two are matched by identity and not by shader.
    scene.skybox = Create<Material>(Shader::FromText(GradientSky(true)));
    const Ref<GOU_AmbientLight> elsewhere = Ambient(authored);
    RunFrames();
    EXPECT_FALSE(elsewhere->skyboxInstance) << "the scene shows a sky other than the authored one";
    DestroyNow(elsewhere->sceneObject());

    // The light before this one never drove a sky, so it has not settled the question. This
    // gradient sky, which lacks _UpVector, is the first to be driven.
    const Ref<Material> lacking = Create<Material>(Shader::FromText(GradientSky(false)));
    scene.skybox = lacking;
    const Ref<GOU_AmbientLight> first = Ambient(lacking);
    RunFrames();
    DestroyNow(first->sceneObject());

    const Ref<Material> whole = Create<Material>(Shader::FromText(GradientSky(true)));
    scene.skybox = whole;
    const Ref<GOU_AmbientLight> second = Ambient(whole);
    RunFrames();
    // The second light still gets its copy, but nothing is written into it. The decision made for
    // the first sky outlives the light that met it and holds for a complete sky as well.
    ASSERT_TRUE(second->skyboxInstance);
    EXPECT_EQ(second->skyboxInstance->GetColor(PropertyIdOf("_Color1")), Color())
        << "a sky without _UpVector was seen first";
}

TEST_F(AmbientLights, SaveTakesTheScenesValuesAndItsSkysWhichTheTrilightThenKeeps)
{
    const Color equator(0.1f, 0, 0, 1);
    const Color ground(0.2f, 0, 0, 1);
    const Ref<Material> sky = Create<Material>(Shader::FromText(GradientSky(true)));
    // These differ from the values that Ambient() puts on the light, so after Save() they can only
    // have come from the scene's sky.
    sky->SetColor(PropertyIdOf("_Color1"), Color(0, 0, 0.3f, 1));
    sky->SetColor(PropertyIdOf("_Color2"), Color(0, 0, 0.4f, 1));
    sky->SetFloat(PropertyIdOf("_Intensity"), 2.5f);
    sky->SetFloat(PropertyIdOf("_Exponent"), 0.25f);
    scene.ambientMode = AmbientMode::Trilight;
    scene.ambientEquatorColor = equator;
    scene.ambientGroundColor = ground;
    scene.ambientIntensity = 0.75f;
    scene.skybox = sky;
    const Ref<GOU_AmbientLight> ambient = Ambient(nullptr);
    ambient->Save();
    EXPECT_EQ(ambient->ambientMode, AmbientMode::Trilight);
    EXPECT_EQ(ambient->ambientEquatorColor, equator);
    EXPECT_EQ(ambient->ambientGroundColor, ground);
    EXPECT_EQ(ambient->ambientIntensity, 0.75f);
    EXPECT_EQ(ambient->skybox, sky);
    EXPECT_EQ(ambient->skyboxTopColor, Color(0, 0, 0.3f, 1));
    EXPECT_EQ(ambient->skyboxBottomColor, Color(0, 0, 0.4f, 1));
    EXPECT_EQ(ambient->skyboxIntensity, 2.5f);
    EXPECT_EQ(ambient->skyboxTopRangeExponent, 0.25f);

    // Blackened so that the next frame has to write the saved colours back. Without this the scene
    // would still hold them from the setup.
    scene.ambientEquatorColor = Color::Black();
    scene.ambientGroundColor = Color::Black();
    RunFrames();
    EXPECT_EQ(scene.ambientEquatorColor, equator);
    EXPECT_EQ(scene.ambientGroundColor, ground);
}

TEST_F(AmbientLights, TheSkyModesNameTheScenesReflection)
{
    struct Case {
        AmbientMode mode;
        DefaultReflectionMode reflection;
        bool skybox, customSkybox;
    };
    // One light serves all the cases. Its own mode is changed by hand, while the reflection mode
    // is read from the scene at each call.
    const Ref<GOU_AmbientLight> ambient = Ambient(nullptr);
    for (const Case& c : {Case{AmbientMode::Skybox, DefaultReflectionMode::Skybox, true, false},
                          Case{AmbientMode::Skybox, DefaultReflectionMode::Custom, false, true},
                          Case{AmbientMode::Flat, DefaultReflectionMode::Custom, false, false}}) {
        SCOPED_TRACE(EnumName(c.mode));
        ambient->ambientMode = c.mode;
        scene.defaultReflectionMode = c.reflection;
        EXPECT_EQ(ambient->IsSkyboxMode(), c.skybox);
        EXPECT_EQ(ambient->IsCustomSkyboxMode(), c.customSkybox);
    }
}

TEST_F(AmbientLights, WithoutTheSunsSyncTheSkyIsLeftAsAuthored)
{
    const Ref<Material> sky = Create<Material>(Shader::FromText(GradientSky(true)));
    scene.skybox = sky;
    const Ref<GOU_AmbientLight> ambient = Ambient(sky);
    // Turned off after waking but before the first frame, so the light has had no frame in which
    // to drive the sky.
    ambient->syncSunDirectionToSkybox = false;
    RunFrames();
    EXPECT_EQ(scene.skybox, sky);
    EXPECT_FALSE(ambient->skyboxInstance);
}

TEST_F(AmbientLights, ASceneWithoutASkyGetsNoneFromALightThatDroveNoneAsItGoes)
{
    scene.skybox = nullptr;
    // The light has an authored sky but the scene shows none, so they do not match and no copy is
    // made. Giving the authored sky back on destruction would then put a sky into a scene that had
    // none.
    const Ref<GOU_AmbientLight> ambient = Ambient(Create<Material>(Shader::FromText(GradientSky(true))));
    RunFrames();
    ASSERT_FALSE(ambient->skyboxInstance);
    DestroyNow(ambient->sceneObject());
    EXPECT_FALSE(scene.skybox);
}

} // namespace
