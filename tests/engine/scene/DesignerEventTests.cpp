/*
 * Exercises events whose calls are stored as data: a target, a method name and an argument. The
 * tests fill `calls`, invoke the event or click a button that holds one, and read back the
 * counters of two small behaviours. Names are looked up among the methods that a type registers,
 * so a method must be registered here before a call can reach it. The fixture gives each test a
 * fresh lamp on its own object, to which tests add a second behaviour, a listener or a clone.
 */
#include "engine/core/types/Register.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DesignerEvent.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "support/engine/EngineTest.h"

using namespace Engine;

namespace {

class Lamp : public Behaviour {
    ENGINE_TYPE(Lamp, Behaviour);

public:
    void Toggle() { ++toggles; }
    void Dim(float level) { levels.push_back(level); }

    int32_t toggles = 0;
    std::vector<float> levels;
    DesignerEvent<float> onLevel;
};

ENGINE_REGISTER(Lamp)
{
    type.Method("Toggle", &Lamp::Toggle);
    type.Method("Dim", &Lamp::Dim);
    type.Field("onLevel", &Lamp::onLevel);
}

} // namespace

namespace Street {
namespace {

/// Shares the lamp's object and the name of a method of the lamp's.
class Lantern : public Behaviour {
    ENGINE_TYPE(Lantern, Behaviour);

public:
    void Toggle() { ++toggles; }
    static void Ring() { ++rings; }

    int32_t toggles = 0;
    // Shared by all lanterns and kept from one test to the next, so a test has to set it to 0
    // before it counts.
    static inline int32_t rings = 0;
};

ENGINE_REGISTER(Lantern)
{
    type.Method("Toggle", &Lantern::Toggle);
    type.Method("Ring", &Lantern::Ring);
}

} // namespace
} // namespace Street

namespace {

class DesignerEvents : public Testing::EngineTest {
protected:
    Ref<SceneObject> object = SceneObject::Create("lamp");
    Ref<Lamp> lamp = object->AddComponent<Lamp>();
};

TEST_F(DesignerEvents, CallsByNameWithThePassedOrTheFixedArgument)
{
    DesignerEvent<float> event;
    event.calls = {
        {object, "Lamp.Dim", Value()}, // passed on
        {object, "Dim", Value(0.25)},  // fixed; found among the object's components
        {lamp, "Toggle", Value()},     // takes nothing, whatever the event passes
    };
    std::vector<float> heard;
    event.listeners.Add([&](float level) { heard.push_back(level); });
    event.Invoke(0.5F);
    // The first call hands on the 0.5 of `Invoke` and the second its own 0.25, so the order of the
    // levels also shows the order of the calls.
    EXPECT_EQ(lamp->levels, (std::vector{0.5F, 0.25F}));
    EXPECT_EQ(lamp->toggles, 1);
    EXPECT_EQ(heard, (std::vector{0.5F})) << "the listeners after the calls";
}

TEST_F(DesignerEvents, ACallNamesItsTypeByItsShortOrFullNameAndMayReachAStaticMethod)
{
    const Ref<Street::Lantern> lantern = object->AddComponent<Street::Lantern>();
    DesignerEvent<> event;
    // The first two calls spell one type in two ways and reach the same lantern, hence two
    // toggles.
    event.calls = {{object, "Street.Lantern.Toggle", Value()},
                   {object, "Lantern.Toggle", Value()},
                   {object, "Street.Lantern.Ring", Value()}};
    Street::Lantern::rings = 0;
    event.Invoke();
    EXPECT_EQ(lantern->toggles, 2);
    EXPECT_EQ(lamp->toggles, 0) << "the lamp comes first, but is of another type";
    EXPECT_EQ(Street::Lantern::rings, 1);
}

TEST_F(DesignerEvents, ACallThatFailsIsLoggedAndTheOthersStillRun)
{
    DesignerEvent<> event;
    const Ref<SceneObject> gone = SceneObject::Create("gone");
    event.calls = {{object, "Explode", Value()}, {gone, "Toggle", Value()}, {lamp, "Toggle", Value()}};
    // Destroyed once its call is stored, so the event meets a dead target. The lamp's call stands
    // last: its single toggle shows that neither failure before it ended the run.
    DestroyNow(gone);
    event.Invoke();
    EXPECT_EQ(log.Take("has no method 'Explode'"), 1);
    EXPECT_EQ(lamp->toggles, 1);

    DesignerEvent<> unbound;
    unbound.Invoke();
    EXPECT_FALSE(unbound.hasCalls());
}

TEST_F(DesignerEvents, ClonesTurnTheirTargetsAndLeaveTheListeners)
{
    const Ref<SceneObject> prefab = SceneObject::CreateTemplate("prefab");
    const Ref<Lamp> original = prefab->AddComponent<Lamp>();
    // The target is the template's own lamp. In the clone it has to become the clone's lamp, or
    // the 1 would land in the levels of `original`.
    original->onLevel.calls = {{original, "Dim", Value()}};
    int32_t heard = 0;
    original->onLevel.listeners.Add([&](float) { ++heard; });

    const Ref<Lamp> copy = prefab->CloneUnder(nullptr)->GetComponent<Lamp>();
    copy->onLevel.Invoke(1);
    EXPECT_EQ(copy->levels, (std::vector{1.0F}));
    EXPECT_TRUE(original->levels.empty());
    EXPECT_EQ(heard, 0);
}

TEST_F(DesignerEvents, AButtonCallsWhatDesignersBoundAfterItsOwnListeners)
{
    const Ref<Button> button = RectTransform::Create("BtnLamp")->sceneObject()->AddComponent<Button>();
    button->designerClick.calls = {{lamp, "Toggle", Value()}};
    std::vector<std::string> heard;
    // Reads the lamp at the moment of the click: a count of 0 means that the designer's call has
    // not run yet.
    button->onClick.Add([&] { heard.push_back(lamp->toggles == 0 ? "click first" : "click after"); });
    button->OnPointerClick({});
    EXPECT_EQ(heard, (std::vector<std::string>{"click first"}));
    EXPECT_EQ(lamp->toggles, 1);
}

} // namespace
