/*
 * Runs the kit's frame loop, timer, counters, thread calls and startup settings in a live test
 * runtime and compares the outcome with exact values. Call order is checked by letting callbacks
 * append letters to one global string, and failures that the kit absorbs are checked through the
 * captured log. The thread tests turn on who is blocked: while a worker waits for the main thread,
 * that thread has to keep serving calls or be stopping.
 */
#include "engine/core/Clock.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/types/Enum.h"
#include "engine/scene/Scenes.h"
#include "kit/base/runtime/frame/FPSCounter.h"
#include "kit/base/runtime/frame/UniqueTicker.h"
#include "kit/base/runtime/frame/UpdateProxies.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/base/runtime/time/Clock.h"
#include "support/kit/KitTest.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace OrvenKit {
namespace {

using namespace EngineUtils;

// One character stands for one call, so the string is the order of the calls. It outlives a test,
// hence the fixture empties it at construction.
std::string g_calls;

class KitFrame : public Testing::KitTest {
protected:
    KitFrame() { g_calls.clear(); }

    static Delegate<> Note(char c)
    {
        return [c] { g_calls += c; };
    }

    std::string CallsOfAFrame()
    {
        RunFrames();
        return std::exchange(g_calls, {});
    }
};

// Brackets mark the calls made once for the type, plus and minus those made for an instance.
class Ticker final : public UniqueTicker<Ticker> {
    ENGINE_TYPE(Ticker, UniqueTicker<Ticker>);

protected:
    void OnStaticInitialize() override { g_calls += '['; }
    void OnInitialize() override { g_calls += '+'; }
    void OnStaticUpdate() override { g_calls += 't'; }
    void OnUninitialize() override { g_calls += '-'; }
    void OnStaticUninitialize() override { g_calls += ']'; }
};

TEST_F(KitFrame, RegistersRunByPhaseThenOrderThenRegistration)
{
    RegisterGlobalLateUpdate(
        [] { g_calls += BehaviourCallTypeGuard::current() == BehaviourCallType::LateUpdate ? 'L' : '?'; });
    RegisterGlobalUpdate(Note('z'));
    RegisterGlobalUpdate(Note('b'), 0);
    RegisterGlobalUpdate(Note('c'), 0);
    // 'z' was registered before 'b' and 'c' but without an order, and runs after their 0. 'a' has
    // the lowest order there is and still follows the ticker's 't'.
    RegisterGlobalUpdate(Note('a'), INT32_MIN);
    SceneObject::Create("ticker")->AddComponent<Ticker>();
    RegisterGlobalPreUpdate(Note('P'));
    EXPECT_EQ(CallsOfAFrame(), "[+PtabczL");
}

TEST_F(KitFrame, CallbacksMayChangeTheirRegisterInMidRun)
{
    const Delegate<> later = Note('x');
    const Delegate<> neverRun = Note('y');
    Delegate<> once;
    // In the first frame 'n' at order -1 has to wait for the next one, neverRun is removed before
    // its turn, and the callback removes itself yet finishes with 'o'. Removing later fails at
    // order 0 because it was registered at 2; there, one of its two registrations goes, so 'x'
    // comes once.
    once = [&] {
        RegisterGlobalUpdate(Note('n'), -1);
        RegisterGlobalUpdate(neverRun, 0);
        EXPECT_TRUE(UnregisterGlobalUpdate(neverRun, 0) && UnregisterGlobalUpdate(once, 0));
        EXPECT_FALSE(UnregisterGlobalUpdate(later, 0));
        EXPECT_TRUE(UnregisterGlobalUpdate(later, 2));
        g_calls += 'o';
    };
    RegisterGlobalUpdate(once, 0);
    // Order 1 lies between the other two, so 'x' in both frames shows that an exception does not
    // end the run. Two log entries show that the thrower stays registered.
    RegisterGlobalUpdate([] { throw std::runtime_error("every frame"); }, 1);
    RegisterGlobalUpdate(later, 2);
    RegisterGlobalUpdate(later, 2);
    EXPECT_EQ(CallsOfAFrame(), "ox");
    EXPECT_EQ(CallsOfAFrame(), "nx");
    EXPECT_EQ(log.Take("every frame"), 2);
}

TEST_F(KitFrame, ProxySleepsWhileEmptyAndWithdrawsWhenDeleted)
{
    const Ref<SceneObject> owner = SceneObject::Create("owner");
    // The delegate is bound to its owner and is skipped once that is destroyed. The proxy, left
    // with nothing to run, disables itself, and the next registration has to wake it or 'b' would
    // be missing.
    RegisterGlobalUpdate({owner, [] { g_calls += 'a'; }});
    DestroyNow(owner);
    EXPECT_EQ(CallsOfAFrame(), "");
    EXPECT_FALSE(UpdateProxy::sharedInstance()->enabled());
    RegisterGlobalUpdate(Note('b'));
    EXPECT_EQ(CallsOfAFrame(), "b");

    BehaviourSingletonSaver::DeleteAll();
    EXPECT_TRUE(log.Contains("Disable GlobalUpdateRegister."));
    EXPECT_FALSE(RegisterGlobalUpdate(Note('c')));
}

TEST_F(KitFrame, TickersShareOneTick)
{
    SceneObject::Create("one")->AddComponent<Ticker>();
    SceneObject::Create("two")->AddComponent<Ticker>();
    RunFrames(2);
    // Tickers are destroyed while Foreach is still walking them, so the walk must bear removals.
    // Two instances over two frames give two 't', not four, and ']' waits for the second '-'.
    Ticker::Foreach([](Ticker& ticker) { DestroyNow(&ticker); });
    EXPECT_EQ(g_calls, "[++tt--]");
}

TEST_F(KitFrame, ClockStandsStillWhilePaused)
{
    const int32_t start = Utils::GetSystemTicksMS();
    // The result tells whether the call changed anything. Pauses do not nest: the second one gives
    // false, and a single resume ends the pause.
    EXPECT_FALSE(Utils::ResumeGlobalTimer());
    EXPECT_TRUE(Utils::PauseGlobalTimer());
    EXPECT_FALSE(Utils::PauseGlobalTimer());
    Clock::Advance(100);
    EXPECT_EQ(Utils::GetSystemTicksMS(), start);
    EXPECT_TRUE(Utils::ResumeGlobalTimer());
    Clock::Advance(2);
    EXPECT_EQ(Utils::GetSystemTicksMS() - start, 2000);

    Utils::PauseGlobalTimer();
    // A restart drops both the pause and the ticks so far: one second later the reading is start +
    // 1000, not start + 3000.
    Restart();
    Clock::Advance(1);
    EXPECT_EQ(Utils::GetSystemTicksMS() - start, 1000);
}

TEST_F(KitFrame, FrameRateIsSmoothedAndStaysFinite)
{
    FPSCounter counter;
    const auto count = [&](int frames, double seconds) {
        for (int i = 0; i < frames; ++i) {
            runtime->RunFrame(seconds);
            counter.Update();
            counter.Update();
        }
    };
    count(3, 0.02);
    EXPECT_NEAR(counter.avgFps(), 0.75f * 50 + 0.25f * 30, 0.01f);
    count(3, 0);
    // 0.1 s is 10 frames a second, and 0.75 * 50 + 0.25 * 10 = 40. The three frames of zero length
    // before it leave no infinity behind.
    count(1, 0.1);
    EXPECT_NEAR(counter.fps(), 40, 0.01f);

    counter.BeginLoading();
    counter.BeginLoading();
    Clock::Advance(0.25);
    // Both open loads count their own 250 ms, hence 500. The third end has no begin to match and
    // adds nothing.
    for (int i = 0; i < 3; ++i) {
        counter.EndLoading();
    }
    EXPECT_EQ(counter.loadingTimeMSPerFrame(), 500);
    count(1, 0.02);
    EXPECT_EQ(counter.loadingTimeMSPerFrame(), 0) << "each frame counts its own loading";
}

TEST_F(KitFrame, LoadingPriorityFollowsTheNewestWish)
{
    using namespace BackgroundLoadingPriority;
    using enum LoadingPriority;
    const LoadingPriority usual = current();
    Key high = Push(High).first;
    // Max applies the higher of the new wish and the one in force, so High stays. Changing the
    // entry beneath leaves the applied value alone; popping Normal then makes the top entry's own
    // Low apply.
    auto [low, applied] = Push(Low, Mode::Max);
    EXPECT_EQ(applied, High);
    EXPECT_TRUE(Set(high, BelowNormal));
    EXPECT_EQ(Application::loadingPriority(), High);
    Push(Normal).first.Dispose();
    EXPECT_EQ(Application::loadingPriority(), Low);

    EXPECT_EQ(Pop(low), std::pair(true, Low));
    EXPECT_EQ(Pop(low), std::pair(false, BelowNormal)) << "a stale key must not pop another's entry";
    high.Dispose();
    EXPECT_EQ(Application::loadingPriority(), usual);

    const Key oldest = Push().first;
    // Dropping a key does not pop its entry, so the entries pile up until the oldest is lost and
    // its key turns false.
    for (int i = 0; i < 16; ++i) {
        Push();
    }
    EXPECT_FALSE(oldest);
    EXPECT_EQ(log.Take("BackgroundLoadingPriority stack overflow!"), 2);
}

TEST_F(KitFrame, CallsCrossBetweenThreads)
{
    EXPECT_FALSE(Utils::CallOnThread(Utils::CheckForMainThread));
    EXPECT_EQ(Utils::CallOnMainThread([]() -> int { throw std::runtime_error("no answer"); }), 0);
    EXPECT_EQ(log.Take("no answer"), 1);

    // Nothing to run is nothing to hand over, from either side: a worker that the main thread waits for does not
    // wait for the main thread in turn.
    Utils::CallOnThread(std::function<void()>());
    Utils::CallOnThread([] { Utils::CallOnMainThread(std::function<void()>()); });
    const WorkerTask task = Dispatcher::RunOnWorker([] {
        EXPECT_FALSE(Utils::SaveMainThreadId());
        // No main thread id is saved yet and a worker cannot save one, so the query logs a failure
        // and gives 1. The query on the main thread further down saves the real id.
        EXPECT_EQ(Utils::GetMainThreadId(), 1);
        EXPECT_TRUE(Utils::CallOnMainThread(Utils::CheckForMainThread));
        // The wait ends once the action has run, however long it takes.
        std::atomic<bool> finished = false;
        // The flag lives on the worker's stack: if the call returned early, the action would write
        // to a variable that is gone.
        Utils::CallOnMainThread([&finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
        });
        EXPECT_TRUE(finished);
    });
    // A blocking wait here would deadlock, since the worker itself waits for this thread to run
    // its actions.
    EXPECT_TRUE(RunUntil([&] { return task.isDone(); }));
    EXPECT_EQ(log.Take("Get main thread id failed!"), 1);
    EXPECT_EQ(log.Take("Save main thread id failed."), 1);
    EXPECT_EQ(Utils::GetMainThreadId(), gettid()) << "a worker's id is never taken for the main thread's";
    EXPECT_EQ(log.Take(StringUtils::Format("Save current main thread id: {0}", gettid())), 1);
}

TEST_F(KitFrame, WorkerWaitingForTheMainThreadDoesNotHangTheQuit)
{
    std::atomic<bool> started = false;
    Dispatcher::RunOnWorker([&] {
        started = true;
        started.notify_one();
        Utils::CallOnMainThread([] {});
    });
    // Stop has to meet a worker that is already running, so this blocks until the flag is no
    // longer false.
    started.wait(false);
    Stop();
}

TEST_F(KitFrame, AnActionWhoseWaitTheQuitCutShortNeverRuns)
{
    std::atomic<bool> ran = false;
    const WorkerTask task = Dispatcher::RunOnWorker([&ran] { Utils::CallOnMainThread([&ran] { ran = true; }); });
    // The worker gives up as the run begins to end; the main thread may still drain what it had posted.
    Dispatcher::BeginStop();
    // The worker must have given up before the drain starts; otherwise the drain could run the
    // action while its caller still waits.
    task.Wait();
    Dispatcher::Drain();
    EXPECT_FALSE(ran);
}

TEST_F(KitFrame, LongWaitIsSlicedReportedAndMayBeGivenUp)
{
    std::vector<int32_t> slices;
    const auto never = [&](int32_t milliseconds) {
        slices.push_back(milliseconds);
        return false;
    };
    // The wait is cut into slices of at most 1000 ms, so 2500 becomes 1000 + 1000 + 500.
    EXPECT_FALSE(Utils::HandleWaitOne(never, 2500));
    EXPECT_EQ(slices, (std::vector{1000, 1000, 500}));

    slices.clear();
    // No time limit is passed below, so the handler is what ends the wait: true means go on. Count
    // adds up over the whole test, so a second 6 further down means no new report.
    Utils::SetWaitTimeoutHandler([&](const Utils::WaitHandle&) { return slices.size() < 300; });
    EXPECT_FALSE(Utils::HandleWaitOne(never));
    EXPECT_EQ(log.Count("WaitHandle.WaitOne timeout!"), 6);

    // A handler that gives up at once is asked before the slice's report is written.
    slices.clear();
    Utils::SetWaitTimeoutHandler([](const Utils::WaitHandle&) { return false; });
    EXPECT_FALSE(Utils::HandleWaitOne(never));
    Utils::SetWaitTimeoutHandler({});
    EXPECT_EQ(slices.size(), 30U);
    EXPECT_EQ(log.Count("WaitHandle.WaitOne timeout!"), 6);

    // Without a handler the wait goes on past its report.
    int32_t calls = 0;
    // The condition first holds at the 32nd call, so the wait passes its thirtieth slice once and
    // adds one report, the seventh.
    EXPECT_TRUE(Utils::HandleWaitOne([&calls](int32_t) { return ++calls > 31; }));
    EXPECT_EQ(calls, 32);
    EXPECT_EQ(log.Count("WaitHandle.WaitOne timeout!"), 7);
    EXPECT_EQ(log.Count("SetWaitTimeoutHandler: "), 3) << "each handler set is told";
    EXPECT_TRUE(Utils::HandleWaitOne({})) << "nothing to wait for";
}

TEST_F(KitFrame, EachPlatformBuildsForItsOwnTargetInItsGroup)
{
    struct Case {
        Platform platform;
        BuildPlatform target;
        BuildPlatformGroup group;
    };
    for (const Case& c : {Case{Platform::Android, BuildPlatform::Android, BuildPlatformGroup::Android},
                          Case{Platform::IOS, BuildPlatform::iOS, BuildPlatformGroup::iOS},
                          Case{Platform::Windows, BuildPlatform::StandaloneWindows64, BuildPlatformGroup::Standalone},
                          Case{Platform::MacOS, BuildPlatform::StandaloneOSX, BuildPlatformGroup::Standalone},
                          Case{Platform::Linux, BuildPlatform::StandaloneLinux64, BuildPlatformGroup::Standalone},
                          Case{Platform::Web, BuildPlatform::WebGL, BuildPlatformGroup::WebGL}}) {
        SCOPED_TRACE(EnumName(c.platform));
        // A changed profile takes effect through the restart, so the two lines belong together in
        // this order.
        options.application.profile.platform = c.platform;
        Restart();
        EXPECT_EQ(EngineUtils::platform(), c.platform);
        EXPECT_EQ(EngineUtils::buildPlatform(), c.target);
        EXPECT_EQ(EngineUtils::buildPlatformGroup(), c.group);
        EXPECT_FALSE(EngineUtils::isEditor());
    }
    options.application.profile.isEditor = true;
    Restart();
    EXPECT_TRUE(EngineUtils::isEditor());
    Scenes::Load("Arena", "Levels/Arena", SceneLoadMode::Single);
    EXPECT_EQ(EngineUtils::GetActiveSceneName(), "Arena");
}

} // namespace
} // namespace OrvenKit
