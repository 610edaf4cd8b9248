/*
 * Switches scenes and keeps one current level record in shared state. A load first takes the new
 * record over, then asks the engine for the scene, and the scene's root is attached to the record
 * later, by a posted action or a poll. The subscriptions made in `Setup` do the rest: once a scene
 * has loaded, shadows are set up and the record is tied to an object in the scene. Model loading
 * does not touch that state; it picks a path by detail level and passes it to `PrefabLoader`.
 */
#include "game/assets/SceneLoader.h"

#include "game/tools/ResourcePathConfig.h"
#include "game/tools/warmup/MaterialWarmupHelper.h"

#include "engine/assets/SceneLoading.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/render/lights/Light.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/scene/BehaviourCallbacks.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoadRecorder.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/assets/loading/AsyncOperationRecorder.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/gfx/shadows/ShadowRenderer.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/EngineObjectID.h"
#include "objects/materials/SceneObjectCache.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "objects/utilities/GOU_SceneObjectGroups.h"

#include <fmt/format.h>

namespace TansyGame::SceneLoader {

using namespace OrvenKit;

namespace {

constexpr std::string_view kLevelFolder = "Assets/Scenes/output/";
// Handed out as a plain pointer by `assetOwner`, so its address and not its text identifies the
// owner.
constexpr char kAssetOwner[] = "SceneLoader";

// Reached through `Service`, so the functions here all work on the same record, switch and
// subscriptions.
struct LoaderState {
    LevelAsset currentSceneAssets;
    bool memoryTracingEnabled = true;
    std::vector<Subscription> subscriptions;
};

LevelAsset& CurrentAsset()
{
    return Service<LoaderState>().currentSceneAssets;
}

// Also false for a null record, so callers need no null check before it.
bool IsOurs(const LevelAsset& asset)
{
    return asset && asset->IsOwnedBy(AssetOwner::Scope_Custom, assetOwner());
}

void TakeOver(LevelAsset assets)
{
    // The new record is in place before the old one is deleted, so whatever runs during the
    // deletion already sees the new level. Handing in the record that is already current deletes
    // nothing and only sets its owner again.
    if (LevelAsset previous = std::exchange(CurrentAsset(), assets); previous && previous != assets) {
        UDebug::Ensure(IsOurs(previous));
        // The sentinel in the old scene tests the owner before it deletes. Giving up ownership
        // here keeps it from deleting the same record a second time when that scene goes.
        previous->SetOwner(AssetOwner::Scope_Reset);
        AssetObject::Delete(previous);
    }
    if (assets) {
        assets->SetOwner(AssetOwner::Scope_Custom, assetOwner());
    }
}

// The caller keeps the result in a local, so that the scope spans the engine's load call. It has
// to follow `TakeOver`, because `current()` then names the level being loaded. Without a record
// the request keeps its default type and flags.
AssetLoadRecorder::RecordScope RecordLoad(const LevelAsset& assets)
{
    AssetLoadRecorder::Request request;
    if (assets) {
        request.type = assets->type();
        request.flags = assets->loadFlags();
    }
    return AssetLoadRecorder::RecordScope(current(), request);
}

// Enters the loaded root in the memory records and binds it to the current record. It needs a
// record, tracing switched on, a root named "SceneRoot" and a `SceneObjectCache` on that root;
// when one of them is missing, nothing is entered.
void AttachSceneObjectToAsset(const std::string& name)
{
    if (!CurrentAsset() || !memoryTracingEnabled()) {
        return;
    }
    const Ref<SceneObject> root = GetSceneRoot(name);
    const Ref<GOUtility::SceneObjectCache> cache = root ? root->GetComponent<GOUtility::SceneObjectCache>() : nullptr;
    if (!cache) {
        return;
    }
    // Scenes here are loaded by path and have no place in a build list.
    constexpr int32_t kNoBuildIndex = -1;
    std::string id = fmt::format("Runtime Level[{0}]: '{1}'", kNoBuildIndex, root->scene()->name());
    const GOUtility::SceneObjectCache::Memory memory = cache->memory();
    const int64_t sum = memory.lightProbes + memory.staticBatchingMeshes + memory.others;
    // The recorded size is never below 1: sums of 0 and 1 both give 1, while 2 stays 2.
    const int64_t size = sum < 2 ? 1 : sum;
    // The callback owns a copy of the id because it can outlive this call, and it asks again
    // whether the manager exists. `AddRef` follows only a successful attachment, so a reference is
    // not counted without a callback that can take it back.
    const bool attached = AssetObject::PostAttachAsset(CurrentAsset(), root, &TypeOf<AssetLoader::Level>(), [id] {
        if (AssetMemoryRecordsManager::valid()) {
            AssetMemoryRecordsManager::sharedInstance().DecRef(id);
        }
    });
    if (attached && AssetMemoryRecordsManager::valid()) {
        AssetMemoryRecordsManager::sharedInstance().AddRef(id, root, AssetType::Level, size);
    }
}

/// Leaves an object in the scene that takes the record with it. It holds this record and no later one, so loading a
/// level again does not lose the new record when the old scene goes.
void TieToScene(const LevelAsset& asset)
{
    const Ref<SceneObject> sentinel = SceneObject::Create("[SceneAsset]");
    sentinel->SetHideFlags(HideFlags::kNotEditable);
    const auto relay = sentinel->AddComponent<BehaviourCallback_AwakeDestroy>();
    // Both the record and the scene's path are captured now. On destruction the record is deleted
    // only if it is still owned here and was loaded from that same path; one that `TakeOver` has
    // already let go is left alone.
    relay->onDestroy.Add(relay, [asset, scenePath = sentinel->scene()->path()](Ref<SceneObject>) {
        if (LevelAsset held = asset; IsOurs(held) && held->loadPath() == scenePath) {
            AssetObject::Delete(held);
        }
    });
    sentinel->SetActive(false);
}

// Warm-up and shadow setup each run in their own `PCall`, so that trouble in one does not keep the
// other, or the tying of the record, from running.
void OnSceneLoaded(Ref<Scene> scene, SceneLoadMode mode)
{
    LogFile& log = ULogFile::sharedInstance();
    log.Log("SceneManager.sceneLoaded: '{0}', mode: {1}", scene->path(), mode);
    Utils::PCall([] {
        if (const Ref<MaterialWarmupHelper> helper = MaterialWarmupHelper::sharedInstance()) {
            helper->WarmupCurrentScene();
        }
    });
    Utils::PCall(SetupShadowRenderer);
    // A scene loaded without any record is no error and gets no sentinel. A record that is present
    // but held by another owner is only logged, since deleting it is not this code's business.
    if (IsOurs(CurrentAsset())) {
        TieToScene(CurrentAsset());
    } else if (CurrentAsset()) {
        log.LogError("Scene asset's owner bind error: {0}", scene->path());
    }
}

// The scene's objects are gone at this point, so the tag list and the id mapping, which live on
// across scenes, can drop their entries for them.
void OnSceneUnloaded(Ref<Scene> scene)
{
    ULogFile::sharedInstance().Log("SceneManager.sceneUnloaded: '{0}'", scene->path());
    GOUtility::GOU_CustomTag::TrimNullObjects();
    EngineObjectInstanceIDMapping::Sweep();
}

void OnActiveSceneChanged(Ref<Scene> previous, Ref<Scene> next)
{
    ULogFile::sharedInstance().Log("SceneManager.activeSceneChanged: '{0}' -> '{1}'", previous ? previous->path() : "",
                                   next ? next->path() : "");
}

// Polls in each pre-update until the request is done or its time is up; returning true ends the
// polling. The queue's own deadline is switched off because the poll carries one: a load begun at
// 100 seconds is given up at 160. Giving up ends only the watching and the attachment of the root;
// the request itself is not cancelled.
void Watch(const Shared<SceneRequest>& operation, const std::string& name)
{
    const auto poll = [operation, name, deadline = Time::now() + DefaultAsyncLoadingTimeout] {
        // Tested before the deadline, so a load that finishes late but is seen done in the same
        // poll still counts as done.
        if (operation->isDone()) {
            ULogFile::sharedInstance().Log("SceneManager.LoadSceneAsync( '{0}' ) done.", name);
            AttachSceneObjectToAsset(name);
            return true;
        }
        if (Time::now() >= deadline) {
            ULogFile::sharedInstance().LogError("SceneManager.LoadSceneAsync( '{0}' ) timeout!", name);
            return true;
        }
        return false;
    };
    DeferredActionQueue::PostTask(poll, DeferredActionQueue::kNoDeadline, 0, UpdateType::PreUpdate);
}

void ReportPreload(const std::string& path, const LevelAsset& asset)
{
    LogFile& log = ULogFile::sharedInstance();
    if (!asset) {
        log.Log("LoadAsync failed: {0}", path);
        return;
    }
    log.Log("LoadAsync succeeded: {0}, name = {1}, path = {2}", path, asset->name().empty() ? "??" : asset->name(),
            asset->loadPath().empty() ? "--" : asset->loadPath());
}

} // namespace

void Setup()
{
    // The filled list shows that this has run. A second call therefore does not subscribe again,
    // which would handle each load twice and leave two sentinels.
    if (std::vector<Subscription>& subscriptions = Service<LoaderState>().subscriptions; subscriptions.empty()) {
        subscriptions.push_back(Scenes::onLoaded().Subscribe(OnSceneLoaded));
        subscriptions.push_back(Scenes::onUnloaded().Subscribe(OnSceneUnloaded));
        subscriptions.push_back(Scenes::onActiveChanged().Subscribe(OnActiveSceneChanged));
    }
}

const void* assetOwner()
{
    return kAssetOwner;
}

std::string current()
{
    return CurrentAsset() ? CurrentAsset()->loadPath() : "";
}

bool memoryTracingEnabled()
{
    return Service<LoaderState>().memoryTracingEnabled;
}

void SetMemoryTracingEnabled(bool enable)
{
    // The switch is read when a root is attached, so a change affects later attachments and leaves
    // the levels already entered as they are.
    if (std::exchange(Service<LoaderState>().memoryTracingEnabled, enable) != enable) {
        ULogFile::sharedInstance().Log("SceneLoader.memoryTracingEnabled: {0}", enable);
    }
}

// For the level "town" in region "xx" it first tries "Assets/Scenes/output/town_xx" plus the scene
// extension. If that does not exist, it returns the path with plain "town", without testing
// whether that one exists; `LevelExists` is there for that.
std::string GetLevelFullPath(std::string_view levelName)
{
    using AssetLoader::kSceneExtension;
    const std::string regional =
        StringUtils::Format("{0}{1}_{2}{3}", kLevelFolder, levelName, Locale::curRegion(), kSceneExtension);
    return AssetLoader::Exists(regional) ? regional
                                         : StringUtils::Format("{0}{1}{2}", kLevelFolder, levelName, kSceneExtension);
}

bool LevelExists(std::string_view levelName)
{
    // Without the bundle library there is nothing to ask, so every level counts as existing and
    // `LoadLevel` goes on with an empty record.
    return !ABMApi::loaded() || ABMApi::Exists(GetLevelFullPath(levelName));
}

// The result says only that the request was accepted. It stays false when the library is not
// loaded, when the request gets a zero id, or when the body fails inside `PCall`. The outcome
// comes later to `ReportPreload`, which logs it and does not make the record current.
bool PreloadLevelAsync(std::string_view levelName)
{
    bool hasStarted = false;
    Utils::PCall([&] {
        LogFile& log = ULogFile::sharedInstance();
        const std::string path = GetLevelFullPath(levelName);
        log.Log("PreloadLevelAsync: {0}, ABMApi.loaded = {1}", path, ABMApi::loaded());
        if (!ABMApi::loaded()) {
            return;
        }
        const AssetCallback report{DelegateTarget(), [path](LevelAsset asset) { ReportPreload(path, asset); }};
        const EnginePriority priority{0, LoadingPriority::Low};
        hasStarted = ABMApi::LoadAsync(path, report, nullptr, AssetLoadFlag::None, priority) != ID64::Zero;
        log.Log(hasStarted ? "PreloadLevelAsync: {0} started!" : "PreloadLevelAsync: {0} failed!", path);
    });
    return hasStarted;
}

// The record wraps a null object but carries a load path and the level type, so `current()` and
// the path test of the sentinel work as they do for a level from a bundle.
LevelAsset MakeEmptyRecord(std::string_view path)
{
    AssetOrigin origin;
    origin.loadPath = path;
    origin.loadType = &Engine::TypeOf<AssetLoader::Level>();
    return AssetObject::New(Ref<Object>(), origin);
}

bool LoadLevel(std::string_view levelName)
{
    const std::string path = GetLevelFullPath(levelName);
    ULogFile::sharedInstance().Log("Application.LoadLevel: {0}", levelName);
    if (!ABMApi::loaded()) {
        return LoadScene(levelName, MakeEmptyRecord(path));
    }
    ULogFile::sharedInstance().Log("Load level from assetbundles.");
    // The bundles are opened before the scene is asked for, because the engine can load a bundled
    // scene only once its bundle is open.
    return LoadScene(levelName, ABMApi::Load(path));
}

bool LoadScene(std::string_view name, LevelAsset assets)
{
    // Comes before the load because `OnSceneLoaded` looks at the current record. When the load
    // then fails, the new record stays current until the next takeover or `CloseScene`.
    TakeOver(assets);
    ULogFile::sharedInstance().Log(kLoadSceneLine, name);
    const auto record = RecordLoad(assets);
    if (!SceneLoading::Load(name)) {
        return false;
    }
    // The root is searched for among the loaded scenes, so the attachment is posted to run after
    // this call. The name is copied because the view may not live that long.
    DeferredActionQueue::PostAction({AttachSceneObjectToAsset, std::string(name)}, 1);
    return true;
}

// Same order as `LoadScene`, but the root is attached by `Watch` when the request reports done. A
// null result means that the engine did not start the load.
Shared<SceneRequest> LoadSceneAsync(std::string_view name, LevelAsset assets)
{
    TakeOver(assets);
    ULogFile::sharedInstance().Log("SceneManager.LoadSceneAsync: {0}", name);
    const auto record = RecordLoad(assets);
    const Shared<SceneRequest> operation = SceneLoading::LoadAsync(name);
    if (!operation) {
        ULogFile::sharedInstance().LogError("SceneManager.LoadSceneAsync( '{0}' ) failed!", name);
        return nullptr;
    }
    AsyncOperationRecorder::Add(operation, EnginePriority::current());
    Watch(operation, std::string(name));
    return operation;
}

// The switch comes first and the record is let go afterwards, so the old scene is not left using
// assets that are already deleted. When the empty scene is already active, only the record is
// released.
void CloseScene()
{
    if (EngineUtils::GetActiveSceneName() != kEmptyScene) {
        ULogFile::sharedInstance().Log(kLoadSceneLine, kEmptyScene);
        SceneLoading::Load(kEmptyScene);
    }
    TakeOver(nullptr);
}

Ref<SceneObject> GetSceneRoot(std::string_view name)
{
    if (const Ref<Scene> scene = Scenes::FindScene(name)) {
        // Only top-level objects are looked at, and the first with that name wins.
        for (const Ref<SceneObject> root : scene->roots()) {
            if (root->name() == "SceneRoot") {
                return root;
            }
        }
    }
    return nullptr;
}

ResHolder LoadModel(std::string_view path, ModelLODLevel userLod, AssetLoadOption options, AssetLoadFlag flags,
                    int32_t assetUsageScopeMask, const PrefabLoader::PostLoadModelInit& init)
{
    if (path.empty()) {
        return {};
    }
    ModelLODLevel lod = ModelLODLevel::Default;
    // The lookup takes both the wanted level and `lod`, which it sets to the level chosen. An
    // empty result means that the model's own path is to be loaded.
    const std::string_view substitute = ResourcePathConfig::GetPlaceholderPath(path, lod, userLod);
    ResHolder holder =
        PrefabLoader::LoadModelFromFile(substitute.empty() ? path : substitute, options, flags, assetUsageScopeMask);
    holder.lod = lod;
    holder.userLod = userLod;
    if (holder && init) {
        Utils::PCall(init, holder.transform());
    }
    return holder;
}

ResHolder LoadModelAsync(std::string_view path, ModelLODLevel userLod, PrefabLoader::LoadCallback callback,
                         AssetLoadOption options, AssetLoadFlag flags, int32_t assetUsageScopeMask,
                         PrefabLoader::PostLoadModelInit init)
{
    ModelLODLevel lod = ModelLODLevel::Default;
    const std::string_view substitute = ResourcePathConfig::GetPlaceholderPath(path, lod, userLod);
    // The levels are captured after the lookup and written to a copy of the holder, so the
    // callback sees them set. `init` goes first: the callback gets a model that is already
    // prepared.
    const auto arrived = [lod, userLod, callback = std::move(callback), init](const ResHolder& loaded) {
        ResHolder holder = loaded;
        holder.lod = lod;
        holder.userLod = userLod;
        if (holder && init) {
            Utils::PCall(init, holder.transform());
        }
        if (callback) {
            callback(holder);
        }
    };
    ResHolder holder = PrefabLoader::LoadModelFromFileAsync(substitute.empty() ? path : substitute, arrived, options,
                                                            flags, assetUsageScopeMask);
    holder.lod = lod;
    holder.userLod = userLod;
    if (holder || !holder.async) {
        return holder;
    }
    // Until the model is there, its hidden form stands in for it, where its kind has one.
    ModelLODLevel hidden = ModelLODLevel::Default;
    const std::string_view standIn = ResourcePathConfig::GetPlaceholderPath(path, hidden, ModelLODLevel::Hide);
    if (standIn.empty()) {
        return holder;
    }
    const ResHolder shown =
        PrefabLoader::LoadModelFromFile(standIn, AssetLoadOption::InstantiatePrefab, flags, assetUsageScopeMask);
    // Only the object and its path are borrowed, so the holder keeps its pending load. Its level
    // reads as hidden for now, while `userLod` still tells what was asked for.
    holder.go = shown.go;
    holder.prefabPath = shown.prefabPath;
    holder.lod = ModelLODLevel::Hide;
    if (holder && init) {
        Utils::PCall(init, holder.transform());
    }
    return holder;
}

// Clears what the previous level left in the renderer, looks for the new light, then updates the
// receivers. It can run again for the same scene, since the light is tagged only once.
void SetupShadowRenderer()
{
    if (!Gfx::ShadowRenderer::valid()) {
        return;
    }
    const Ref<Gfx::ShadowRenderer> renderer = Gfx::ShadowRenderer::sharedInstance();
    renderer->ResetCullingDistance();
    renderer->ResetProjectDirection();
    renderer->RefreshShaderKeywords();

    constexpr std::string_view kSceneLightTag = "Light_Scene";
    // Used when the scene has no directional light: a unit vector pointing equally along +x and
    // -y, as 0.7071² + 0.7071² is about 1. The transform then stays null.
    std::optional<Vector3> direction = Vector3(0.70710677F, -0.70710677F, 0);
    Ref<Transform> lightTransform;
    for (const Ref<Light>& light : Scenes::FindComponents<Light>()) {
        if (light->type() != LightType::Directional) {
            continue;
        }
        direction = light->transform()->forward();
        lightTransform = light->transform();
        ULogFile::sharedInstance().Log("Light for ShadowRenderer: direction = {0}", *direction);
        const Ref<SceneObject> object = light->sceneObject();
        // A light that already carries a tag keeps it, whoever set it.
        if (!object->GetComponent<GOUtility::GOU_CustomTag>()) {
            object->AddComponent<GOUtility::GOU_CustomTag>()->SetCustomTag(kSceneLightTag);
            object->GetOrAddComponent<GOUtility::GOU_SceneObjectMutex>();
        }
        break;
    }
    renderer->UpdateProjectDirection(direction, lightTransform);
    const bool enabled = renderer->enabled();
    if (enabled) {
        for (const Ref<GOUtility::SceneObjectCache>& cache : GOUtility::SceneObjectCache::sharedInstances()) {
            if (cache) {
                cache->ActiveShadowReceivers(true);
            }
        }
    }
    // Told of both states, unlike the level caches above, which are touched only when the renderer
    // is on.
    renderer->RefreshInstancedShadowReceivers(enabled);
    // Refreshing the receivers with the renderer on leaves the global keywords off; the renderer's own rule has the
    // last word, so that receivers that go by the global keywords still get their shadow.
    renderer->RefreshShaderKeywords();
}

} // namespace TansyGame::SceneLoader
