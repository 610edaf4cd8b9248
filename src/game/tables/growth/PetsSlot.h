#pragma once

#include "game/tables/columns/PetsSlotColumns.h"

namespace DBConfig {

class PetsSlotLv;

class PetsSlot final : public PetsSlotColumns {
public:
    /// Positions count from 1.
    static Row<PetsSlot> GetBySlotPos(int32_t petId, int32_t pos);
    /// The row of the level of a slot's effect.
    static Row<PetsSlotLv> GetLevelCfg(int32_t slotId, int32_t level);
};

} // namespace DBConfig
