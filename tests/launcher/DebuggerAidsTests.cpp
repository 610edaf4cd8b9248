/*
 * Checks the launcher's debugging aids: a proxy that forwards log entries to a sink, a recognizer
 * of long presses, and a checker that marks the log when three fingers are held still. The proxy's
 * tests set its static sink, write log entries and compare what arrived; the sink refers to a
 * test's locals and would outlive them, so each test sets it back to null. The recognizer is
 * called directly with finger positions. The checker reads injected input instead, so its tests
 * inject events, run frames and call Update() themselves.
 */
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/UDebug.h"
#include "launcher/LauncherTest.h"
#include "launcher/boot/LongPressChecker.h"
#include "launcher/debug/GOU_EngineLogToDebuggerProxy.h"
#include "launcher/debug/LongPressingGestureRecognizer.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

using GOUtility::GOU_EngineLogToDebuggerProxy;
using GOUtility::LongPressingGestureRecognizer;
using State = LongPressingGestureRecognizer::GestureState;
using DebuggerAids = Testing::LauncherTest;
using Engine::Vector2;

TEST_F(DebuggerAids, TheLogProxyHearsEachEntryOnceHoweverOftenItIsEnabled)
{
    std::vector<std::string> heard;
    GOU_EngineLogToDebuggerProxy::sink = [&](int32_t level, const std::string& text, bool) {
        // The sink hears whatever is logged meanwhile, so only the test's own entries are kept,
        // and of those the first line, as a stack may follow.
        if (text.find("proxied") != std::string::npos) {
            heard.push_back(std::to_string(level) + " " + text.substr(0, text.find('\n')));
        }
    };
    const Engine::Ref<Engine::SceneObject> object = Engine::SceneObject::Create("proxy");
    const Engine::Ref<GOU_EngineLogToDebuggerProxy> proxy = object->AddComponent<GOU_EngineLogToDebuggerProxy>();
    // Adding the component has already attached the proxy; attaching once more must not make it
    // hear each entry twice.
    GOU_EngineLogToDebuggerProxy::Attach();
    OrvenKit::ULogFile::sharedInstance().LogWarning("proxied warning");
    // Brings the first entry through to the proxy while it is still enabled. The second entry is
    // written and flushed after the proxy is disabled, and must not be heard.
    OrvenKit::ULogFile::sharedInstance().Flush();
    proxy->SetEnabled(false);
    OrvenKit::ULogFile::sharedInstance().LogWarning("proxied after");
    OrvenKit::ULogFile::sharedInstance().Flush();
    GOU_EngineLogToDebuggerProxy::sink = nullptr;
    EXPECT_THAT(heard, testing::ElementsAre("1 proxied warning"));
    // Taken with the entries in the tests below, the levels are Log 0, Warning 1, Assert 2, Error
    // 3 and Exception 4.
    EXPECT_EQ(GOU_EngineLogToDebuggerProxy::LogTypeToLevel(OrvenKit::LogType::Exception), 4);
    EXPECT_EQ(GOU_EngineLogToDebuggerProxy::LogTypeToLevel(OrvenKit::LogType::Assert), 2);
}

TEST_F(DebuggerAids, TheLogProxyHearsAFileEntryOnceThoughTheFileEchoesItToTheEnginesConsole)
{
    std::vector<std::string> heard;
    GOU_EngineLogToDebuggerProxy::sink = [&](int32_t level, const std::string& text, bool toFile) {
        if (text.find("proxied") != std::string::npos) {
            heard.push_back(std::to_string(level) + (toFile ? " file " : " console ") +
                            text.substr(0, text.find('\n')));
        }
    };
    const Engine::Ref<GOU_EngineLogToDebuggerProxy> proxy =
        Engine::SceneObject::Create("proxy")->AddComponent<GOU_EngineLogToDebuggerProxy>();
    ASSERT_TRUE(proxy);
    // In debug mode the file echoes each entry, with its stack, to the engine's console, where the proxy hears the
    // engine too.
    const bool wasDebug = OrvenKit::UDebug::enabled();
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        OrvenKit::UDebug::SetEnable(debug, false);
        heard.clear();
        OrvenKit::ULogFile::sharedInstance().LogWarning("proxied entry");
        OrvenKit::ULogFile::sharedInstance().Flush();
        // Goes to the engine's log directly, so it arrives marked as console. It shows that the
        // proxy still hears the engine and leaves out only the echoes of file entries.
        Engine::Log::Warning("proxied engine line");
        EXPECT_THAT(heard, testing::ElementsAre("1 file proxied entry", "1 console proxied engine line"));
    }
    OrvenKit::UDebug::SetEnable(wasDebug, false);
    GOU_EngineLogToDebuggerProxy::sink = nullptr;
}

TEST_F(DebuggerAids, TheLogProxyPassesEachFileEntryAtItsLevelWithItsExceptionAndStack)
{
    struct Heard {
        int32_t level;
        std::string text;
        bool toFile;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    GOU_EngineLogToDebuggerProxy::sink = [&](int32_t level, const std::string& text, bool toFile) {
        heard.push_back({level, text, toFile});
    };
    using OrvenKit::LogType;
    using Entry = OrvenKit::LogFile::EngineLogArgs;
    // Declared before the cases and alive until the end, since the entries hold only a pointer to
    // it.
    const std::runtime_error boom("boom");
    struct Case {
        Entry entry;
        Heard expected;
    };
    // An error gets its stack on a new line, a plain log does not. An exception's text follows the
    // message, or stands alone without a leading line break when the message is empty. A warning
    // leaves its exception out.
    const Case cases[] = {
        {{.type = LogType::Error, .message = "e", .stackTrace = "at a"}, {3, "e\nat a", true}},
        {{.type = LogType::Log, .message = "l", .stackTrace = "at b"}, {0, "l", true}},
        {{.type = LogType::Exception, .message = "m", .exception = &boom}, {4, "m\nboom", true}},
        {{.type = LogType::Exception, .message = "", .exception = &boom}, {4, "boom", true}},
        {{.type = LogType::Warning, .message = "w", .exception = &boom}, {1, "w", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.text);
        heard.clear();
        // Hands the entry straight to the proxy's receiver, past the log file, so neither a flush
        // nor a component is needed.
        GOU_EngineLogToDebuggerProxy::logFileReceived()(c.entry);
        EXPECT_THAT(heard, testing::ElementsAre(c.expected));
    }
    GOU_EngineLogToDebuggerProxy::sink = nullptr;
}

TEST_F(DebuggerAids, ALongPressReportsEveryFrameAfterItsHoldWithTheMoveSinceTheLastReport)
{
    LongPressingGestureRecognizer press;
    std::vector<float> moves;
    press.OnLongPressing.Add(
        [&](LongPressingGestureRecognizer& recognizer) { moves.push_back(recognizer.MoveDelta().x); });
    const Vector2 start{100, 100};
    EXPECT_EQ(press.OnBegin(std::span(&start, 1)), State::InProgress);
    const float pressed = Engine::Time::now();
    const Vector2 moved{110, 100};
    float firstReport = 0;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        // The finger moves from 100 to 110 at 0.2 seconds, before the hold of 0.3 is over. The
        // first report therefore carries the whole move of 10, and the later ones 0, as each
        // measures from the report before it.
        const float held = Engine::Time::now() - pressed;
        EXPECT_EQ(press.OnActive(std::span(held >= 0.2F ? &moved : &start, 1)), State::InProgress);
        if (firstReport == 0 && !moves.empty()) {
            firstReport = held;
        }
    }
    ASSERT_FALSE(moves.empty());
    // The first report can only come in a frame, so it may fall a little after 0.3 seconds.
    EXPECT_NEAR(firstReport, 0.3F, 0.02F);
    EXPECT_EQ(moves.front(), 10);
    EXPECT_TRUE(std::all_of(moves.begin() + 1, moves.end(), [](float move) { return move == 0; }));
    // With no finger left the press has failed, even though its hold had been reached.
    EXPECT_EQ(press.OnActive({}), State::Failed);
}

TEST_F(DebuggerAids, ALongPressOfTwoFingersMovesWithTheirMiddleAndFailsWithAnyOtherCount)
{
    LongPressingGestureRecognizer press(2);
    std::vector<Vector2> moves;
    press.OnLongPressing.Add(
        [&](LongPressingGestureRecognizer& recognizer) { moves.push_back(recognizer.MoveDelta()); });
    const Vector2 two[] = {{100, 100}, {120, 140}};
    press.OnBegin(two);
    // Longer than the hold, and without a call of OnActive(), so the first call below reports at
    // once.
    RunSeconds(0.4);
    // One finger moves 20 to the right: their middle moves 10.
    const Vector2 moved[] = {{120, 100}, {120, 140}};
    EXPECT_EQ(press.OnActive(moved), State::InProgress);
    // The middle goes from (110, 120) to (120, 120).
    EXPECT_THAT(moves, testing::ElementsAre(Vector2(10, 0)));
    const Vector2 three[] = {{100, 100}, {120, 140}, {0, 0}};
    EXPECT_EQ(press.OnActive(three), State::Failed);
    EXPECT_EQ(press.OnActive(std::span(two, 1)), State::Failed);
}

TEST_F(DebuggerAids, ThreeFingersHeldStillForFiveSecondsMarkTheLogOnce)
{
    Launcher::LongPressChecker checker;
    // Plays one press from touch to lift: all fingers go down, Update() runs after each frame for
    // the given time, and all go up again. With a drift, the last finger moves once by that much
    // after the first second, when the hold is well under way.
    const auto hold = [&](std::vector<Vector2> fingers, float seconds, Vector2 drift = {}) {
        for (size_t finger = 0; finger < fingers.size(); ++finger) {
            Engine::Input::Inject(Engine::InputEvent::PointerDown(fingers[finger], static_cast<int32_t>(finger)));
        }
        const float start = Engine::Time::realNow();
        bool drifted = false;
        while (Engine::Time::realNow() - start < seconds) {
            RunFrames(1);
            checker.Update();
            if (!drifted && drift != Vector2() && Engine::Time::realNow() - start > 1) {
                Engine::Input::Inject(
                    Engine::InputEvent::PointerMove(fingers.back() + drift, static_cast<int32_t>(fingers.size() - 1)));
                drifted = true;
            }
        }
        for (size_t finger = 0; finger < fingers.size(); ++finger) {
            Engine::Input::Inject(Engine::InputEvent::PointerUp(fingers[finger], static_cast<int32_t>(finger)));
        }
        // The checker has to see a frame without fingers; otherwise the next press would look like
        // the same hold going on.
        RunFrames(1);
        checker.Update();
    };
    const std::vector<Vector2> three = {{100, 100}, {120, 100}, {140, 100}};
    hold(three, 4.5F);
    EXPECT_EQ(log.Count("......"), 0) << "not yet five seconds";
    hold(three, 5.5F);
    // The number in brackets counts the checker's marks from 0; the second mark, further down, is
    // "[1]".
    EXPECT_EQ(log.Count("[0]"), 1);
    EXPECT_EQ(log.Count("......"), 1) << "once however long it is held";
    hold({{100, 100}, {120, 100}, {140, 100}, {160, 100}}, 5.5F);
    // One pixel beyond what is allowed: 9 ends the hold, while the 8 below still passes.
    hold(three, 5.5F, {9, 0});
    Engine::Input::Inject(Engine::InputEvent::KeyDown(Engine::KeyCode::Space));
    hold(three, 5.5F);
    Engine::Input::Inject(Engine::InputEvent::KeyUp(Engine::KeyCode::Space));
    EXPECT_EQ(log.Count("......"), 1) << "four fingers, a finger that moves, or a key held mark nothing";
    hold(three, 5.5F, {8, 0});
    EXPECT_EQ(log.Count("[1]"), 1) << "a finger may move eight pixels";
}

/// Moves the driven clock on to the next whole second and then so many seconds more, to the nanosecond.
void AdvanceToWholeSecondsAfter(int64_t seconds)
{
    constexpr int64_t kSecond = 1'000'000'000;
    const int64_t now = Engine::Clock::Nanoseconds();
    // The division drops the part of a second: from 2.4 seconds, 0 leads to 3 and 3 leads to 6.
    // From a whole second it still moves on, so 3 seconds and 0 lead to 4.
    const int64_t target = (now / kSecond + 1 + seconds) * kSecond;
    Engine::Clock::Advance(static_cast<double>(target - now) / static_cast<double>(kSecond));
    // The step passes through a floating-point number of seconds, so the exact arrival is checked;
    // the five-second limit is tested to the nanosecond.
    ASSERT_EQ(Engine::Clock::Nanoseconds(), target);
}

// The mark comes as the fingers have been held still for five seconds exactly, not before, and in the tenth frame of
// the hold, not before.
TEST_F(DebuggerAids, ThreeFingersMarkTheLogAtFiveSecondsAndTenFramesOfTheHold)
{
    Launcher::LongPressChecker checker;
    // Leaves out Update(), unlike lift(), so that the test chooses the moment at which the checker
    // first sees the fingers.
    const auto press = [&] {
        for (int32_t finger = 0; finger < 3; ++finger) {
            Engine::Input::Inject(Engine::InputEvent::PointerDown({100, 100 + 20.0F * finger}, finger));
        }
        RunFrames(1);
    };
    const auto lift = [&] {
        for (int32_t finger = 0; finger < 3; ++finger) {
            Engine::Input::Inject(Engine::InputEvent::PointerUp({100, 100 + 20.0F * finger}, finger));
        }
        RunFrames(1);
        checker.Update();
    };

    press();
    AdvanceToWholeSecondsAfter(0);
    // The hold begins here, at a whole second T. The ten frames that follow meet the frame count,
    // so that only the time is left to decide.
    checker.Update();
    for (int32_t frame = 1; frame <= 10; ++frame) {
        RunFrames(1);
        checker.Update();
    }
    // From a little after T this leads to T + 4; the half second makes it T + 4.5, and the next
    // step lands on T + 5 exactly.
    AdvanceToWholeSecondsAfter(3);
    checker.Update();
    EXPECT_EQ(log.Count("......"), 0) << "not before five seconds";
    Engine::Clock::Advance(0.5);
    checker.Update();
    EXPECT_EQ(log.Count("......"), 0) << "not before five seconds";
    AdvanceToWholeSecondsAfter(0);
    checker.Update();
    EXPECT_EQ(log.Count("......"), 1) << "at five seconds";
    lift();

    press();
    checker.Update();
    // Now the time is met at once, and only the frames are left to decide.
    Engine::Clock::Advance(6);
    int32_t framesHeld = 0;
    // The log still holds the first mark, so the second brings the count to 2. The limit of 20
    // ends the loop if no mark comes, and the check for 10 then fails.
    while (log.Count("......") < 2 && framesHeld < 20) {
        RunFrames(1);
        ++framesHeld;
        checker.Update();
    }
    EXPECT_EQ(framesHeld, 10);
    lift();
}

} // namespace
