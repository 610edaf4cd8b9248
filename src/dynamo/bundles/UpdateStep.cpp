/*
 * Measures the time since `Begin` and decides from it whether more work fits into this step. A
 * hook is asked first, and the built-in limit counts only when it gives no answer.
 */
#include "dynamo/bundles/UpdateStep.h"

#include "dynamo/common/Settings.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"

namespace Dynamo {
namespace {

constexpr int32_t kStepBudgetMS = 5;

} // namespace

void UpdateStep::Begin()
{
    m_lastTickTime = Utils::GetSystemTicksMS();
}

int32_t UpdateStep::elapsedMS() const
{
    return Utils::GetSystemTicksMS() - m_lastTickTime;
}

bool UpdateStep::ItsTimeToABMStepFoward(std::optional<LoadingPriority> priority) const
{
    const LoadingPriority current = EngineUtils::BackgroundLoadingPriority::current();
    if (const ABMApi::StepHook& hook = hooks().ItsTimeToABMStepFowardHook) {
        std::optional<bool> answer;
        Utils::PCall([&] { answer = hook(priority.value_or(current), elapsedMS()); });
        if (answer) {
            return *answer;
        }
    }
    // A call without a priority is limited only while the current priority is `Low`. Limited work
    // still passes at 5 ms and is refused at 6.
    const bool isLimited = (priority && *priority < LoadingPriority::High) || current == LoadingPriority::Low;
    return !isLimited || elapsedMS() <= kStepBudgetMS;
}

} // namespace Dynamo
