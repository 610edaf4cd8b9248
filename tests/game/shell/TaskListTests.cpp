/*
 * Checks the shell's two task runners, the weighted LoadingTask and the frame-sharing
 * StartupTasks, and then single entries of the real startup list. For the latter a test prepares a
 * package, tables or options, looks an entry up by its info name and calls its function directly,
 * without a runner. Results are read from the state the entry changes and from the log, where Take
 * also clears the lines a test expects.
 */
#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/platform/Device.h"
#include "game/Game.h"
#include "game/net/Networker.h"
#include "game/shell/loading/LoadingTask.h"
#include "game/shell/startup/LoadingHooks.h"
#include "game/shell/startup/StartupState.h"
#include "game/shell/startup/StartupTasks.h"
#include "game/tables/system/Global.h"
#include "game/tools/GameSetting.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"
#include "launcher/boot/BehaviourEntry.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GOU_MotionImpulseListener.h"
#include "objects/utilities/GlobalCameraShakerManager.h"
#include "support/engine/LogLines.h"
#include "support/engine/TempDir.h"
#include "support/engine/TestBundle.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using State = LoadingTask::State;

class TaskLists : public Testing::KitTest {
protected:
    TaskLists() { RestartWithPackage({{"Global.cfg", "{}"}}); }

    // Runs one entry of a freshly made startup list. A missing name fails the test, but ASSERT_NE
    // leaves just this helper, so the caller carries on. The function's result is dropped: an
    // entry that asks to wait is called once and not again.
    static void RunStartupTask(std::string_view name)
    {
        std::vector<StartupTask> tasks = MakeStartupTaskList();
        const auto found = std::ranges::find(tasks, name, &StartupTask::info);
        ASSERT_NE(found, tasks.end());
        found->function();
    }
};

TEST_F(TaskLists, LoadingProgressFollowsTheWeights)
{
    LoadingTask list;
    // A negative weight counts as 0, so the weights add up to 1 + 2 + 0 + 1 = 4. "first" fills a
    // quarter of the bar, "Second" half of it and "last" the final quarter, while "weightless"
    // takes a tick without moving it.
    list.AddAction("first", 1, [] {});
    list.Add("Second", 2, [calls = 0](State) mutable {
        return LoadingTask::Step{++calls < 3 ? State::Loading : State::Done, 0.5F};
    });
    list.AddAction("weightless", -4, [] {});
    list.AddAction("last", 1, [] {});
    // Names are matched without regard to case: the task was added as "Second".
    EXPECT_TRUE(list.HasTask("second"));
    // A tick before Start has no effect. Had it run "first", the sequence below would come out one
    // value short.
    list.Tick();
    EXPECT_EQ(list.progress(), 0);

    list.Start();
    // The first tick spent on "Second" leaves the bar at 0.25. The next one counts its reported
    // 0.5 of a half share, giving 0.25 + 0.5 * 0.5 = 0.5, and its end brings 0.75.
    for (const float expected : {0.25F, 0.25F, 0.5F, 0.75F, 0.75F, 1.0F}) {
        EXPECT_FALSE(list.done());
        list.Tick();
        EXPECT_EQ(list.progress(), expected);
    }
    EXPECT_TRUE(list.done());
}

TEST_F(TaskLists, AStepFillsNoMoreThanItsShare)
{
    LoadingTask list;
    // The step claims four times its share. With two equal weights its share is 0.5, so uncapped
    // it would put the bar at 2.0 instead of stopping at 0.5.
    list.Add("over", 1, [calls = 0](State) mutable {
        return LoadingTask::Step{++calls < 3 ? State::Loading : State::Done, 4.0F};
    });
    list.AddAction("last", 1, [] {});
    list.Start();
    for (const float expected : {0.0F, 0.5F, 0.5F, 1.0F}) {
        list.Tick();
        EXPECT_EQ(list.progress(), expected);
    }
    EXPECT_TRUE(list.done());
}

TEST_F(TaskLists, ALoadingTaskThatThrowsStopsTheList)
{
    LoadingTask list;
    list.AddAction("broken", 1, [] { throw std::runtime_error("no such thing"); });
    list.AddAction("never", 1, [] { FAIL(); });
    list.Start();
    list.Tick();
    // The second tick shows that a failed list stays where it is: "never" would fail the test if
    // it ran, and the single log line below means that "broken" was not run again.
    list.Tick();
    EXPECT_TRUE(list.failed());
    EXPECT_EQ(list.current().info, "broken");
    EXPECT_EQ(log.Take("no such thing"), 1);
}

TEST_F(TaskLists, StartupTasksShareAFrameUntilOneWaitsOrTimeIsUp)
{
    bool isReady = false;
    // Four tasks, so a quarter of the bar for each. A task that throws is logged and counts as
    // done, a task that returns false ends the tick and is asked again in the next, and one
    // without a result is done after one call.
    StartupTasks tasks({
        {"broken", [] { throw std::runtime_error("no such thing"); }},
        {"waiting", [&] { return isReady; }},
        {"slow", [] { Clock::Advance(0.2); }},
        {"last", [] {}},
    });
    tasks.Tick();
    tasks.Tick();
    // "broken" is behind and "waiting" has been asked in both ticks. One log line after two ticks
    // means that the failed task is not tried again.
    EXPECT_EQ(tasks.progress(), 0.25F);
    EXPECT_EQ(log.Take("no such thing"), 1);

    isReady = true;
    tasks.Tick();
    // "waiting" and "slow" finish in the same tick, but the 0.2 that "slow" adds to the clock uses
    // up the frame's time, so "last" is left for the next tick.
    EXPECT_EQ(tasks.progress(), 0.75F);
    tasks.Tick();
    EXPECT_TRUE(tasks.done());
    EXPECT_TRUE(log.Contains("Startup loading[0]: last done"));
}

TEST_F(TaskLists, TheLastStartupTaskFillsTheBarExactly)
{
    // Ten shares of a tenth add up to a little more than one in floats.
    std::vector<StartupTask> list;
    for (int32_t i = 0; i < 10; ++i) {
        list.emplace_back("task", [] {});
    }
    StartupTasks tasks(std::move(list));
    while (!tasks.done()) {
        tasks.Tick();
    }
    EXPECT_EQ(tasks.progress(), 1.0F);
}

/// The battle's camera shakes carry one of eight tags, and the table caps how many of each may shake at once.
TEST_F(TaskLists, TheTableCapsTheCameraShakesOfEachOfTheEightTags)
{
    // Calls the entry directly because StartupTasks would catch an exception and log it, while the
    // check on the ninth cap needs it to come through.
    const auto initMisc = [] {
        std::vector<StartupTask> tasks = MakeStartupTaskList();
        const auto found = std::ranges::find(tasks, "InitMisc", &StartupTask::info);
        ASSERT_NE(found, tasks.end());
        found->function();
    };
    Testing::LoadTables({{"Global", "id,clint_value_2\nCameraShakeNum,3 1 4 1 5 9 2 6\n"}});
    initMisc();
    const auto shaker = GOUtility::GlobalCameraShakerManager::sharedInstance()->Get();
    ASSERT_TRUE(shaker && shaker->listener());
    // This refers to the listener's own array and is read again at the end, so that comparison
    // relies on InitMisc filling the same array anew. Nine elements are compared, one past the
    // last tag, to show that the ninth stays 0.
    const std::array<int32_t, 32>& caps = shaker->listener()->m_maxTagCount;
    EXPECT_EQ(std::vector(caps.begin(), caps.begin() + 9), (std::vector<int32_t>{3, 1, 4, 1, 5, 9, 2, 6, 0}));

    Testing::LoadTables({{"Global", "id,clint_value_2\nCameraShakeNum,3 1 4 1 5 9 2 6 5\n"}});
    EXPECT_THROW(initMisc(), std::out_of_range) << "a ninth cap has no tag";

    // A shorter list leaves the other tags uncapped.
    Testing::LoadTables({{"Global", "id,clint_value_2\nCameraShakeNum,7\n"}});
    // The zeros also show that caps of an earlier run do not linger: the second tag had a cap of 1
    // after the first one.
    initMisc();
    EXPECT_EQ(std::vector(caps.begin(), caps.begin() + 9), (std::vector<int32_t>{7, 0, 0, 0, 0, 0, 0, 0, 0}));
    log.Take("config 'DBList' does not exist!");
}

/// Native code cannot be patched while it runs: each hot-fix patch that the package names is refused, and said so.
TEST_F(TaskLists, EachHotFixPatchNamedIsRefusedAloud)
{
    RestartWithPackage({{"Global.cfg", R"({"patches": ["fix_1.lua", "", 7, "fix_2.lua"]})"}});
    std::vector<StartupTask> tasks = MakeStartupTaskList();
    const auto patches = std::ranges::find(tasks, "LoadHotfixPatches", &StartupTask::info);
    ASSERT_NE(patches, tasks.end());
    patches->function();
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(kHotfixSkippedLine, "fix_1.lua")), 1);
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(kHotfixSkippedLine, "fix_2.lua")), 1);
    // Must come after the two checks above, which take their lines out of the log. Nothing left
    // with this beginning means that the empty name and the number 7 were passed over without a
    // line.
    EXPECT_EQ(log.Take(Testing::HeadOf(kHotfixSkippedLine)), 0);
    log.Take("config 'DBList' does not exist!");
}

/// The net logs its messages as the package's debug setting says, whatever it did before.
TEST_F(TaskLists, TheNetLogsItsMessagesAsThePackagesDebugSettingSays)
{
    for (const bool logs : {true, false}) {
        SCOPED_TRACE(logs ? "logs" : "quiet");
        RestartWithPackage(
            {{"Global.cfg", "{}"},
             {"Config.xml",
              std::string(R"(<config><node nodeType="childNode" name="Root"><node nodeType="childNode" name="Debug">
                <properties nodeType="nodeProperty"><property name="LogNetMessage" type="bool" value=")") +
                  (logs ? "true" : "false") + R"("/></properties></node></node></config>)"}});
        Networker& net = Networker::sharedInstance();
        // Starts from the opposite value, so the expected one can come only from the entries run
        // below and not from the pass before.
        net.SetLogMessageEnable(!logs);
        RunStartupTask("LoadCfgs");
        RunStartupTask("InitNet");
        EXPECT_EQ(net.logMessageEnable(), logs);
        log.Take("config 'DBList' does not exist!");
    }
}

/// The editor reads the tables in use anew as the game starts, where a developer may have changed them since they were
/// read; a player's device keeps what it has read.
TEST_F(TaskLists, OnlyTheEditorReadsTheTablesInUseAnewAsTheGameStarts)
{
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "device");
        options.application.profile.isEditor = editor;
        RestartWithPackage({{"Global.cfg", "{}"}});
        const Testing::TempDir changed;
        // Makes dataset files that hold 2 and sets a copy of them aside, then goes back to 1.
        // Putting the copy back later changes the files without the program being told; another
        // LoadTables would show the new value on a device too.
        Testing::LoadTables({{"Global", "id,clint_value_1\nProbe,2\n"}});
        const std::filesystem::path datasets = OrvenKit::LuaDatabase::ROOT();
        std::filesystem::copy(datasets, changed.path(), std::filesystem::copy_options::recursive);
        Testing::LoadTables({{"Global", "id,clint_value_1\nProbe,1\n"}});
        // More than a check on the set-up: the read puts the table in use while it holds 1, so
        // that a device has an old value to keep.
        ASSERT_EQ(DBConfig::Global::GetIntValue("Probe"), 1);
        // Without overwrite_existing the copy would report an error, as the files are already
        // there.
        std::filesystem::copy(changed.path(), datasets,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        RunStartupTask("InitBase");
        EXPECT_EQ(DBConfig::Global::GetIntValue("Probe"), editor ? 2 : 1);
        log.Take("config 'DBList' does not exist!");
        log.Take("config 'Locale' does not exist!");
    }
}

TEST_F(TaskLists, WithTheAudioMiddlewareTheSoundSetUpIsLeftOutAndTheGamesOwnSoundsAreSilent)
{
    // Makes a new list on each call, because whether the entry is in it is decided while the list
    // is made. Making it is also what silences the game's own sounds, so the call has to come
    // before the check of disableAudio.
    const auto hasSoundSetUp = [] {
        return std::ranges::any_of(MakeStartupTaskList(),
                                   [](const StartupTask& task) { return task.info == "UniSoundSetup"; });
    };
    EXPECT_TRUE(hasSoundSetUp());
    EXPECT_FALSE(UniSoundSystem::disableAudio());
    Engine::Service<Launcher::BehaviourEntry::Published>().EnableAudioMiddleware = true;
    EXPECT_FALSE(hasSoundSetUp());
    EXPECT_TRUE(UniSoundSystem::disableAudio()) << "as soon as the list is made";
    log.Take("config 'DBList' does not exist!"); // this package lists no tables
}

TEST_F(TaskLists, LoadingHooksReachOnlyWhatIsAllowed)
{
    // The first entry shows that the command's case does not matter, the second aims at an option
    // that is not allowed below, and the last three are malformed by a missing argument, an extra
    // one and an object as value. The post hook shows that the type may also be given with its
    // namespace.
    RestartWithPackage({{"Global.cfg", R"({"loading_hooks": {"task": {
        "pre": [["RflxSet", "StartupState", "LoadLuaDBInThread", "", true],
                ["rflxset", "StartupState", "LoadLuaDB", "", false],
                ["rflxset", "StartupState", "WarmupAllShaders", true],
                ["rflxset", "StartupState", "WarmupAllShaders", "", true, "one too many"],
                ["rflxset", "StartupState", "WarmupAllShaders", "", {}]],
        "post": [["rflxset", "TansyGame.StartupState", "WarmupAllShaders", "", true]]}}})"}});
    LoadingHooks::Allow("StartupState", "LoadLuaDBInThread");
    LoadingHooks::Allow("StartupState", "WarmupAllShaders");
    const StartupState::Options& options = StartupState::options();

    int calls = 0;
    // The task is done on its second call, which separates the hooks: those before it have run
    // after the first tick, the one after it not until the second. A single refusal in the log
    // means that the waiting task did not run its first hooks twice.
    StartupTasks tasks({{"task", [&] { return ++calls == 2; }}});
    tasks.Tick();
    EXPECT_TRUE(options.LoadLuaDBInThread && options.LoadLuaDB && !options.WarmupAllShaders);
    tasks.Tick();
    EXPECT_TRUE(options.WarmupAllShaders);
    EXPECT_EQ(log.Take("may not reach StartupState.LoadLuaDB"), 1);
    EXPECT_EQ(log.Take("Invalid lisp cmd: "), 1);
}

/// Once the sound is set up, a short effect that starts is felt too, if the player wants the phone to vibrate.
TEST_F(TaskLists, AShortEffectThatStartsVibratesIfThePlayerWantsIt)
{
    RestartWithPackage(
        {{"Global.cfg", "{}"},
         {"Sound/Sound.xml", R"(<Sounds FolderName="Assets/Resources">
  <Sound SFXName="hit"><Sample FileName="Sound/hit.wav"/></Sound>
  <Sound SFXName="hum"><Sample FileName="Sound/hum.wav" PlayType="Loop"/></Sound>
  <Sound SFXName="pair"><Sample FileName="Sound/hit.wav"/><Sample FileName="Sound/hum.wav"/></Sound>
</Sounds>)"},
         {"SoundWaveforms.json",
          R"({"waveforms": {"hit": [0.5, 30, -1, 200], "hum": [0.5, 40, -1, 200], "pair": [0.5, 50, -1, 200]}})"}});
    // Keeps the last duration of each pattern, or 0 for an empty one, and ignores the second
    // argument. For "hit" that is the 30 in its waveform.
    struct Recorder : Engine::Device {
        bool Vibrate(std::span<const int64_t> milliseconds, std::span<const int32_t>) override
        {
            felt.push_back(milliseconds.empty() ? 0 : milliseconds.back());
            return true;
        }
        std::vector<int64_t> felt;
    };
    // The list stands a clip not loaded yet for the built-in silence.
    constexpr std::string_view kSilence{
        "RIFF&\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x02\0\0\0\0\0", 46};
    Testing::TestBundle()
        .Add("Assets/Resources/Default/Sound/empty_sound.wav",
             {{.type = "Engine.AudioClip", .name = "empty_sound", .payload = {kSilence.begin(), kSilence.end()}}})
        .UseAsBuiltIn();
    auto recorder = std::make_unique<Recorder>();
    // Taken before the move, since Install takes over the pointer and the test still has to read
    // what was felt.
    Recorder& device = *recorder;
    Engine::Device::Install(std::move(recorder));
    std::vector<StartupTask> tasks = MakeStartupTaskList();
    const auto setUp = std::ranges::find(tasks, "UniSoundSetup", &StartupTask::info);
    ASSERT_NE(setUp, tasks.end());
    setUp->function();
    const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
    ASSERT_TRUE(sounds);

    struct Case {
        std::string_view sound;
        bool vibration;
        SFXCallbackMsgType type;
        std::vector<int64_t> felt;
    };
    // The other cases each differ from the first in one respect: the setting is off, the sound
    // stops or resumes instead of starting, it loops, or it has two samples. "hum" and "pair" have
    // waveforms too, so their silence is not for want of data.
    for (const Case& c : {
             Case{"hit", true, SFXCallbackMsgType::Start, {30}},
             Case{"hit", false, SFXCallbackMsgType::Start, {}},
             Case{"hit", true, SFXCallbackMsgType::Stop, {}},
             Case{"hit", true, SFXCallbackMsgType::Resume, {}},
             Case{"hum", true, SFXCallbackMsgType::Start, {}},
             Case{"pair", true, SFXCallbackMsgType::Start, {}},
         }) {
        SCOPED_TRACE(c.sound);
        GameSetting::Save(GameSetting::SETTING_KEY_PLAY_SHAKE_DEVICE, c.vibration ? 1 : 0);
        SoundFXInstance sound;
        sound.m_soundFXId = sounds->GetSFXID(c.sound);
        // Stops at a sound that was not found, which would otherwise pass the cases that expect
        // nothing felt.
        ASSERT_TRUE(sounds->GetSFXInfo(sound.m_soundFXId)) << c.sound;
        device.felt.clear();
        // Raised by hand, so no sound has to play: what is tested is the listener that the set-up
        // entry added.
        UniSoundSystemCore::defaultSoundFXListener().Raise(sound, c.type);
        EXPECT_EQ(device.felt, c.felt) << c.vibration;
    }
    log.Take("config 'DBList' does not exist!");
    log.Take("config 'Locale' does not exist!");
}

} // namespace
} // namespace TansyGame
