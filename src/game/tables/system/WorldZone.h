#pragma once

#include "game/tables/columns/WorldZoneColumns.h"

namespace DBConfig {

class WorldZone final : public WorldZoneColumns {
public:
    /// The zone with exactly that code, or null.
    static Row<WorldZone> GetWithCode(std::string_view code);
};

} // namespace DBConfig
