#pragma once

#include <cstdint>
#include <utility>

namespace OrvenKit {

/// The engine callbacks that the kit's entry code runs in.
enum class BehaviourCallType : int32_t {
    None = 0,
    Creation = 1,
    Start = 2,
    Update = 3,
    Pause = 6,
    LateUpdate = 9,
    Quit = 10,
    Destroy = 11,
};

/// Marks which engine callback is running, until the scope ends. Main thread only.
class BehaviourCallTypeGuard {
public:
    explicit BehaviourCallTypeGuard(BehaviourCallType type) : m_old(std::exchange(s_current, type)) {}
    BehaviourCallTypeGuard(const BehaviourCallTypeGuard&) = delete;
    BehaviourCallTypeGuard& operator=(const BehaviourCallTypeGuard&) = delete;
    ~BehaviourCallTypeGuard() { s_current = m_old; }

    static BehaviourCallType current() { return s_current; }

private:
    static inline BehaviourCallType s_current = BehaviourCallType::None;

    BehaviourCallType m_old;
};

} // namespace OrvenKit
