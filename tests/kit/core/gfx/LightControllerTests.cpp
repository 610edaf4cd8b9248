/*
 * Runs light controllers on a small effect object and reads back the light and the transform that
 * they drive. A controller gets a list of units, each naming a component, a property, a type and
 * two end values. The fixture builds the effect asleep, so a test can still change parents before
 * SetActive starts the run. After that, frames of a quarter of a second move the values by amounts
 * that can be worked out by hand.
 */
#include "engine/core/types/Member.h"
#include "engine/render/lights/Light.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/lights/LightController.h"
#include "support/kit/KitTest.h"

#include <functional>
#include <string>

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

using Unit = LightController::ControllerUnit;

// The curve rises evenly from 0 to 1, so a value is start + (end - start) * t: from 1 to 3 it is 2
// halfway.
Unit MakeUnit(std::string component, std::string property, std::string type, Vector4 start, Vector4 end)
{
    Unit unit;
    unit.m_componentName = std::move(component);
    unit.m_propertyName = std::move(property);
    unit.m_propertyType = std::move(type);
    unit.m_curve = Engine::Curve::Linear(0, 0, 1, 1);
    unit.m_start = start;
    unit.m_end = end;
    return unit;
}

class LightControllers : public Testing::KitTest {
protected:
    LightControllers()
    {
        // Quarter-second frames make one second exactly four frames. The option is set before
        // Restart so that the restarted application runs with it.
        options.drivenFrameSeconds = 0.25;
        Restart();
    }

    /// A controller with these units on a new sleeping effect with a light; woken by the caller.
    Ref<LightController> Make(std::vector<Unit> units, float unitTime = 1)
    {
        m_effect = SceneObject::Create("effect");
        // Put to sleep before the components are added, so that units and unit time are in place
        // by the time the controller wakes.
        m_effect->SetActive(false);
        m_light = m_effect->AddComponent<Light>();
        const Ref<LightController> controller = m_effect->AddComponent<LightController>();
        for (const Unit& unit : units) {
            // AddControllerUnit answers false for a property already listed, so a test that
            // repeats one by mistake fails here.
            EXPECT_TRUE(controller->AddControllerUnit(unit));
        }
        controller->SetUnitTime(unitTime);
        return controller;
    }

    Ref<SceneObject> m_effect;
    Ref<Light> m_light;
};

TEST_F(LightControllers, DriveTheLightAlongItsCurvesInUnitsOfTime)
{
    // The second unit names no property and still drives the colour. The last names a component
    // other than the light, and its 9 must not end up in the light's intensity.
    const Ref<LightController> controller =
        Make({MakeUnit("Light", "intensity", "float", {1, 0, 0, 0}, {3, 0, 0, 0}),
              MakeUnit("Light", "", "Color", {0, 0, 0, 0}, {1, 0.5f, 0, 1}),
              MakeUnit("Transform", "localScale", "Vector3", {1, 1, 1, 0}, {2, 3, 4, 0}),
              MakeUnit("Renderer", "intensity", "float", {9, 0, 0, 0}, {9, 0, 0, 0})},
             2);
    m_effect->SetActive(true);
    EXPECT_FALSE(m_light->enabled()) << "the engine never draws it";

    controller->SetUnitTime(10); // too late for this run
    RunSeconds(1);               // four frames of 0.25 s: halfway along curves of 2 s
    EXPECT_FLOAT_EQ(m_light->intensity(), 2);
    EXPECT_EQ(m_light->color(), Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_EQ(m_effect->transform()->localScale(), Vector3(1.5f, 2, 2.5f));

    // Now 2.5 s have passed on curves of 2 s, so the value must rest at its end and not run on to
    // 3.5.
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(m_light->intensity(), 3) << "held at the curve's end";

    controller->OnSpawned();
    // One frame is 0.25 / 2 = 0.125 of the curve, and 1 + 2 * 0.125 = 1.25. The unit time of 10
    // set earlier is still not in use, as it would give 1.05.
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_light->intensity(), 1.25f) << "a new spawn starts again";
}

TEST_F(LightControllers, SetEachNamedPropertyAndNoOther)
{
    // Under a holder moved and turned, so that a world value and a local one differ.
    struct Case {
        const char* component;
        const char* property;
        const char* type;
        std::function<Vector3(const Light&, const Transform&)> read;
        Vector3 expected;
    };
    // Both floats are read at once, so each case also proves that the other one kept its default:
    // range 10 or intensity 1.
    const auto floats = [](const Light& light, const Transform&) {
        return Vector3(light.range(), light.intensity(), 0);
    };
    for (const Case& c : {
             Case{"Light", "range", "float", floats, {4, 1, 0}},
             Case{"Light", "intensity", "Single", floats, {10, 4, 0}},
             Case{"Transform",
                  "position",
                  "Vector3",
                  [](const Light&, const Transform& t) { return t.position(); },
                  {4, 6, 8}},
             Case{"Transform",
                  "localPosition",
                  "Vector3",
                  [](const Light&, const Transform& t) { return t.localPosition(); },
                  {4, 6, 8}},
             Case{"Transform",
                  "eulerAngles",
                  "Vector3",
                  [](const Light&, const Transform& t) { return t.eulerAngles(); },
                  {4, 6, 8}},
             Case{"Transform",
                  "localEulerAngles",
                  "Vector3",
                  [](const Light&, const Transform& t) { return t.localEulerAngles(); },
                  {4, 6, 8}},
         }) {
        SCOPED_TRACE(std::string(c.component) + "." + c.property);
        // Start and end are the same, so the result does not depend on how far the curve has run;
        // a float unit uses only the first component.
        Make({MakeUnit(c.component, c.property, c.type, {4, 6, 8, 0}, {4, 6, 8, 0})});
        const Ref<SceneObject> holder = SceneObject::Create("holder");
        // With the holder raised by 5, a local y of 6 lies at 11 in the world, so a mix-up of the
        // two spaces fails the check.
        holder->transform()->SetPosition({0, 5, 0});
        holder->transform()->SetEulerAngles({0, 90, 0});
        m_effect->transform()->SetParent(holder->transform());
        m_effect->SetActive(true);
        RunFrames(1);
        const Vector3 value = c.read(*m_light, *m_effect->transform());
        EXPECT_NEAR(value.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(value.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(value.z, c.expected.z, 1e-3f);
        DestroyNow(holder);
    }
}

TEST_F(LightControllers, ListEachPropertyOfAComponentOnce)
{
    const Ref<LightController> controller = Make({MakeUnit("Light", "range", "float", {}, {})});
    // Refused because component and property are already listed; the other type name and start
    // value make no difference.
    EXPECT_FALSE(controller->AddControllerUnit(MakeUnit("Light", "range", "Single", {1, 0, 0, 0}, {})));
    EXPECT_TRUE(controller->AddControllerUnit(MakeUnit("Light", "intensity", "float", {}, {})));
    EXPECT_EQ(controller->ControllerUnitList().size(), 2u);
}

TEST_F(LightControllers, RideOnTheFirstLiveParticle)
{
    const Ref<SceneObject> sparks = SceneObject::Create("sparks");
    sparks->transform()->SetPosition({10, 0, 0});
    const Ref<Engine::ParticleSystem> system = sparks->AddComponent<Engine::ParticleSystem>();
    // In local space and without speed the particle stays at the emitter's origin, which makes its
    // world position exactly (10, 0, 0).
    system->main.simulationSpace = Engine::ParticleSpace::Local;
    system->main.startSpeed = 0.0f;
    system->main.startColor = Color(1, 0.5f, 0, 1);
    // Stopped and emptied, so that no particle is alive until the test emits one.
    system->Stop();
    system->Clear();

    Unit colour = MakeUnit("Light", "color", "Color", {1, 1, 1, 1}, {1, 1, 1, 1});
    Unit place = MakeUnit("Transform", "localPosition", "Vector3", {}, {});
    // Goes through pointers so that the two units themselves are changed; a list of values would
    // hold copies.
    for (Unit* unit : {&colour, &place}) {
        unit->m_needAttachToParticle = true;
        unit->m_attachedSceneObject = sparks;
    }
    Make({colour, place});
    m_effect->transform()->SetParent(SceneObject::Create("holder")->transform());
    // The raised parent tells the spaces apart: (10, 0, 0) written as a local position would end
    // at (10, 5, 0).
    m_effect->transform()->parent()->SetPosition({0, 5, 0});
    m_effect->SetActive(true);
    RunFrames(1);
    // The unit's own curve is white from end to end, so black can only come from the missing
    // particle.
    EXPECT_EQ(m_light->color(), Color(0, 0, 0, 1)) << "opaque black without a live particle";

    system->Emit(1);
    RunFrames(1);
    // The particle's colour comes back in 8-bit channels. Since 0.5 is no whole number of 255ths,
    // the expected colour takes the same way through Color32.
    EXPECT_EQ(m_light->color(), Color(Color32(Color(1, 0.5f, 0, 1))));
    EXPECT_EQ(m_effect->transform()->position(), Vector3(10, 0, 0)) << "a local unit still takes the world position";
}

} // namespace
