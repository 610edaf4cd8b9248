#pragma once

#include "game/tables/columns/EquipMixColumns.h"

namespace DBConfig {

class EquipMix final : public EquipMixColumns {
public:
    /// What `CostType` asks of the pieces that a recipe uses up: copies of the source, pieces of item `CostPara1`, or
    /// any piece of slot `CostPara2`, quality `CostPara1` and rank `CostPara3`.
    static constexpr int32_t kBySelf = 0;
    static constexpr int32_t kByItem = 1;
    static constexpr int32_t kByQualityAndRank = 2;

    /// Whether a piece of this item may be used up by the recipe: the piece has a recipe of its own and matches this
    /// one's cost; under any other cost type no piece does. Whether the piece is free to go is the caller's to ask.
    bool IsMaterial(int32_t cfgId) const;
};

} // namespace DBConfig
