/*
 * Keeps the clocks of a queued request and decides from them, or from a hook's answer, whether its
 * next step may run. `ItsTimeToAsyncLoad` may be asked many times, and `OnLoadRequestStepFinished`
 * closes the round once the step has run.
 */
#include "dynamo/common/BaseLoadReq.h"

#include "dynamo/common/Settings.h"
#include "kit/base/data/DatasetValue.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/services/FrameTimeStat.h"

namespace Dynamo {
namespace {

ID64Generator g_baseLoadReqIdGen;

} // namespace

BaseLoadReq::BaseLoadReq(EnginePriority priority, std::string callStack)
    : priority(priority),
      m_id(g_baseLoadReqIdGen.GenerateUUID()),
      m_startTime(Utils::GetSystemTicksMS()),
      m_loadCallStack(std::move(callStack))
{}

int32_t BaseLoadReq::livePeriod() const
{
    return Utils::GetSystemTicksMS() - m_startTime;
}

int32_t BaseLoadReq::waitPeriod() const
{
    return m_waitStartTime ? Utils::GetSystemTicksMS() - *m_waitStartTime : 0;
}

bool BaseLoadReq::ItsTimeToAsyncLoad(std::string_view key, LoadType type)
{
    // The wait is counted from the first test, not from the creation of the request, so the two
    // periods can differ widely.
    if (!m_waitStartTime) {
        m_waitStartTime = Utils::GetSystemTicksMS();
    }
    const int32_t blockTime = settings().GetMaxAsyncLoadingBlockTime(priority.threadPriority);
    if (const ABMApi::AsyncLoadHook& hook = hooks().ItsTimeToAsyncLoadHook) {
        // Kept between tests, so the hook can store state for this request until the step has
        // finished.
        if (!m_customData) {
            m_customData = DatasetValue::FromPool();
        }
        std::optional<bool> answer;
        Utils::PCall([&] {
            const ABMApi::LoadPeriods periods{waitPeriod(), livePeriod(), blockTime};
            answer = hook(priority.threadPriority, periods, key, static_cast<int32_t>(type), *m_customData);
        });
        if (answer) {
            return *answer;
        }
    }
    // With a block time of 100, a request passes after waiting 101 ms, or at an age of 200 ms even
    // if this is its first test. Outside play mode it passes at once.
    return waitPeriod() > blockTime || FrameTimeStat::GetBudgetRemainMS() > 0 || livePeriod() >= 2 * blockTime ||
           !Application::profile().isPlaying;
}

void BaseLoadReq::OnLoadRequestStepFinished()
{
    if (m_customData && hooks().OnLoadRequestFinished) {
        const Shared<DatasetValue> data = std::exchange(m_customData, nullptr);
        Utils::PCall(hooks().OnLoadRequestFinished, *data);
        data->Dispose();
    }
}

} // namespace Dynamo
