#pragma once

#include "kit/core/lua/state/NativeLuaState.h"

#include <cstddef>
#include <string>

namespace OrvenKit {

/// Bounds what a Lua machine may take while one lives: past `bytes` more than it held at the start, each allocation
/// fails, and Lua raises its memory error, so that a damaged chunk cannot run the memory away as it loads or runs.
/// Bounds nest; the innermost is told first. Made and ended on the machine's thread, in reverse order.
class LuaMemoryBound {
public:
    static constexpr size_t kChunkBytes = size_t{128} << 20;

    explicit LuaMemoryBound(NativeLuaState L, size_t bytes = kChunkBytes);
    LuaMemoryBound(const LuaMemoryBound&) = delete;
    LuaMemoryBound& operator=(const LuaMemoryBound&) = delete;
    ~LuaMemoryBound();

    /// An allocation was refused, so a memory error since the start was this bound's.
    bool wasReached() const { return m_reached; }
    size_t bytes() const { return m_allowed; }

    /// Says in words that `what` was stopped at the bound.
    std::string Describe(std::string_view what) const;

private:
    static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);

    lua_State* m_L;
    void* (*m_previous)(void*, void*, size_t, size_t);
    void* m_previousData;
    size_t m_allowed;
    /// Taken since the start, less what was given back; below 0 when more was freed than taken.
    ptrdiff_t m_taken = 0;
    bool m_reached = false;
};

} // namespace OrvenKit
