#pragma once

#include "kit/core/lua/state/NativeLuaState.h"

namespace OrvenKit {

/// Flags for the table that a script has as its globals.
enum class EnvType : int32_t {
    /// No table of its own.
    None = 0,
    /// What the table lacks is read from the real globals.
    GRead = 1,
    /// These two see only the table itself.
    Read = 2,
    DisableRead = 4,
    Write = 8,
    /// A new name is refused, and logged.
    DisableWrite = 16,
    Default = GRead | Write,
};

constexpr EnvType operator|(EnvType a, EnvType b)
{
    return static_cast<EnvType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

namespace LuaTasker {

/// Gives the chunk on top of the stack the table at `envIndex` as its globals, or with 0 a new table. The table's
/// metatable is replaced. False when there was nothing to do.
bool PushEnvTable(NativeLuaState L, EnvType envType, int32_t envIndex);

} // namespace LuaTasker
} // namespace OrvenKit
