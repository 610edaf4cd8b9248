#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Shared.h"

#include <cstdint>

namespace Engine {

/// A load that goes on in the background. The engine advances the operations at the start of each frame, higher
/// priority first, as far as Application::loadingPriority allows. That allowance is counted in bytes and not in time,
/// so that a driven run repeats. None is done in the frame that started it, unless somebody asks for its result.
class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    /// Hands an operation to the engine, which keeps it until it is done.
    template <class T>
    static Shared<T> Start(Shared<T> operation)
    {
        Enqueue(operation);
        return operation;
    }

    virtual bool isDone() const { return m_isDone; }

    /// Exactly 1 once it is done, and below 1 before.
    float progress() const { return isDone() ? 1 : m_progress; }

    int32_t priority() const { return m_priority; }
    void SetPriority(int32_t priority) { m_priority = priority; }

    /// Raised at the start of a frame, also when the operation was finished early.
    Event<> onCompleted;

protected:
    /// Does what can be done now, and says whether that was all. An exception is logged and ends the operation.
    virtual bool Advance() { return true; }

    /// About how many stored bytes Advance will read.
    virtual size_t cost() const { return 0; }

    void FinishNow();
    void SetProgress(float progress) { m_progress = progress; }

private:
    friend class LoadingQueue;

    static void Enqueue(Shared<AsyncOperation> operation);

    float m_progress = 0;
    int32_t m_priority = 0;
    bool m_isDone = false;
    bool m_isAdvancing = false;
};

/// `co_await Done(operation)`.
Wait Done(Shared<AsyncOperation> operation);

} // namespace Engine
