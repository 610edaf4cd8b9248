/*
 * Takes the process from the boot scene to the game's entry object. OnCreate does the set-up that
 * cannot wait, in an order that matters; OnFirstFrame runs Initialize and then starts the Start
 * routine. That one awaits Load, which takes the progress bar through the loading steps, and then
 * calls LaunchGame, which finds the entry type by name and creates it. The debug pass reaches the
 * entry object through m_main, which stays null until the launch has succeeded.
 */
#include "launcher/boot/BehaviourEntry.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/types/Fields.h"
#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/EventSystem.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/PersistentPath.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/frame/UpdateProxies.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/host/IBehaviour.h"
#include "kit/base/runtime/math/Utils.h"
#include "kit/base/runtime/scene/BehaviourCallbacks.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/native/NativeAPI.h"
#include "kit/core/patch/InstalledFiles.h"
#include "kit/core/services/GamePlayerLoop.h"
#include "kit/core/services/RuntimeValidationOnLoad.h"
#include "launcher/boot/BootSteps.h"
#include "launcher/boot/Watchdogs.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/debug/BootDiagnostics.h"
#include "launcher/debug/GOU_EngineLogToDebuggerProxy.h"
#include "launcher/debug/RuntimeAssetBundleChecker.h"
#include "launcher/device/SoftID.h"
#include "launcher/env/ApplicationWorkingEnv.h"
#include "launcher/env/BuildbotInfo.h"
#include "launcher/glue/Layers.h"
#include "launcher/net/WebGameProgressor.h"
#include "launcher/screen/ApplicationStartupMarker.h"
#include "launcher/screen/SimpleProgressUI.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace Launcher {

ENGINE_REGISTER(BehaviourEntry)
{
    ENGINE_FIELDS(m_entryName, m_revisionTag, m_enableDevelopmentDebugLog, m_enableEditorSeparatedAtlasSprite,
                  m_editorUseBundle, m_enableAudioMiddleware, m_autoCrashIfStuck30s);
    ENGINE_OPTIONAL_FIELDS(m_splashSprites);
}

namespace {

using SimpleProgressUI::ElementMask;

// Where the bar stands after each step. The default bundles fill the rest.
constexpr float kProgressCachesCleared = 0.125F;
constexpr float kProgressBundlesChecked = 0.25F;
constexpr float kProgressServicesStarted = 0.5F;

constexpr float kBehaviourEntryPollSeconds = 0.1F;
constexpr int32_t kBehaviourEntryReminderSeconds = 5;

// Acts on mobile devices only, and only when no frame rate has been set: a target of -1 on a 60 Hz
// screen becomes 60, while a target of 30 stays. A refresh rate of 0 is ignored.
void MatchFrameRateToScreen()
{
    const int32_t refreshRate = Screen::refreshRate();
    if (Application::profile().isMobile && refreshRate > 0 && Application::targetFrameRate() < 1) {
        ULogFile::sharedInstance().Log("Application.targetFrameRate = {0} -> {1}", Application::targetFrameRate(),
                                       refreshRate);
        Application::SetTargetFrameRate(refreshRate);
    }
}

void EnsureEventSystem()
{
    // An event system that the scene brings along is kept. Otherwise the default one is cloned
    // under the root, and if that resource does not load, there is none.
    if (Scenes::FindComponent<EventSystem>()) {
        return;
    }
    if (const Ref<EventSystem> original = Resources::Load<EventSystem>("Default/UI/EventSystem")) {
        original->sceneObject()->CloneUnder(Root::root())->SetName("[EventSystem]");
    }
}

Routine WaitForDefaultResources()
{
    WebGameProgressor::Post(Boot::kWaitingForDefaultBundles);
    const Ref<DefaultResources> defaults = DefaultResources::sharedInstance();
    // Any status other than None ends the wait; the caller is not told which one it was.
    while (defaults->status() == DefaultResources::Status::None) {
        // Maps the bundles' own progress onto the upper half of the bar: 0.5 gives 0.5 + 0.5 * 0.5
        // = 0.75.
        SimpleProgressUI::SetProgress(kProgressServicesStarted + defaults->progress() * (1 - kProgressServicesStarted));
        if (UDebug::enabled() && Utils::GetSystemTicksSec() % kBehaviourEntryReminderSeconds == 0) {
            const auto yellow = UDebug::ChangeColor(ColorIndex::Yellow);
            UDebug::Print("Waiting for DefaultResources initialization...");
        }
        co_await RealSeconds(kBehaviourEntryPollSeconds);
    }
    co_await EndOfFrame();
}

Ref<IBehaviour> CreateEntry(std::string_view name)
{
    // The first type that has the name, is an IBehaviour and can be created wins. A type that
    // matches by name alone is passed over.
    for (const Type* type : Types::All()) {
        if (type->name() == name && type->IsA(Engine::TypeOf<IBehaviour>()) && type->canCreate()) {
            return type->Create().As<IBehaviour>();
        }
    }
    return nullptr;
}

} // namespace

const BehaviourEntry::Published& BehaviourEntry::published()
{
    return Service<Published>();
}

void BehaviourEntry::OnCreate()
{
    Utils::SaveMainThreadId();
    RuntimeValidationOnLoad::OnBeforeSceneLoad();
    TansyGame::Layers::NameEngineLayers();
    MatchFrameRateToScreen();
    if (m_autoCrashIfStuck30s && !Application::profile().isEditor) {
        Watchdogs::WatchBoot();
    }
    if (EngineUtils::platform() == Platform::Web) {
        GOUtility::GOU_EngineLogToDebuggerProxy::Attach();
    }
    LogIdentity();
    EngineUtils::RegisterLogCallback();
    PublishUpdateProxies();
    // Before the first read of a setting.
    InstalledFiles::Check();
    Boot::InitLocale();
    ApplicationWorkingEnv::Create();

    SimpleProgressUI::Open(ElementMask::Background, 0, "联盟队员招募中…");
    // The returned camera is not needed here, since a temporary one is removed by its own routine
    // on this component.
    Boot::CheckCamera(this);
    ApplicationStartupMarker::Ensure();

    // GetPackageName is virtual, so a derived boot component can put its own name in place of the
    // product name.
    PersistentPath::SetPackageName(GetPackageName());
    // Must come before SetupDebugGUI, which does nothing unless debug output has been switched on
    // here.
    ApplySettings();
    Log::Info("WebGameProgressor.Setup");
    WebGameProgressor::Setup();
    SetupDebugGUI();
    BootDiagnostics::InitDebugger();

    transform()->SetParent(Root::root());
    sceneObject()->SetName("[BehaviourEntry]");
    Watchdogs::ReportAwake();
    NativeAPI::Setup();
    GamePlayerLoop::Setup();
    ULogFile::sharedInstance().Log("BehaviourEntry.OnCreate done.");
}

void BehaviourEntry::LogIdentity() const
{
    const BuildbotInfo& build = BuildbotInfo::sharedInstance();
    ULogFile::sharedInstance().Log("BehaviourEntry.OnCreate: product = {0}, applicationIdentifier = {1}, "
                                   "buildNumber = {2}, deviceId = {3}, softId = {4}, revision = {5}",
                                   Application::info().productName, build.applicationIdentifier, build.buildNumber,
                                   Application::profile().deviceId, SoftID::id(), m_revisionTag);
}

void BehaviourEntry::SetupDebugGUI()
{
    // Before the diagnostics set-up, which switches debug output off for the profiler.
    if (!UDebug::enabled()) {
        return;
    }
    Ref<BehaviourCallback_OnGUI> relay = GetComponent<BehaviourCallback_OnGUI>();
    if (!relay) {
        relay = sceneObject()->AddComponent<BehaviourCallback_OnGUI>();
    }
    // A relay found on the object may already have handlers. They are cleared, so that the entry
    // object is called once per pass.
    relay->onGUI.Reset();
    relay->onGUI.Add(this, [this](const Ref<SceneObject>&) {
        // Checked on every call, because the handler is added long before the launch sets m_main.
        if (m_main) {
            m_main->OnDebugGui();
        }
    });
}

void BehaviourEntry::ApplySettings() const
{
    const DeviceProfile& device = Application::profile();
    // Takes both the scene's setting and an editor or debug build, so the setting alone does not
    // turn debug output on in a release build.
    UDebug::SetEnable(m_enableDevelopmentDebugLog && (device.isEditor || device.isDebugBuild));
    AssetObject::SetDebugTracing(device.isDebugBuild);
    // The whole struct is replaced at once; until then readers of published() get its defaults.
    Service<Published>() = {.RevisionTag = m_revisionTag,
                            .EnableEditorSeparatedAtlasSprite = m_enableEditorSeparatedAtlasSprite,
                            .EditorUseBundle = m_editorUseBundle,
                            .EnableAudioMiddleware = m_enableAudioMiddleware,
                            .IsEditorApplication = device.isEditor};
}

std::string BehaviourEntry::GetPackageName() const
{
    return Application::info().productName;
}

void BehaviourEntry::OnFirstFrame()
{
    Utils::PCall([this] {
        const BehaviourCallTypeGuard marker(BehaviourCallType::Start);
        WebGameProgressor::Post(Boot::kStarted);
        Initialize();
        ReleaseSplashAfterStartup();
    });
    // Outside the guarded call above, so that an error caught there does not keep the loading and
    // the launch from starting.
    StartRoutine(Start());
}

void BehaviourEntry::Initialize()
{
    LogFile& log = ULogFile::sharedInstance();
    log.Log("Application.platform = {0}", Application::profile().platform);
    log.Log("Application.dataPath = {0}", ProjectPath::dataPath());
    log.Log("Application.streamingAssetsPath = {0}", ProjectPath::streamingAssetsPath());
    log.Log("Application.persistentDataPath = {0}", ProjectPath::persistentDataPath());
    Utils::SRand(DateTime::Now().second());
    SetRandomSeed();
    EnsureEventSystem();
}

void BehaviourEntry::SetRandomSeed()
{
    // A driven run keeps the seed that it was given.
    if (!Clock::isDriven()) {
        // Whole seconds since the reference date, so exactly one day after it the seed is 86400.
        // Two runs started within the same second get the same seed.
        const int64_t ticks = DateTime::Now().ticks() - DateTime(2017, 1, 1).ticks();
        Random::Global().Seed(static_cast<uint64_t>(ticks / DateTime::kTicksPerSecond));
    }
}

void BehaviourEntry::ReleaseSplashAfterStartup()
{
    ApplicationStartupMarker::postStartupActions().Add(this, [this] {
        // The exchange empties the member, so the sprites are released once even if the action
        // runs again.
        for (const Ref<Sprite> sprite : std::exchange(m_splashSprites, {})) {
            if (sprite) {
                // The texture goes first, because it is reached through the sprite.
                Resources::UnloadAsset(sprite->texture());
                Resources::UnloadAsset(sprite);
            }
        }
    });
}

/// The game is launched even when the loading fails, but not when the quit cuts it short.
Routine BehaviourEntry::Start()
{
    try {
        // An error in one step skips the rest of Load. If the SDK set-up throws, for example, the
        // default bundles are not waited for and the entry object starts without that guarantee.
        co_await Load();
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
    LaunchGame();
}

// The waits for the end of the frame between the steps give control back to the engine, so that
// frames go on while the boot proceeds.
Routine BehaviourEntry::Load()
{
    SimpleProgressUI::Open(ElementMask::Background | ElementMask::ProgressBar | ElementMask::Text, 0, "");
    SimpleProgressUI::SetVersion(ServerListDataHelper::GetCurrentAppVersion(), 0);
    co_await Boot::ClearOldVersionAppCaches();
    co_await EndOfFrame();

    SimpleProgressUI::SetProgress(kProgressCachesCleared);
    // If the temporary camera from OnCreate still stands, CheckCamera returns null here. The
    // checker gets a camera only when nothing was clearing the screen at this moment.
    co_await RuntimeAssetBundleChecker::ProcessDebugPhase(sceneObject(), Boot::CheckCamera(this));
    co_await EndOfFrame();

    SimpleProgressUI::SetProgress(kProgressBundlesChecked);
    co_await Boot::SetupAllSDK();
    co_await EndOfFrame();

    SimpleProgressUI::SetProgress(kProgressServicesStarted);
    co_await EndOfFrame();

    co_await WaitForDefaultResources();
    // The wait ends on the status and not on the progress, so the bar may have stopped short of
    // the end and is filled here.
    SimpleProgressUI::SetProgress(1);
}

void BehaviourEntry::LaunchGame()
{
    WebGameProgressor::Post(Boot::kLaunching);
    // A blank name falls back to "Main", and " Lobby " becomes "Lobby". The view may point into
    // m_entryName, which must not change while it is in use.
    const std::string_view name = Text::IsBlank(m_entryName) ? "Main" : Text::Trim(m_entryName);
    const Ref<IBehaviour> entry = CreateEntry(name);
    if (!entry) {
        ULogFile::sharedInstance().LogError("Entry \"{0}\" not found!", name);
        return;
    }
    ULogFile::sharedInstance().Log("Entry: \"{0}\"", name);
    entry->Create(sceneObject());
    // The entry is stored only after OnCreation has succeeded, so main() does not hand out an
    // object whose creation failed.
    if (Utils::PCall([entry] { entry->OnCreation(); })) {
        m_main = entry;
    }
}

} // namespace Launcher
