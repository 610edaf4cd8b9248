#pragma once

#include "game/tables/columns/PartnerStarsColumns.h"

namespace DBConfig {

class PartnerStars final : public PartnerStarsColumns {
public:
    /// 0 for a partner without stars.
    static int32_t GetMaxStar(int32_t partnerId);
    /// Star 0 has no row.
    static Row<PartnerStars> GetWithLevel(int32_t partnerId, int32_t level);
};

} // namespace DBConfig
