/*
 * Lists the distinct values of the bonds' group column through the index.
 */
#include "game/tables/growth/PartnerTrammels.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<int32_t>& PartnerTrammels::GetAllGroup()
{
    return Indexed<DistinctValues<PartnerTrammels, &PartnerTrammels::Group>>();
}

} // namespace DBConfig
