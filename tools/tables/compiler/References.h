#pragma once

#include "tables/compiler/SourceTable.h"

namespace Pack {

/// By the tables' names.
using SourceTables = std::map<std::string_view, SourceTable, std::less<>>;

/// Notes every number above 0 that should name a row of another table, and does not.
void CheckReferences(const SourceTables& tables, Faults& faults);

} // namespace Pack
