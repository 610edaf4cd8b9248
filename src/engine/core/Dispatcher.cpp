/*
 * Carries work between the main thread and a pool of workers. RunOnWorker queues work; a worker
 * runs it, posts `then` and marks the task done, and Drain runs the posted actions that are due on
 * the thread that calls it. The state's mutex guards the posted list, while the pool has a mutex
 * of its own for its queue. Stop lets the workers finish, then drops what is still posted.
 */
#include "engine/core/Dispatcher.h"

#include "engine/core/Arrivals.h"
#include "engine/core/Log.h"

#include <pthread.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

namespace {

using Action = std::function<void()>;

/// Threads are started as work outgrows them, because work may block for long.
class WorkerPool {
public:
    ~WorkerPool() { Join(); }

    void Add(Action work)
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
        ++m_unfinished;
        // Unfinished work is both queued and running: with two threads busy, a third piece makes 3
        // > 2 and starts another thread, up to the limit.
        if (m_unfinished > m_threads.size() && m_threads.size() < Dispatcher::kMostWorkers) {
            m_threads.emplace_back([this] { Serve(); });
        }
        // Workers and those who wait for idleness share one condition, so waking a single thread
        // might wake the wrong one.
        m_changed.notify_all();
    }

    bool isBusy()
    {
        const std::lock_guard lock(m_mutex);
        return m_unfinished > 0;
    }

    void WaitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_unfinished == 0; });
    }

    /// Finishes what is queued, then ends the threads.
    void Join()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_unfinished == 0; });
        m_isJoining = true;
        std::vector<std::thread> threads = std::exchange(m_threads, {});
        m_changed.notify_all();
        // An ending worker needs the mutex to leave its wait, so joining under the lock would
        // never finish.
        lock.unlock();
        for (std::thread& thread : threads) {
            thread.join();
        }
        lock.lock();
        // Lets the pool start threads again for work added later.
        m_isJoining = false;
    }

private:
    void Serve()
    {
        pthread_setname_np(pthread_self(), Dispatcher::kWorkerThreadName);
        std::unique_lock lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [this] { return m_isJoining || !m_queue.empty(); });
            // The wait ends with an empty queue only when joining, so queued work is finished
            // before a thread ends.
            if (m_queue.empty()) {
                return;
            }
            Action work = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            // The action is moved into a temporary that dies with this statement, so its captures
            // are released outside the lock and before the work counts as finished.
            std::exchange(work, {})();
            lock.lock();
            --m_unfinished;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Action> m_queue;
    std::vector<std::thread> m_threads;
    size_t m_unfinished = 0;
    bool m_isJoining = false;
};

/// An action and when it was posted: what the main thread posts is due at once, what another thread posts from the
/// next frame on (Arrivals).
struct Posted {
    Action action;
    uint64_t stamp = 0;
};

struct DispatcherState {
    std::atomic<std::thread::id> mainThread;
    std::atomic<bool> isStopping = false;
    std::mutex mutex;
    std::vector<Posted> posted;
    // Declared last and so destroyed first: its destructor joins the workers while the mutex and
    // the posted list still exist.
    WorkerPool workers;
};

DispatcherState& dispatcherState()
{
    static DispatcherState instance;
    return instance;
}

/// Under the state's lock.
void AddPosted(Action action)
{
    // Stamp 0 is due in every frame, because BeginFrame raises the count to at least 1 before the
    // frame runs.
    dispatcherState().posted.push_back({std::move(action), Dispatcher::IsMainThread() ? 0 : Arrivals::Stamp()});
}

/// What is due, in the order of posting; the rest stays.
std::vector<Action> TakePosted(bool dueOnly)
{
    // The actions are only moved out under the lock and run after it is released, so an action may
    // itself call Post.
    const std::lock_guard lock(dispatcherState().mutex);
    std::vector<Action> due;
    std::erase_if(dispatcherState().posted, [&](Posted& posted) {
        if (dueOnly && !Arrivals::IsDue(posted.stamp)) {
            return false;
        }
        due.push_back(std::move(posted.action));
        return true;
    });
    return due;
}

} // namespace

bool WorkerTask::isDone() const
{
    // An empty task counts as done. On the driven clock, work finished during frame 5 is stamped
    // 5, and the main thread sees it as done only once that frame has ended.
    return !m_state || (m_state->isDone && Arrivals::IsDue(m_state->doneStamp));
}

void WorkerTask::Wait() const
{
    if (m_state) {
        // Asks for the bare flag, not for IsDue, so a frame that waits in place does not wait for
        // the next one.
        m_state->isDone.wait(false);
    }
}

bool Dispatcher::IsMainThread()
{
    const std::thread::id main = dispatcherState().mainThread;
    // Before Start has named the main thread, it is the one whose thread id equals the process id.
    return main == std::thread::id() ? gettid() == getpid() : main == std::this_thread::get_id();
}

void Dispatcher::Post(Action action)
{
    const std::lock_guard lock(dispatcherState().mutex);
    AddPosted(std::move(action));
}

void Dispatcher::Post(Ref<Object> owner, Action action)
{
    Post([owner, action = std::move(action)] {
        // Tested when the action runs, since the owner may go away after the posting.
        if (owner) {
            action();
        }
    });
}

WorkerTask Dispatcher::RunOnWorker(Action work, Action then)
{
    const auto task = std::make_shared<WorkerTask::State>();
    dispatcherState().workers.Add([task, work = std::move(work), then = std::move(then)]() mutable {
        try {
            work();
        } catch (const std::exception& exception) {
            Log::Exception(exception, "On a worker thread");
            task->error = std::current_exception();
        }
        // Under the lock, so that `then` sees the task done and whoever sees it done finds `then` posted.
        const std::lock_guard lock(dispatcherState().mutex);
        // Posted even when the work threw; the error is kept in the task.
        if (then) {
            AddPosted(std::exchange(then, {}));
        }
        // Stored before the flag, because isDone reads the stamp as soon as it finds the flag set.
        task->doneStamp = Arrivals::Stamp();
        task->isDone = true;
        task->isDone.notify_all();
    });
    return WorkerTask(task);
}

bool Dispatcher::isStopping()
{
    return dispatcherState().isStopping;
}

bool Dispatcher::isBusy()
{
    return dispatcherState().workers.isBusy();
}

void Dispatcher::WaitForWorkers()
{
    dispatcherState().workers.WaitUntilIdle();
}

void Dispatcher::Drain()
{
    // The list is taken once, so what these actions post waits for the next Drain.
    for (const Action& action : TakePosted(true)) {
        Guard(action);
    }
}

void Dispatcher::Start()
{
    dispatcherState().mainThread = std::this_thread::get_id();
    dispatcherState().isStopping = false;
}

void Dispatcher::BeginStop()
{
    dispatcherState().isStopping = true;
}

void Dispatcher::Stop()
{
    // Joined first, since the last pieces of work may still post; the call after it then removes
    // everything, due or not, without running it.
    dispatcherState().workers.Join();
    TakePosted(false);
}

} // namespace Engine
