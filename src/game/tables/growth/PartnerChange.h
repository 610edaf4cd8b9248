#pragma once

#include "game/tables/columns/PartnerChangeColumns.h"

namespace DBConfig {

class PartnerChange final : public PartnerChangeColumns {
public:
    static Row<PartnerChange> GetByChallengeLevel(int32_t partnerId, int32_t level);
    /// The last battle of a partner's ladder, or null.
    static Row<PartnerChange> GetMaxLv(int32_t partnerId);
};

} // namespace DBConfig
