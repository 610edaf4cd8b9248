#pragma once

#include "engine/ui/scrolling/ScrollView.h"

#include <functional>
#include <vector>

namespace Engine {

class LayoutGroup;

/// Where a recycling view gets its cells, and how it has them filled.
struct CellSource {
    /// An active cell. The view puts it in its place.
    std::function<Ref<Transform>(int32_t index)> take;

    /// The cell must leave the content, or be deactivated.
    std::function<void(Ref<Transform> cell)> giveBack;

    std::function<void(Ref<Transform> cell, int32_t index)> fill;
};

/// A list of any length that holds only the cells in sight. They are the content's children, in the order of their
/// items, and are placed by the content's row, column or grid layout; a row scrolls sideways, as does a grid of fixed
/// rows.
class RecyclingScrollView final : public ScrollView {
    ENGINE_TYPE(RecyclingScrollView, ScrollView);

public:
    /// As a count: indexes go on without end, below 0 too.
    static constexpr int32_t kEndless = -1;

    void SetSource(CellSource source) { m_source = std::move(source); }

    /// Takes effect at the next Refill.
    int32_t count() const { return m_count; }
    void SetCount(int32_t count) { m_count = count; }

    /// Gives every cell back and fills the view inside this call, with that item first. The start is not moved back to
    /// fill the view until the player scrolls.
    void Refill(int32_t firstIndex = 0);

    /// Brings an item to the start of the view, as far as the end of the list allows. A drag or StopMovement ends it.
    void ScrollToCellWithinTime(int32_t index, float seconds);
    void ScrollToCell(int32_t index, float speed);

    void StopMovement() override;

    /// The item of the first cell.
    int32_t firstIndex() const { return m_firstIndex; }

protected:
    void OnLateFrame() override;
    float Overshoot(int32_t axis) const override;
    void OnContentMoved() override { Settle(); }
    void OnPlayerScroll() override;

private:
    struct Glide {
        int32_t index = 0;
        float secondsLeft = 0;
    };

    bool isEndless() const { return m_shownCount < 0; }
    int32_t endIndex() const { return m_firstIndex + static_cast<int32_t>(m_cells.size()); }
    LayoutGroup& group() const;
    int32_t cellsPerLine() const;

    /// How much of the content lies before the start of the view.
    float scrolled() const;
    void SetScrolled(float distance);

    /// From the start of the content to the start of a cell, and from there to the start of the next line.
    float StartOf(size_t cell) const;
    float PitchOf(size_t cell) const;

    /// How far to scroll on to bring an item to the start. An estimate while it has no cell.
    float DistanceTo(int32_t index) const;

    void Settle();
    bool AddOrDropLine();
    void AddLine(bool atStart);
    void DropLine(bool atStart);
    void Relayout();
    void AdvanceGlide(float seconds);

    CellSource m_source;
    int32_t m_count = 0;
    int32_t m_shownCount = 0;
    int32_t m_axis = kAxisY;
    int32_t m_firstIndex = 0;
    /// The cells shown, in order, in a list that keeps its room: a queue of blocks took one anew each time the cells
    /// scrolled past the end of its last.
    std::vector<Ref<RectTransform>> m_cells;
    /// The cells of a refill on their way back to the source, in a list that keeps its room.
    std::vector<Ref<RectTransform>> m_leaving;
    std::optional<Glide> m_glide;
    std::optional<int32_t> m_askedRefill; ///< By a callback of the source, in the middle of a change.
    bool m_isSettling = false;
    bool m_isPinned = false;
};

} // namespace Engine
