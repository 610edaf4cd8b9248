#pragma once

#include "tables/compiler/SourceTable.h"

namespace Pack {

/// The Lua source of a table's dataset. Equal lists are written once. With `masked`, the commonest value of each column
/// goes into the default row, and a row holds only what differs from it.
std::string WriteDataset(const SourceTable& table, bool masked);

/// The same chunk compiled, which loads several times faster.
std::string Precompile(std::string_view source, std::string_view name);

} // namespace Pack
