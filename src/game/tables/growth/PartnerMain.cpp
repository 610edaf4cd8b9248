/*
 * Serves all partner rows as one shared, indexed list.
 */
#include "game/tables/growth/PartnerMain.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<Row<PartnerMain>>& PartnerMain::GetAll()
{
    return Indexed<&PartnerMain::All>();
}

} // namespace DBConfig
