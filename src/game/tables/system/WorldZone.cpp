/*
 * Finds a zone by comparing WorldCode for equality through an index over all zones.
 */
#include "game/tables/system/WorldZone.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

Row<WorldZone> WorldZone::GetWithCode(std::string_view code)
{
    return Indexed<&WorldZone::All>().Find([&](Row<WorldZone> zone) { return zone->WorldCode == code; });
}

} // namespace DBConfig
