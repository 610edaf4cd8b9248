#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

#include <functional>
#include <vector>

namespace Engine {
class RecyclingScrollView;
}

namespace TansyGame {

/// A long or endless list, beside a RecyclingScrollView: only the cells in sight exist, all copies of `item`.
class LoopList final : public Widget {
    ENGINE_TYPE(LoopList, Widget);

public:
    /// The cell may still show another item, so the callback sets all of it.
    using Fill = std::function<void(int32_t index, Ref<Transform> cell)>;

    /// Jumps to `startIndex` and fills the view within the call; the callback then runs as cells scroll in. A negative
    /// count makes the list endless, with indexes below 0 too.
    void SetListData(int32_t totalCount, Fill itemCall, int32_t startIndex = 0);

    /// The same for cells that carry a `Cell`.
    template <class Cell>
    void SetListData(int32_t totalCount, std::function<void(int32_t index, Cell& cell)> itemCall,
                     int32_t startIndex = 0)
    {
        const auto fill = [itemCall](int32_t index, Ref<Transform> cell) {
            itemCall(index, *cell->GetComponent<Cell>());
        };
        SetListData(totalCount, fill, startIndex);
    }

    /// For refreshing the cells in place, and for scrolling.
    Ref<RecyclingScrollView> view() const;

    /// Copies cells, hidden, until the list has `count`, so that a list that first fills in the middle of a battle
    /// copies none then.
    void MakeCells(int32_t count);

    /// The cells copied and waiting out of the view, to be filled ahead of their first showing.
    const std::vector<Ref<Transform>>& waitingCells() const { return m_pool; }

private:
    Ref<Transform> GetObject();
    void ReturnObject(Ref<Transform> cell);
    void ProvideData(Ref<Transform> cell, int32_t index);

    Ref<SceneObject> m_item;
    Fill m_itemRefreshCall;
    std::vector<Ref<Transform>> m_pool;
    /// The cells copied so far, in the pool or in the view.
    int32_t m_made = 0;
    bool m_isSource = false;
};

} // namespace TansyGame
