/*
 * Builds the ordered list of start-up tasks and holds the small functions behind many of them.
 * MakeStartupTaskList begins with configuration, network and bundles, goes on to assets, sound,
 * shaders and effects, and closes with the table tasks and a few final steps. Functions that
 * return bool are waited for until they return true; the void ones are done after one call.
 * Several tasks use what an earlier one has set up, so the order matters.
 */
#include "game/assets/AssetSystemSetup.h"
#include "game/assets/PreloadList.h"
#include "game/net/Beacons.h"
#include "game/net/GlobalNetHandlers.h"
#include "game/net/Networker.h"
#include "game/net/debug/NetMessageLog.h"
#include "game/net/scripts/ScriptNetGlue.h"
#include "game/shell/startup/ExpansionPackages.h"
#include "game/shell/startup/LocalizedFonts.h"
#include "game/shell/startup/Setup.h"
#include "game/shell/startup/StartupTasks.h"
#include "game/shell/startup/TablePreload.h"
#include "game/tables/runtime/DBHelper.h"
#include "game/tables/runtime/DBLoadedItems.h"
#include "game/tables/system/Global.h"
#include "game/tools/AudioAPIWrapper.h"
#include "game/tools/GameSetting.h"
#include "game/tools/SFX.h"
#include "game/tools/WordFilter.h"
#include "kit/base/data/ConfigFile.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/pools/SimplePoolSettings.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/threads/ThreadGuard.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/paths/AssetReferencePath.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/lua/UConfig.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/sound/UniSoundSetup.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"
#include "launcher/boot/BehaviourEntry.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/env/ConfigManager.h"
#include "objects/clocks/GlobalClockManager.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GlobalCameraShakerManager.h"

namespace TansyGame {

using namespace Launcher;
using namespace OrvenKit;

namespace {

constexpr std::string_view kGlobalAssetList = "Assets/Resources/ScriptableObjects/Preload/GlobalAssets.prefab";

/// For a task that is there only so that loading hooks can name the moment.
void Nothing() {}

/// Native code cannot be patched while it runs, so each patch that is asked for is refused.
void LoadHotfixPatches()
{
    const Value& patches = ApplicationStreamingAssetsLoader::Config::global()["patches"];
    // If the entry is not a list, nothing is looped over; items that are not strings read as empty
    // and are skipped.
    for (size_t i = 0; patches.isList() && i < patches.size(); ++i) {
        if (const std::string path = patches[i].StringOr(""); !path.empty()) {
            ULogFile::sharedInstance().LogError(kHotfixSkippedLine, path);
        }
    }
}

void InitBase()
{
    PostBeacon(Beacon::InitBase);
    // The table locale follows the current region, and is set before the editor reloads its tables
    // below.
    ProjectPath::SetDbLocale(std::string(EnumName(Locale::curRegion())));
    ULogFile::sharedInstance().Log("DBLocale: {0}", ProjectPath::dbLocale());
    Setup::InitCoreLib();
    // In the editor, tables may have been loaded automatically before this point. If any were,
    // they are loaded again and cached.
    if (EngineUtils::isEditor() && DBConfig::DBLoadedItems::GetAutoLoaded().Count() > 0) {
        DBConfig::DBLoadedItems::Reload();
        DBConfig::DBLoadedItems::CacheAll();
    }
    ThreadGuard::Create();
}

void LoadCfgs()
{
    // InitSimplePool and InitNet read ConfigManager::global(), so this has to come before both.
    ConfigManager::MakesureLoaded();
    UConfig::sharedInstance()->LoadFromFile("UConfig.lua", ProjectPath::GetAssetRoot());
}

void InitSimplePool()
{
    SimplePoolSettings::Default.ReadFromConfig(ConfigManager::global().get());
}

void InitNet()
{
    // Done even without a valid Networker; the rest of the function needs one.
    GlueScriptsToNet();
    if (!Networker::valid()) {
        return;
    }
    if (const Shared<ConfigFile> config = ConfigManager::global()) {
        // Holds for this block, so "LogNetMessage" is read from Root.Debug. Without a config
        // neither setting is touched.
        const ConfigFile::ScopedPath section(*config, "Root.Debug");
        Networker::sharedInstance().SetLogMessageEnable(config->GetBool("LogNetMessage"));
        Networker::sharedInstance().SetTracingMsgs(config->GetString("TracingMsgs"));
    }
    Network::NetMessageLog::Init();
    RegisterGlobalNetHandlers();
}

bool AreBundlesPreloaded()
{
    for (const auto& [path, holder] : DefaultResources::sharedInstance()->preloaders()) {
        // One pending bundle is enough to hold the start-up back, and the next poll begins again
        // from the first. With no preloaders the wait ends at once.
        if (holder.isPending()) {
            if (UDebug::enabled()) {
                ULogFile::sharedInstance().Log("Waiting for bundle preloading: '{0}'", holder.pathOrUrl);
            }
            return false;
        }
    }
    return true;
}

// Must follow PreloadBundles, which looks through the preloaders of the same object.
void UnloadDefaultResources()
{
    DefaultResources::sharedInstance()->UnloadAll();
}

void InitAssetManagers()
{
    PostBeacon(Beacon::InitAssetManagers);
    AssetSystemSetup::Execute();
}

/// A short effect is felt as well as heard, if there is a waveform of its name.
void VibrateWithSound(SoundFXInstance& instance, SFXCallbackMsgType type)
{
    const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
    // Goes on only for a sound that starts, with a sound system present and vibration switched on
    // in the settings.
    if (type != SFXCallbackMsgType::Start || !sounds || !GameSetting::isDeviceShake()) {
        return;
    }
    const Shared<UniSoundFX> effect = sounds->GetSFXInfo(instance.m_soundFXId);
    // One sample and no loop is what counts as short here; an unknown effect is passed over.
    if (effect && effect->samples.size() == 1 && !effect->IsLoop()) {
        SFX::Vibrate(effect->sfxName);
    }
}

void SetUpSound()
{
    PostBeacon(Beacon::InitSound);
    UniSoundSetup::Ensure();
    UniSoundSystemCore::defaultSoundFXListener() += VibrateWithSound;
}

void InitMusicState()
{
    AudioAPIWrapper::InitMusicState();
}

void PreloadAudioObjects()
{
    constexpr std::string_view kPath = "Assets/Resources/ScriptableObjects/Preload/GlobalAudioClipLoader.prefab";
    if (!AssetLoader::Exists(kPath)) {
        return;
    }
    // Stays in force for the load and for the rest of the function.
    const AssetReference::DisableStrongRef weakly;
    GlobalAssetHandle handle = AssetLoader::LoadGlobalAsset(kPath, &Engine::TypeOf<SceneObject>());
    // The clone under the root is what remains; the handle serves only to make it. PCall lets the
    // release below run even when cloning throws.
    Utils::PCall([&] { handle.asset.As<SceneObject>()->CloneUnder(Root::root())->SetName("[GlobalAudioClipLoader]"); });
    AssetLoader::ReleaseGlobalAsset(handle);
}

void PreloadGlobalAssets()
{
    PreloadList::ForEach(kGlobalAssetList, AssetLoadFlag::None, [](const AssetReferencePath& path) {
        // The returned handles are not kept, and nothing here releases them, unlike the one in
        // PreloadAudioObjects.
        AssetLoader::LoadGlobalAsset(path.fullPath, AssetReferencePath::GetAssetType(path.assetType),
                                     path.subAssetName);
    });
}

void LoadShaders()
{
    PostBeacon(Beacon::LoadShaders);
    AssetSystemSetup::LoadAllShaders();
}

bool CreateVFXManager()
{
    // A null manager gives false, which keeps the task waiting and has Create tried again.
    return static_cast<bool>(VFXManager::Create());
}

void PostLoadingProcess()
{
    // Does nothing without a manager, so the task belongs after VFXManager.Create.
    if (const Ref<VFXManager> manager = VFXManager::TryGet()) {
        manager->SetQualityLevel(VFXQualityLevel::High);
        ULogFile::sharedInstance().Log("VFXManager.qualityLevel = {0}", EnumName(manager->qualityLevel()));
    }
}

void InitMisc()
{
    GlobalClockManager::Create();
    using GOUtility::GlobalCameraShakerManager;
    const Ref<GlobalCameraShakerManager> shaker = GlobalCameraShakerManager::Create();
    const TArrayView<int32_t> limits = DBConfig::Global::GetIntArrayValue("CameraShakeNum");
    // Null without a shaker, and then the limits are left alone.
    const Ref<GOUtility::GOU_CameraImpulseListener> camera =
        shaker ? shaker->Get(GOUtility::GlobalCameraTypeId::Default) : nullptr;
    if (limits.Length() > 0 && camera && camera->listener()) {
        // One slot for each tag of the battle's shakes, and one more.
        constexpr int32_t kTagSlots = 8;
        std::array<int32_t, 32>& counts = camera->listener()->m_maxTagCount;
        // Slots that the table does not fill end at zero: the two values 3 and 2 give 3, 2 and
        // thirty zeros.
        counts.fill(0);
        for (int32_t i = 0; i < limits.Length(); ++i) {
            // Checked as each value is reached, so nine values write eight slots before the ninth
            // throws.
            if (i >= kTagSlots) {
                throw std::out_of_range("CameraShakeNum holds more values than there are camera shake tags.");
            }
            counts[static_cast<size_t>(i)] = limits[i];
        }
    }
}

void CollectLuaGarbage()
{
    // Runs after the table tasks, so the figure covers what they have loaded.
    ULogFile::sharedInstance().Log("Lua memory used: {0}",
                                   StringUtils::FormatMemorySize(DBConfig::DBHelper::GetTotalMemoryUsed()));
}

} // namespace

std::vector<StartupTask> MakeStartupTaskList()
{
    // Loading hooks and the erase below refer to tasks by these names, so renaming one silently
    // detaches both.
    std::vector<StartupTask> tasks = {
        {"LoadHotfixPatches", LoadHotfixPatches},
        {"InitBase", InitBase},
        {"LoadCfgs", LoadCfgs},
        {"InitSimplePool", InitSimplePool},
        {"InitNet", InitNet},
        {"PreloadBundles", AreBundlesPreloaded},
        {"UnloadDefaultResources", UnloadDefaultResources},
        {"WaitingForExpkgs", ExpansionPackages::Poll},
        {"InitAssetManagers", InitAssetManagers},
        {"InitLocalizedAssets", LocalizedFonts::Initialize},
        {"UniSoundSetup", SetUpSound},
        {"InitMusicState", InitMusicState},
        {"PreloadAudioObjects", PreloadAudioObjects},
        {"PreloadGlobalAssets", PreloadGlobalAssets},
        {"LoadShaders", LoadShaders},
        {"WarmupAllShaders", [] { AssetSystemSetup::WarmupAllShaders(); }},
        {"WaitForAudioLoader", Nothing},
        {"WordFilter.Load", WordFilter::Load},
        {"SetupShadowRenderer", Nothing},
        {"InitGFXSettings", Nothing},
        {"VFXManager.Create", CreateVFXManager},
        {"LoadAIModule", Nothing},
        {"InitPhysics", Nothing},
        {"PostLoadingProcess", PostLoadingProcess},
        {"InitScriptRunner", Nothing},
    };
    // The audio middleware plays the sounds instead, so the game's own sound system stays silent and is not set up.
    if (BehaviourEntry::published().EnableAudioMiddleware) {
        UniSoundSystem::SetDisableAudio(true);
        // Only this task goes; InitMusicState and PreloadAudioObjects stay in the list.
        std::erase_if(tasks, [](const StartupTask& task) { return task.info == "UniSoundSetup"; });
    }
    AddTablePreloadTasks(tasks);
    // InitMisc reads CameraShakeNum from the tables, so it stands after the table tasks.
    tasks.insert(tasks.end(), {
                                  {"StartGameScript", Nothing},
                                  {"InitMisc", InitMisc},
                                  {"LuaGC", CollectLuaGarbage},
                              });
    return tasks;
}

} // namespace TansyGame
