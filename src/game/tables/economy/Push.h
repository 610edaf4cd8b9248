#pragma once

#include "game/tables/columns/PushColumns.h"

namespace DBConfig {

class Push final : public PushColumns {
public:
    /// The first offer that a shortage of the item brings up, or null.
    static Row<Push> GetPushByItem(int32_t itemId);
};

} // namespace DBConfig
