#pragma once

#include "game/tables/runtime/Keys.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "game/tables/runtime/Row.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <vector>

namespace DBConfig {

using Testing::LoadTables;
using Numbers = std::vector<int32_t>;

/// A player of this level whose monthly cards add `monthly` to every effect.
struct Player final : DBConfig::PlayerReadings {
    int32_t level = 0;
    int32_t monthly = 0;

    int32_t playerLevel() const override { return level; }
    int32_t monthlyEffect(TansyGame::MonthCardAddEffect) const override { return monthly; }
};

/// A row's id, or 0 for none.
template <class T>
int32_t Id(Row<T> row)
{
    return row ? row->id : 0;
}

template <class T>
Numbers Ids(const List<Row<T>>& rows)
{
    Numbers ids;
    for (const Row<T> row : rows) {
        ids.push_back(row->id);
    }
    return ids;
}

} // namespace DBConfig
