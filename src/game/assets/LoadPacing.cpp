/*
 * Installs the hooks through which a smoother decides when deferred actions and bundle loads may
 * run. Before the work it is asked with a data cell and a key, and afterwards it gets a cell back
 * to note the cost. Its refusals are overruled after some frames or time, so work is put off
 * rather than dropped.
 */
#include "game/assets/LoadPacing.h"

#include "engine/core/Time.h"
#include "kit/base/collections/KeyComparer.h"
#include "kit/base/data/DatasetValue.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/GamePlayerLoop.h"

namespace OrvenKit::LoadPacing {

namespace {

constexpr int32_t kMaxDodgeFrames = 5;
constexpr int32_t kMaxDodgeMS = 100;
constexpr uint32_t kLoadTypeBits = 3;

std::optional<bool> MayRunAction(ISmoother& smoother, ExcAction& action)
{
    if (action.nameId == 0) {
        return std::nullopt;
    }
    // The first asking starts the clock; later ones find the cell and leave the begin values
    // alone, so the waiting adds up.
    if (!action.customData) {
        action.customData = DatasetValue::FromPool();
        action.dodgeBeginFrame = Time::frameCount();
        action.dodgeBeginTimeMS = Utils::GetSystemTicksMS();
    }
    // An action first asked about in frame 10 may run in frame 16 whatever the smoother says,
    // since 6 > 5, or sooner once more than 100 ms have passed.
    return smoother.CheckExecutable(*action.customData, action.nameId) ||
           Time::frameCount() - action.dodgeBeginFrame > kMaxDodgeFrames ||
           Utils::GetSystemTicksMS() - action.dodgeBeginTimeMS > kMaxDodgeMS;
}

void EndAction(ISmoother& smoother, ExcAction& action)
{
    if (action.nameId != 0 && action.customData) {
        smoother.UpdateActionTimeCost(*action.customData);
        std::exchange(action.customData, nullptr)->Dispose();
    }
}

/// The slower the frames, the less of each the library gets.
int32_t StepLimitMS()
{
    switch (GamePlayerLoop::shortTerm_PerformanceFPS_Level()) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 5;
    }
}

int32_t KeyOfLoad(std::string_view path, int32_t loadType)
{
    const uint32_t typeMask = (1U << kLoadTypeBits) - 1;
    // Hash 5 with load type 2 gives 5 * 8 + 2 = 42, so one path loaded in two ways has two keys. A
    // type above 7 loses its higher bits.
    return static_cast<int32_t>(HashOf(path) << kLoadTypeBits | (static_cast<uint32_t>(loadType) & typeMask));
}

} // namespace

void Install(Shared<ISmoother> smoother)
{
    DeferredActionQueue::SetOnActionBegin([smoother](ExcAction& action) { return MayRunAction(*smoother, action); });
    DeferredActionQueue::SetOnActionEnd([smoother](ExcAction& action) { EndAction(*smoother, action); });

    const auto mayStep = [](LoadingPriority priority, int32_t elapsedMS) {
        return priority == LoadingPriority::High || elapsedMS < StepLimitMS();
    };
    const auto mayLoad = [smoother](LoadingPriority, ABMApi::LoadPeriods periods, std::string_view path,
                                    int32_t loadType, DatasetValue& data) {
        // With a blockTime of 100, a refused load still goes through at a waitPeriod of 101 or a
        // livePeriod of 201.
        return smoother->CheckExecutable(data, KeyOfLoad(path, loadType)) || periods.waitPeriod > periods.blockTime ||
               periods.livePeriod > 2 * periods.blockTime;
    };
    const auto onFinished = [smoother](DatasetValue& data) { smoother->UpdateActionTimeCost(data); };
    ABMApi::SetupFrameAsyncLoadSmootherHooks(mayStep, mayLoad, onFinished);
}

} // namespace OrvenKit::LoadPacing
