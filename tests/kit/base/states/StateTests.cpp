/*
 * Drives the scene and state stack, the state machine with ids, the main-thread watchdog and the
 * log helpers. States and scenes write marks into a string; a test advances the manager or machine
 * and compares what was written, so the order of hooks and the frame they fall in are both
 * checked. Pushing, popping or launching is a request that a manager update carries out. The first
 * watchdog test mixes simulated frames with real sleeping, because the guard measures real time,
 * and so takes seconds to run.
 */
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/StandardLogUtils.h"
#include "kit/base/runtime/threads/ThreadGuard.h"
#include "kit/base/states/FSM.h"
#include "kit/base/states/IGameSceneManager.h"
#include "support/kit/KitTest.h"

#include <chrono>
#include <thread>
#include <vector>

namespace OrvenKit {
namespace {

/// Writes what happens to it into a trace: "A+" for entering, "A" for an update, "A-" for leaving.
struct TracedState : IGameState {
    // The trace is held by reference, so the string must outlive the state.
    TracedState(std::string stateName, std::string& into) : name(std::move(stateName)), trace(into) {}

    void Note(std::string_view what)
    {
        // The mark is written before onNote is called, so it stays in the trace even when the
        // callback throws.
        trace += name + std::string(what) + " ";
        if (onNote) {
            onNote(what);
        }
    }
    void OnEnter(StateCue&) override { Note("+"); }
    void OnLeave(StateCue&) override { Note("-"); }
    void OnSuspend(StateCue&) override { Note(":suspend"); }
    void OnResume(StateCue&) override { Note(":resume"); }
    void OnRelease() override { Note(":release"); }
    // Refuses framesToLeave times and then agrees: 2 gives no, no, yes.
    bool OnTransitionOut(float) override { return framesToLeave-- <= 0; }
    bool OnUpdate(float) override
    {
        Note("");
        // Returning false ends the state: it leaves in the same frame as this last update.
        return stays;
    }

    std::string name;
    std::string& trace;
    std::function<void(std::string_view)> onNote;
    bool stays = true;
    int framesToLeave = 0;
};

class StateStack : public Testing::KitTest {
protected:
    StateStack()
    {
        // The scene is launched and given two frames here, so tests push onto a scene that is
        // already in place.
        manager.LaunchGameScene(scene);
        Frames(2);
    }

    std::string Frames(int count)
    {
        while (count-- > 0) {
            manager.Update(0.1F);
        }
        // Hands over the trace and empties it, so a comparison sees only what was written since
        // the previous call, including marks made between calls.
        return std::exchange(trace, "");
    }

    bool Push(const Shared<TracedState>& state, ReservedWord word) { return scene->PushState(state, {}, word, false); }

    // Declared first so that it is destroyed last: the manager, the scene and the states may still
    // refer to it while they go away.
    std::string trace;
    IGameSceneManager manager;
    Shared<IGameScene> scene = MakeShared<IGameScene>();
    Shared<TracedState> a = MakeShared<TracedState>("A", trace);
    Shared<TracedState> b = MakeShared<TracedState>("B", trace);
    Shared<TracedState> c = MakeShared<TracedState>("C", trace);
};

TEST_F(StateStack, TheFirstPushedRunsFirst)
{
    Push(a, ReservedAction::Suspend);
    // Pushed before a has had a frame, so b does not cover it but waits its turn. It cannot be
    // popped by pointer meanwhile, and enters in the frame after a has left.
    Push(b, ReservedAction::Suspend);
    EXPECT_FALSE(manager.LaunchGameScene(scene));
    EXPECT_EQ(Frames(2), "A+ A ");
    EXPECT_FALSE(scene->PopState(b.get()));
    a->stays = false;
    EXPECT_EQ(Frames(1), "A A- ");
    EXPECT_EQ(Frames(2), "B+ B ");
    EXPECT_EQ(scene->GetCurrentStateCue()->prevState(), a);
}

TEST_F(StateStack, AStateSuspendsThoseBelowOrLetsThemRun)
{
    Push(a, ReservedAction::Suspend);
    Frames(2);
    Push(b, ReservedAction::OnlyTick);
    // Entering takes a frame of its own, in which nothing is updated. From the next frame on,
    // states update from the bottom up, A before B.
    EXPECT_EQ(Frames(2), "B+ A B ");

    // The push is attempted only on the suspend note, and must be refused there, in the middle of
    // another state's arrival.
    b->onNote = [this](std::string_view what) { EXPECT_TRUE(what != ":suspend" || !Push(a, ReservedAction::Suspend)); };
    Push(c, {ReservedAction::Suspend, true});
    // The second value of the word makes the cover recursive, so it reaches past b to a as well,
    // from the top down.
    EXPECT_EQ(Frames(2), "B:suspend A:suspend C+ C ");

    c->framesToLeave = 3;
    EXPECT_TRUE(scene->PopState(c.get()));
    // While c is on its way out, no state updates and nothing below resumes yet.
    EXPECT_EQ(Frames(1), "");
    // With framesToLeave at 3, OnTransitionOut agrees only at its fourth call, and that falls
    // within the second frame, so the number does not count manager updates. Both resumes and a
    // full update follow in the frame in which c leaves.
    EXPECT_EQ(Frames(1), "C- B:resume A:resume A B ");
}

TEST_F(StateStack, TerminateReplacesDownToTheStop)
{
    Push(a, ReservedAction::Suspend);
    Frames(2);
    // The third value marks b as a stop for recursive covers.
    Push(b, {ReservedAction::OnlyTick, false, true});
    Frames(2);
    // The empty note is the update, so c is pushed from inside b's own OnUpdate. The test on what
    // keeps the later "-" note from pushing again.
    b->onNote = [this](std::string_view what) { what.empty() && Push(c, {ReservedAction::Terminate, true}); };
    // The stop state is itself replaced, but a below it is spared. The push came in mid-update, so
    // b leaves at the end of this frame and c enters in the next.
    EXPECT_EQ(Frames(1), "A B B- ");
    EXPECT_EQ(Frames(1), "C+ ");

    manager.Uninitialize();
    // The marks come from Uninitialize and the update after it together. States go from the bottom
    // up here, each leaving before it is released.
    EXPECT_EQ(Frames(1), "A- A:release C- C:release ");
}

TEST_F(StateStack, ARecursiveCoverStopsAtTheStateThatStopsIt)
{
    Push(a, ReservedAction::Suspend);
    Frames(2);
    Push(b, {ReservedAction::OnlyTick, false, true});
    EXPECT_EQ(Frames(2), "B+ A B ");
    Push(c, {ReservedAction::Suspend, true});
    // b takes the suspend and shields a. As b was pushed with OnlyTick, a keeps updating beneath
    // it.
    EXPECT_EQ(Frames(2), "B:suspend C+ A C ") << "what runs under the stop goes on";
}

TEST_F(StateStack, ASecondPopWhileTheTopIsLeavingTakesTheOneBelowAndEachKnowsWhatComesNext)
{
    Push(a, ReservedAction::Suspend);
    Frames(2);
    Push(b, ReservedAction::Suspend);
    Frames(2);
    b->framesToLeave = 2;
    EXPECT_TRUE(scene->PopState());
    // During the leaving phase the current cue is still b's, and it already names a as the next
    // state.
    EXPECT_EQ(scene->GetCurrentStateCue()->nextState(), a);
    // b is already leaving, so the second pop falls on a. Without that knowledge a would be
    // resumed for a moment, and the trace would hold an "A:resume".
    EXPECT_TRUE(scene->PopState());
    EXPECT_EQ(Frames(4), "B- A- ") << "a state on its way out is not resumed";
    EXPECT_EQ(scene->GetCurrentState(), nullptr);
    EXPECT_FALSE(scene->PopState());
}

TEST_F(StateStack, ATerminateThatIsNotRecursiveReplacesOnlyTheTop)
{
    Push(a, ReservedAction::Suspend);
    Frames(2);
    Push(b, ReservedAction::Suspend);
    Frames(2);
    Push(c, ReservedAction::Terminate);
    EXPECT_EQ(Frames(2), "B- C+ C ");
    EXPECT_EQ(scene->GetCurrentState(), c);
    EXPECT_TRUE(scene->PopState());
    // a was suspended by b and not by c, yet it resumes when c leaves, because c took over b's
    // place on the stack.
    EXPECT_EQ(Frames(2), "C- A:resume A A ") << "what was under the top is still there";
}

TEST_F(StateStack, AStateThatThrowsIsLoggedAndRunsOn)
{
    Push(a, ReservedAction::Suspend);
    Frames(1);
    a->onNote = [](std::string_view) { throw std::runtime_error("broken state"); };
    // The callback throws on both updates, and still a is neither removed nor made to leave.
    EXPECT_EQ(Frames(2), "A A ");
    EXPECT_EQ(log.Take("broken state"), 2);
}

TEST(StateScene, AnExitWithNothingStackedStillReleasesAndIsTheLastUpdate)
{
    struct TracedScene : IGameScene {
        explicit TracedScene(std::string& into) : trace(into) {}
        void OnUpdate(float) override { trace += "update "; }
        void OnExitScene() override { trace += "exit "; }
        std::string& trace;
    };
    std::string trace;
    IGameSceneManager manager;
    const auto scene = MakeShared<TracedScene>(trace);
    manager.LaunchGameScene(scene);
    manager.Update(0.1F);
    manager.Update(0.1F);
    // This state is never entered: its trace has a release but no "A+" or "A-". No "update" shows
    // either, so the two updates above went into bringing the scene in, and the one after
    // Uninitialize runs the exit without updating the scene.
    scene->PushState(MakeShared<TracedState>("A", trace), {}, ReservedAction::Suspend, false);
    manager.Uninitialize();
    manager.Update(0.1F);
    EXPECT_EQ(trace, "A:release exit ");
}

TEST(StateScene, ASceneRunsOnceItsTransitionIsOverAndTheNextMayFollowIt)
{
    struct TracedScene : IGameScene {
        TracedScene(std::string sceneName, std::string& into) : name(std::move(sceneName)), trace(into) {}
        void OnEnterScene() override { trace += name + "+ "; }
        // With framesToEnter at 2 it says no twice and yes the third time. OnUpdate waits for
        // that, which is why five frames hold a single "A".
        bool OnProcessTransition() override { return framesToEnter-- <= 0; }
        void OnUpdate(float) override { trace += name + " "; }
        void OnExitScene() override { trace += name + "- "; }
        std::string name;
        std::string& trace;
        int framesToEnter = 2;
    };
    std::string trace;
    IGameSceneManager manager;
    const auto frames = [&](int count) {
        while (count-- > 0) {
            manager.Update(0.1F);
        }
        return std::exchange(trace, "");
    };
    EXPECT_TRUE(manager.LaunchGameScene(MakeShared<TracedScene>("A", trace)));
    EXPECT_EQ(frames(5), "A+ A ");
    EXPECT_TRUE(manager.LaunchGameScene(MakeShared<TracedScene>("B", trace)));
    // B's launch is still pending at this point, so C is turned away and never appears in the
    // trace.
    EXPECT_FALSE(manager.LaunchGameScene(MakeShared<TracedScene>("C", trace))) << "one change at a time";
    EXPECT_EQ(frames(5), "A- B+ B ");
}

struct Light : FSMState<int> {
    // Starting next at the state's own id means that it asks for no change until a test sets
    // another.
    Light(int id, std::string& into) : FSMState(id), trace(into), next(id) {}

    void Note(std::string_view what) { trace += std::to_string(id()) + std::string(what) + " "; }
    bool OnTryTrans() override { return isWilling; }
    // The comma operator writes the mark first and then returns the flag, so an entry that reports
    // failure is traced too.
    bool OnEnter() override { return Note("+"), entersWell; }
    void OnExit() override { Note("-"); }
    bool OnUpdate(float) override { return Note(""), true; }
    int CheckTransImp(float) override { return next; }

    std::string& trace;
    int next;
    bool isWilling = true;
    bool entersWell = true;
};

TEST(FSM, CarriesTransitionsOutInTheNextUpdate)
{
    std::string trace;
    FSM<int> machine(0);
    const auto step = [&] { return machine.Update(1), std::exchange(trace, ""); };
    EXPECT_FALSE(machine.Update(1));
    const Shared<Light> one = MakeShared<Light>(1, trace);
    const Shared<Light> two = MakeShared<Light>(2, trace);
    EXPECT_TRUE(machine.AddState(two) && machine.AddState(one));
    EXPECT_FALSE(machine.AddState(MakeShared<Light>(1, trace)));
    machine.Init();
    // The machine starts in 1 although 2 was added first, and enters and updates it in the same
    // step.
    EXPECT_EQ(step(), "1+ 1 ");

    EXPECT_FALSE(machine.TransTo(3));
    // Both requests are kept and carried out in turn. Going to the current state counts as a real
    // transition, so 1 leaves and enters again.
    EXPECT_TRUE(machine.TransTo(1) && machine.TransTo(2));
    two->entersWell = false;
    // 2 enters but reports failure, so its update is left out of this step. It stays the current
    // state all the same, as the next step shows.
    EXPECT_EQ(step(), "1- 1+ 1 1- 2+ ");

    two->next = 1;
    one->isWilling = false;
    EXPECT_EQ(step(), "2 ");
    // Only now may the wish for 1 be accepted. The step that accepts it still updates 2, and the
    // change itself comes one step later.
    one->isWilling = true;
    EXPECT_EQ(step(), "2 ");
    EXPECT_EQ(step(), "2- 1+ 1 ");

    machine.Destroy();
    EXPECT_FALSE(machine.Update(1));
}

TEST(FSM, FinishingATransitionGivesUpWhileTheMachineRefusesToStep)
{
    struct Held : FSM<int> {
        using FSM::FSM;
        // Returning false here makes the machine refuse to step, so a pending transition cannot
        // move on.
        bool OnUpdate(float) override { return isRunning; }
        bool isRunning = true;
    };
    std::string trace;
    Held machine(0);
    const Shared<Light> one = MakeShared<Light>(1, trace);
    const Shared<Light> two = MakeShared<Light>(2, trace);
    machine.AddState(one);
    machine.AddState(two);
    machine.Init();
    machine.Update(1);
    ASSERT_TRUE(machine.TransTo(2));
    machine.isRunning = false;
    // Must return although the goal cannot be reached; a loop that waited for the transition to
    // end would hang here.
    machine.FinishTransition();
    EXPECT_EQ(machine.GetGoalState(), two);
    machine.isRunning = true;
    machine.FinishTransition();
    EXPECT_EQ(trace, "1+ 1 1- 2+ 2 ");
    EXPECT_FALSE(machine.GetGoalState());
}

using Diagnostics = Testing::KitTest;

TEST_F(Diagnostics, TheWatchdogReportsAMainThreadThatStandsStill)
{
    const Ref<ThreadGuard> guard = ThreadGuard::sharedInstance();
    guard->SetBlockTimeLimit(std::chrono::milliseconds(5));
    EXPECT_EQ(guard->lastMainThreadTimeStamp(), 0);
    RunFrames(3 * 60);
    EXPECT_GT(guard->lastMainThreadTimeStamp(), 0);

    // Polls in real time for up to 2000 rounds of 5 ms, about ten seconds, and returns how long it
    // took, so the gap between two misses can be measured.
    const auto waitFor = [this](std::string_view line) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000 && !log.Contains(line); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(log.Contains(line)) << line;
        return std::chrono::steady_clock::now() - start;
    };
    // Must stay in scope until the count below, since the guard logs the names that are on the
    // call stack at the third miss.
    const FunctionCallStackScope busy("loading the hall");
    waitFor("Main thread stuck! count = 1");
    // The guard rests a second after each wait, so misses are a wait and a rest apart.
    EXPECT_GE(waitFor("Main thread stuck! count = 2"), std::chrono::milliseconds(900));
    waitFor("Main thread stuck! count = 3");
    // The call stack follows the third miss at once, and the fourth is a second away.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(log.Count("loading the hall"), 1) << "the call stack from the third miss on";

    // A main thread that moves again, for longer than a pulse's interval, starts the count again: its next stall is a
    // first miss once more. Had the count gone on, it would take six seconds more to reach a tenth.
    RunFrames(6 * 60);
    const auto firstMisses = [this] { return log.Count("Main thread stuck! count = 1"); };
    // Waits about four seconds at most (800 times 5 ms). This has to stay under the six named
    // above, because "count = 10" also contains the text searched for and would pass as a second
    // first miss.
    for (int i = 0; i < 800 && firstMisses() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(firstMisses(), 2);
}

TEST_F(Diagnostics, TheWatchdogsPulseGoesOutOnTheFirstTickAfterItsCountdownFallsBelowZero)
{
    // Ticks a second apart: the countdown of five seconds reaches exactly zero on the fifth, and goes out on the
    // seventh.
    const Ref<ThreadGuard> guard = ThreadGuard::sharedInstance();
    std::vector<int32_t> pulses;
    // Seventeen simulated seconds are just enough: the test above sees the first pulse within
    // three, and two more follow at seven each, 3 + 14 = 17.
    for (int frame = 0; frame < 17 * 60; ++frame) {
        RunFrames();
        // Keeps a stamp only when it differs from the last one, so the list holds the initial zero
        // and then one entry for each pulse.
        if (const int32_t stamp = guard->lastMainThreadTimeStamp(); pulses.empty() || stamp != pulses.back()) {
            pulses.push_back(stamp);
        }
    }
    ASSERT_EQ(pulses.size(), 4);
    EXPECT_EQ(pulses[0], 0) << "none before the first";
    EXPECT_EQ(pulses[2] - pulses[1], 7000);
    EXPECT_EQ(pulses[3] - pulses[2], 7000);
}

TEST_F(Diagnostics, OnlyVitalTitlesShowOutsideDebugMode)
{
    StandardLogUtils::PrintLuaError("the title", "a script failed");
    StandardLogUtils::PrintAssetError("an asset failed", "a hidden title", "");
    StandardLogUtils::PrintCSError("", "", "unwritten");
    std::vector<LogType> types;
    // Added after the first prints, so it sees only the warning and the network error.
    const LogFile::HookId hook = ULogFile::sharedInstance().AddLogHook(
        [&types](const LogFile::EngineLogArgs& entry) { types.push_back(entry.type); });
    StandardLogUtils::PrintConfigLog("the settings look odd", LogType::Warning);
    StandardLogUtils::PrintNetworkError("the link dropped", "G2U_Login");
    // The hook writes to a local vector by reference, so it must be gone before the test returns.
    ULogFile::sharedInstance().RemoveLogHook(hook);
    EXPECT_EQ(types, (std::vector{LogType::Warning, LogType::Error}));
    const std::string text = LogFileText();
    // The first element spells out its pair type, and the bare braces after it take that type.
    for (const auto& [part, isThere] : {std::pair{"the title", true},
                                        {"a hidden title", false},
                                        {"unwritten", false},
                                        {"[ConfigError]", true},
                                        {R"(<a type="NetworkError" userdata="G2U_Login">)", true}}) {
        EXPECT_EQ(text.find(part) != std::string::npos, isThere) << part;
    }
    // The shared ending matches both "a script failed" and "an asset failed", so both messages
    // were written even though one title was hidden.
    EXPECT_EQ(log.Take(" failed"), 2);
    log.Take("the link dropped");
}

} // namespace
} // namespace OrvenKit
