#pragma once

#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "kit/base/collections/List.h"

#include <functional>
#include <string_view>

namespace TansyGame {

namespace Msg {
struct Item;
}

/// A list whose cells are its children. Cells are reused in their order, copied from `m_Item` when there are too few,
/// and hidden when there are too many.
///
///     m_Mails->SetListData<MailItem>(mails.Count(), [this](int32_t i, MailItem& cell) { cell.SetData(m_mails[i]); });
class CommonList final : public Widget {
    ENGINE_TYPE(CommonList, Widget);

public:
    using Fill = std::function<void(int32_t index, Ref<Transform> cell)>;

    /// The error of a cell for whose index the chooser of templates gave none, with the index.
    static constexpr std::string_view kNoTemplateLine = "找不到item ，index：{0}";
    /// The error of a selection past the cells.
    static constexpr std::string_view kBadIndexLine = "超出索引范围！";

    /// `refresh` is kept for Refresh, and is called before a hidden cell is shown. With `isAsync`, an active list fills
    /// one cell every `waitTime` seconds. A fill that is still under way ends.
    void SetListData(int32_t count, Fill refresh, bool isAsync = false, float waitTime = 0);

    /// The same for cells that carry a `Cell`.
    template <class Cell>
    void SetListData(int32_t count, std::function<void(int32_t index, Cell& cell)> refresh, bool isAsync = false,
                     float waitTime = 0)
    {
        const auto fill = [refresh](int32_t index, Ref<Transform> cell) {
            refresh(index, *cell->GetComponent<Cell>());
        };
        SetListData(count, fill, isAsync, waitTime);
    }

    /// For cells that carry an EquipItem.
    void SetItemListData(const List<Shared<Msg::Item>>& items);
    /// Fills again, at once, with the last count and callback.
    void Refresh();

    /// Switches a cell's toggle on, so that its handler runs even if it was on. The list needs a ToggleGroup.
    void SelectIndex(int32_t index);
    /// The cell at that index, or else one new cell. Null, with an error, when there is nothing to copy.
    Ref<Transform> GetItem(int32_t index);
    /// Copies cells, hidden, until the list has `count`, so that a fill of as many later copies nothing: for a window
    /// that opens in the middle of a battle. Nothing for a list whose template is chosen for each index.
    void MakeCells(int32_t count);

    /// Chooses a template for each index, until the list is disabled. Every fill then makes its cells anew.
    void SetRendererItem(std::function<Ref<Transform>(int32_t index)> itemRender);
    /// Destroys the cells, but only while there is such a chooser.
    void ClearList();

protected:
    void OnDisabled() override;

private:
    /// Gives the new fill its number.
    uint32_t BeginFill();
    bool FillCell(int32_t index);
    Routine FillOverTime();
    void HideCellsFrom(int32_t index);

    Ref<SceneObject> m_Item;

    int32_t m_Count = 0;
    Fill m_Refresh;
    std::function<Ref<Transform>(int32_t)> m_ItemRender;
    float m_WaitTime = 0;
    /// Counts the fills, so that one can tell that another has begun.
    uint32_t m_fill = 0;
};

} // namespace TansyGame
