#pragma once

#include "tables/compiler/References.h"

namespace Pack {

/// Notes every row whose id lies outside the numbers that carry it, as a field of 8 bits on the wire does.
void CheckIdRanges(const SourceTables& tables, Faults& faults);

} // namespace Pack
