/*
 * Serves a runner's requests one at a time: each is looked up by its verb in a table of handlers,
 * run, and answered with a result or a failure before the next is received. The start request
 * builds the client and the watchers over it; each frame request then advances the client by one
 * frame and lets the watchers look at what came of it. Log entries, opened windows and unsaid
 * refusals go out on the same channel from callbacks, so they can precede the answer to the
 * request that caused them. The frame and input requests fail until start has run.
 */
#include "journey/client/Puppet.h"

#include "app/Client.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Clock.h"
#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/types/Codec.h"
#include "engine/input/Input.h"
#include "engine/platform/Zip.h"
#include "engine/render/Display.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/image/Png.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/ui/shell/RollUpTipsWindow.h"
#include "journey/Channel.h"
#include "journey/Verbs.h"
#include "journey/client/Census.h"
#include "journey/client/LayoutRules.h"
#include "journey/client/Loopback.h"
#include "journey/client/Measures.h"
#include "journey/client/Nodes.h"
#include "journey/client/OtherThreads.h"
#include "journey/client/Refusals.h"
#include "journey/client/Sightings.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/frame/UpdateCallbackGroup.h"
#include "launcher/debug/BootDiagnostics.h"

#include <thread>

namespace Journey {

using namespace Engine;
using namespace std::chrono_literals;

namespace {

/// A frame waits until every other thread has done its turn, so that a load or an answer lands on the same frame
/// however busy the machine is. Only a thread that never rests is given up on, after this long.
constexpr auto kLongestWaitForThreads = 1000ms;
// Real time that a frame asked to linger sleeps before it runs, when there is no window to pace
// it.
constexpr auto kLingering = 2ms;
// The least real time between two watched frames, which makes at most about 62 frames a second.
constexpr auto kWatchedFrame = 16ms;

// Leaves the field's default in place when the request does not give the value.
template <class T>
void ReadIfGiven(const Value& given, T& field)
{
    if (!given.isNull()) {
        field = FromValue<T>(given);
    }
}

App::ClientOptions ReadOptions(const Value& given)
{
    App::ClientOptions options{.runtime = {.isDriven = true, .seed = given["seed"].IntegerOr(1)}};
    // Added to the driven clock's own starting time, not put in its place: 60000 starts the game a
    // minute later.
    options.runtime.drivenUnixMilliseconds += given["elapsedMilliseconds"].IntegerOr(0);
    options.hasWindow = given["watch"].BoolOr(false);
    const std::optional<PixelSize> size = App::ParseSize(given["size"].StringOr("720x1560"));
    if (!size) {
        throw std::invalid_argument("the size must read like 720x1560");
    }
    // The fallback of 720x1560 holds only without a window: a watched client that is given no size
    // gets an empty PixelSize, while a given size counts in both cases.
    options.size = options.hasWindow && given["size"].isNull() ? PixelSize{} : *size;

    // A reference into the options, so that what is read below lands in the returned value.
    ApplicationInfo& info = options.runtime.application;
    ReadIfGiven(given["scene"], options.scene);
    ReadIfGiven(given["package"], info.packagePath);
    ReadIfGiven(given["dataDir"], info.dataDir);
    ReadIfGiven(given["cdn"], info.contentUrl);
    ReadIfGiven(given["language"], info.profile.language);
    ReadIfGiven(given["platform"], info.profile.platform);
    ReadIfGiven(given["debug"], info.profile.isDebugBuild);
    ReadIfGiven(given["editor"], info.profile.isEditor);
    ReadIfGiven(given["device"], info.profile.deviceId);
    return options;
}

InputEvent ReadEvent(const Value& given)
{
    const std::string& kind = given["kind"].AsString();
    if (kind == "text") {
        return InputEvent::Typed(given["text"].AsString());
    }
    if (kind == "key_down" || kind == "key_up") {
        const std::string& name = given["key"].AsString();
        // A single character goes through KeyOf; a longer text has to be the name of a KeyCode.
        const KeyCode key = name.size() == 1 ? KeyOf(name.front()) : FromValue<KeyCode>(name);
        return kind == "key_down" ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
    }
    const Vector2 position(FromValue<float>(given["x"]), FromValue<float>(given["y"]));
    if (kind == "wheel") {
        return InputEvent::Wheel(position, {0, FromValue<float>(given["notches"])});
    }
    using enum InputEvent::Kind;
    // Whatever kind is left after the checks above becomes a move, unless it is "down" or "up".
    return {kind == "down" ? PointerDown : kind == "up" ? PointerUp : PointerMove, position};
}

// Turns each two digits into one byte: "0aff" is read at 0 and at 2, and gives 0x0a and 0xff. An
// odd last digit is dropped, and an empty text gives no bytes.
std::string FromHex(std::string_view hex)
{
    std::string bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
    }
    return bytes;
}

/// For a scene that is opened without the launcher, which would see to its bundles.
void OpenPackagedBundles()
{
    const ZipReader package(Application::info().packagePath);
    for (const ZipEntry& entry : package.entries()) {
        if (entry.name.ends_with(".ab")) {
            Bundle::OpenMemory(package.Read(entry));
        }
    }
}

// Owns the channel, the client and the watchers. The optionals stay empty until Start; where a
// handler reads one through value(), a request that comes too early throws and is answered as a
// failure.
class Puppet {
public:
    int Serve()
    {
        // The log reaches the runner through m_engineLog and Report instead.
        Log::SetConsoleEnabled(false);
        // Journeys run side by side, so the development aids may not share ports.
        Launcher::BootDiagnostics::UseFreePorts(true);
        const Verbs verbs = MakeVerbs();
        while (const std::optional<Value> request = m_channel.Receive()) {
            if ((*request)["verb"] == "quit") {
                // Empty when the runner quits without having started a client. A quit gets no
                // answer of its own, but the refusals still pending are sent before the loop ends.
                if (m_refusals) {
                    m_refusals->Finish();
                }
                break;
            }
            try {
                // The handler runs while the answer is being built, so one that throws sends no
                // result, only the failure below. An unknown verb makes at() throw and is answered
                // the same way, and the loop goes on.
                m_channel.Send(Value::Map{{"result", verbs.at((*request)["verb"].AsString())(*request)}});
            } catch (const std::exception& error) {
                m_channel.Send(Value::Map{{"failure", error.what()}});
            }
        }
        // The client goes first, while the channel, the log listener and the watchers are still
        // there for whatever it logs or calls back as it closes.
        m_client.reset();
        return EXIT_SUCCESS;
    }

private:
    // Builds the table from verb to handler. Handlers wrapped in Action return nothing; the others
    // return the value that becomes the answer's result. Those that capture this may not outlive
    // the Puppet.
    Verbs MakeVerbs()
    {
        return {
            {"start", Action([this](const Value& request) { Start(request); })},
            {"frame", Action([this](const Value& request) { RunFrame(request["linger"].BoolOr(false)); })},
            {"suspend", Action([](const Value& request) { Suspend(request["seconds"].AsReal()); })},
            {"input", Action([this](const Value& request) {
                 // The watchers hear of the input before it is injected, so that they already know
                 // of it when its effects show.
                 m_sightings.value().OnInput();
                 m_layoutRules.value().OnInput();
                 Input::Inject(ReadEvent(request["event"]));
             })},
            {"screenshot", Action([](const Value& request) { SavePng(CaptureScreen(), request["file"].AsString()); })},
            {"is_quitting", [](const Value&) { return Application::isQuitRequested(); }},
            {"exit_code", [](const Value&) { return Application::exitCode(); }},
            {"windows", [](const Value&) { return OpenWindows(); }},
            {"census",
             [](const Value& request) {
                 return request["type"].isNull() ? TakeCensus() : DescribeObjects(request["type"].AsString());
             }},
            {"tappables", [](const Value&) { return TappableNodes(); }},
            {"layout",
             [](const Value& request) {
                 const Ref<Transform> node = FindNode(request["path"].AsString());
                 return node ? DescribeLayout(*node) : Value();
             }},
            {"look",
             [](const Value& request) {
                 const Ref<Transform> node = FindNode(request["path"].AsString());
                 return node ? DescribeNode(*node) : Value();
             }},
            {"get",
             [](const Value& request) {
                 return ReadMember(*FindNode(request["path"].AsString()), request["member"].AsString());
             }},
            {"invoke",
             [](const Value& request) {
                 return CallMember(*FindNode(request["path"].AsString()), request["member"].AsString(),
                                   request["arguments"].AsList());
             }},
            {"call",
             [this](const Value& request) {
                 const std::string& member = request["member"].AsString();
                 if (!member.starts_with("WindowTour.Open")) {
                     return CallStatic(member, request["arguments"].AsList());
                 }
                 // Announced before the call, since the window may open inside it. Before Start,
                 // value() throws here and the call is not made.
                 m_sightings.value().OnScriptOpened();
                 Value result = CallStatic(member, request["arguments"].AsList());
                 // A window whose template is at hand opens within the call, and may close before the next frame.
                 m_sightings->Look();
                 return result;
             }},
            {"loopback_send", Action([](const Value& request) {
                 Loopback::Send(static_cast<int32_t>(request["port"].AsInteger()), FromHex(request["hex"].AsString()));
             })},
            {"loopback_answer", [](const Value&) { return Loopback::TakeAnswer(); }},
        };
    }

    // Builds the client and its watchers, then boots. The options are read first, so that a
    // malformed size fails the request before anything is changed.
    void Start(const Value& request)
    {
        const App::ClientOptions options = ReadOptions(request);
        m_isWatched = options.hasWindow;
        m_checksWalks = request["checkWalks"].BoolOr(false);
        // The three checks are switched together, and before the client exists, so that they hold
        // from its first frame.
        Canvases::SetChecksSkippedWalks(m_checksWalks);
        DrawQueue::SetChecksKeptLists(m_checksWalks);
        RenderLoop::SetChecksKeptPictures(m_checksWalks);
        m_client.emplace(options);
        m_sightings.emplace([this](std::string_view id, Sightings::Cause cause) {
            m_channel.Send(Value::Map{{"window", std::string(id)}, {"cause", Sightings::NameOf(cause)}});
        });
        m_layoutRules.emplace([this](std::string_view fault) { Report(LogLevel::Error, fault); });

        m_refusals.emplace([this](std::string refusal) { m_channel.Send(Value::Map{{"unsaidRefusal", refusal}}); });

        // The kit keeps a log of its own, and swallows what the callbacks of its registers throw.
        OrvenKit::ULogFile::sharedInstance().AddLogHook([this](const OrvenKit::LogFile::EngineLogArgs& entry) {
            // Entries that are marked as coming from an engine callback are not sent from here;
            // the engine's log has its own listener in m_engineLog.
            if (entry.fromEngineCallback == 0) {
                Report(OrvenKit::LevelOf(entry.type), entry.message);
            }
            // Every tip that rises is logged so.
            if (entry.message.starts_with(TansyGame::RollUpTipsWindow::kLogged)) {
                // The prefix is cut off, which leaves the tip's words. The view points into the
                // entry and lasts only for this call; OnTip keeps a copy of its own.
                m_refusals->OnTip(std::string_view(entry.message).substr(TansyGame::RollUpTipsWindow::kLogged.size()));
            }
        });
        OrvenKit::UpdateCallbackGroup::onCallbackFailed().Add(
            [this](const std::exception& error) { Report(LogLevel::Exception, error.what()); });
        if (options.scene != App::ClientOptions::kBootScene) {
            OpenPackagedBundles();
        }
        // Comes last, so that what the boot logs, opens or refuses already meets the hooks above.
        m_client->Boot();
    }

    // Runs one frame in a fixed order: pacing, the wait for other threads, the client's frame,
    // then the watchers. A watched run is paced by kWatchedFrame and ignores `lingers`.
    void RunFrame(bool lingers)
    {
        if (Application::isQuitRequested()) {
            throw std::runtime_error("the game has quit");
        }
        if (m_isWatched) {
            // Sleeps only for what is left: 10 ms after the last frame it waits 6 ms more, and
            // after 20 ms not at all. The time is then taken anew, so a slow frame is not made up
            // for by faster ones.
            std::this_thread::sleep_until(m_lastFrame + kWatchedFrame);
            m_lastFrame = std::chrono::steady_clock::now();
        } else if (lingers) {
            std::this_thread::sleep_for(kLingering);
        }
        WaitForOtherThreads(kLongestWaitForThreads);
        BeginFrameTime();
        const auto start = std::chrono::steady_clock::now();
        // Both clocks are read after the wait and again before the watchers look, so that the
        // recorded time is the client's frame alone.
        const std::chrono::nanoseconds processor = ThreadProcessorTime();
        m_client.value().RunFrame();
        RecordFrameTime(std::chrono::steady_clock::now() - start, ThreadProcessorTime() - processor);
        m_sightings.value().Look();
        m_refusals.value().Look();
        m_layoutRules.value().Look();
        if (m_checksWalks && !Frame::isDrawn()) {
            // Without a window no picture is drawn, so the canvases and the draw lists are brought up to date as a
            // picture would.
            BuildDrawLists();
        }
    }

    // Puts the game in the background and brings it back, in mirrored order. The clock moves in
    // one step while the game is paused and no frame runs in between, so 3600 makes an hour pass
    // at once.
    static void Suspend(double seconds)
    {
        Application::SetFocused(false);
        Application::SetPaused(true);
        Clock::Advance(seconds);
        Application::SetPaused(false);
        Application::SetFocused(true);
    }

    // Shared by the engine's log, the kit's log, the layout rules and failed callbacks, so the
    // runner sees them all in one form. Levels from Error upwards count as errors.
    void Report(LogLevel level, std::string_view message)
    {
        m_channel.Send(Value::Map{{"log", message}, {"isError", level >= LogLevel::Error}});
    }

    // Declared before the listener, which sends through it: members are destroyed in reverse
    // order, so the channel outlasts whatever may still report.
    Channel m_channel{Channel::kClientDescriptor};
    Log::Listener m_engineLog{[this](const LogEntry& entry) { Report(entry.level, entry.message); }};
    std::optional<App::Client> m_client;
    std::optional<Sightings> m_sightings;
    std::optional<Refusals> m_refusals;
    std::optional<LayoutRules> m_layoutRules;
    bool m_isWatched = false;
    bool m_checksWalks = false;
    // When the last watched frame began. Its zero start lies in the past, so the first watched
    // frame does not wait.
    std::chrono::steady_clock::time_point m_lastFrame;
};

} // namespace

// The Puppet lives exactly as long as Serve. The exit code tells nothing of failed requests, which
// are only answered on the channel.
int RunPuppet()
{
    return Puppet().Serve();
}

} // namespace Journey
