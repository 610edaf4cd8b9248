/*
 * Shows the price of an action on a button, either as a coloured amount or as held against needed.
 * Both setters write the caption first, then look up the item, and rebuild the layout last because
 * the new text changes the size to fit.
 */
#include "game/ui/widgets/BtnCost.h"

#include "engine/ui/layout/Layout.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/tables/Item.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

ENGINE_REGISTER(BtnCost)
{
    ENGINE_FIELDS(m_CostIcon, m_CostCount, m_Des);
    ENGINE_OPTIONAL_FIELDS(m_Quality);
}

void BtnCost::SetCostInfo(int32_t costType, int32_t costValue, int32_t desId)
{
    SetCaption(desId);
    if (costType == 0) {
        m_CostIcon->sceneObject()->SetActive(false);
        return;
    }
    const Row<DBConfig::Item> item = DBConfig::Item::Get(costType);
    // An unknown item leaves the earlier icon and amount in place, though the caption has already
    // changed.
    if (!item) {
        return;
    }
    // Undoes the hiding left by an earlier cost of type 0.
    m_CostIcon->sceneObject()->SetActive(true);
    if (m_Quality) {
        UISprites::SetSprite(m_Quality, "@Common",
                             StringUtils::FormatFast("ItemQuality_{0}", EquipItem::QualityFrame(item->Quality)));
    }
    CommonUtils::SetSpriteByConfigPath(m_CostIcon, item->Icon);
    m_CostCount->SetText(CommonUtils::SetTextColorByNeedCount(costType, costValue));
    Layout::RebuildNow(transform());
}

void BtnCost::SetCostInfoAndMax(int32_t id, int32_t num, int32_t desId)
{
    SetCaption(desId);
    const Row<DBConfig::Item> item = DBConfig::Item::Get(id);
    if (!item) {
        return;
    }
    CommonUtils::SetSpriteByConfigPath(m_CostIcon, item->Icon);
    // Holding 3 with 5 needed reads as 3/5.
    m_CostCount->SetText(StringUtils::FormatFast("{0}/{1}", CommonUtils::ConvertNumber(CommonUtils::GetItemNum(id)),
                                                 CommonUtils::ConvertNumber(num)));
    Layout::RebuildNow(transform());
}

void BtnCost::SetCaption(int32_t desId)
{
    // An id of 0 or below keeps the caption already there.
    if (desId > 0) {
        m_Des->SetText(DBConfig::Language::GetString(desId));
    }
}

} // namespace TansyGame
