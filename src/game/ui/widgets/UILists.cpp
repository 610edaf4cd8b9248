/*
 * Binds three kinds of data to list cells. Each function gives the list a count and a callback
 * that fills cell i from captured data.
 */
#include "game/ui/widgets/UILists.h"

#include "engine/scene/Transform.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UIText.h"

namespace TansyGame::UILists {

void ShowLines(const Ref<CommonList>& list, std::vector<std::string> lines)
{
    // Counted before the lines are moved into the callback, since a moved-from vector no longer
    // tells their number.
    const int32_t count = static_cast<int32_t>(lines.size());
    list->SetListData(count, [lines = std::move(lines)](int32_t i, Ref<Transform> cell) {
        cell->GetComponentInChildren<UIText>()->SetText(lines[static_cast<size_t>(i)]);
    });
}

void ShowPairs(const Ref<CommonList>& list, OrvenKit::TArrayView2D<int32_t> pairs)
{
    // The callback holds the view, not a vector of its own as the other two do.
    list->SetListData<EquipItem>(pairs.Length(), [pairs](int32_t i, EquipItem& cell) {
        if (pairs[i].Length() >= 2) {
            cell.SetData(pairs[i][0], pairs[i][1], true);
        }
    });
}

void ShowItems(const Ref<CommonList>& list, std::vector<std::pair<int32_t, int32_t>> items)
{
    const int32_t count = static_cast<int32_t>(items.size());
    list->SetListData<EquipItem>(count, [items = std::move(items)](int32_t i, EquipItem& cell) {
        cell.SetData(items[static_cast<size_t>(i)].first, items[static_cast<size_t>(i)].second, true);
    });
}

} // namespace TansyGame::UILists
