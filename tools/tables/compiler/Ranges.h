#pragma once

#include "tables/compiler/References.h"

namespace Pack {

/// Notes every row whose id, or a number of whose cells, lies outside the numbers that carry it, as a field of 8 bits
/// in a message does.
void CheckRanges(const SourceTables& tables, Faults& faults);

} // namespace Pack
