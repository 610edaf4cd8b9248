#pragma once

#include "kit/core/lua/state/NativeLuaState.h"

#include <functional>

namespace OrvenKit {

/// The entry in which a dataset keeps its name. It is never a row.
inline constexpr std::string_view kDatasetNameKey = "__name";

/// Whether a Lua number is whole and fits 32 bits.
bool IsInt32(double number);

// These visit a table in Lua's order, each time with the value on top of the stack, and leave the stack as it was.
// They return false when there is no table at `index`.

/// The keys that are whole numbers.
bool ForEachIntKey(NativeLuaState L, int32_t index, const std::function<void(int32_t key)>& body);
/// The keys that are strings, apart from "__name".
bool ForEachStringKey(NativeLuaState L, int32_t index, const std::function<void(std::string_view key)>& body);

} // namespace OrvenKit
