#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace GOUtility {

/// The parts of a pose that a pose locker holds, as the bits of its `m_lockComponents`; designers' data stores them.
struct PoseLockParts {
    enum LockComponent : int32_t {
        PositionX = 1,
        PositionY = 2,
        PositionZ = 4,
        RotationX = 8,
        RotationY = 16,
        RotationZ = 32,
        ScaleX = 64,
        ScaleY = 128,
        ScaleZ = 256,
    };
    static constexpr int32_t LockComponent_Position = 7;
    static constexpr int32_t LockComponent_Rotation = 56;
    static constexpr int32_t LockComponent_Scale = 448;

    /// `locked` on each axis whose bit `mask` has, `free` on the others.
    static Engine::Vector3 Pick(Engine::Vector3 locked, Engine::Vector3 free, int32_t mask, int32_t x, int32_t y,
                                int32_t z)
    {
        return {(mask & x) != 0 ? locked.x : free.x, (mask & y) != 0 ? locked.y : free.y,
                (mask & z) != 0 ? locked.z : free.z};
    }
};

} // namespace GOUtility
