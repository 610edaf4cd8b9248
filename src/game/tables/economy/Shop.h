#pragma once

#include "game/tables/columns/ShopColumns.h"

namespace DBConfig {

class Shop final : public ShopColumns {
public:
    /// The listed goods of a type, in the order in which they are shown.
    static const List<Row<Shop>>& GetShopGoodsByType(int32_t type);

    /// The shops that the goods' `Type` names, which the windows and the badges list.
    static constexpr int32_t kGoldShop = 2;
    static constexpr int32_t kChapterGifts = 3;
    static constexpr int32_t kDayWelfareShop = 4;
    static constexpr int32_t kWeekWelfareShop = 5;
    static constexpr int32_t kMonthWelfareShop = 6;
    static constexpr int32_t kNormalShop = 9;
};

} // namespace DBConfig
