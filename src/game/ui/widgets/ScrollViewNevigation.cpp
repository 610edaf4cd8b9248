/*
 * Brings a cell to the middle of a scroll view by turning its distance from the viewport's centre
 * into a change of normalized position, then tweening to it. ScrollToCell picks the cell and
 * Nevigate does the measuring and the glide.
 */
#include "game/ui/widgets/ScrollViewNevigation.h"

#include "engine/core/types/Register.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/scrolling/ScrollView.h"

#include <algorithm>

namespace TansyGame {

namespace {

bool IsShown(Ref<Transform> cell)
{
    // Also false when a parent is hidden; then no cell passes, and ScrollToCell keeps the one
    // asked for.
    return cell->sceneObject()->activeInHierarchy();
}

Vector2 CenterOf(const RectTransform& node, const Transform& space)
{
    return space.InverseTransformPoint(node.TransformPoint(node.rect().center())).xy();
}

} // namespace

ENGINE_REGISTER(ScrollViewNevigation) {}

Ref<ScrollView> ScrollViewNevigation::scrollRect() const
{
    return GetComponent<ScrollView>();
}

void ScrollViewNevigation::ScrollToCell(int32_t index, float time)
{
    const Ref<RectTransform> content = scrollRect()->content();
    Ref<Transform> cell = content->child(index);
    if (!IsShown(cell)) {
        const std::vector<Ref<Transform>> cells = content->children();
        const auto shown = std::ranges::find_if(cells, IsShown);
        cell = shown != cells.end() ? *shown : cell;
    }
    Nevigate(cell.As<RectTransform>(), time);
}

void ScrollViewNevigation::Nevigate(Ref<RectTransform> item, float time)
{
    const Ref<ScrollView> view = scrollRect();
    // Pending layout must be settled first, or the measurements below would use old places and
    // sizes.
    Layout::RebuildNow(view->content());
    const Vector2 distance = CenterOf(*item, *transform()) - CenterOf(*view->viewport(), *transform());
    const Vector2 room = view->content()->size() - view->viewport()->size();
    const Vector2 from = view->normalizedPosition();
    Vector2 to = from;
    for (const int32_t axis : {kAxisX, kAxisY}) {
        // An axis without room keeps its position, which also avoids dividing by zero. With
        // content 1000 and a viewport of 400, a cell 150 off centre adds 150 / 600 = 0.25.
        if (room[axis] > 0) {
            to[axis] = Math::Clamp01(from[axis] + distance[axis] / room[axis]);
        }
    }
    // Two glides at once would both set the position.
    m_glide.Kill();
    m_glide = Tween::Between(view, from, to, time, [view](Vector2 position) { view->SetNormalizedPosition(position); });
}

} // namespace TansyGame
