#pragma once

#include "game/tables/columns/EquipLvColumns.h"

namespace DBConfig {

class EquipLv final : public EquipLvColumns {
public:
    /// By ascending id.
    static const List<Row<EquipLv>>& GetListByGroupId(int32_t group);
    /// The group's row of that level, searched by the columns. A piece's windows, its red dot and the development
    /// server fetch a level's row by its id, group * 1000 + level, instead: the two agree while the ids keep that rule.
    static Row<EquipLv> GetWithGroupAndLv(int32_t group, int32_t lv);

    /// A level's id is its group's times this, plus the level.
    static constexpr int32_t kIdsPerGroup = 1000;
};

} // namespace DBConfig
