#pragma once

#include "game/tables/columns/PetsEffectColumns.h"

namespace DBConfig {

class PetsEffect final : public PetsEffectColumns {
public:
    /// An effect's id is its group's times this, plus its level.
    static constexpr int32_t kIdsPerGroup = 1000;

    /// The id of the group's effect of that level.
    static constexpr int32_t IdOf(int32_t group, int32_t lv) { return group * kIdsPerGroup + lv; }
};

} // namespace DBConfig
