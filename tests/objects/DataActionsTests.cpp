/*
 * Drives small action components, which run when their object is switched on, and records what
 * their events call. Data components supply values, the calls choose or pass on a result, and a
 * counter on a separate object writes down each call it hears. The shared object starts switched
 * off so that components can be set up first; a toggle then sets them off once and leaves the
 * object ready for the next round. Delay calls also need time to pass after the switch.
 */
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "objects/actions/GOU_Data.h"
#include "support/kit/KitTest.h"

#include <utility>

using namespace Engine;
using namespace GOUtility;

namespace {

/// A value that a test sets.
class GOD_Given final : public GOU_Data {
    // Hands out the current `value` on each request, so a test can change it between runs without
    // building the call again.
    ENGINE_TYPE(GOD_Given, GOU_Data);

public:
    OrvenKit::SValue value;

protected:
    OrvenKit::SValue GetValueData() override { return value; }
};

ENGINE_REGISTER(GOD_Given) {}

/// What the designers' events reach.
class Counter final : public Behaviour {
    ENGINE_TYPE(Counter, Behaviour);

public:
    void Then() { heard.push_back("then"); }
    void Else() { heard.push_back("else"); }
    void Text(const std::string& text) { heard.push_back(text); }

    // Keeps the calls in order, so tests can check which method was reached as well as how often.
    std::vector<std::string> heard;
};

// Event entries find their method by these registered names, so the text in a call such as
// {counter, \"Then\", Value()} has to match one of them.
ENGINE_REGISTER(Counter)
{
    type.Method("Then", &Counter::Then);
    type.Method("Else", &Counter::Else);
    type.Method("Text", &Counter::Text);
}

class DataActions : public Testing::KitTest {
protected:
    // Keeps the object off so that added components wait for their fields to be set.
    DataActions() { object->SetActive(false); }

    template <class T>
    Ref<T> Add()
    {
        return object->AddComponent<T>();
    }

    /// A call that tells the counter "then" or "else" by the truth of `data`.
    Ref<GOA_ActiveCallIf> CallIf(const Ref<GOD_Given>& data)
    {
        const Ref<GOA_ActiveCallIf> call = Add<GOA_ActiveCallIf>();
        call->m_testableValueSource = data;
        call->m_then.calls = {{counter, "Then", Value()}};
        call->m_else.calls = {{counter, "Else", Value()}};
        return call;
    }

    // Switching on is what sets the actions off; switching off afterwards lets the next toggle do
    // so again.
    void Toggle()
    {
        object->SetActive(true);
        object->SetActive(false);
    }

    Ref<SceneObject> object = SceneObject::Create("actions");
    // Sits on an object of its own, which stays active while the actions' object is switched on
    // and off.
    Ref<Counter> counter = SceneObject::Create("counter")->AddComponent<Counter>();
};

// An empty string gives \"else\" and 7 gives \"then\". That uses up both repeats, so the third
// toggle adds nothing.
TEST_F(DataActions, ACallIfChoosesByTruthAndCountsItsRepeats)
{
    const Ref<GOD_Given> data = Add<GOD_Given>();
    const Ref<GOA_ActiveCallIf> call = CallIf(data);
    call->m_repeatTimes = 2;
    for (const OrvenKit::SValue& value : {OrvenKit::SValue::Ctor(std::string("")), OrvenKit::SValue::Ctor(7)}) {
        data->value = value;
        Toggle();
    }
    Toggle();
    EXPECT_EQ(counter->heard, (std::vector<std::string>{"else", "then"})) << "two repeats only";

    call->m_reverse = true;
    data->value = OrvenKit::SValue::Ctor(false);
    call->Run();
    EXPECT_EQ(counter->heard.back(), "then");
}

// Truth depends on the kind of value: a string is true when it has text, and a number when it is
// not zero. So -1 is true in spite of its sign, and 0.5 is not cut down to 0.
TEST_F(DataActions, ACallIfTakesWhatIsThereNotEmptyAndNotZeroForTrue)
{
    const Ref<GOD_Given> data = Add<GOD_Given>();
    const Ref<GOA_ActiveCallIf> call = CallIf(data);
    using OrvenKit::SValue;
    struct Case {
        SValue value;
        std::string_view heard;
    };
    for (const Case& c :
         {Case{SValue(), "else"}, Case{SValue::Ctor(false), "else"}, Case{SValue::Ctor(true), "then"},
          Case{SValue::Ctor(std::string()), "else"}, Case{SValue::Ctor(std::string("x")), "then"},
          Case{SValue::Ctor(0), "else"}, Case{SValue::Ctor(-1), "then"}, Case{SValue::Ctor(0.5), "then"}}) {
        SCOPED_TRACE(c.value.ToString(false));
        data->value = c.value;
        // Called directly, so the object can stay off; the newest entry in `heard` belongs to this
        // row.
        call->Run();
        EXPECT_EQ(counter->heard.back(), c.heard);
    }
}

TEST_F(DataActions, ARegionGivesItsNameDecorated)
{
    const Ref<GOD_LocalizationRegion> region = Add<GOD_LocalizationRegion>();
    const Ref<GOA_ActiveCallWithString> call = Add<GOA_ActiveCallWithString>();
    call->m_stringSource = region;
    call->m_targetMethod.calls = {{counter, "Text", Value()}};
    region->m_toString = true;
    // The call's source is the region; the decorator is merely placed on the same object, and
    // still changes the text that arrives.
    const Ref<GOD_DecorateString> decorate = Add<GOD_DecorateString>();
    using Type = GOD_DecorateString::Type;
    for (const auto& [type, heard] :
         {std::pair{Type::ToUpper, "UNIVERSAL"}, {Type::ToLower, "universal"}, {Type::None, "Universal"}}) {
        decorate->type = type;
        // Each toggle delivers one text, so the list is emptied first to make a count of 1
        // meaningful.
        counter->heard.clear();
        Toggle();
        log.Take("config 'Locale' does not exist"); // The package has none: the default region.
        ASSERT_EQ(counter->heard.size(), 1U);
        EXPECT_EQ(counter->heard[0], heard);
    }
}

// The delay is 100 ms, so each run of 0.2 s leaves it time to fire. After the first firing,
// switching on again does nothing until OnDespawned clears the one-shot, which brings the calls
// heard to two.
TEST_F(DataActions, ADelayCallFiresOncePerSpawnWhenOneShot)
{
    const Ref<GOA_DelayCall> delay = Add<GOA_DelayCall>();
    delay->m_delayInMS = 100;
    delay->m_oneShot = true;
    delay->onTimerComplete.calls = {{counter, "Then", Value()}};
    object->SetActive(true);
    RunSeconds(0.2);
    EXPECT_EQ(delay->triggered(), 1);
    Toggle();
    RunSeconds(0.2);
    EXPECT_EQ(delay->triggered(), 1) << "one shot";
    object->SetActive(true);
    RunSeconds(0.2);
    EXPECT_EQ(delay->triggered(), 1) << "one shot, though switched on again";
    object->SetActive(false);
    delay->OnDespawned();
    object->SetActive(true);
    RunSeconds(0.2);
    EXPECT_EQ(counter->heard.size(), 2U) << "again after a spawn";
}

// The event has a code listener but no entry in `calls`. The 50 ms pass well within the run, yet
// the listener is not told and the count stays 0.
TEST_F(DataActions, ADelayWithOnlyCodeListenersCompletesUncounted)
{
    const Ref<GOA_DelayCall> delay = Add<GOA_DelayCall>();
    delay->m_delayInMS = 50;
    int32_t heard = 0;
    delay->onTimerComplete.listeners.Add([&](Ref<Object>) { ++heard; });
    object->SetActive(true);
    RunSeconds(0.2);
    EXPECT_EQ(delay->triggered(), 0);
    EXPECT_EQ(heard, 0);
}

TEST_F(DataActions, ADelayCallWaitsItsMillisecondsAndNeverFiresWhenNegativeOrSwitchedOffFirst)
{
    const Ref<GOA_DelayCall> delay = Add<GOA_DelayCall>();
    delay->onTimerComplete.calls = {{counter, "Then", Value()}};
    delay->m_delayInMS = 100;
    object->SetActive(true);
    RunSeconds(0.05);
    EXPECT_TRUE(counter->heard.empty()) << "half way";
    // The total is now 0.15 s, past the 100 ms.
    RunSeconds(0.1);
    EXPECT_EQ(counter->heard.size(), 1U);

    // The object is already on, so this only switches it off; the next line then starts a new
    // delay from zero.
    Toggle();
    object->SetActive(true);
    RunSeconds(0.05);
    // Switching off at half the delay cancels it: 0.2 s later the count is still 1.
    object->SetActive(false);
    RunSeconds(0.2);
    EXPECT_EQ(counter->heard.size(), 1U) << "switched off before it was due";

    // A negative delay does not mean at once: the call is not made at all.
    delay->m_delayInMS = -1;
    object->SetActive(true);
    RunSeconds(0.2);
    EXPECT_EQ(counter->heard.size(), 1U) << "a negative delay";
}

// Goes through both pairs, the two named methods and the one that takes a bool, each time reading
// the target's own state.
TEST_F(DataActions, ASwitchTurnsItsTargetOnAndOffAndToTheStateItIsGiven)
{
    const Ref<GOA_SetActive> setter = Add<GOA_SetActive>();
    // Noted beforehand, so the last check can tell that only the target was switched.
    const bool own = object->activeSelf();
    setter->m_sceneObject = SceneObject::Create("lamp");
    setter->m_sceneObject->SetActive(false);
    setter->SetActive();
    EXPECT_TRUE(setter->m_sceneObject->activeSelf());
    setter->SetInactive();
    EXPECT_FALSE(setter->m_sceneObject->activeSelf());
    setter->SetActive(true);
    EXPECT_TRUE(setter->m_sceneObject->activeSelf());
    setter->SetActive(false);
    EXPECT_FALSE(setter->m_sceneObject->activeSelf());
    EXPECT_EQ(object->activeSelf(), own) << "its own object is left alone";
}

// With no target set, the call does nothing when `m_fallback` is false and switches off the
// component's own object when it is true.
TEST_F(DataActions, ASwitchWithoutATargetSwitchesItsOwnObjectOnlyWhenItFallsBackOnIt)
{
    const Ref<GOA_SetActive> setter = Add<GOA_SetActive>();
    for (const bool fallback : {false, true}) {
        SCOPED_TRACE(fallback);
        // The fixture leaves the object off, and so does the fallback, so each row begins by
        // switching it on.
        object->SetActive(true);
        setter->m_fallback = fallback;
        setter->SetInactive();
        EXPECT_EQ(object->activeSelf(), !fallback);
    }
}

} // namespace
