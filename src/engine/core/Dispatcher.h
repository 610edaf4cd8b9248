#pragma once

#include "engine/core/Ref.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {

/// Work that was given to a worker thread. An empty task counts as done.
class WorkerTask {
public:
    struct State {
        std::atomic<bool> isDone = false;
        /// When it was done, for the main thread to see it from the next frame on (Arrivals).
        uint64_t doneStamp = 0;
        std::exception_ptr error;
    };

    WorkerTask() = default;
    explicit WorkerTask(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    bool isDone() const;

    /// What the work threw, once it is done. It has been logged already.
    std::exception_ptr error() const { return m_state && m_state->isDone ? m_state->error : nullptr; }

    /// Blocks until the work is done.
    void Wait() const;

private:
    std::shared_ptr<State> m_state;
};

/// Carries work to worker threads and results back to the main thread. Any thread may call it.
namespace Dispatcher {

/// Workers start as work outgrows them, up to this many, and last to the end of the run.
inline constexpr size_t kMostWorkers = 8;
inline constexpr const char* kWorkerThreadName = "Dispatcher";

/// The thread that started the run; before a run, the one that started the process.
bool IsMainThread();

/// Runs the action on the main thread, at the next Drain.
void Post(std::function<void()> action);

/// The same, unless `owner` has been destroyed by then.
void Post(Ref<Object> owner, std::function<void()> action);

/// Runs `work` on a worker, which it may block; then posts `then`, also when `work` threw.
WorkerTask RunOnWorker(std::function<void()> work, std::function<void()> then = {});

/// True once the run is ending, which waits for the workers: long work looks here and gives up.
bool isStopping();

/// Whether any work is queued or running.
bool isBusy();

/// Blocks until no work is queued or running.
void WaitForWorkers();

/// Runs what has been posted so far. The frame loop calls it; main thread only.
void Drain();

// The start and the end of a run.
void Start();
void BeginStop();
void Stop();

} // namespace Dispatcher

} // namespace Engine
