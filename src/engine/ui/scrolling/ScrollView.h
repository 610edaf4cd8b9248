#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "engine/ui/events/Handlers.h"

namespace Engine {

/// Moves its content behind the content's parent, the viewport, which usually has a Mask. A fling coasts, and what is
/// pulled past an end springs back. It runs on unscaled time, and needs a graphic on or below it to be touched.
class ScrollView : public Widget, public DragHandler, public WheelHandler {
    ENGINE_TYPE(ScrollView, Widget);

public:
    Event<> onBeginDrag;
    Event<> onEndDrag;

    /// Once in each frame in which the content has been scrolled.
    Event<> onScroll;

    Ref<RectTransform> content() const { return m_content; }
    void SetContent(Ref<RectTransform> content) { m_content = content; }
    Ref<RectTransform> viewport() const { return m_content->parent().As<RectTransform>(); }

    bool horizontal() const { return m_horizontal; }
    bool vertical() const { return m_vertical; }
    void SetHorizontal(bool scrolls) { m_horizontal = scrolls; }
    void SetVertical(bool scrolls) { m_vertical = scrolls; }

    /// (0, 0) shows the content's bottom-left corner, (1, 1) its top-right one. An axis on which all is shown reads 0.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);

    /// Of the content, in canvas units a second.
    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    virtual void StopMovement();

    bool isDragging() const { return m_dragPointer.has_value(); }

    bool WantsDrag(Vector2 movement) const override;
    void OnDragPossible(const PointerEvent&) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(const PointerEvent& event) override;

protected:
    void OnDisabled() override;
    void OnLateFrame() override;

    /// How far the content has to move to cover the viewport again.
    virtual float Overshoot(int32_t axis) const;

    /// The content has moved, or the player is about to move it.
    virtual void OnContentMoved() {}
    virtual void OnPlayerScroll() {}

    void Move(int32_t axis, float distance);
    void MoveWithinEnds(int32_t axis, float distance);

private:
    bool Scrolls(int32_t axis) const { return axis == kAxisX ? m_horizontal : m_vertical; }

    /// In the viewport's space.
    Rect ContentBounds() const;
    void Coast(int32_t axis, float seconds);

    Ref<RectTransform> m_content;
    bool m_horizontal = false;
    bool m_vertical = true;
    bool m_elastic = true;
    bool m_inertia = true;

    std::optional<int32_t> m_dragPointer;
    Vector2 m_draggedThisFrame;
    Vector2 m_velocity;
    Vector2 m_wheelDistance; ///< Still to be travelled.
    bool m_hasMoved = false;
};

} // namespace Engine
