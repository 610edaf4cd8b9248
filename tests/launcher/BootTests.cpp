/*
 * Boots the launcher from prefabs built in memory and checks what reaches the game, the services,
 * the screen and the stored settings. BootTest::Wake clones the entry object, and Launch then runs
 * frames until the entry holds its game. TestGame, Lamp and the service bridge write what happens
 * to them into the globals at the top, which the tests compare as exact lists, so order counts as
 * much as content. Files and options are changed before Install or Restart, since a boot already
 * under way does not see them.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/Preferences.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"
#include "kit/base/runtime/host/ExitCodes.h"
#include "kit/base/runtime/host/IBehaviour.h"
#include "kit/base/runtime/scene/BehaviourCallbacks.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/services/DynamicLayers.h"
#include "kit/core/services/GlobalStatus.h"
#include "launcher/LauncherTest.h"
#include "launcher/boot/BehaviourEntry.h"
#include "launcher/boot/BootSteps.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/debug/GOU_EngineLogToDebuggerProxy.h"
#include "launcher/device/SoftID.h"
#include "launcher/glue/Glue.h"
#include "launcher/glue/Layers.h"
#include "launcher/screen/ApplicationStartupMarker.h"

#include <filesystem>
#include <string>

namespace Launcher {
namespace {

/// The callbacks that reached the entry object, each with the number of its call type.
std::vector<std::string> g_calls;
// The callback, without its number, at which TestGame throws; while empty it matches none.
std::string g_failingCall;
// Kept out of g_calls, so that debug passes do not get into the call lists that the tests compare.
int32_t g_debugGuiPasses = 0;
bool g_advertsFail = false;
/// What the boot did with the game's service bridge.
std::vector<std::string> g_services;
/// Where the loading bar stood as the services began and as the game was made, when the boot shows one.
std::vector<float> g_barAtSteps;

// Notes nothing when the scene has no image, as in the tests that leave withLoadingScreen off.
void NoteBar()
{
    if (const Ref<Image> bar = Scenes::FindComponent<Image>()) {
        g_barAtSteps.push_back(bar->fillAmount());
    }
}

} // namespace
} // namespace Launcher

namespace OrvenKit::SDK {

/// What the boot finds of the game's bridge to the services, by name.
struct SDK_APIBridge {
    ENGINE_STRUCT(SDK_APIBridge);

    // The two notes stand on either side of a frame's wait, so a boot that did not wait for the
    // routine would put "attribution" between them. A failure is thrown before either note is
    // made.
    static Routine AdMediationSDK_InitAsync()
    {
        if (Launcher::g_advertsFail) {
            throw std::runtime_error("no adverts");
        }
        Launcher::NoteBar();
        Launcher::g_services.emplace_back("adverts begun");
        co_await NextFrame();
        Launcher::g_services.emplace_back("adverts started");
    }

    static bool AttributionSDK_Connect()
    {
        Launcher::g_services.emplace_back("attribution");
        return true;
    }
};

ENGINE_REGISTER(SDK_APIBridge)
{
    type.Method("AdMediationSDK_InitAsync", &SDK_APIBridge::AdMediationSDK_InitAsync);
    type.Method("AttributionSDK_Connect", &SDK_APIBridge::AttributionSDK_Connect);
}

} // namespace OrvenKit::SDK

namespace Launcher {
namespace {

// The game under test: it writes down its callbacks in order, each with the call type in force at
// that moment, so that "frame3" is a frame callback run under call type 3.
class TestGame final : public IBehaviour {
    ENGINE_TYPE(TestGame, IBehaviour);

public:
    // Gives itself as the game and leaves the scene object it is handed unused.
    Ref<IBehaviour> Create(Ref<SceneObject>) override { return this; }
    void OnCreation() override
    {
        NoteBar();
        Note("creation");
    }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDebugGui() override { ++g_debugGuiPasses; }
    void OnPauseChanged(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnQuit() override { Note("quit"); }
    void OnTeardown() override { Note("teardown"); }

private:
    // Notes the call before it may throw, so a failing callback still shows in g_calls. The name
    // is compared without its number: "frame" fails, "frame3" would match nothing.
    static void Note(const std::string& call)
    {
        g_calls.push_back(call + std::to_string(static_cast<int32_t>(BehaviourCallTypeGuard::current())));
        if (call == g_failingCall) {
            throw std::runtime_error("the game fails");
        }
    }
};

ENGINE_REGISTER(TestGame) {}

/// A service of the game's that goes with the quit, and tells whether the game knew it was quitting then.
class Lamp final : public BehaviourSingleton<Lamp> {
    ENGINE_TYPE(Lamp, BehaviourSingleton<Lamp>);

protected:
    void OnUninitialize() override
    {
        g_calls.emplace_back(GlobalStatus::appQuited() ? "lamp out, quitting" : "lamp out");
    }
};

ENGINE_REGISTER(Lamp) {}

// Holds the entry object under test and the ways to start it. A test that needs other files or
// options sets them and installs again before it wakes the entry.
class BootTest : public Testing::LauncherTest {
protected:
    // The globals outlive a single test, so each is put back to its starting value before anything
    // is installed.
    BootTest()
    {
        g_calls.clear();
        g_failingCall.clear();
        g_debugGuiPasses = 0;
        g_advertsFail = false;
        g_services.clear();
        g_barAtSteps.clear();
        // An empty manifest lets the load of the default bundles succeed with nothing to load; a
        // test that erases it sees that load fail.
        files["AssetBundles/DefaultAssetBundleManifest.json"] = R"({"assets": {}, "bundles": {}})";
        Install();
    }

    // Starts the boot but does not wait for the game. The spaces around the default name are meant
    // to be trimmed by the boot, which would otherwise find no such type.
    void Wake(const std::string& entryName = " TestGame ", bool debugLog = true)
    {
        // The name goes into the JSON unescaped, so it must hold no quote and no backslash.
        const std::string settings = R"({"m_entryName": ")" + entryName + R"(", "m_enableDevelopmentDebugLog": )" +
                                     (debugLog ? "true" : "false") + "}";
        const Testing::TestNode node{"Entry", {{"BehaviourEntry", settings}}};
        Testing::TestBundle bundle;
        bundle.Template("Assets/Resources/Default/Entry.prefab", node);
        if (withLoadingScreen) {
            // The bar is nested as the loading screen expects it: the image named Progressor and
            // the label named Value both sit under Text.
            const Testing::TestNode bar{"Text", {}, {{"Value", {{"Label"}}}, {"Progressor", {{"Image"}}}}};
            bundle.Template("Assets/Resources/Default/UI/DefaultLoadingUI.prefab",
                            {"Canvas", {}, {{"DefaultLoadingUI", {}, {bar}}}});
        }
        // The prefabs must be in place before the load on the next line, which finds the entry by
        // its path under Resources.
        bundle.UseAsBuiltIn();
        entry = Clone(Resources::Load<SceneObject>("Default/Entry"))->GetComponent<BehaviourEntry>();
    }

    // True once the entry holds its game; false when the wait runs out first.
    bool Launch()
    {
        Wake();
        return RunUntil([this] { return static_cast<bool>(entry->main()); });
    }

    Ref<BehaviourEntry> entry;
    // Read by Wake, so it must be set before Wake or Launch.
    bool withLoadingScreen = false;
};

using Calls = std::vector<std::string>;

TEST_F(BootTest, HandsTheEnginesCallbacksToTheGame)
{
    ASSERT_TRUE(Launch());
    EXPECT_EQ(g_calls, Calls{"creation0"});

    g_calls.clear();
    // A throwing frame is logged and does not end the game: both frames are called, and each is
    // still followed by its late frame.
    g_failingCall = "frame";
    RunFrames(2);
    EXPECT_EQ(log.Take("the game fails"), 2);

    Application::SetPaused(true);
    // False because the pause has stopped the clock already, so there is nothing left to stop.
    EXPECT_FALSE(Utils::PauseGlobalTimer());
    Application::SetPaused(false);
    BehaviourEntry::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    Stop();
    // The two frames run above come first. No frame runs between the pause and the resume, which
    // share call type 6.
    EXPECT_EQ(g_calls, (Calls{"frame3", "late9", "frame3", "late9", "pause6", "resume6", "quit10", "teardown11"}));
}

// A quit may end the process without its teardown, so what the player set is saved as the quit is asked for.
TEST_F(BootTest, AQuitSavesThePreferencesAndEndsWithItsCode)
{
    ASSERT_TRUE(Launch());
    LocalPrefs::SetInt("kept", 7);
    BehaviourEntry::Quit(ExitCode::NoUpdate);
    EXPECT_EQ(Application::exitCode(), static_cast<int32_t>(ExitCode::NoUpdate));
    // Unless Global.cfg asks for it, the process is not killed before its teardown.
    const std::string exit =
        StringUtils::Format(BehaviourEntry::kExitLine, "false", static_cast<int32_t>(ExitCode::NoUpdate));
    EXPECT_NE(LogFileText().find(exit), std::string::npos) << LogFileText();
    // The file is read directly below, so whatever is saved has to be on the disk by then.
    Service<Preferences>().Flush();
    const std::string saved = Files::ReadText(std::filesystem::path(Application::info().dataDir) / "preferences.json");
    EXPECT_NE(saved.find("\"kept\": 7"), std::string::npos) << saved;
}

// What the game keeps as services goes at the quit, before the game's teardown, each knowing that the game is quitting,
// so that none makes another as it goes.
TEST_F(BootTest, TheQuitTellsTheGameItIsQuittingAndEndsItsServicesBeforeItsTeardown)
{
    ASSERT_TRUE(Launch());
    // Asking for the instance creates it; without this there would be no service to end at the
    // quit.
    Lamp::sharedInstance();
    g_calls.clear();
    BehaviourEntry::Quit();
    Stop();
    EXPECT_EQ(g_calls, (Calls{"quit10", "lamp out, quitting", "teardown11"}));
}

// The marker shows the installation's id in its corner, is found again however its object was named, and runs what
// waits for the start-up once, as it goes with the boot scene.
TEST_F(BootTest, TheStartupMarkerShowsTheIdAndRunsWhatWaitsForTheStartUpOnceAsItGoes)
{
    Testing::TestBundle overlay;
    overlay.Template("Assets/Resources/Default/UI/StartupMarker.prefab", {"MarkerCanvas", {}, {{"Id", {{"Label"}}}}});
    overlay.UseAsBuiltIn();
    int ran = 0;
    const Subscription waiting = ApplicationStartupMarker::postStartupActions().Subscribe([&ran] { ++ran; });
    const Ref<SceneObject> boot = SceneObject::Create("Boot");
    const Ref<ApplicationStartupMarker> marker = boot->AddComponent<ApplicationStartupMarker>();
    // The marker added by hand is the one found, so Ensure does not make a second.
    EXPECT_EQ(ApplicationStartupMarker::Ensure(), marker);
    const Ref<Label> id = boot->GetComponentInChildren<Label>();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), "ID:" + SoftID::id() + "-??");
    EXPECT_EQ(ran, 0);
    Destroy(boot);
    // The waiting action is looked for only after a frame has carried out the destruction.
    RunFrames(1);
    EXPECT_EQ(ran, 1);
}

// The game's clock stops while the phone sleeps, but not while an editor is put in the background.
TEST_F(BootTest, TheGamesClockStopsWithTheAppOutsideTheEditor)
{
    for (const bool isEditor : {false, true}) {
        SCOPED_TRACE(isEditor);
        options.application.profile.isEditor = isEditor;
        Install();
        ASSERT_TRUE(Launch());
        Application::SetPaused(true);
        // Resuming gives true only when the clock stood still, so it tells whether the pause had
        // stopped it: yes on a device, no in an editor.
        EXPECT_EQ(Utils::ResumeGlobalTimer(), !isEditor) << "the clock was stopped";
        // Stops the clock by hand in both cases. Outside the editor the app's resume sets it going
        // again, so the last call finds nothing to do; in the editor it is still stopped and the
        // call gives true.
        Utils::PauseGlobalTimer();
        Application::SetPaused(false);
        EXPECT_EQ(Utils::ResumeGlobalTimer(), isEditor) << "the clock goes on";
    }
}

TEST_F(BootTest, HandsTheDebugPassToTheGameOnlyWithDebugOutput)
{
    options.application.profile.isDebugBuild = true;
    Install();
    ASSERT_TRUE(Launch());
    // Passes may have been counted during the launch already, so only the difference over the
    // three frames is compared.
    const int32_t before = g_debugGuiPasses;
    RunFrames(3);
    EXPECT_EQ(g_debugGuiPasses - before, 3);

    Install();
    g_debugGuiPasses = 0;
    // The build is still a debug one; the entry's own setting alone turns the pass off, and the
    // callback component is then not there at all.
    Wake(" TestGame ", false);
    ASSERT_TRUE(RunUntil([this] { return static_cast<bool>(entry->main()); }));
    RunFrames(3);
    EXPECT_EQ(g_debugGuiPasses, 0);
    EXPECT_FALSE(entry->GetComponent<BehaviourCallback_OnGUI>());
}

TEST_F(BootTest, AWebBuildMirrorsTheLogToTheDebuggerFromTheFirstLine)
{
    options.application.profile.platform = Platform::Web;
    Install();
    std::vector<std::string> mirrored;
    // The sink writes to a local vector through a reference, so it has to be cleared before the
    // test ends.
    GOUtility::GOU_EngineLogToDebuggerProxy::sink = [&](int32_t, const std::string& text, bool) {
        mirrored.push_back(text);
    };
    // Waking alone is enough: the line looked for below is logged while the entry object is being
    // created, before any frame is run here.
    Wake();
    GOUtility::GOU_EngineLogToDebuggerProxy::sink = nullptr;
    GOUtility::GOU_EngineLogToDebuggerProxy::Detach();
    // The test's package serves no web build, which fetches its files from afar.
    log.Take("StreamingAssetsLoader load failed");
    log.Take("does not exist!");
    EXPECT_TRUE(std::ranges::any_of(mirrored, [](const std::string& line) {
        return line.find("BehaviourEntry.OnCreate: product = ") != std::string::npos;
    }));
}

TEST_F(BootTest, GoesOnWithoutAGameThatIsMissingOrFails)
{
    // A name of blanks only counts as no name, and the boot then looks for "Main", which is not
    // registered here.
    Wake("  ");
    EXPECT_TRUE(RunUntil([this] { return log.Take("Entry \"Main\" not found!") == 1; }));

    Restart();
    g_failingCall = "creation";
    Wake();
    EXPECT_TRUE(RunUntil([this] { return log.Take("the game fails") == 1; }));
    // A game that failed in its creation is given no frames and is not created again, so the list
    // stays at one call.
    RunFrames(2);
    EXPECT_EQ(g_calls, Calls{"creation0"});
}

TEST_F(BootTest, LaunchesAfterAFailedLoadButNotAtTheQuit)
{
    // The failure is logged and the boot goes on to the game without the adverts.
    g_advertsFail = true;
    EXPECT_TRUE(Launch());
    EXPECT_EQ(log.Take("no adverts"), 1);
    g_advertsFail = false;

    // Installing again gives the next boot a package without the manifest; that load fails, is
    // logged, and holds up nothing.
    files.erase("AssetBundles/DefaultAssetBundleManifest.json");
    Install();
    EXPECT_TRUE(Launch());
    EXPECT_EQ(log.Take("Load default AssetBundleManifest failed!"), 1);

    Restart();
    g_calls.clear();
    Wake();
    // Two frames are too few to reach the launch, so the quit comes in the middle of the boot and
    // the game must not be created on the way out.
    RunFrames(2);
    Stop();
    EXPECT_EQ(g_calls, Calls{});
}

TEST_F(BootTest, TheBarStandsAtAQuarterAsTheServicesBeginAndIsFullAtTheLaunch)
{
    withLoadingScreen = true;
    ASSERT_TRUE(Launch());
    // The first value is noted as the adverts begin, the second in the game's OnCreation, so the
    // bar is full before the game does anything.
    EXPECT_EQ(g_barAtSteps, (std::vector<float>{0.25F, 1}));
}

/// The default bundles fill the half of the bar that the steps before them leave, in step with their own progress.
TEST_F(BootTest, TheDefaultBundlesFillTheBarsSecondHalf)
{
    // One bundle with five others that it depends on gives six to load, so that progress can be
    // seen between none and all.
    files["AssetBundles/DefaultAssetBundleManifest.json"] =
        R"({"assets": {"Assets/a.txt": "a"}, "bundles": {"a": {"deps": ["1", "2", "3", "4", "5"]}}})";
    for (const std::string name : {"a", "1", "2", "3", "4", "5"}) {
        files["AssetBundles/" + name + ".ab"] =
            AsText(Testing::TestBundle(name).Text("Assets/" + name + ".txt", name).bytes());
    }
    // At a tenth of a second per frame, the remembered loading time of one second spans ten
    // frames.
    options.drivenFrameSeconds = 0.1;
    Install();
    // The last start took a second to load them.
    LocalPrefs::SetFloat("DEFAULT_RESOURCES_LOADING_TIME", 1);
    withLoadingScreen = true;
    std::vector<std::pair<float, float>> shown;
    // Sampling starts before the launch, so the first frames of the load are seen too.
    const Subscription sampling = Frame::On(Phase::Update).Subscribe([&] {
        const Ref<Image> bar = Scenes::FindComponent<Image>();
        // Samples count only while the bundles are loading: the bar and the loader must exist and
        // the game must not. The entry itself is still null until Wake has cloned it.
        if (bar && DefaultResources::valid() && !(entry && entry->main())) {
            shown.emplace_back(bar->fillAmount(), DefaultResources::sharedInstance()->progress());
        }
    });
    ASSERT_TRUE(Launch());
    // Without a sample of real progress the loop below would prove nothing.
    ASSERT_TRUE(std::ranges::any_of(shown, [](const auto& sample) { return sample.second > 0; }));
    for (const auto& [fill, progress] : shown) {
        // The bar may lag behind the load but not run ahead of it: at a progress of 0.4 it may
        // show 0.7 at most. The small extra allows for rounding.
        EXPECT_LE(fill, 0.5F + progress / 2 + 1e-6F) << progress;
    }
}

TEST_F(BootTest, WaitsForTheAnalyticsToCheckWhatTheyNeed)
{
    // Keeps the callback instead of calling it, so the test decides when the check is finished.
    struct Late : Analytics {
        bool isAvailable() const override { return true; }
        void CheckDependencies(std::function<void()> done) override { answer = std::move(done); }
        std::function<void()> answer;
    };
    auto late = std::make_unique<Late>();
    // The reference is taken before the ownership moves to Analytics, since the pointer is empty
    // afterwards.
    Late& analytics = *late;
    Analytics::Install(std::move(late));
    Wake();
    // The boot must stand still here however many frames pass; only the answer given below lets it
    // go on.
    EXPECT_FALSE(RunUntil([this] { return static_cast<bool>(entry->main()); }, 40));
    ASSERT_TRUE(analytics.answer);
    analytics.answer();
    EXPECT_TRUE(RunUntil([this] { return static_cast<bool>(entry->main()); }));
}

TEST_F(BootTest, ConnectsTheAttributionOnceTheAdvertsHaveStarted)
{
    EXPECT_TRUE(Launch());
    EXPECT_EQ(g_services, (std::vector<std::string>{"adverts begun", "adverts started", "attribution"}));
}

TEST_F(BootTest, WaitsHalfAMinuteForTheHostedServices)
{
    // Reports that it is starting for as long as it is asked, so only the boot's own time limit
    // can end the wait.
    struct NeverReady : HostedServices {
        bool isStarting() const override { return true; }
    };
    struct Counting : Analytics {
        bool isAvailable() const override { return true; }
        // Events go into the same list as the game's callbacks, so the list also shows whether the
        // game was created.
        void LogEvent(std::string_view name) override { g_calls.emplace_back(name); }
    };
    HostedServices::Install(std::make_unique<NeverReady>());
    Analytics::Install(std::make_unique<Counting>());
    Wake();
    // Just short of the half minute: the opening event has been logged, but "creation0" is not in
    // the list yet. The launch follows when the wait ends.
    RunSeconds(28);
    EXPECT_EQ(g_calls, Calls{"app_open"});
    EXPECT_TRUE(RunUntil([this] { return static_cast<bool>(entry->main()); }));
}

TEST_F(BootTest, ClearsWhatAnotherBuildLeftBehind)
{
    // This first launch leaves a record of the build, against which the later ones are compared.
    ASSERT_TRUE(Launch());
    const std::string data = ProjectPath::persistentDataPath();
    const std::string leftovers[] = {"/__cache__/a", "/__default_ab_cache__/a", "/StreamingAssets/AssetsVersion.json"};
    for (const std::string& file : leftovers) {
        Files::WriteText(data + file, "{}");
    }
    // The unchanged build goes first, as its launch must leave the files standing for the new
    // build to clear.
    for (const bool isNewBuild : {false, true}) {
        options.application.buildId += isNewBuild ? "2" : "";
        Restart();
        ASSERT_TRUE(Launch());
        for (const std::string& file : leftovers) {
            EXPECT_EQ(Files::Exists(data + file), !isNewBuild) << file;
        }
        // Whether assets count as transferred goes with the leftover files: true while they are
        // kept, false once they are cleared.
        EXPECT_EQ(ProjectPath::hasAssetsTransferred(), !isNewBuild);
    }
    // A new version of the same build is another build too.
    for (const std::string& file : leftovers) {
        Files::WriteText(data + file, "{}");
    }
    options.application.version += ".1";
    Restart();
    ASSERT_TRUE(Launch());
    for (const std::string& file : leftovers) {
        EXPECT_FALSE(Files::Exists(data + file)) << file;
    }
}

TEST_F(BootTest, ClearsTheScreenUntilAnotherCameraDoes)
{
    ASSERT_TRUE(Launch());
    EXPECT_EQ(entry->sceneObject()->GetComponents<Camera>().size(), 1U);
    // A camera that clears nothing leaves old pixels on the screen, so the entry's own camera has
    // to stay.
    SceneObject::Create("Overlay")->AddComponent<Camera>()->SetClearMode(ClearMode::Nothing);
    RunFrames(2);
    EXPECT_TRUE(entry->GetComponent<Camera>());
    // A camera that draws a skybox covers the whole background, so the temporary one is taken away
    // and the log names its successor.
    SceneObject::Create("World")->AddComponent<Camera>()->SetClearMode(ClearMode::Skybox);
    RunFrames(2);
    EXPECT_FALSE(entry->GetComponent<Camera>());
    EXPECT_EQ(log.Take("BGCamera found: 'World', Delete temporary BGClear camera."), 1);

    Restart();
    // Here the clearing camera exists before the boot, and the entry has no camera of its own once
    // launched.
    SceneObject::Create("Sky")->AddComponent<Camera>()->SetClearMode(ClearMode::Skybox);
    ASSERT_TRUE(Launch());
    EXPECT_FALSE(entry->GetComponent<Camera>());
}

TEST_F(BootTest, TakesTheDevicesLanguageOnTheFirstRunOnly)
{
    // What the device reports of itself, and the language that a first run should choose from it.
    struct Case {
        std::string culture;
        SystemLanguage system;
        std::string region;
        Language expected;
    };
    const Case cases[] = {{"th", SystemLanguage::English, "US", Language::th},
                          {"th-TH", SystemLanguage::Thai, "TH", Language::th},
                          {"fr-FR", SystemLanguage::French, "FR", Language::en},
                          // A culture that the package does not offer leaves the choice to the system's language.
                          {"ko", SystemLanguage::Thai, "KR", Language::th},
                          {"zh-CHT", SystemLanguage::ChineseTraditional, "US", Language::en},
                          {"zh-TW", SystemLanguage::ChineseTraditional, "TW", Language::zh},
                          // The device's choice is the language already shown, so the system's fallbacks decide.
                          {"en", SystemLanguage::ChineseSimplified, "CN", Language::zh}};
    DeviceProfile& device = options.application.profile;
    for (const Case& c : cases) {
        // An empty store makes each round a first run; otherwise the language chosen in the round
        // before would be kept.
        LocalPrefs::DeleteAll();
        LocalPrefs::Save();
        std::tie(device.culture, device.language, device.region) = std::tie(c.culture, c.system, c.region);
        Restart();
        Boot::InitLocale();
        EXPECT_EQ(Locale::curLanguage(), c.expected) << c.culture;
    }
    // The store is not emptied this time. The culture "th" chose Thai in the first case, but the
    // zh saved by the last case now wins.
    device.culture = "th";
    Restart();
    Boot::InitLocale();
    EXPECT_EQ(Locale::curLanguage(), Language::zh);

    // Where the package offers both, a device set to simplified Chinese is shown the simplified script first.
    files["Locale.cfg"] = R"({"current": {"region": "Universal", "language": "en", "languagesMask": "zh_CN-zh_Hans-en"},
        "regions": {"Universal": {"languages": ["zh_CN", "zh_Hans", "en"], "default_language": "en"}}})";
    // The offered languages come from the package, so it is installed again after Locale.cfg has
    // changed.
    Install();
    LocalPrefs::DeleteAll();
    LocalPrefs::Save();
    std::tie(device.culture, device.language, device.region) =
        std::tuple("en", SystemLanguage::ChineseSimplified, "CN");
    Restart();
    Boot::InitLocale();
    EXPECT_EQ(Locale::curLanguage(), Language::zh_Hans);

    // A package that offers many: a culture it does not name leaves the choice to the system's language, and a
    // Chinese one to the script and the region.
    files["Locale.cfg"] = R"({"current": {"region": "Universal", "language": "en",
            "languagesMask": "zh-zh_CN-zh_HK-zh_Hans-zh_Hant-en-id-ja-ko-ru-vi"},
        "regions": {"Universal": {"languages": ["zh", "zh_CN", "zh_HK", "zh_Hans", "zh_Hant", "en", "id", "ja", "ko", "ru",
            "vi"], "default_language": "en"}}})";
    Install();
    // The culture "zh-CHS" settles the script although system and region are English. With "xx"
    // the system's language decides, and for traditional Chinese the region too: HK gives zh_HK,
    // MO and SG give zh_Hant, and FR falls back to en.
    const Case offered[] = {{"xx", SystemLanguage::Indonesian, "ID", Language::id},
                            {"xx", SystemLanguage::Japanese, "JP", Language::ja},
                            {"xx", SystemLanguage::Korean, "KR", Language::ko},
                            {"xx", SystemLanguage::Russian, "RU", Language::ru},
                            {"xx", SystemLanguage::Vietnamese, "VN", Language::vi},
                            {"zh-CHS", SystemLanguage::English, "US", Language::zh_Hans},
                            {"xx", SystemLanguage::Chinese, "CN", Language::zh_CN},
                            {"xx", SystemLanguage::ChineseTraditional, "HK", Language::zh_HK},
                            {"xx", SystemLanguage::ChineseTraditional, "MO", Language::zh_Hant},
                            {"xx", SystemLanguage::ChineseTraditional, "SG", Language::zh_Hant},
                            {"xx", SystemLanguage::ChineseTraditional, "FR", Language::en}};
    for (const Case& c : offered) {
        LocalPrefs::DeleteAll();
        LocalPrefs::Save();
        std::tie(device.culture, device.language, device.region) = std::tie(c.culture, c.system, c.region);
        Restart();
        Boot::InitLocale();
        EXPECT_EQ(Locale::curLanguage(), c.expected) << c.culture << ' ' << EnumName(c.system) << ' ' << c.region;
    }
}

TEST_F(BootTest, MarksTheLogForThreeFingersThatKeepStill)
{
    Wake();
    // The slip that is too far comes first, while the log holds no mark yet; the second round then
    // has to add exactly one.
    for (const float slip : {9.0F, 8.0F}) {
        for (int32_t finger = 0; finger < 3; ++finger) {
            Input::Inject(InputEvent::PointerDown({100, 100}, finger));
        }
        RunSeconds(1);
        Input::Inject(InputEvent::PointerMove({100 + slip, 100}));
        // With the second before the move, the fingers have been down for 5.2 s.
        RunSeconds(4.2);
        // The limit itself still counts as keeping still: a slip of 8 leaves the mark, a slip of 9
        // by one finger spoils it.
        EXPECT_EQ(log.Count("......"), slip > 8 ? 0 : 1);
        for (int32_t finger = 0; finger < 3; ++finger) {
            Input::Inject(InputEvent::PointerUp({100, 100}, finger));
        }
        // Lets the releases be handled before the next three fingers go down.
        RunFrames();
    }
}

TEST_F(BootTest, LendsTheGamesServicesOnlyOnceTheGameHasFilledThem)
{
    // No slot is filled yet, so this sound is dropped with one line in the log, and it is not sent
    // later when the slot is filled.
    Glue::PostSound("click");
    std::vector<std::string> posted;
    Glue::slots().PostSound = [&](std::string_view name, bool vital) {
        posted.push_back(std::string(name) + (vital ? "!" : ""));
    };
    Glue::PostSound("click", true);
    // Only the call made after filling arrives, and the "!" shows that its vital flag was passed
    // on.
    EXPECT_EQ(posted, std::vector<std::string>{"click!"});
    EXPECT_EQ(log.Take("Launcher.Glue"), 1);
}

TEST_F(BootTest, PlacesTheUserLayersOnTheSpareOnes)
{
    using namespace TansyGame::UserLayers;
    Wake();
    TansyGame::UserLayers::Setup();
    // Layer 26 belongs to mask 3, counting up from 24 for mask 1. An empty mask has no layer and
    // gives -1.
    EXPECT_EQ(GraphicFeatureLayerToEngine(GraphicFeatureLayerMask::Reflectable_Far), 26);
    EXPECT_EQ(GraphicFeatureLayerToEngine(GraphicFeatureLayerMask::None), -1);
}

// Each of the eight spare layers, 24 to 31, carries a name of each usage: the mixes of the three graphic features in
// the order of their masks, all three together among them, and the eight physics names, the first and the last too; a
// mask past the three features has none.
TEST_F(BootTest, EachMixOfGraphicFeaturesAndEachPhysicsNameHasASpareLayer)
{
    using namespace TansyGame::UserLayers;
    Wake();
    TansyGame::UserLayers::Setup();
    // The seven mixes take the layers 24 to 30 in the order of their masks: mask 1 gives 24, mask
    // 7 gives 30.
    for (int32_t mask = 1; mask <= 7; ++mask) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(GraphicFeatureLayerToEngine(static_cast<GraphicFeatureLayerMask>(mask)), 23 + mask);
    }
    EXPECT_EQ(GraphicFeatureLayerToEngine(static_cast<GraphicFeatureLayerMask>(8)), -1);
    // Both usages name the same layers: the first physics name lands on 24, which mask 1 has too,
    // and the last reaches 31, beyond the seven mixes.
    EXPECT_EQ(OrvenKit::DynamicLayers::ConvertUserLayer2Engine("LevelflowTriggerOnly"), 24);
    EXPECT_EQ(OrvenKit::DynamicLayers::ConvertUserLayer2Engine("PhysicsLayer7"), 31);
}

} // namespace
} // namespace Launcher
