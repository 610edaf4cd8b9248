#pragma once

#include "game/tables/columns/RoleComexpColumns.h"

namespace DBConfig {

class RoleComexp final : public RoleComexpColumns {
public:
    /// The level that `exp` reaches from `lv`: one more at most.
    static int32_t GetNextLv(int32_t lv, int32_t exp);
    /// What it takes to rise to `lv` from the level below; 0 beyond the top.
    static int32_t GetExpByLv(int32_t lv);
};

} // namespace DBConfig
