#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <functional>
#include <string>

namespace OrvenKit::Downloads {

/// A unit of work for the `Scheduler`. It is made with `MakeShared`, and ends by calling `SetResult`.
class Request : public std::enable_shared_from_this<Request> {
public:
    enum class Result : int32_t { Default, Success, Failed, Cancelled };
    enum class Status : int32_t { Wait, Processing, Complete };

    virtual ~Request() = default;

    Result result() const { return m_result; }
    Status status() const { return m_status; }
    bool isDone() const { return m_status == Status::Complete; }
    float progress() const { return m_progress; }
    const std::string& error() const { return m_error; }

    void SendRequest();
    /// `Default` puts the request back to waiting.
    void SetResult(Result value, std::string message = {});
    void Cancel() { SetResult(Result::Cancelled); }
    void Reset();

    /// Each callee is called once. One that is added meanwhile waits for a later completion.
    Event<Request&> completed;

protected:
    virtual void OnStart() {}
    virtual void OnUpdated() {}
    virtual void OnCompleted() {}

    float m_progress = 0;

private:
    friend class RequestQueue;

    void Start();
    void Complete();

    Result m_result = Result::Default;
    Status m_status = Status::Wait;
    std::string m_error;
};

class ActionRequest final : public Request {
public:
    /// Runs the action in a later update of the scheduler. If it throws, that is logged and the request has failed.
    static Shared<ActionRequest> CallAsync(std::function<void()> action);

private:
    void OnStart() override;

    std::function<void()> m_action;
};

/// Starts and completes requests, a few of each class at a time, within a slice of each frame. Main thread only.
class Scheduler final : public Behaviour {
    ENGINE_TYPE(Scheduler, Behaviour);

public:
    struct Settings {
        /// For each class of request, as it stands when the first is sent. 0 means no limit.
        uint8_t MaxRequests = 10;
        float MaxUpdateTimeSlice = 1.0f / 60;
        bool AutoSlicing = true;
    };

    static Settings& settings();
    static void Enqueue(Shared<Request> request);
    /// This frame's slice is spent.
    static bool Busy();
    static bool Working();

private:
    void OnFrame() override;
};

} // namespace OrvenKit::Downloads
