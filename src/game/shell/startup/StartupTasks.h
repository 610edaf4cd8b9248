#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {

/// One step of the start-up. A body without a result is done in one call; one that answers false is called again in
/// the next frame. One that throws is logged, and counts as done.
struct StartupTask {
    template <std::invocable Body>
    StartupTask(std::string name, Body body, float share = 1) : info(std::move(name)), weight(share)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            function = [body]() mutable { return body(), true; };
        } else {
            function = body;
        }
    }

    /// Its name in the log and in the loading hooks.
    std::string info;
    std::function<bool()> function;
    /// Relative, from 0.1 to 10.
    float weight;
};

/// The game's own list, in the order in which it runs.
std::vector<StartupTask> MakeStartupTaskList();
/// Logged as an error, with its path, for each hot-fix patch that the package names: native code takes none.
inline constexpr std::string_view kHotfixSkippedLine = "The hot-fix patch '{0}' is skipped: this build takes none.";

/// Runs a list of start-up tasks over as many frames as it takes.
class StartupTasks {
public:
    static constexpr float kSecondsPerFrame = 0.15F;

    explicit StartupTasks(std::vector<StartupTask> tasks);

    /// Runs tasks until one is not done, or the frame's time is used up.
    void Tick();
    bool done() const { return m_next == m_tasks.size(); }
    /// The share of the finished tasks.
    float progress() const { return m_progress; }

private:
    bool Step(StartupTask& task);
    void Finish(const StartupTask& task);

    std::vector<StartupTask> m_tasks;
    size_t m_next = 0;
    /// Of the next task; 0 until it has run.
    int32_t m_startTimeMS = 0;
    float m_progress = 0;
};

} // namespace TansyGame
