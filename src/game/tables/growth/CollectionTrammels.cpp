/*
 * Lists each distinct Group value once, however many rows share it, from a cached index.
 */
#include "game/tables/growth/CollectionTrammels.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<int32_t>& CollectionTrammels::GetAllGroup()
{
    return Indexed<DistinctValues<CollectionTrammels, &CollectionTrammels::Group>>();
}

} // namespace DBConfig
