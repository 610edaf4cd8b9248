/*
 * Hands out the table's rows as a reference to one indexed list, so callers must not expect a
 * copy.
 */
#include "game/tables/combat/BattlefieldItem.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<Row<BattlefieldItem>>& BattlefieldItem::GetAll()
{
    return Indexed<&BattlefieldItem::All>();
}

} // namespace DBConfig
