#pragma once

#include "tables/compiler/References.h"

namespace Pack {

/// Notes every row whose flag among the claimed (or owned) ones the game could not hold: one before the first or past
/// the width of the word that the client, the server and the wire keep it in, one that another row of its word has
/// too, and one that the game reads in two ways that give two flags.
void CheckFlags(const SourceTables& tables, Faults& faults);

} // namespace Pack
