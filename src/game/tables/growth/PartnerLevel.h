#pragma once

#include "game/tables/columns/PartnerLevelColumns.h"

namespace DBConfig {

class PartnerLevel final : public PartnerLevelColumns {
public:
    static Row<PartnerLevel> GetByPartnerLevel(int32_t partnerId, int32_t level);
    /// The partner's highest level, or 0.
    static int32_t MaxChallengeLv(int32_t partnerId);
};

} // namespace DBConfig
