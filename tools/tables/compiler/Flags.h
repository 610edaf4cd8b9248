#pragma once

#include "tables/compiler/References.h"

namespace Pack {

/// Notes every row whose flag among the claimed (or owned) ones lies outside its word: a flag before the first, or past
/// the width of the word that the client and the server keep it in, could never be told apart from another or be set.
void CheckFlags(const SourceTables& tables, Faults& faults);

} // namespace Pack
