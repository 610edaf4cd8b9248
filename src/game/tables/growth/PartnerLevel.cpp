/*
 * Finds a partner's level rows by their columns and not by a computed id, for one level or for the
 * highest.
 */
#include "game/tables/growth/PartnerLevel.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

const List<Row<PartnerLevel>>& LevelsOf(int32_t partnerId)
{
    return RowsWith<PartnerLevel, &PartnerLevel::PartnerMainid>(partnerId);
}

} // namespace

Row<PartnerLevel> PartnerLevel::GetByPartnerLevel(int32_t partnerId, int32_t level)
{
    return FirstWith(LevelsOf(partnerId), &PartnerLevel::Level, level);
}

int32_t PartnerLevel::MaxChallengeLv(int32_t partnerId)
{
    const Row<PartnerLevel> top = Highest(LevelsOf(partnerId), &PartnerLevel::Level);
    // A partner without rows has no highest row, which is where the 0 comes from.
    return top ? top->Level : 0;
}

} // namespace DBConfig
