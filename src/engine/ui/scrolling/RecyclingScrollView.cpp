#include "engine/ui/scrolling/RecyclingScrollView.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {
namespace {

constexpr float kRecyclingScrollViewTolerance = 0.01f;

/// Bounds on the work of one call, should cells have no size.
constexpr size_t kMostCells = 1000;
constexpr int32_t kMostChanges = 100000;

/// Each jump brings a far item's estimated place nearer the true one.
constexpr int32_t kLandingJumps = 4;

} // namespace

ENGINE_REGISTER(RecyclingScrollView)
{
    type.Property("firstIndex", &RecyclingScrollView::firstIndex);
}

void RecyclingScrollView::Refill(int32_t firstIndex)
{
    if (m_isSettling) {
        m_askedRefill = firstIndex;
        return;
    }
    StopMovement();
    // Through a list that keeps its room, where a new empty queue took from the heap at every refill. A source that
    // refills the view as it takes a cell back adds its own after these.
    const size_t from = m_leaving.size();
    m_leaving.insert(m_leaving.end(), m_cells.begin(), m_cells.end());
    m_cells.clear();
    for (size_t i = from; i < m_leaving.size(); ++i) {
        if (const Ref<RectTransform> cell = m_leaving[i]) {
            m_source.giveBack(cell);
        }
    }
    m_leaving.resize(from);
    // A copy of a filled view comes with copies of its cells, which no line holds: left in the content, the layout
    // would place them among the cells, and each settling would add and drop a line without end.
    for (int32_t index = content()->childCount() - 1; index >= 0 && m_source.giveBack; --index) {
        if (const Ref<Transform> stray = content()->child(index); stray->sceneObject()->activeSelf()) {
            m_source.giveBack(stray);
        }
    }
    // The viewport must have its size before it can be filled.
    Layout::Flush();
    m_axis = group().lineAxis();
    Vector2 corner = content()->pivot();
    corner[m_axis] = m_axis == kAxisX ? 0 : 1;
    content()->SetPivot(corner);
    content()->PlaceAlong(m_axis, 0, 0);

    m_shownCount = m_count;
    firstIndex = isEndless() ? firstIndex : std::max(0, std::min(firstIndex, m_count - 1));
    m_firstIndex = firstIndex - (firstIndex % cellsPerLine() + cellsPerLine()) % cellsPerLine();
    m_isPinned = true;
    SetScrolled(m_firstIndex > 0 || isEndless() ? group().padding().Leading(m_axis) : 0);
    Relayout();
    Settle();
}

void RecyclingScrollView::ScrollToCellWithinTime(int32_t index, float seconds)
{
    StopMovement();
    if (m_cells.empty()) {
        return;
    }
    m_isPinned = false;
    m_glide = Glide{isEndless() ? index : Math::Clamp(index, 0, m_shownCount - 1), seconds};
    if (seconds <= 0) {
        AdvanceGlide(0);
    }
}

void RecyclingScrollView::ScrollToCell(int32_t index, float speed)
{
    ScrollToCellWithinTime(index, speed > 0 && !m_cells.empty() ? std::abs(DistanceTo(index)) / speed : 0);
}

void RecyclingScrollView::StopMovement()
{
    ScrollView::StopMovement();
    m_glide.reset();
}

void RecyclingScrollView::OnLateFrame()
{
    if (m_glide) {
        AdvanceGlide(Time::unscaledDelta());
    }
    if (isAlive() && !m_cells.empty()) {
        // The viewport or a cell may have changed its size.
        Layout::Flush();
        Settle();
    }
    if (isAlive()) {
        ScrollView::OnLateFrame();
    }
}

float RecyclingScrollView::Overshoot(int32_t axis) const
{
    if (m_isPinned || isEndless()) {
        return 0;
    }
    if (axis != m_axis || m_firstIndex == 0) {
        return ScrollView::Overshoot(axis);
    }
    // The cells may be shorter than the view, but those before them will fill it.
    const float gapAtEnd = std::max(scrolled() + viewport()->size()[axis] - content()->size()[axis], 0.0f);
    return axis == kAxisX ? gapAtEnd : -gapAtEnd;
}

void RecyclingScrollView::OnPlayerScroll()
{
    m_isPinned = false;
    m_glide.reset();
}

LayoutGroup& RecyclingScrollView::group() const
{
    return *content()->GetComponent<LayoutGroup>();
}

int32_t RecyclingScrollView::cellsPerLine() const
{
    return group().childrenPerLine();
}

float RecyclingScrollView::scrolled() const
{
    return m_axis == kAxisX ? -content()->anchoredPosition().x : content()->anchoredPosition().y;
}

void RecyclingScrollView::SetScrolled(float distance)
{
    Vector2 position = content()->anchoredPosition();
    position[m_axis] = m_axis == kAxisX ? -distance : distance;
    content()->SetAnchoredPosition(position);
}

float RecyclingScrollView::StartOf(size_t cell) const
{
    return m_axis == kAxisX ? m_cells[cell]->offsetMin().x : -m_cells[cell]->offsetMax().y;
}

float RecyclingScrollView::PitchOf(size_t cell) const
{
    return m_cells[cell]->size()[m_axis] + group().lineSpacing();
}

float RecyclingScrollView::DistanceTo(int32_t index) const
{
    const int32_t nearest = Math::Clamp(index, m_firstIndex, endIndex() - 1);
    const auto cell = static_cast<size_t>(nearest - m_firstIndex);
    const float linesAway = std::floor(static_cast<float>(index - m_firstIndex) / static_cast<float>(cellsPerLine())) -
                            static_cast<float>((nearest - m_firstIndex) / cellsPerLine());
    const bool isFirstLine = !isEndless() && index < cellsPerLine();
    const float padding = isFirstLine ? group().padding().Leading(m_axis) : 0;
    return StartOf(cell) + linesAway * PitchOf(cell) - padding - scrolled();
}

void RecyclingScrollView::Settle()
{
    if (m_isSettling || !m_source.take) {
        return;
    }
    m_isSettling = true;
    const bool isSound = Guard([this] {
        for (int32_t changes = 0; changes < kMostChanges && isAlive() && !m_askedRefill && AddOrDropLine(); ++changes) {
        }
    });
    m_isSettling = false;
    if (!isSound) {
        m_cells.clear();
    }
    if (m_askedRefill && isAlive()) {
        Refill(*std::exchange(m_askedRefill, std::nullopt));
    }
}

/// Drops come first, so that a line that comes into sight can have the cells of one that has left.
bool RecyclingScrollView::AddOrDropLine()
{
    const auto perLine = static_cast<size_t>(cellsPerLine());
    const float viewStart = scrolled();
    const float viewEnd = viewStart + viewport()->size()[m_axis];
    const float spacing = group().lineSpacing();
    const size_t lastLine = m_cells.empty() ? 0 : (m_cells.size() - 1) / perLine * perLine;
    const bool hasRoom = m_cells.size() < kMostCells;
    const bool hasLater = hasRoom && (isEndless() || endIndex() < m_shownCount);
    const bool hasEarlier = hasRoom && (isEndless() || m_firstIndex > 0);

    if (m_cells.empty()) {
        if (!hasLater) {
            return false;
        }
        AddLine(false);
    } else if (lastLine > 0 && StartOf(perLine) <= viewStart + kRecyclingScrollViewTolerance / 2) {
        DropLine(true);
    } else if (lastLine > 0 && StartOf(lastLine) - spacing > viewEnd + 2 * kRecyclingScrollViewTolerance) {
        DropLine(false);
    } else if (hasLater && StartOf(lastLine) + PitchOf(lastLine) - spacing <= viewEnd + kRecyclingScrollViewTolerance) {
        AddLine(false);
    } else if (hasEarlier && StartOf(0) > viewStart + kRecyclingScrollViewTolerance) {
        AddLine(true);
    } else {
        return false;
    }
    return true;
}

void RecyclingScrollView::AddLine(bool atStart)
{
    // A grid that has changed its width may have left the last line short.
    const int32_t perLine = cellsPerLine();
    const int32_t wanted = atStart ? perLine : perLine - static_cast<int32_t>(m_cells.size()) % perLine;
    const int32_t left = isEndless() ? wanted : atStart ? m_firstIndex : m_shownCount - endIndex();
    for (int32_t added = 0; added < std::min(wanted, left); ++added) {
        const int32_t index = atStart ? m_firstIndex - 1 : endIndex();
        const Ref<RectTransform> cell = m_source.take(index).As<RectTransform>();
        cell->SetParent(content(), KeepWorld::No);
        cell->SetSiblingIndex(atStart ? 0 : -1);
        if (atStart) {
            m_cells.insert(m_cells.begin(), cell);
            --m_firstIndex;
        } else {
            m_cells.push_back(cell);
        }
        Guard([&] { m_source.fill(cell, index); });
    }
    Relayout();
    if (atStart) {
        SetScrolled(scrolled() + PitchOf(0));
    }
}

void RecyclingScrollView::DropLine(bool atStart)
{
    const auto perLine = static_cast<size_t>(cellsPerLine());
    if (atStart) {
        SetScrolled(scrolled() - PitchOf(0));
        m_firstIndex += cellsPerLine();
    }
    for (size_t left = atStart ? perLine : (m_cells.size() - 1) % perLine + 1; left > 0; --left) {
        const Ref<RectTransform> cell = atStart ? m_cells.front() : m_cells.back();
        m_cells.erase(atStart ? m_cells.begin() : m_cells.end() - 1);
        m_source.giveBack(cell);
    }
    Relayout();
}

void RecyclingScrollView::Relayout()
{
    Layout::RebuildNow(content());
    content()->SetSizeAlong(m_axis, group().PreferredLength(m_axis));
    group().Arrange(m_axis);
}

void RecyclingScrollView::AdvanceGlide(float seconds)
{
    const Glide glide = *m_glide;
    const bool lands = glide.secondsLeft <= seconds;
    m_glide = lands ? std::nullopt : std::optional(Glide{glide.index, glide.secondsLeft - seconds});
    for (int32_t jump = 0; jump < (lands ? kLandingJumps : 1) && isAlive() && !m_cells.empty(); ++jump) {
        const float distance = DistanceTo(glide.index) * (lands ? 1 : seconds / glide.secondsLeft);
        MoveWithinEnds(m_axis, m_axis == kAxisX ? -distance : distance);
    }
}

} // namespace Engine
