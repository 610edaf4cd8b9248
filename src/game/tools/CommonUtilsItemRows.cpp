/*
 * Looks up the names and icons of items, and turns (item, count) pairs into reward records.
 * GetFreeItemList builds on ItemsOfPairs, which checks only the length of a row, while RewardItems
 * checks the numbers themselves. An item without a row gives an empty text.
 */
#include "game/messages/ItemMessages.h"
#include "game/tables/FreeItem.h"
#include "game/tables/Item.h"
#include "game/tables/Language.h"
#include "game/tools/CommonUtils.h"

// Items as the tables give them: their names, icons and reward records.
namespace TansyGame::CommonUtils {

std::string GetItemName(int32_t id)
{
    // Id 0 means no item and skips the lookup.
    const Row<DBConfig::Item> item = id != 0 ? DBConfig::Item::Get(id) : nullptr;
    return item ? DBConfig::Language::GetString(item->Name) : "";
}

std::string GetItemIcon(int32_t id)
{
    const Row<DBConfig::Item> item = id != 0 ? DBConfig::Item::Get(id) : nullptr;
    return item ? std::string(item->Icon) : "";
}

std::string SetTextColorByNeedCount(int32_t /*itemId*/, int32_t needCount)
{
    return ConvertNumber(needCount);
}

void GetFreeItemList(List<Shared<Msg::Item>>& list, int32_t id)
{
    // Without a row the list stays as it was.
    if (const Row<DBConfig::FreeItem> row = DBConfig::FreeItem::Get(id)) {
        for (const Shared<Msg::Item>& item : ItemsOfPairs(row->Item)) {
            list.Add(item);
        }
    }
}

List<Shared<Msg::Item>> ItemsOfPairs(TArrayView2D<int32_t> rows)
{
    List<Shared<Msg::Item>> items;
    for (const TArrayView<int32_t> entry : rows) {
        // Columns after the second are ignored: {1001, 5, 9} gives item 1001 with count 5, and
        // {1001} gives nothing.
        if (entry.Length() >= 2) {
            const auto item = MakeShared<Msg::Item>();
            item->m_cfgId = entry[0];
            item->m_num = entry[1];
            items.Add(item);
        }
    }
    return items;
}

List<Shared<Msg::Item>> RewardItems(std::initializer_list<std::pair<int32_t, int32_t>> pairs)
{
    List<Shared<Msg::Item>> rewards;
    for (const auto& [cfgId, count] : pairs) {
        // The pairs (7, 3), (0, 5) and (9, 0) give one record, item 7 with count 3.
        if (cfgId > 0 && count > 0) {
            const auto item = MakeShared<Msg::Item>();
            item->m_cfgId = cfgId;
            item->m_num = count;
            rewards.Add(item);
        }
    }
    return rewards;
}

} // namespace TansyGame::CommonUtils
