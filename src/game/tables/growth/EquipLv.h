#pragma once

#include "game/tables/columns/EquipLvColumns.h"

namespace DBConfig {

class EquipLv final : public EquipLvColumns {
public:
    /// By ascending id.
    static const List<Row<EquipLv>>& GetListByGroupId(int32_t group);
    static Row<EquipLv> GetWithGroupAndLv(int32_t group, int32_t lv);
};

} // namespace DBConfig
