/*
 * Swaps the machine's allocator for one that counts growth and refuses it past a limit, and puts
 * the former one back at the end.
 */
#include "kit/core/lua/state/LuaMemoryBound.h"

#include <fmt/format.h>
#include <lua.hpp>

namespace OrvenKit {

// lua_getallocf also fills m_previousData here, so that field must not get an initialiser of its
// own, which would run later and overwrite it.
LuaMemoryBound::LuaMemoryBound(NativeLuaState L, size_t bytes)
    : m_L(L.L), m_previous(lua_getallocf(m_L, &m_previousData)), m_allowed(bytes)
{
    lua_setallocf(m_L, Allocate, this);
}

LuaMemoryBound::~LuaMemoryBound()
{
    lua_setallocf(m_L, m_previous, m_previousData);
}

std::string LuaMemoryBound::Describe(std::string_view what) const
{
    return fmt::format("{} was stopped as it took more than {} MiB of the script machine's memory: it must be damaged",
                       what, m_allowed >> 20);
}

void* LuaMemoryBound::Allocate(void* self, void* block, size_t oldSize, size_t newSize)
{
    auto& bound = *static_cast<LuaMemoryBound*>(self);
    // Without a block, the old size names the kind of object that is being made.
    const auto before = static_cast<ptrdiff_t>(block ? oldSize : 0);
    const ptrdiff_t growth = static_cast<ptrdiff_t>(newSize) - before;
    // Resizing 100 bytes to 160 counts as 60. Shrinking is never refused, since Lua assumes it
    // cannot fail.
    if (growth > 0 && bound.m_taken + growth > static_cast<ptrdiff_t>(bound.m_allowed)) {
        bound.m_reached = true;
        return nullptr;
    }
    void* result = bound.m_previous(bound.m_previousData, block, oldSize, newSize);
    // Null for size 0 is a completed free, so it counts too.
    if (result != nullptr || newSize == 0) {
        bound.m_taken += growth;
    }
    return result;
}

} // namespace OrvenKit
