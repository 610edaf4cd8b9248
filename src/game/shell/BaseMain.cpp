/*
 * Ties the engine's callbacks to the game's life cycle. Creation sets up pools, hooks and the
 * scene manager before it calls OnEnter, and then registers the final updates that drive asset
 * loading. Quitting goes the other way: it unregisters them, calls OnExit, and then shuts the
 * shared services down. In between, the frame, pause and low-memory callbacks go to the game's own
 * handlers, the scene manager or the asset system. The pool hooks installed here rebuild, trace
 * and release instances as the pools spawn and destroy them.
 */
#include "game/shell/BaseMain.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/assets/AssetLoaderUpdater.h"
#include "game/assets/SpawnableObject.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/startup/StartupState.h"
#include "game/tools/MemoryPoolSettings.h"
#include "game/tools/warmup/MaterialWarmupHelper.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/memory/AssetMemoryProfilerMethods.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/gfx/particles/VFXffectSimplifier.h"
#include "kit/core/gfx/shadows/ShadowRenderer.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/presentation/VFXBase.h"
#include "kit/core/services/FrameTimeStat.h"
#include "kit/core/services/GlobalStatus.h"
#include "kit/core/sound/UniSoundSetup.h"
#include "launcher/bundles/StreamingAssetsPackage.h"
#include "objects/utilities/GOU_FrameActionSmoother.h"

namespace TansyGame {

namespace {

bool IsEffectPool(const PrefabPool& pool)
{
    // A pool may have no spawn pool, which is tested before its type is read.
    return pool.spawnPool() && pool.spawnPool()->poolType() == PoolName::VFX && Gfx::VFXffectSimplifier::cfgEnabled();
}

/// Effects that share their template's records are rebuilt as they are spawned, and may give their particle systems
/// back as they are despawned while the stock of bare ones runs short. Those of a reserved effect, whose pool is
/// locked, keep them: they are kept to play again at once, and one given back was rebuilt at its next play.
void SimplifyPooledEffect(const PrefabPool& pool, Ref<Transform> instance, bool spawned)
{
    using Gfx::VFXffectSimplifier;
    // Instances without the component are left as they are.
    const Ref<VFXffectSimplifier> simplifier = instance->GetComponent<VFXffectSimplifier>();
    if (!simplifier) {
        return;
    }
    if (spawned) {
        if (simplifier->status == VFXffectSimplifier::Status::Simplified) {
            // Other states need no build: a kept effect comes back still Reconstructed and plays
            // with the particle systems it has.
            simplifier->Build();
        }
    } else if (simplifier->status == VFXffectSimplifier::Status::Reconstructed && pool.lockCount() == 0) {
        const Ref<Gfx::VFXParticleSystemPool> stock = Gfx::VFXParticleSystemPool::TryGet();
        // The stock may be missing or may need nothing; the effect then keeps its systems and
        // saves a rebuild at its next spawn.
        if (stock && stock->IsRecycleAble()) {
            simplifier->RemoveAllPurePS(Gfx::PoolingType::Recycled);
        }
    }
}

void MarkSpawnedObject(PrefabPool& pool, Ref<Transform> instance, bool spawned)
{
    if (IsEffectPool(pool)) {
        SimplifyPooledEffect(pool, instance, spawned);
    }
    // Effects and models trace themselves.
    const bool tracesItself = instance->GetComponent<VFXBase>() || instance->GetComponent<ModelInfoCache>();
    // The tracing component is added while debugging with tracing on, and at spawn alone. An
    // instance that is reused keeps the one it has.
    if (spawned && UDebug::enabled() && AssetObject::debugTracing() && !tracesItself) {
        instance->sceneObject()->GetOrAddComponent<SpawnableObject>();
    }
}

/// A rebuilt effect that its pool destroys gives its particle systems back first.
void ReleasePooledEffect(PrefabPool& pool, Ref<SceneObject> instance)
{
    // The instance may be gone by the time its pool destroys it.
    if (instance && IsEffectPool(pool)) {
        if (const auto simplifier = instance->GetComponent<Gfx::VFXffectSimplifier>();
            simplifier && simplifier->status == Gfx::VFXffectSimplifier::Status::Reconstructed) {
            // Unlike at a despawn, neither the lock count nor the stock matters here, as the
            // instance will not play again.
            simplifier->RemoveAllPurePS(Gfx::PoolingType::Recycled);
        }
    }
}

} // namespace

void BaseMain::InstallPoolHooks()
{
    PrefabPool::hooks().onWarmup = [](PrefabPool& pool) {
        // The helper is optional; without it the pool warms up with no extra work.
        if (const Ref<MaterialWarmupHelper> helper = MaterialWarmupHelper::sharedInstance()) {
            helper->WarmupPrefabPool(pool);
        }
    };
    PrefabPool::hooks().onSpawnInstance = MarkSpawnedObject;
    SpawnPool::Hooks& spawnHooks = SpawnPool::hooks();
    // Keeps the hook that was installed before and runs it first. The particle systems are given
    // back next, while the instance still has them, and the warmup helper comes last because its
    // result is the one returned.
    spawnHooks.onDestroyInstance = [other = spawnHooks.onDestroyInstance](Ref<SpawnPool> spawnPool, PrefabPool& pool,
                                                                          Ref<SceneObject> instance) {
        if (other) {
            other(spawnPool, pool, instance);
        }
        ReleasePooledEffect(pool, instance);
        return MaterialWarmupHelper::OnSpawnPoolInstanceDestroy(spawnPool, pool, instance);
    };
    spawnHooks.onDestroyInstanceFinished = MaterialWarmupHelper::OnSpawnPoolInstanceDestroyFinished;
}

namespace {

// Both guards last until the function returns, so the work runs with its call type marked.
void RunSampled(std::string_view name, BehaviourCallType callType, void (*work)())
{
    const BehaviourCallTypeGuard marker(callType);
    const FunctionCallStackScope scope;
    ProfilerAPI::BeginSample(name);
    // The protected call keeps a failure in the work from skipping EndSample, which would leave
    // the profiler's samples unbalanced.
    Utils::PCall(work);
    ProfilerAPI::EndSample();
}

void ShutDownServices()
{
    // The keywords are refreshed through the instance, so this has to come before Destroy. The
    // global shaders are switched off below even when no renderer was ever made.
    if (Gfx::ShadowRenderer::valid()) {
        Gfx::ShadowRenderer::sharedInstance()->RefreshShaderKeywords();
        Gfx::ShadowRenderer::Destroy();
    }
    Gfx::ShadowRenderer::DisableGlobalShaders();
    // The pool is cleaned while the asset services that it draws on still exist.
    if (SceneObjectPool::valid()) {
        SceneObjectPool::sharedInstance()->CleanBeforeDestroy();
        SceneObjectPool::Destroy();
    }
    UniSoundSetup::Close();
    FrameTimeStat::Destroy();
    // From here on the order runs from users to what they use: scripts end first, then pending
    // loads stop, and after that the assets, the bundles and the package close.
    LuaStartup::Uninitialize();
    AssetLoader::StopAllLoading();
    AssetManager::Destroy();
    ABMApi::Destroy();
    Launcher::StreamingAssetsPackage::Close();
}

} // namespace

Ref<IBehaviour> BaseMain::Create(Ref<SceneObject> host)
{
    // A null host leaves the current scene object in place.
    if (host) {
        m_sceneObject = host;
    }
    return this;
}

void BaseMain::ReportMemoryStat()
{
    AssetMemoryProfilerMethods::ReportMemoryStat();
}

void BaseMain::OnCreation()
{
    const BehaviourCallTypeGuard marker(BehaviourCallType::Creation);
    LogFile& log = ULogFile::sharedInstance();
    log.Log("{0}.OnCreation", GetType().name());
    // Has to run on the main thread, whose id it records.
    Utils::SaveMainThreadId();
    Application::onLowMemory().Add(this, &BaseMain::OnMemoryLow);

    // The pools are configured and hooked before OnEnter, so that whatever the game spawns there
    // already passes through the hooks.
    MemoryPoolSettings::Setup();
    SceneObjectPool::Create();
    InstallPoolHooks();
    GOUtility::GOU_FrameActionSmoother::Ensure();
    FrameTimeStat::Create();
    GameSceneManager::sharedInstance().Initialize();
    OnEnter();

    // Registered after OnEnter, so the loader's final update starts once the game has been
    // entered. The handler and order must match those in ShutDown.
    if (EngineUtils::RegisterGlobalUpdate({this, &BaseMain::FinalUpdate}, Order_Update)) {
        log.Log("RegisterGlobalUpdate: FinalUpdate");
    }
    if (EngineUtils::RegisterGlobalLateUpdate({this, &BaseMain::FinalLateUpdate}, Order_LateUpdate)) {
        log.Log("RegisterGlobalLateUpdate: FinalLateUpdate");
    }
}

void BaseMain::OnFrame()
{
    const BehaviourCallTypeGuard marker(BehaviourCallType::Update);
    const FunctionCallStackScope scope;
    // The game's own update comes before the scene manager's, which therefore sees this frame's
    // changes.
    OnUpdate(Time::delta());
    GameSceneManager::sharedInstance().Update(Time::delta());
}

void BaseMain::OnLateFrame()
{
    const FunctionCallStackScope scope;
    OnLateUpdate();
}

void BaseMain::FinalUpdate()
{
    // Asset loading is driven from the global update list, apart from OnFrame, at the place that
    // Order_Update gives it.
    RunSampled("FinalUpdate", BehaviourCallType::Update, AssetLoaderUpdater::Update);
}

void BaseMain::FinalLateUpdate()
{
    RunSampled("FinalLateUpdate", BehaviourCallType::LateUpdate, AssetLoaderUpdater::LateUpdate);
}

void BaseMain::OnPauseChanged(bool paused)
{
    const FunctionCallStackScope scope;
    // A failure in the game's handler must not keep the scene manager from learning of the pause.
    Utils::PCall([&] { OnPause(paused); });
    GameSceneManager::sharedInstance().OnApplicationPause(paused);
}

void BaseMain::OnMemoryLow()
{
    const FunctionCallStackScope scope;
    ULogFile::sharedInstance().Log("OnMemoryLow: Application has received a low memory warning!");
    // During startup the warning is logged and nothing is unloaded.
    if (StartupState::done()) {
        AssetMemoryProfilerMethods::FullGC(true);
        // With the setting on, the full collection covers the unloading itself, and a second pass
        // is spared.
        if (!AssetMemoryProfilerMethods::enableUnloadUnusedAssetsInFullGC()) {
            ABMApi::UnloadUnusedAssets();
        }
    }
}

void BaseMain::OnQuit()
{
    const BehaviourCallTypeGuard marker(BehaviourCallType::Quit);
    const FunctionCallStackScope scope;
    // A failure is caught here and does not reach the engine, but it ends ShutDown at that point,
    // so the steps after it do not run.
    Utils::PCall([this] { ShutDown(); });
}

void BaseMain::ShutDown()
{
    LogFile& log = ULogFile::sharedInstance();
    // Set first, so that code running during the rest of the shutdown can tell that the
    // application is quitting.
    GlobalStatus::SetAppQuited(true);
    log.Log("{0}.OnQuit", GetType().name());
    if (EngineUtils::UnregisterGlobalUpdate({this, &BaseMain::FinalUpdate}, Order_Update)) {
        log.Log("UnregisterGlobalUpdate: Main.FinalUpdate");
    }
    if (EngineUtils::UnregisterGlobalLateUpdate({this, &BaseMain::FinalLateUpdate}, Order_LateUpdate)) {
        log.Log("UnregisterGlobalLateUpdate: Main.FinalLateUpdate");
    }
    // The game leaves while the scene manager and the services still work; they are shut down
    // after it.
    OnExit();
    GameSceneManager::sharedInstance().OnApplicationQuit();
    ShutDownServices();
}

void BaseMain::OnTeardown()
{
    // Releases nothing: the services end in OnQuit.
    const BehaviourCallTypeGuard marker(BehaviourCallType::Destroy);
    ULogFile::sharedInstance().Log("{0}.OnTeardown", GetType().name());
}

} // namespace TansyGame
