#pragma once

#include "game/tables/columns/PetsBreakColumns.h"

namespace DBConfig {

class PetsBreak final : public PetsBreakColumns {
public:
    static Row<PetsBreak> GetByPetIdAndLv(int32_t petId, int32_t lv);
    /// Null for a pet without breakthroughs.
    static Row<PetsBreak> GetMaxLevelCfg(int32_t petId);
};

} // namespace DBConfig
