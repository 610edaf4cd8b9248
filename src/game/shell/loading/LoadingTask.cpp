/*
 * Runs queued tasks from the front of a deque, calling the front one once a tick and removing it
 * when it is done. `Start()` turns the weights into shares of the whole, so all tasks must be
 * added before it. A failure leaves the failed task at the front and ends the list.
 */
#include "game/shell/loading/LoadingTask.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"
#include "launcher/net/WebGameProgressor.h"

#include <algorithm>

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr float kMaxLoadingTaskWeight = 100;
// The lower bound keeps an empty list, or one with only zero weights, from dividing by zero.
constexpr float kMinWeightSum = 0.125F;
constexpr float kMaxWeightSum = 10000;

} // namespace

void LoadingTask::Add(std::string info, float weight, StateFunction function)
{
    // Such a task reports no progress, so the bar stands still while it runs and jumps by its
    // whole share at the end. Returning a `Step` selects the other overload.
    Add(std::move(info), weight, [function = std::move(function)](State state) { return Step{function(state), 0}; });
}

void LoadingTask::Add(std::string info, float weight, ProgressFunction function)
{
    m_loadTasks.push_back({
        .info = std::move(info),
        .function = std::move(function),
        .weight = std::clamp(weight, 0.0F, kMaxLoadingTaskWeight),
        .index = static_cast<int32_t>(m_loadTasks.size()),
    });
}

void LoadingTask::AddAction(std::string info, float weight, std::function<void()> action)
{
    Add(std::move(info), weight, [action = std::move(action)](State) {
        action();
        return State::Done;
    });
}

bool LoadingTask::HasTask(std::string_view info) const
{
    // Finished tasks have left the deque and are no longer found.
    return std::ranges::any_of(m_loadTasks, [&](const Task& task) { return Text::EqualsIgnoreCase(task.info, info); });
}

void LoadingTask::Start()
{
    // A second call must not divide the weights again.
    if (m_state != State::None) {
        return;
    }
    m_state = State::Loading;
    m_startTimeMS = Utils::GetSystemTicksMS();

    float sum = 0;
    for (const Task& task : m_loadTasks) {
        sum += task.weight;
    }
    sum = std::clamp(sum, kMinWeightSum, kMaxWeightSum);
    float offset = 0;
    for (Task& task : m_loadTasks) {
        // Weights 1, 1 and 2 become the shares 0.25, 0.25 and 0.5, with offsets 0, 0.25 and 0.5.
        task.weight /= sum;
        task.weightOffset = offset;
        offset += task.weight;
    }
}

void LoadingTask::Tick()
{
    if (m_state != State::Loading) {
        return;
    }
    const FunctionCallStackScope scope;
    if (!m_loadTasks.empty()) {
        Advance(m_loadTasks.front());
    }
    // An empty list is done at its first tick. After a failure the failed task is still here, so
    // this cannot overwrite the result.
    if (m_loadTasks.empty()) {
        End(State::Done);
    }
}

void LoadingTask::Advance(Task& task)
{
    const bool isStarting = task.state == State::None;
    if (isStarting) {
        task.progressOffset = m_progress;
        // A task that answers `None` is started again at the next tick, but keeps its first start
        // time.
        if (task.startTimeMS == 0) {
            task.startTimeMS = Utils::GetSystemTicksMS();
        }
    }
    // Preset to failed, so a function that throws inside `PCall` leaves that answer standing.
    Step step{State::Failed};
    Utils::PCall([&] { step = task.function(task.state); });
    // The task is written to after its function returns, so no function may destroy the list it
    // runs in.
    task.state = step.state;

    if (task.state == State::Failed) {
        End(State::Failed);
    } else if (task.state == State::Done) {
        Complete(task);
        m_loadTasks.pop_front();
    } else if (!isStarting) {
        // With offset 0.25, share 0.5 and step progress 0.5 the total is 0.5.
        m_progress = task.progressOffset + std::clamp(step.progress, 0.0F, 1.0F) * task.weight;
    }
}

void LoadingTask::Complete(const Task& task)
{
    m_progress = task.progressOffset + task.weight;
    ULogFile::sharedInstance().Log("LoadingTask [{0}]: {1} done, {2}%, elapsed = {3}/s", task.index, task.info,
                                   ToInt32(m_progress * 100),
                                   Utils::TimeMSToSec(Utils::GetSystemTicksMS() - task.startTimeMS));
    // With a record of 100, the task of index 3 posts 103.
    if (webGameProgressorRecord != 0) {
        WebGameProgressor::Post(task.index + webGameProgressorRecord);
    }
}

void LoadingTask::End(State state)
{
    m_state = state;
    m_loadingElapsedMS = Utils::GetSystemTicksMS() - m_startTimeMS;
}

} // namespace TansyGame
