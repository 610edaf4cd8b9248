#pragma once

#include "engine/core/math/Rect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Alignment.h"

#include <optional>

namespace Engine {

/// The transform of an interface node: a rectangle that is fastened to its parent's.
///
/// The two anchors are shares of the parent's rectangle. The node is as large as the box between them plus `sizeDelta`,
/// and its pivot lies `anchoredPosition` away from the same share of that box. Every change takes effect at once.
class RectTransform final : public Transform {
    ENGINE_TYPE(RectTransform, Transform);

public:
    /// Makes an empty node, on its parent's layer.
    static Ref<RectTransform> Create(std::string_view name, Ref<Transform> parent = nullptr);

    /// In its own space, whose origin is the pivot.
    Rect rect() const { return m_rect; }
    Vector2 size() const { return m_rect.size(); }

    /// Keeps the anchors and the pivot.
    void SetSize(Vector2 size);
    void SetSizeAlong(int32_t axis, float length);
    void SetWidth(float width) { SetSizeAlong(kAxisX, width); }
    void SetHeight(float height) { SetSizeAlong(kAxisY, height); }

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, m_anchorMax); }
    void SetAnchorMax(Vector2 anchor) { SetAnchors(m_anchorMin, anchor); }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetAnchoredPosition(Vector2 position);
    void SetSizeDelta(Vector2 delta);

    /// From each anchor to the corner that belongs to it.
    Vector2 offsetMin() const { return m_anchoredPosition - Scale(m_sizeDelta, m_pivot); }
    Vector2 offsetMax() const { return offsetMin() + m_sizeDelta; }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, offsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(offsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);

    /// Covers the parent from now on.
    void Stretch();

    /// Fastens the node to its parent's left or top edge, `inset` away from it.
    void PlaceAlong(int32_t axis, float inset, float length);

    /// Where a point of the screen lies in the node's own space. None when the node is flat or on no canvas.
    std::optional<Vector2> ScreenToLocal(Vector2 screen) const;
    Vector2 LocalToScreen(Vector2 local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    /// The upright box on the screen around the node's rectangle, however the node is turned or flipped.
    Rect screenRect() const;

    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLinked() override { Resolve(); }
    void OnLocalPositionSet() override;

private:
    friend class LayoutQueue;

    /// The box between the anchors, in the parent's space.
    Rect AnchorBox() const;

    /// Works out the rectangle and the local position, and then those of the children.
    void Resolve();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100, 100};
    Rect m_rect{-50, -50, 100, 100};
    bool m_isResolving = false;
    bool m_isQueuedForLayout = false;
};

} // namespace Engine
