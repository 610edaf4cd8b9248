/*
 * Spreads the start-up list over frames: each Tick steps the task at m_next until one answers
 * false or the frame's time is spent. Step runs the "pre" hook once and then the body; Finish runs
 * the "post" hook, moves on to the next task and logs. The two share m_startTimeMS, where a value
 * other than 0 marks the task as begun.
 */
#include "game/shell/startup/StartupTasks.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "game/shell/startup/LoadingHooks.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/time/Clock.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr float kMinWeight = 0.1F;
constexpr float kMaxStartupTaskWeight = 10;
constexpr float kSlowTaskSeconds = 1;

} // namespace

StartupTasks::StartupTasks(std::vector<StartupTask> tasks) : m_tasks(std::move(tasks))
{
    float sum = 0;
    for (StartupTask& task : m_tasks) {
        // Clamped first, then scaled to add up to 1: weights 1, 1 and 20 become 1, 1 and 10, hence
        // 1/12, 1/12 and 10/12.
        task.weight = std::clamp(task.weight, kMinWeight, kMaxStartupTaskWeight);
        sum += task.weight;
    }
    for (StartupTask& task : m_tasks) {
        task.weight /= sum;
    }
}

void StartupTasks::Tick()
{
    const float deadline = Time::realNow() + kSecondsPerFrame;
    while (!done() && Step(m_tasks[m_next])) {
        Finish(m_tasks[m_next]);
        if (Time::realNow() >= deadline) {
            return;
        }
    }
}

bool StartupTasks::Step(StartupTask& task)
{
    if (m_startTimeMS == 0) {
        m_startTimeMS = Utils::GetSystemTicksMS();
        if (!Utils::PCall(LoadingHooks::Run, task.info, "pre")) {
            ULogFile::sharedInstance().LogError("Load error: '{0}'", task.info);
            return false;
        }
    }
    // Stays true if the body throws, so such a task cannot hold up the list.
    bool isDone = true;
    ProfilerAPI::BeginSample(task.info);
    Utils::PCall([&] { isDone = task.function(); });
    ProfilerAPI::EndSample();
    return isDone;
}

void StartupTasks::Finish(const StartupTask& task)
{
    Utils::PCall(LoadingHooks::Run, task.info, "post");
    ++m_next;
    // Exactly 1 at the end, whatever rounding the summed shares carry.
    m_progress = done() ? 1 : m_progress + task.weight;

    // Back to 0, so that the next task gets its own start time and "pre" hook.
    const float seconds = Utils::TimeMSToSec(Utils::GetSystemTicksMS() - std::exchange(m_startTimeMS, 0));
    const std::string line =
        StringUtils::Format("Startup loading[{0}]: {1} done, elapsed: {2}, {3}%", m_tasks.size() - m_next, task.info,
                            seconds, ToInt32(m_progress * 100));
    if (EngineUtils::isEditor() && seconds > kSlowTaskSeconds) {
        ULogFile::sharedInstance().LogWarning(line);
    } else {
        ULogFile::sharedInstance().Log(line);
    }
}

} // namespace TansyGame
