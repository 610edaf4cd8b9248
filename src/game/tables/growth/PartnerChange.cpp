/*
 * Finds a partner's battles among the rows indexed under that partner, either the one of a given
 * challenge level or the highest.
 */
#include "game/tables/growth/PartnerChange.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

// Both lookups start from this list, so neither relies on how the ids are built.
const List<Row<PartnerChange>>& GetFightList(int32_t partnerId)
{
    return RowsWith<PartnerChange, &PartnerChange::PartnerMainid>(partnerId);
}

} // namespace

Row<PartnerChange> PartnerChange::GetByChallengeLevel(int32_t partnerId, int32_t level)
{
    return FirstWith(GetFightList(partnerId), &PartnerChange::ChangeLv, level);
}

Row<PartnerChange> PartnerChange::GetMaxLv(int32_t partnerId)
{
    return Highest(GetFightList(partnerId), &PartnerChange::ChangeLv);
}

} // namespace DBConfig
