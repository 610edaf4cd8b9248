/*
 * Ticks asset loading in both halves of a frame, then sweeps the pools at the end of the late one.
 * Each pool has its own counter of skipped turns, kept in a service between frames, so a busy
 * stretch delays a sweep only so long.
 */
#include "game/assets/AssetLoaderUpdater.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "kit/base/pools/SimplePoolSweeper.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/services/GamePlayerLoop.h"
#include "objects/utilities/GOU_FrameActionSmoother.h"

namespace TansyGame::AssetLoaderUpdater {

namespace {

/// Seconds of the frame's budget below which the sweeps wait.
constexpr float kLeastTimeLeft = 0.001F;

bool HasTimeLeft()
{
    return EngineUtils::BackgroundLoadingPriority::current() == LoadingPriority::High ||
           GOUtility::GOU_FrameActionSmoother::GetFrameBudget() - GamePlayerLoop::curFrameElapsed() >= kLeastTimeLeft;
}

struct PatientSweep {
    bool TakeTurn()
    {
        // With `maxSkipped` at 3, three turns in a row may be skipped and the fourth runs whatever
        // the time.
        const bool isDue = skipped >= maxSkipped || HasTimeLeft();
        skipped = isDue ? 0 : skipped + 1;
        return isDue;
    }

    int32_t maxSkipped;
    int32_t skipped = 0;
};

struct Sweeps {
    PatientSweep simplePools{3};
    PatientSweep windows{11};
    PatientSweep templates{11};
};

} // namespace

void Update()
{
    AssetLoader::TickAsyncLoading();
}

void LateUpdate()
{
    ABMApi::Update();
    if (AssetManager::valid()) {
        AssetManager::sharedInstance().Update();
    }
    AssetLoader::TickAsyncLoading();

    Sweeps& sweeps = Service<Sweeps>();
    // Every `TakeTurn` that is not overdue reads the elapsed time afresh, so a slow sweep here can
    // make the next two wait.
    if (sweeps.simplePools.TakeTurn()) {
        SimplePoolSweeper::Sweep(Time::frameCount());
    }
    if (sweeps.windows.TakeTurn()) {
        AssetLoader::SweepPool(SceneObjectPool::TryGetPool(PoolName::UI), false);
    }
    if (sweeps.templates.TakeTurn()) {
        AssetLoader::SweepPool(SceneObjectPool::TryGetPool(PoolName::Default), false);
    }
}

} // namespace TansyGame::AssetLoaderUpdater
