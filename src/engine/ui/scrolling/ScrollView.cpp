/*
 * Turns drags, wheel turns and flings into changes of the content's anchored position. A drag
 * moves the content at once and adds up its distance, while the wheel only adds to a distance
 * still to be travelled. The late frame step then measures the speed of a running drag, or else
 * lets each scrolling axis coast, travel its wheel distance or return from past an end. Every such
 * change goes through Move, which tells subclasses at once and leaves a flag from which onScroll
 * is raised later in the frame step.
 */
#include "engine/ui/scrolling/ScrollView.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {
namespace {

/// The share of a fling's speed that is left after a second.
constexpr float kSpeedKeptPerSecond = 0.1f;
constexpr float kRestingSpeed = 12;

/// How fast the measured speed follows the finger's, and the content the wheel, per second.
constexpr float kSpeedResponse = 25;
constexpr float kWheelResponse = 18;

constexpr float kWheelNotch = 180;
constexpr float kSpringSeconds = 0.09f;
constexpr float kPullPastEnd = 0.4f;
constexpr float kCloseEnough = 0.05f;
// A frame that took 0.5 s moves a fling only as far as one of 0.1 s.
constexpr float kLongestStep = 0.1f;

} // namespace

ENGINE_REGISTER(ScrollView)
{
    type.Field("content", &ScrollView::m_content);
    type.Field("horizontal", &ScrollView::m_horizontal);
    type.Field("vertical", &ScrollView::m_vertical);
    type.Field("elastic", &ScrollView::m_elastic);
    type.Field("inertia", &ScrollView::m_inertia);
    type.Property("normalizedPosition", &ScrollView::normalizedPosition);
}

Vector2 ScrollView::normalizedPosition() const
{
    Layout::Flush();
    const Rect view = viewport()->rect();
    const Rect bounds = ContentBounds();
    Vector2 position;
    for (const int32_t axis : {kAxisX, kAxisY}) {
        const float hidden = bounds.size()[axis] - view.size()[axis];
        // With 500 of content in a view of 200, 300 are hidden; if 150 of them lie below the view,
        // this gives 0.5.
        position[axis] = hidden > 0 ? (view.min()[axis] - bounds.min()[axis]) / hidden : 0;
    }
    return position;
}

void ScrollView::SetNormalizedPosition(Vector2 position)
{
    const Vector2 change = position - normalizedPosition();
    const Vector2 hidden = ContentBounds().size() - viewport()->size();
    StopMovement();
    for (const int32_t axis : {kAxisX, kAxisY}) {
        // An axis with nothing hidden, or with a target that is not finite, stays where it is.
        // Going from 0.5 to 1 with 300 hidden moves the content by -150.
        if (hidden[axis] > 0 && std::isfinite(change[axis])) {
            Move(axis, -change[axis] * hidden[axis]);
        }
    }
}

void ScrollView::StopMovement()
{
    m_velocity = {};
    m_wheelDistance = {};
}

bool ScrollView::WantsDrag(Vector2 movement) const
{
    const int32_t axis = std::abs(movement.x) > std::abs(movement.y) ? kAxisX : kAxisY;
    if (!m_content || Scrolls(axis)) {
        return static_cast<bool>(m_content);
    }
    // A drag that starts sideways is left to a view around this one that goes that way.
    const Ref<Transform> parent = transform()->parent();
    const Ref<ScrollView> outer = parent ? parent->GetComponentInParent<ScrollView>() : nullptr;
    return (m_horizontal || m_vertical) && !(outer && outer->Scrolls(axis));
}

void ScrollView::OnDragPossible(const PointerEvent&)
{
    m_velocity = {};
}

void ScrollView::OnBeginDrag(const PointerEvent& event)
{
    // A second pointer cannot take over a running drag.
    if (!isDragging()) {
        m_dragPointer = event.pointer;
        StopMovement();
        OnPlayerScroll();
        onBeginDrag.Raise();
    }
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    // Both points are converted, so that the distance is in the viewport's own units, as Move
    // needs it.
    const std::optional<Vector2> from = viewport()->ScreenToLocal(event.position - event.delta);
    const std::optional<Vector2> to = viewport()->ScreenToLocal(event.position);
    if (m_dragPointer != event.pointer || !from || !to) {
        return;
    }
    for (const int32_t axis : {kAxisX, kAxisY}) {
        if (Scrolls(axis)) {
            // Past an end the content follows at a reduced rate: a pull of 10 moves it by 4, and
            // the measured speed is that of the content, not of the finger.
            const float distance = (*to - *from)[axis] * (std::abs(Overshoot(axis)) > kCloseEnough ? kPullPastEnd : 1);
            m_draggedThisFrame[axis] += distance;
            m_elastic ? Move(axis, distance) : MoveWithinEnds(axis, distance);
        }
    }
}

void ScrollView::OnEndDrag(const PointerEvent& event)
{
    if (m_dragPointer == event.pointer) {
        m_dragPointer.reset();
        m_draggedThisFrame = {};
        if (!m_inertia || Length(m_velocity) < kRestingSpeed) {
            m_velocity = {};
        }
        onEndDrag.Raise();
    }
}

void ScrollView::OnWheel(const PointerEvent& event)
{
    OnPlayerScroll();
    m_velocity = {};
    if (m_vertical) {
        m_wheelDistance -= Vector2(m_horizontal ? event.delta.x : 0, event.delta.y) * kWheelNotch;
    } else if (m_horizontal) {
        // A view that only scrolls sideways also follows the vertical wheel.
        m_wheelDistance.x += (event.delta.y - event.delta.x) * kWheelNotch;
    }
}

void ScrollView::OnDisabled()
{
    // Ends the drag without onEndDrag; a later OnEndDrag for that pointer no longer matches and
    // does nothing.
    m_dragPointer.reset();
    StopMovement();
}

void ScrollView::OnLateFrame()
{
    const float seconds = std::min(Time::unscaledDelta(), kLongestStep);
    // The time is a divisor below, so a frame without any is skipped; a move made meanwhile keeps
    // its flag for a later frame.
    if (!m_content || seconds <= 0) {
        return;
    }
    Layout::Flush();
    if (isDragging()) {
        // Emptying the sum each frame lets a finger that rests before it lifts bring the speed
        // down, so no fling follows.
        m_velocity = Lerp(m_velocity, std::exchange(m_draggedThisFrame, {}) / seconds, seconds * kSpeedResponse);
    } else {
        for (const int32_t axis : {kAxisX, kAxisY}) {
            // Moving along the first axis runs OnContentMoved, which may end this view before the
            // second.
            if (Scrolls(axis) && isAlive()) {
                Coast(axis, seconds);
            }
        }
    }
    if (std::exchange(m_hasMoved, false)) {
        onScroll.Raise();
    }
}

float ScrollView::Overshoot(int32_t axis) const
{
    const Rect view = viewport()->rect();
    const Rect bounds = ContentBounds();
    const float toLowEnd = view.min()[axis] - bounds.min()[axis];
    const float toHighEnd = view.max()[axis] - bounds.max()[axis];
    if (toHighEnd > toLowEnd) {
        // Content that is shorter than the view rests where its pivot says.
        return Math::LerpUnclamped(toLowEnd, toHighEnd, m_content->pivot()[axis]);
    }
    // For content longer than the view, the low end's distance is the upper bound. With a view
    // from 0 to 200 and content from 20 to 520, the bounds are -320 and -20, so the content must
    // move by -20; from -150 to 350 they enclose 0, and nothing is needed.
    return Math::Clamp(0.0f, toHighEnd, toLowEnd);
}

void ScrollView::Move(int32_t axis, float distance)
{
    if (distance != 0) {
        Vector2 position = m_content->anchoredPosition();
        position[axis] += distance;
        m_content->SetAnchoredPosition(position);
        m_hasMoved = true;
        OnContentMoved();
    }
}

void ScrollView::MoveWithinEnds(int32_t axis, float distance)
{
    Move(axis, distance);
    // Twice, since the first correction may bring more content into being.
    Move(axis, Overshoot(axis));
    Move(axis, Overshoot(axis));
}

Rect ScrollView::ContentBounds() const
{
    const Vector2 scale = m_content->localScale().xy();
    const Rect rect = m_content->rect();
    return {m_content->localPosition().xy() + Scale(rect.min(), scale), Scale(rect.size(), scale)};
}

void ScrollView::Coast(int32_t axis, float seconds)
{
    if (float& left = m_wheelDistance[axis]; left != 0) {
        // At 60 frames a second each step takes 0.3 of what is left: 54 of 180, then 37.8 of 126.
        // The last bit under 1 goes whole, so that the distance reaches exactly 0.
        const float step = std::abs(left) < 1 ? left : left * std::min(seconds * kWheelResponse, 1.0f);
        // Taken off before the move, since OnContentMoved may call StopMovement, and subtracting
        // from the cleared distance would start it again.
        left -= step;
        MoveWithinEnds(axis, step);
        return;
    }
    float& speed = m_velocity[axis];
    const float overshoot = Overshoot(axis);
    if (std::abs(overshoot) <= kCloseEnough) {
        // The power makes the decay independent of the frame rate: 1000 falls to about 316 after
        // half a second.
        speed = std::abs(speed) < kRestingSpeed ? 0 : speed * std::pow(kSpeedKeptPerSecond, seconds);
        m_elastic ? Move(axis, speed * seconds) : MoveWithinEnds(axis, speed * seconds);
    } else if (m_elastic) {
        // Measured from the content's present place as 0, the result is this frame's step, and a
        // fling's speed carries into the spring.
        Move(axis, Math::SmoothDamp(0, overshoot, speed, kSpringSeconds, Math::kInfinity, seconds));
    } else {
        speed = 0;
        Move(axis, overshoot);
    }
}

} // namespace Engine
