#pragma once

#include "kit/core/lua/state/NativeLuaState.h"

/// The Lua module "DatabaseTool". Its function `DeserializeTable(text)` evaluates a table constructor, with or without
/// "return" before it. When the text is anything else it logs why and returns nothing.
namespace OrvenKit::DatabaseTool {

/// Makes the module known to `require`.
void Preload(NativeLuaState L);

} // namespace OrvenKit::DatabaseTool
