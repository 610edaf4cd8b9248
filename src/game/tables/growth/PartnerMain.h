#pragma once

#include "game/tables/columns/PartnerMainColumns.h"

namespace DBConfig {

class PartnerMain final : public PartnerMainColumns {
public:
    /// By ascending id.
    static const List<Row<PartnerMain>>& GetAll();
};

} // namespace DBConfig
