#pragma once

#include "game/tables/columns/CollectionEffectColumns.h"

namespace DBConfig {

class CollectionEffect final : public CollectionEffectColumns {
public:
    /// The steps that a count of the collection's condition has earned.
    int32_t GetSteps(int32_t condCount) const;
};

} // namespace DBConfig
