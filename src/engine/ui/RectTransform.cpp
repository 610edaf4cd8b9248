/*
 * Lays out rectangles relative to their parent's. Anchors, pivot, anchored position and size delta
 * are the inputs; Resolve turns them into a local position and m_rect, and passes a changed
 * rectangle on to the children. Setters store their inputs and end in Resolve. The other direction
 * is OnLocalPositionSet, which works the anchored position out again when the transform is moved
 * directly.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneChanges.h"
#include "engine/core/types/Register.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/layout/Layout.h"

#include <array>

namespace Engine {

ENGINE_REGISTER(RectTransform)
{
    type.Field("anchorMin", &RectTransform::m_anchorMin);
    type.Field("anchorMax", &RectTransform::m_anchorMax);
    type.Field("pivot", &RectTransform::m_pivot);
    type.Field("anchoredPosition", &RectTransform::m_anchoredPosition);
    type.Field("sizeDelta", &RectTransform::m_sizeDelta);
    type.Property("size", &RectTransform::size);
}

Ref<RectTransform> RectTransform::Create(std::string_view name, Ref<Transform> parent)
{
    const Ref<SceneObject> object = SceneObject::Create(name, parent, TypeOf<RectTransform>());
    if (parent) {
        object->SetLayer(parent->sceneObject()->layer());
    }
    return object->transform().As<RectTransform>();
}

void RectTransform::SetSize(Vector2 size)
{
    // The size delta is what is added to the anchor box: a width of 100 over a box of 80 needs 20.
    SetSizeDelta(size - AnchorBox().size());
}

void RectTransform::SetSizeAlong(int32_t axis, float length)
{
    m_sizeDelta[axis] = length - AnchorBox().size()[axis];
    Resolve();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    m_anchorMin = min;
    m_anchorMax = max;
    Resolve();
}

void RectTransform::SetPivot(Vector2 pivot)
{
    m_pivot = pivot;
    Resolve();
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    m_anchoredPosition = position;
    Resolve();
}

void RectTransform::SetSizeDelta(Vector2 delta)
{
    m_sizeDelta = delta;
    Resolve();
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max)
{
    m_sizeDelta = max - min;
    // The anchored position places the pivot, not a corner. Offsets of 10 and 30 with a pivot of
    // 0.5 give a delta of 20 and a position of 10 + 10 = 20.
    m_anchoredPosition = min + Scale(m_sizeDelta, m_pivot);
    Resolve();
}

void RectTransform::Stretch()
{
    m_anchorMin = Vector2::Zero();
    m_anchorMax = Vector2::One();
    SetOffsets({}, {});
}

// Insets count from the low edge on x but from the high edge on y, where they run downwards. On y,
// inset 10, length 30 and pivot 0.5 give -10 - 30 + 15 = -25, so the rectangle spans -40 to -10
// from that edge.
void RectTransform::PlaceAlong(int32_t axis, float inset, float length)
{
    const bool isAcross = axis == kAxisX;
    m_anchorMin[axis] = isAcross ? 0 : 1;
    m_anchorMax[axis] = m_anchorMin[axis];
    m_sizeDelta[axis] = length;
    m_anchoredPosition[axis] = (isAcross ? inset : -inset - length) + length * m_pivot[axis];
    Resolve();
}

std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 screen) const
{
    const Ref<Canvas> canvas = Canvas::RootOf(*this);
    return canvas ? canvas->ScreenToLocal(screen, *this) : std::nullopt;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const
{
    const Ref<Canvas> canvas = Canvas::RootOf(*this);
    // Without a canvas the world position itself serves as the screen position, whereas
    // ScreenToLocal gives nothing.
    return canvas ? canvas->WorldToScreen(TransformPoint(local)) : TransformPoint(local).xy();
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const
{
    const std::optional<Vector2> local = ScreenToLocal(screen);
    return local && m_rect.Contains(*local);
}

Rect RectTransform::screenRect() const
{
    // All four corners are needed, since under a rotation any of them may be the outermost.
    const std::array corners{LocalToScreen(m_rect.min()), LocalToScreen({m_rect.x, m_rect.yMax()}),
                             LocalToScreen(m_rect.max()), LocalToScreen({m_rect.xMax(), m_rect.y})};
    Vector2 low = corners[0];
    Vector2 high = corners[0];
    for (const Vector2 corner : corners) {
        low = Min(low, corner);
        high = Max(high, corner);
    }
    return Rect::MinMax(low, high);
}

void RectTransform::OnFieldsLoaded()
{
    Transform::OnFieldsLoaded();
    Resolve();
}

void RectTransform::OnEnabled()
{
    Layout::MarkDirty(*this);
}

void RectTransform::OnDisabled()
{
    Layout::MarkDirty(*this);
}

void RectTransform::OnLocalPositionSet()
{
    // Skipped while Resolve sets the position, which it has just derived from the anchored
    // position. Otherwise this is its inverse: in a box from 0 to 100 with pivot 0.5, local x 70
    // gives 20.
    if (!m_isResolving) {
        const Rect box = AnchorBox();
        m_anchoredPosition = localPosition().xy() - box.min() - Scale(box.size(), m_pivot);
    }
}

Rect RectTransform::AnchorBox() const
{
    const Ref<RectTransform> above = parent().As<RectTransform>();
    // Under no parent, or one that is not a RectTransform, the box is empty, so the size delta is
    // the whole size.
    return above ? PartOf(above->m_rect, Rect::MinMax(m_anchorMin, m_anchorMax)) : Rect();
}

void RectTransform::Resolve()
{
    const Rect box = AnchorBox();
    m_isResolving = true;
    SetLocalPosition({box.min() + Scale(box.size(), m_pivot) + m_anchoredPosition, localPosition().z});
    m_isResolving = false;

    const Vector2 size = box.size() + m_sizeDelta;
    // The pivot is the origin of local space: a width of 100 with pivot 0.25 spans -25 to 75.
    const Rect rect(-Scale(size, m_pivot), size);
    // Children depend on this rectangle alone, not on where it lies, so an unchanged one ends the
    // walk. It is stored before they resolve, because their AnchorBox reads it.
    if (std::exchange(m_rect, rect) == rect) {
        return;
    }
    SceneChanges::Note();
    Layout::MarkDirty(*this);
    for (int32_t index = 0; index < childCount(); ++index) {
        if (const Ref<RectTransform> below = child(index).As<RectTransform>()) {
            below->Resolve();
        }
    }
}

} // namespace Engine
