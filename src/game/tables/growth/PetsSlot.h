#pragma once

#include "game/tables/columns/PetsSlotColumns.h"

namespace DBConfig {

class PetsSlot final : public PetsSlotColumns {
public:
    /// Positions count from 1.
    static Row<PetsSlot> GetBySlotPos(int32_t petId, int32_t pos);
};

} // namespace DBConfig
