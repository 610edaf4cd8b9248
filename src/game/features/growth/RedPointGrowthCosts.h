#pragma once

#include "game/features/player/CommonUtilsItems.h"
#include "game/tools/CommonUtils.h"

#include <cstdint>

/// What the growth features' red-dot checks share: whether the player holds what a cost asks.
namespace TansyGame::RedPointChecks {

/// A cost whose item is below 1 is none.
inline bool AffordableWhenNamed(int32_t item, int32_t count)
{
    return item < 1 || CommonUtils::CheckResEnough(item, count, false);
}

template <class CostRow>
bool BothCostsAffordable(const CostRow& row)
{
    return CommonUtils::CheckResEnough(row.CostId1, row.CostNum1, false) &&
           CommonUtils::CheckResEnough(row.CostId2, row.CostNum2, false);
}

template <class CostRow>
bool NamedCostsAffordable(const CostRow& row)
{
    return AffordableWhenNamed(row.CostItem, row.CostItemNum) && AffordableWhenNamed(row.CostItem2, row.CostItemNum2);
}

} // namespace TansyGame::RedPointChecks
