/*
 * Feeds a recycling scroll view on the same object with cells cloned from one template. The view
 * takes a cell through GetObject, fills it through ProvideData and hands it back through
 * ReturnObject, which puts it in a pool for the next use.
 */
#include "game/ui/widgets/LoopList.h"

#include "engine/core/types/Fields.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"

namespace TansyGame {

ENGINE_REGISTER(LoopList)
{
    ENGINE_FIELDS(m_item);
}

Ref<RecyclingScrollView> LoopList::view() const
{
    return GetComponent<RecyclingScrollView>();
}

void LoopList::SetListData(int32_t totalCount, Fill itemCall, int32_t startIndex)
{
    // Stored before Refill, whose fills read it.
    m_itemRefreshCall = std::move(itemCall);
    // The source is set on the first call only. Its functions go through the list, so later
    // callbacks are picked up without setting it again.
    if (!std::exchange(m_isSource, true)) {
        const Ref<LoopList> self = this;
        view()->SetSource({
            .take = [self](int32_t) { return self->GetObject(); },
            .giveBack = [self](Ref<Transform> cell) { self->ReturnObject(cell); },
            .fill = [self](Ref<Transform> cell, int32_t index) { self->ProvideData(cell, index); },
        });
    }
    view()->SetCount(totalCount);
    view()->Refill(startIndex);
}

Ref<Transform> LoopList::GetObject()
{
    if (m_pool.empty()) {
        m_pool.push_back(m_item->CloneUnder(transform())->transform());
        // Counts cells in use as well as pooled ones, which MakeCells relies on.
        ++m_made;
    }
    const Ref<Transform> cell = m_pool.back();
    m_pool.pop_back();
    cell->sceneObject()->SetActive(true);
    return cell;
}

// Tops up to `count` in total: with 3 made already, a count of 5 adds 2, even if all 3 are in use.
void LoopList::MakeCells(int32_t count)
{
    for (; m_made < count && m_item; ++m_made) {
        const Ref<Transform> cell = m_item->CloneUnder(transform())->transform();
        cell->sceneObject()->SetActive(false);
        m_pool.push_back(cell);
    }
}

void LoopList::ReturnObject(Ref<Transform> cell)
{
    cell->sceneObject()->SetActive(false);
    // Brought back under the list, as the cell may have been given another parent while in use.
    cell->SetParent(transform(), KeepWorld::No);
    m_pool.push_back(cell);
}

void LoopList::ProvideData(Ref<Transform> cell, int32_t index)
{
    // A copy, since the callback may replace itself.
    if (const Fill fill = m_itemRefreshCall) {
        fill(index, cell);
    }
}

} // namespace TansyGame
