/*
 * Finds a partner's highest star by the columns, and the row of one star by a computed id.
 */
#include "game/tables/growth/PartnerStars.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

constexpr int32_t kIdsPerPartner = 1000;

} // namespace

int32_t PartnerStars::GetMaxStar(int32_t partnerId)
{
    const Row<PartnerStars> top =
        Highest(RowsWith<PartnerStars, &PartnerStars::PartnerMainid>(partnerId), &PartnerStars::Level);
    return top ? top->Level : 0;
}

Row<PartnerStars> PartnerStars::GetWithLevel(int32_t partnerId, int32_t level)
{
    // Partner 12 at star 3 is id 12003. Without the check, star -1 would give 11999, an id in
    // partner 11's range.
    return level < 1 ? nullptr : Get(partnerId * kIdsPerPartner + level);
}

} // namespace DBConfig
