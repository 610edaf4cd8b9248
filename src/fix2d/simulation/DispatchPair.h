#pragma once

#include "fix2d/world/PhysicsBody.h"

#include <algorithm>
#include <cstdint>

namespace Rook::Fix2D {

/// A contact or a joint between two bodies, packed so that pairs sort by body A, then by body B; then come the joints
/// that forbid collision, those that allow it, and last the contact. A is the lower index.
class DispatchPair {
public:
    static constexpr int32_t kInvalidBodyIndex = 0xFFFFFF;
    static constexpr int32_t kInvalidJointIndex = 0x7FFF;

    DispatchPair() = default;

    static DispatchPair CreateCollisionPair(IndexPair pair) { return CreateJoint(pair, kInvalidJointIndex, true); }

    static DispatchPair CreateJoint(IndexPair pair, int32_t jointIndex, bool allowCollision)
    {
        const auto a = static_cast<uint64_t>(std::min(pair.PhysicsBodyIndexA, pair.PhysicsBodyIndexB));
        const auto b = static_cast<uint64_t>(std::max(pair.PhysicsBodyIndexA, pair.PhysicsBodyIndexB));
        DispatchPair packed;
        packed.m_data = a << kBodyIndexAShift | b << kBodyIndexBShift |
                        (allowCollision ? kEnableJointCollisionBit : 0) | static_cast<uint64_t>(jointIndex);
        return packed;
    }

    int32_t PhysicsBodyIndexA() const { return static_cast<int32_t>(m_data >> kBodyIndexAShift); }
    int32_t PhysicsBodyIndexB() const { return static_cast<int32_t>(m_data >> kBodyIndexBShift) & kInvalidBodyIndex; }
    IndexPair BodyPair() const { return {PhysicsBodyIndexA(), PhysicsBodyIndexB()}; }
    bool HasSameBodies(DispatchPair other) const { return (m_data ^ other.m_data) >> kBodyIndexBShift == 0; }

    int32_t JointIndex() const { return static_cast<int32_t>(m_data) & kInvalidJointIndex; }
    bool IsContact() const { return JointIndex() == kInvalidJointIndex; }
    bool IsJoint() const { return !IsContact(); }
    bool JointAllowsCollision() const { return (m_data & kEnableJointCollisionBit) != 0; }

    auto operator<=>(const DispatchPair&) const = default;

private:
    static constexpr int32_t kBodyIndexAShift = 40;
    static constexpr int32_t kBodyIndexBShift = 16;
    static constexpr uint64_t kEnableJointCollisionBit = 0x8000;

    uint64_t m_data = ~uint64_t{0};
};

} // namespace Rook::Fix2D
