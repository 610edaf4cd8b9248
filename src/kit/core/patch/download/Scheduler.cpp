/*
 * Starts, updates and completes requests from the frame loop, and stops for the frame once a time
 * slice is spent. Request::SendRequest goes to Scheduler::Enqueue, which puts the request in the
 * RequestQueue of its class, and OnFrame walks those queues in the order they were made. A request
 * ends by SetResult, but its callees run only when its queue next comes to it and finds it done.
 */
#include "kit/core/patch/download/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/core/patch/download/Assets.h"

#include <algorithm>
#include <deque>
#include <typeindex>
#include <vector>

namespace OrvenKit::Downloads {

/// The requests of one class.
class RequestQueue {
public:
    explicit RequestQueue(std::type_index key) : m_key(key) {}

    std::type_index key() const { return m_key; }
    bool isWorking() const { return !m_waiting.empty() || !m_processing.empty(); }
    void Add(Shared<Request> request) { m_waiting.push_back(std::move(request)); }

    /// False when it stopped because the slice is spent.
    bool Update() { return StartWaiting() && UpdateStarted(); }

private:
    bool StartWaiting()
    {
        while (!m_waiting.empty() && (m_maxRequests == 0 || m_processing.size() < m_maxRequests)) {
            m_processing.push_back(m_waiting.front());
            m_waiting.pop_front();
            // Start passes over a request that is no longer waiting, so one cancelled in the queue
            // does not run OnStart and is completed by UpdateStarted like the rest.
            m_processing.back()->Start();
            // Tested after the start, so even a spent slice lets one request through.
            if (Scheduler::Busy()) {
                return false;
            }
        }
        return true;
    }

    bool UpdateStarted()
    {
        // Callbacks that send requests add to m_waiting alone, so the iterators into m_processing
        // stay valid.
        for (auto next = m_processing.begin(); next != m_processing.end();) {
            const Shared<Request> request = *next;
            if (!request->isDone()) {
                request->OnUpdated();
                // A request that ends inside OnUpdated is completed in a later frame.
                ++next;
                continue;
            }
            next = m_processing.erase(next);
            request->Complete();
            if (Scheduler::Busy()) {
                return false;
            }
        }
        return true;
    }

    std::type_index m_key;
    size_t m_maxRequests = Scheduler::settings().MaxRequests;
    std::deque<Shared<Request>> m_waiting;
    std::vector<Shared<Request>> m_processing;
};

namespace {

struct Queues {
    /// A deque, so that a queue stays where it is when its request adds another.
    std::deque<RequestQueue> all;
    float updateBeginTime = 0;
};

} // namespace

void Request::SendRequest()
{
    Scheduler::Enqueue(shared_from_this());
}

void Request::SetResult(Result value, std::string message)
{
    m_progress = 1;
    m_result = value;
    m_error = std::move(message);
    m_status = value == Result::Default ? Status::Wait : Status::Complete;
}

void Request::Reset()
{
    completed.Reset();
    m_status = Status::Wait;
}

void Request::Start()
{
    if (m_status == Status::Wait) {
        m_status = Status::Processing;
        OnStart();
    }
}

void Request::Complete()
{
    // OnCompleted comes before the callees, so they see what the subclass did in it.
    OnCompleted();
    std::exchange(completed, {}).Raise(*this);
}

Shared<ActionRequest> ActionRequest::CallAsync(std::function<void()> action)
{
    const Shared<ActionRequest> request = MakeShared<ActionRequest>();
    request->m_action = std::move(action);
    request->SendRequest();
    return request;
}

void ActionRequest::OnStart()
{
    // A request without an action succeeds.
    SetResult(!m_action || Guard(m_action) ? Result::Success : Result::Failed);
}

Scheduler::Settings& Scheduler::settings()
{
    return Service<Settings>();
}

void Scheduler::Enqueue(Shared<Request> request)
{
    Initializer::Init();
    // For a reference, typeid gives the object's real class, so each subclass of Request gets a
    // queue and a limit of its own.
    const Request& object = *request;
    const std::type_index key = typeid(object);
    std::deque<RequestQueue>& queues = Service<Queues>().all;
    const auto found = std::ranges::find(queues, key, &RequestQueue::key);
    (found != queues.end() ? *found : queues.emplace_back(key)).Add(std::move(request));
}

bool Scheduler::Busy()
{
    // With AutoSlicing off the answer is false, however long the frame has taken.
    const float elapsed = Time::realNow() - Service<Queues>().updateBeginTime;
    return settings().AutoSlicing && elapsed > settings().MaxUpdateTimeSlice;
}

bool Scheduler::Working()
{
    return std::ranges::any_of(Service<Queues>().all, &RequestQueue::isWorking);
}

void Scheduler::OnFrame()
{
    Queues& queues = Service<Queues>();
    queues.updateBeginTime = Time::realNow();
    // The count is taken first, so a queue that a callback adds waits for a later frame. A queue
    // that stops early also ends the frame for those behind it.
    for (size_t i = 0, count = queues.all.size(); i < count; ++i) {
        if (!queues.all[i].Update()) {
            return;
        }
    }
}

} // namespace OrvenKit::Downloads
