/*
 * Supplies the longer steps of a level change as functions that a task list calls once a tick. A
 * level load runs as a coroutine that first fetches the bundles, then hands them to the scene
 * loader, and reports one progress across both phases. Bundle sweeping is off in between, and is
 * switched back on at the end of the load or when the load is destroyed. Draining keeps its
 * counters in the returned function, so that function serves one drain only.
 */
#include "game/shell/loading/LoadingSteps.h"

#include "engine/assets/SceneLoading.h"
#include "engine/core/Routine.h"
#include "engine/scene/Scene.h"
#include "game/assets/SceneLoader.h"
#include "game/net/Networker.h"
#include "game/shell/BaseMain.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "kit/core/presentation/VFXManager.h"

namespace TansyGame::LoadingSteps {

using namespace OrvenKit;
using State = LoadingTask::State;

namespace {

// Passing this limit only writes to the log, on each further frame; the load goes on. The bundles
// and the scene are timed separately.
constexpr int32_t kSlowLoadMS = 30000;
/// The bundles' share of a level's progress.
constexpr float kBundleShare = 0.6F;

// The last report time starts at 0, so the first report normally comes with the first update and
// the 20th about 19 s later.
constexpr int32_t kDrainReportIntervalMS = 1000;
constexpr int32_t kDrainReportLimit = 20;

/// One load of a level. It may be dropped at any point.
class LevelLoad : public EventTarget {
public:
    LevelLoad(std::string name, LevelOptions options) : m_name(std::move(name)), m_options(options) {}
    // The coroutine and the bundle callback both hold `this`, so the object must stay where it was
    // made.
    LevelLoad(const LevelLoad&) = delete;
    LevelLoad& operator=(const LevelLoad&) = delete;
    // A load dropped halfway may still own its bundles and have sweeping switched off; both are
    // put right here.
    ~LevelLoad()
    {
        AssetObject::Delete(m_asset);
        ResumeSweeping();
    }

    // Resumes the coroutine once. While it runs, the caller gets the progress so far; when it
    // ends, `m_hasLoaded` alone decides between done and failed.
    LoadingTask::Step Step()
    {
        if (m_routine.Step()) {
            return {State::Loading, m_progress};
        }
        return {m_hasLoaded ? State::Done : State::Failed, 1};
    }

private:
    Routine Run()
    {
        // Nothing to load: no name, or a battle on the level that is already active. Sweeping and
        // pool generations are then left alone. Other levels are loaded again even when active.
        if (m_name.empty() || (m_options.isBattle && EngineUtils::GetActiveSceneName() == m_name)) {
            m_hasLoaded = true;
            co_return;
        }
        if (m_options.isBattle) {
            BaseMain::ReportMemoryStat();
        }
        if (m_options.passThroughEmptyLevel) {
            SceneLoader::CloseScene();
            // Gives the empty level a frame before the next load begins.
            co_await NextFrame();
        }
        // Until the scene has loaded, nothing else holds its bundles.
        ABMApi::SetSweepEnabled(false);
        // Remembered so that `ResumeSweeping()` undoes exactly this switch, even if the load is
        // dropped during one of the waits below.
        m_isSweepingOff = true;
        co_await LoadBundles();
        co_await LoadScene();
        if (m_options.isBattle) {
            BaseMain::ReportMemoryStat();
        }
        // Reached after a failed scene load too, since `LoadScene()` reports failure through
        // `m_hasLoaded` and returns normally.
        ResumeSweeping();
        // What the new level spawns starts its pools' ageing afresh.
        PrefabLoader::ResetPoolGeneration();
        UILoader::ResetPoolGeneration();
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->ResetPoolGeneration();
        }
    }

    Routine LoadBundles()
    {
        const std::string path = SceneLoader::GetLevelFullPath(m_name);
        // Without bundles an empty record stands in, so that `LoadScene()` has something to pass
        // on in either case.
        if (!ABMApi::loaded()) {
            m_asset = SceneLoader::MakeEmptyRecord(path);
            co_return;
        }
        LogFile& log = ULogFile::sharedInstance();
        log.Log("ABMApi.LoadAsync: Load level '{0}' from assetbundles.", m_name);
        const int32_t startMS = Utils::GetSystemTicksMS();
        const ID64 request = RequestBundles(path);
        // Ends when no request was made or when the answer has come, even an empty one. An answer
        // that arrives within `RequestBundles()` costs no frame.
        while (request != ID64::Zero && !m_hasAnswer) {
            // Bundles fill the first 0.6: a request that is half done gives 0.3.
            m_progress = ABMApi::GetLoadingProgress(request) * kBundleShare;
            if (const int32_t elapsedMS = Utils::GetSystemTicksMS() - startMS; elapsedMS > kSlowLoadMS) {
                log.Log("ABMApi.LoadAsync Level '{0}' timeout! elapsed: {1}/ms", m_name, elapsedMS);
            }
            co_await NextFrame();
        }
    }

    ID64 RequestBundles(const std::string& path)
    {
        const AssetCallback receive{this, &LevelLoad::Receive};
        if (!m_options.isBattle) {
            return ABMApi::LoadAsync(path, receive);
        }
        const bool isWeb = EngineUtils::buildPlatformGroup() == BuildPlatformGroup::WebGL;
        // Web builds take no strong references, but keep the high priority.
        return ABMApi::LoadAsync(path, receive, nullptr, isWeb ? AssetLoadFlag::None : AssetLoadFlag::StrongReferences,
                                 EnginePriority{0, LoadingPriority::High});
    }

    void Receive(HandleRef<AssetObject> asset)
    {
        // Kept apart from `m_asset`, because an answer may carry no asset and must still end the
        // wait.
        m_hasAnswer = true;
        m_asset = asset;
        if (asset) {
            asset->SetOwner(AssetOwner::Scope_Custom, SceneLoader::assetOwner());
        }
    }

    Routine LoadScene()
    {
        const int32_t startMS = Utils::GetSystemTicksMS();
        // Emptying `m_asset` hands the record over, so the destructor no longer deletes it.
        const auto start = [this] { return SceneLoader::LoadSceneAsync(m_name, std::exchange(m_asset, nullptr)); };
        const Shared<SceneRequest> operation = EngineUtils::CheckEngineAPIRCall(start).second;
        while (operation && !operation->isDone()) {
            // The scene fills the remaining 0.4: half done gives 0.6 + 0.5 * 0.4 = 0.8.
            m_progress = kBundleShare + operation->progress() * (1 - kBundleShare);
            if (const int32_t elapsedMS = Utils::GetSystemTicksMS() - startMS; elapsedMS > kSlowLoadMS) {
                ULogFile::sharedInstance().Log("SceneLoader.LoadSceneAsync( '{0}' ) timeout! elapsed: {1}/ms", m_name,
                                               elapsedMS);
            }
            co_await NextFrame();
        }
        // A start that gave no operation and an operation that ended without a scene both count as
        // failure.
        m_hasLoaded = operation && operation->scene();
    }

    void ResumeSweeping()
    {
        // Clearing the flag in the same step lets both `Run()` and the destructor call this, with
        // sweeping switched on once at most.
        if (std::exchange(m_isSweepingOff, false)) {
            ABMApi::SetSweepEnabled(true);
        }
    }

    std::string m_name;
    LevelOptions m_options;
    /// Until the scene loader takes it over.
    HandleRef<AssetObject> m_asset;
    float m_progress = 0;
    bool m_isSweepingOff = false;
    bool m_hasAnswer = false;
    bool m_hasLoaded = false;
    // Must stay the last member: `Run()` is then called after the others are initialised, and the
    // coroutine is destroyed before the members it uses.
    Routine m_routine = Run();
};

} // namespace

LoadingTask::ProgressFunction LoadLevel(std::string levelName, LevelOptions options)
{
    // `std::function` needs a callable that can be copied and a load cannot be, so copies share
    // one load. It is created here, when the task is queued.
    return [load = MakeShared<LevelLoad>(std::move(levelName), options)](State) { return load->Step(); };
}

LoadingTask::StateFunction DrainMessages()
{
    return [lastReportMS = 0, reportsLeft = kDrainReportLimit](State state) mutable {
        Networker& networker = Networker::sharedInstance();
        if (state == State::None) {
            // The first call only lets messages through again; handling starts with the next tick.
            networker.ClearSkipFrame();
            return State::Loading;
        }
        // Within the frame for as long as the queue shrinks. A message that waits for frames to pass holds it, and a
        // loop here would never let them come: the next calls take it up.
        bool gaveUp = false;
        while (!networker.isRecvQueueEmpty() && !gaveUp) {
            const size_t before = networker.recvQueueCount();
            networker.Update(0);
            if (const int32_t now = Utils::GetSystemTicksMS(); now - lastReportMS >= kDrainReportIntervalMS) {
                lastReportMS = now;
                ULogFile::sharedInstance().Log("Waiting for message handling in loading...\nconnected = {0}",
                                               networker.isConnected());
                // True at the 20th report, when `reportsLeft` is still 1. The decrement then
                // brings it to 0, which ends the task below.
                gaveUp = reportsLeft < 2;
                --reportsLeft;
            }
            if (networker.recvQueueCount() >= before) {
                break;
            }
        }
        // Out of patience: what is left in the queue is dumped, and the level change goes on
        // regardless.
        if (reportsLeft < 1) {
            networker.DumpRecvQueue();
            return State::Done;
        }
        return networker.isRecvQueueEmpty() ? State::Done : State::Loading;
    };
}

State SkipFrame(State state)
{
    // Keeps nothing itself and relies on the list handing back its last answer.
    return state == State::None ? State::Loading : State::Done;
}

} // namespace TansyGame::LoadingSteps
