/*
 * Checks when a behaviour's hooks run: at activation, through the phases of a frame, on
 * application events and at destruction, also when a hook throws or destroys something. Probe
 * hands its hooks to one global function; the fixture makes it append object name and hook to a
 * trace, and some tests replace it to act in the middle of a callback. The tests then drive the
 * runtime and compare the trace as one string. Listener does the like for subscriptions, through a
 * global event and a global text. These globals outlive a test, so leftovers have to be cleared
 * before the next comparison.
 */
#include "engine/core/Event.h"
#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

#include <fmt/format.h>

using namespace Engine;

namespace {

class Probe;
// Must hold a function before a Probe wakes, since calling an empty `std::function` throws. What
// it holds may refer to the fixture or to a test's locals, so no Probe may call it once those are
// gone.
std::function<void(Probe&, std::string_view callback)> g_onCallback;

class Probe : public Behaviour {
    ENGINE_TYPE(Probe, Behaviour);

    void OnCreate() override { g_onCallback(*this, "create"); }
    void OnEnabled() override { g_onCallback(*this, "enabled"); }
    void OnFirstFrame() override { g_onCallback(*this, "first"); }
    void OnFixedStep() override { g_onCallback(*this, "fixed"); }
    void OnFrame() override { g_onCallback(*this, "frame"); }
    void OnLateFrame() override { g_onCallback(*this, "late"); }
    void OnAppPause(bool) override { g_onCallback(*this, "pause"); }
    void OnLowMemory() override { g_onCallback(*this, "memory"); }
    void OnAppQuit() override { g_onCallback(*this, "quit"); }
    void OnDisabled() override { g_onCallback(*this, "disabled"); }
    void OnTeardown() override { g_onCallback(*this, "teardown"); }
};

class EarlyProbe : public Probe {
    ENGINE_TYPE(EarlyProbe, Probe);

public:
    // Lower numbers run first: -10 puts this type ahead of a plain Probe, whatever their order of
    // creation or their place in the hierarchy.
    static constexpr int32_t kExecutionOrder = -10;
};

Event<> g_said;
std::string g_heard;

// Keeps the view and does not copy its text, so the text must outlive the subscription; the
// callers here pass string literals.
Subscription Hear(std::string_view what)
{
    return g_said.Subscribe([what] { g_heard += fmt::format("{} ", what); });
}

/// Hears `g_said` while it is alive and while it is enabled, and notes what its own hooks still hear as the
/// subscriptions end, each hook trying to keep one more when it is too late.
class Listener : public Behaviour {
    ENGINE_TYPE(Listener, Behaviour);

    void OnCreate() override { WhileAlive(Hear("alive")); }
    void OnEnabled() override { WhileEnabled(Hear("enabled")); }
    void OnDisabled() override
    {
        HearAsItEnds("disabled", [this] { WhileEnabled(Hear("late")); });
    }
    void OnTeardown() override
    {
        HearAsItEnds("teardown", [this] { WhileAlive(Hear("late")); });
    }

    // Raises the event between the parentheses, so whatever is still subscribed writes its word
    // inside them. `tooLate` runs after that, and a subscription it wrongly kept would be heard at
    // the next raise.
    static void HearAsItEnds(std::string_view hook, const std::function<void()>& tooLate)
    {
        g_heard += fmt::format("{}: (", hook);
        g_said.Raise();
        g_heard += ") ";
        tooLate();
    }
};

class LifecycleTest : public Testing::EngineTest {
protected:
    LifecycleTest()
    {
        g_onCallback = [this](Probe& probe, std::string_view callback) { Note(probe.name() + std::string(callback)); };
    }

    void Note(const std::string& what) { m_trace += (m_trace.empty() ? "" : " ") + what; }
    // Empties the trace as it returns it, so each comparison covers only what came since the last
    // one.
    std::string Take() { return std::exchange(m_trace, {}); }

    // `what` is taken by value because the coroutine goes on after its caller has returned; a
    // reference to a temporary would dangle by then.
    Routine NoteAfter(Wait wait, std::string what)
    {
        co_await wait;
        Note(what);
    }

private:
    std::string m_trace;
};

TEST_F(LifecycleTest, AFrameRunsInTheDesignedOrder)
{
    // With an empty name, the trace shows the bare names of the hooks.
    const Ref<Probe> probe = SceneObject::Create("")->AddComponent<Probe>();
    EXPECT_EQ(Take(), "create enabled");

    // The index is cast to Phase below, so this list must follow the order of that enum.
    const char* names[] = {"Begin",      "Input", "Fixed",        "Update", "Routines", "Animation",
                           "Simulation", "Late",  "Presentation", "Layout", "Draw",     "End"};
    for (size_t phase = 0; phase < std::size(names); ++phase) {
        Frame::On(static_cast<Phase>(phase)).Add([this, name = names[phase]] { Note(name); });
    }
    probe->StartRoutine(NoteAfter(EndOfFrame(), "end-of-frame"));
    probe->StartRoutine(NoteAfter(NextFrame(), "routine"));
    probe->CallAfter(0, [&] { Note("timer"); });
    // A timer of no delay made in the frame's update is due in that frame.
    Frame::On(Phase::Update).Add([&] { Timers::After({}, 0, [&] { Note("timer-of-update"); }); });
    // Takes effect at the end of the frame: the probe still gets all of its callbacks, and
    // `disabled teardown` comes after `End`.
    Destroy(probe);

    // A frame of 0.05 seconds holds two fixed steps here, so `fixed Fixed` appears twice, the
    // probe's hook before the phase's handler each time.
    runtime->RunFrame(0.05);
    EXPECT_EQ(Take(),
              "Begin Input first fixed Fixed fixed Fixed frame Update routine timer timer-of-update Routines Animation "
              "Simulation late Late Presentation Layout Draw end-of-frame End disabled teardown");
}

TEST_F(LifecycleTest, ComponentsWakeAtTheirFirstActivationInExecutionOrder)
{
    const Ref<SceneObject> source = SceneObject::CreateTemplate("a.");
    source->AddComponent<Probe>();
    SceneObject::Create("b.", source->transform())->AddComponent<EarlyProbe>();
    // Makes the clones start inactive, so that none of their components wakes before
    // `SetActive(true)`.
    source->SetActive(false);
    const Ref<SceneObject> copy = Clone(source);
    // A clone's name gains `(Clone)`, which would end up in the trace.
    copy->SetName("a.");
    // A component destroyed before it ever woke gets no teardown either, hence the empty trace.
    DestroyNow(Clone(source));
    EXPECT_EQ(Take(), "");

    copy->SetActive(true);
    EXPECT_EQ(Take(), "b.create b.enabled a.create a.enabled");
    // Too short for a fixed step, which keeps `fixed` out of the trace.
    runtime->RunFrame(0.001);
    EXPECT_EQ(Take(), "b.first a.first b.frame a.frame b.late a.late");

    // Both switches act at once, not at the next frame, and waking again repeats neither `create`
    // nor `first`.
    copy->SetActive(false);
    copy->SetActive(true);
    copy->GetComponent<Probe>()->SetEnabled(false);
    runtime->RunFrame(0.001);
    EXPECT_EQ(Take(), "b.disabled a.disabled b.enabled a.enabled a.disabled b.frame b.late");

    Application::SetPaused(true);
    Application::onLowMemory().Raise();
    Stop();
    // The probe of `a.` is disabled by now. It still hears the pause, the low memory and the quit,
    // but is not disabled a second time.
    EXPECT_EQ(Take(), "b.pause a.pause b.memory a.memory b.quit a.quit b.disabled a.teardown b.teardown");
}

TEST_F(LifecycleTest, AFailingCallbackIsLoggedAndTheFrameGoesOn)
{
    SceneObject::Create("a")->AddComponent<Probe>();
    SceneObject::Create("b")->AddComponent<Probe>();
    g_onCallback = [](Probe& probe, std::string_view callback) {
        if (callback == "frame") {
            // The probes sit on root objects, so `parent()` is null and the call through it fails.
            // Two probes over two frames make four log entries.
            probe.transform()->parent()->Find("x");
        }
    };
    RunFrames(2);
    EXPECT_EQ(log.Take("Null or destroyed reference to Engine.Transform"), 4);
}

TEST_F(LifecycleTest, AnyCallbackMayDestroyItsComponentObjectParentOrSibling)
{
    for (const char* when : {"create", "enabled", "first", "fixed", "frame", "late", "pause", "disabled", "teardown"}) {
        for (const std::string_view victim : {"component", "self", "parent", "elder", "younger", "scene"}) {
            SCOPED_TRACE(fmt::format("{} destroys {}", when, victim));
            // A template wakes nothing, so the cast and the callback are complete before `Adopt`
            // sets off the first hook.
            const Ref<SceneObject> parent = SceneObject::CreateTemplate("parent");
            std::map<std::string_view, Ref<Object>> cast{{"parent", parent}, {"scene", Scenes::active()}};
            parent->AddComponent<Probe>();
            for (const char* name : {"elder", "self", "younger"}) {
                cast[name] = SceneObject::Create(name, parent->transform())->AddComponent<Probe>()->sceneObject();
            }
            cast["component"] = cast["self"].As<SceneObject>()->GetComponent<Probe>();

            std::map<std::string, std::map<std::string_view, int>> calls;
            g_onCallback = [&](Probe& probe, std::string_view callback) {
                // Read before this call is counted, so the check catches a second teardown as well
                // as any other hook after the first.
                EXPECT_EQ(calls[probe.name()]["teardown"], 0) << probe.name() << ' ' << callback;
                ++calls[probe.name()][callback];
                // Destroys only after counting, because `DestroyNow` runs further hooks through
                // this same function before it returns.
                if (probe.name() == "self" && callback == when) {
                    DestroyNow(cast[victim]);
                }
            };
            Scenes::active()->Adopt(parent);
            runtime->RunFrame(0.05);
            Application::onPause().Raise(true);
            // Brings on `disabled` and `teardown` where nothing has destroyed `self` so far; in
            // the other cases the reference is already dead.
            DestroyNow(cast["self"]);
            EXPECT_FALSE(cast[victim]);
            Scenes::UnloadAll();
            RunFrames();

            // Hooks must pair up even when cut short: a component destroyed before it woke passes
            // with 0 and 0.
            for (auto& [name, count] : calls) {
                EXPECT_EQ(count["create"], count["teardown"]) << name;
                EXPECT_EQ(count["enabled"], count["disabled"]) << name;
            }
            // `cast` and `parent` still refer to the objects here, yet none is alive: a Ref does
            // not keep its object in being.
            EXPECT_EQ(Objects::liveCount(), 0U);
        }
    }
}

TEST_F(LifecycleTest, AChildCanBeRescuedFromADyingParent)
{
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    const Ref<SceneObject> lent = SceneObject::Create("lent", parent->transform());
    parent->AddComponent<Probe>();
    g_onCallback = [&](Probe&, std::string_view callback) {
        if (callback == "teardown") {
            // The parent's own components are torn down before its children are destroyed, which
            // leaves time to move a child out.
            lent->transform()->SetParent(nullptr);
        }
    };
    DestroyNow(parent);
    EXPECT_TRUE(lent->activeInHierarchy());
    EXPECT_EQ(Scenes::active()->roots(), std::vector{lent});
}

TEST_F(LifecycleTest, AChildRescuedWhileAnAncestorIsDestroyedAtOnceIsLeftWhole)
{
    const Ref<SceneObject> grandparent = SceneObject::Create("grandparent");
    const Ref<SceneObject> parent = SceneObject::Create("parent", grandparent->transform());
    // Made before `lent`, so its teardown comes first, while `lent` can still be moved out.
    SceneObject::Create("elder", parent->transform())->AddComponent<Probe>();
    const Ref<SceneObject> lent = SceneObject::Create("lent", parent->transform());
    lent->AddComponent<Probe>();
    g_onCallback = [&](Probe& probe, std::string_view callback) {
        Note(probe.name() + std::string(callback));
        if (probe.name() == "elder" && callback == "teardown") {
            lent->transform()->SetParent(nullptr);
            // Starts a second destruction from above while that of `parent` is under way; neither
            // may take `lent`, which has just become a root.
            DestroyNow(grandparent);
        }
    };
    Take();
    DestroyNow(parent);
    EXPECT_FALSE(parent);
    ASSERT_TRUE(lent);
    EXPECT_FALSE(lent->isDying());
    EXPECT_TRUE(lent->activeInHierarchy());
    // The whole tree is disabled before the first teardown, so `lent` has already been disabled
    // when it is rescued and must be enabled again.
    EXPECT_EQ(Take(), "elderdisabled lentdisabled elderteardown lentenabled");
    EXPECT_EQ(Scenes::active()->roots(), std::vector{lent});
}

TEST_F(LifecycleTest, ABehaviourHearsWhileEnabledUntilItStopsAndWhileAliveUntilItIsDestroyed)
{
    struct Case {
        std::string_view what;
        std::function<void(const Ref<Listener>&)> end;
        std::string_view asItEnds;
        std::string_view then;
    };
    // When the hook for disabling runs, the subscriptions for the enabled time have ended and
    // those for life still stand; by the teardown hook both are gone.
    const std::string_view stopped = "disabled: (alive ) ";
    const std::string_view destroyed = "disabled: (alive ) teardown: () ";
    const Case cases[] = {
        {"disabled", [](const Ref<Listener>& listener) { listener->SetEnabled(false); }, stopped, "alive "},
        {"deactivated", [](const Ref<Listener>& listener) { listener->sceneObject()->SetActive(false); }, stopped,
         "alive "},
        {"its parent deactivated",
         [](const Ref<Listener>& listener) { listener->transform()->parent()->sceneObject()->SetActive(false); },
         stopped, "alive "},
        {"destroyed", [](const Ref<Listener>& listener) { DestroyNow(listener); }, destroyed, ""},
        {"its object destroyed at the frame's end",
         [this](const Ref<Listener>& listener) {
             // `Destroy` only marks the object, so a frame has to run before the hooks are heard.
             Destroy(listener->sceneObject());
             RunFrames();
         },
         destroyed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<SceneObject> parent = SceneObject::Create("parent");
        const Ref<Listener> listener = SceneObject::Create("listener", parent->transform())->AddComponent<Listener>();
        g_said.Raise();
        EXPECT_EQ(std::exchange(g_heard, {}), "alive enabled ");

        c.end(listener);
        EXPECT_EQ(std::exchange(g_heard, {}), c.asItEnds) << "ended before the behaviour's own hooks";
        g_said.Raise();
        EXPECT_EQ(std::exchange(g_heard, {}), c.then) << "nor one taken too late";
        // The event is global: a listener left alive would be heard in the next case. Its hooks
        // write as it goes, hence the clearing after it.
        DestroyNow(parent);
        g_heard.clear();
    }
}

TEST_F(LifecycleTest, ABehaviourKeepsWhatItHearsWhileEnabledFromEachEnablingAndOnlyWhileItRuns)
{
    const Ref<Listener> listener = SceneObject::Create("listener")->AddComponent<Listener>();
    listener->SetEnabled(false);
    // Falls away at the next enabling, whereas the subscription for life on the next line stays.
    listener->WhileEnabled(Hear("taken-while-disabled"));
    listener->WhileAlive(Hear("taken-while-disabled-for-life"));
    listener->SetEnabled(true);
    g_heard.clear();
    g_said.Raise();
    EXPECT_EQ(std::exchange(g_heard, {}), "alive taken-while-disabled-for-life enabled ")
        << "the last enabling's is gone, and the new one is kept";

    listener->WhileEnabled(Hear("taken-while-enabled"));
    g_said.Raise();
    EXPECT_EQ(std::exchange(g_heard, {}), "alive taken-while-disabled-for-life enabled taken-while-enabled ");
    // Switching off ends what was taken during this enabling. Switching on runs `OnEnabled` again,
    // which renews only its own subscription.
    listener->sceneObject()->SetActive(false);
    listener->sceneObject()->SetActive(true);
    g_heard.clear();
    g_said.Raise();
    EXPECT_EQ(std::exchange(g_heard, {}), "alive taken-while-disabled-for-life enabled ");
    DestroyNow(listener);
    g_heard.clear();
}

TEST_F(LifecycleTest, AStallIsCappedAndAStoppedScaleTakesNoFixedSteps)
{
    int steps = 0;
    Frame::On(Phase::FixedStep).Add([&] { ++steps; });
    runtime->RunFrame(10);
    // The steps for a frame of 10 seconds stop at 16, while the unscaled delta still reports the
    // full 10.
    EXPECT_EQ(steps, 16);
    EXPECT_FLOAT_EQ(Time::unscaledDelta(), 10);

    Time::SetScale(0);
    RunSeconds(1);
    EXPECT_EQ(steps, 16);
}

TEST_F(LifecycleTest, NewcomersStartInExecutionOrderAndThoseOfOneOrderInTheOrderTheyCame)
{
    for (const char* name : {"a.", "b."}) {
        SceneObject::Create(name)->AddComponent<Probe>();
    }
    // Created last but first in the trace, by its execution order; `a.` and `b.` share one order
    // and keep that of their creation.
    SceneObject::Create("c.")->AddComponent<EarlyProbe>();
    Take();
    runtime->RunFrame(0.001);
    EXPECT_EQ(Take(), "c.first a.first b.first c.frame a.frame b.frame c.late a.late b.late");
}

} // namespace
