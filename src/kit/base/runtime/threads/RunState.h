#pragma once

#include "engine/core/Dispatcher.h"
#include "engine/core/Service.h"

#include <mutex>
#include <optional>

namespace OrvenKit {

/// State of one run that any thread may use, which an `Engine::Service` cannot be: one global for each `T`. It is made
/// on first use, and ends with the run provided that the main thread has used it.
template <class T>
class RunState {
public:
    /// Holds the lock for as long as it lives.
    class Locked {
    public:
        explicit Locked(RunState& state) : m_lock(state.m_mutex), m_value(state.m_value)
        {
            if (!m_value) {
                m_value.emplace();
            }
        }

        T* operator->() const { return &*m_value; }
        T& operator*() const { return *m_value; }

    private:
        std::lock_guard<std::mutex> m_lock;
        std::optional<T>& m_value;
    };

    Locked Lock()
    {
        if (Engine::Dispatcher::IsMainThread()) {
            Engine::Service<RunEnd>().state = this;
        }
        return Locked(*this);
    }

private:
    struct RunEnd {
        ~RunEnd()
        {
            const std::lock_guard lock(state->m_mutex);
            state->m_value.reset();
        }

        RunState* state = nullptr;
    };

    std::mutex m_mutex;
    std::optional<T> m_value;
};

} // namespace OrvenKit
