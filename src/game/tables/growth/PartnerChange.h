#pragma once

#include "game/tables/columns/PartnerChangeColumns.h"

namespace DBConfig {

class PartnerChange final : public PartnerChangeColumns {
public:
    /// The partner's row of that challenge level, searched by the columns, as the challenge window and the partner
    /// manager find the next battle. The challenge's red dot steps by id instead (the passed row's id + 1, or
    /// partner * 1000 + 1 for the first): the two agree while the ids keep the rule partner * 1000 + level.
    static Row<PartnerChange> GetByChallengeLevel(int32_t partnerId, int32_t level);
    /// The last battle of a partner's ladder, or null.
    static Row<PartnerChange> GetMaxLv(int32_t partnerId);

    /// A battle's id is its partner's times this, plus its challenge level.
    static constexpr int32_t kIdsPerGroup = 1000;
};

} // namespace DBConfig
