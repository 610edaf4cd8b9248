#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace TansyGame {

/// Named, weighted tasks that run one after another, one step a tick, with one progress from 0 to 1. Main thread only.
class LoadingTask {
public:
    enum class State : int32_t { Failed = -1, None, Loading, Done };

    struct Step {
        State state = State::None;
        float progress = 0;
    };

    /// Each is given `None` at first, and then what it answered last. One that throws has failed.
    using StateFunction = std::function<State(State)>;
    using ProgressFunction = std::function<Step(State)>;

    struct Task {
        std::string info;
        ProgressFunction function;
        /// Once the list has started: its share of the whole, and that of all the tasks before it.
        float weight = 0;
        float weightOffset = 0;
        int32_t index = 0;
        State state = State::None;
        float progressOffset = 0;
        int32_t startTimeMS = 0;
    };

    /// Weights are relative, from 0 to 100.
    void Add(std::string info, float weight, StateFunction function);
    void Add(std::string info, float weight, ProgressFunction function);
    /// A task that is done in one call.
    void AddAction(std::string info, float weight, std::function<void()> action);
    /// In any letter case.
    bool HasTask(std::string_view info) const;

    void Start();
    /// A task that fails stops the list for good.
    void Tick();

    /// The task that runs next, is running or has failed. Throws when none is left.
    const Task& current() const { return m_loadTasks.at(0); }
    float progress() const { return m_progress; }
    bool done() const { return m_state == State::Done; }
    bool failed() const { return m_state == State::Failed; }
    /// Set when the list ends.
    int32_t loadingElapsedMS() const { return m_loadingElapsedMS; }

    /// Unless it is 0, each finished task posts the start-up beacon of this number plus its index.
    int32_t webGameProgressorRecord = 0;

private:
    void Advance(Task& task);
    void Complete(const Task& task);
    void End(State state);

    State m_state = State::None;
    float m_progress = 0;
    int32_t m_startTimeMS = 0;
    int32_t m_loadingElapsedMS = 0;
    std::deque<Task> m_loadTasks;
};

} // namespace TansyGame
