#pragma once

#include "game/tables/runtime/Keys.h"

#include <string>

/// The tables that the start-up prepares when the list is switched on, read at first use from the package's
/// "DBList.cfg": `{"loadlist": {"Global": "c,l", "Skill": "c"}}`. Main thread.
namespace DBConfig::DBAutoLoadList {

namespace Flags {
/// "c": cache the rows.
inline constexpr int32_t Rows = 1;
/// "l": keep the dataset loaded.
inline constexpr int32_t Lua = 2;
} // namespace Flags

/// Off at first, and never on with an empty list.
bool enabled();
void SetEnabled(bool enabled);

/// Class names, in alphabetical order whatever their case, and the flags of each.
TArrayView<std::string> loadList();
TArrayView<int32_t> loadFlagsList();

} // namespace DBConfig::DBAutoLoadList
