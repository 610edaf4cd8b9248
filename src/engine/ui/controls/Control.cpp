/*
 * Decides whether a control takes taps and how it looks while pressed, busy or disabled. Pointer
 * events only store the press state and the time of its change; Modify works out the dip from them
 * for each picture, and notes a scene change while it still moves. A BusyHold keeps its control
 * busy for as long as the hold lives.
 */
#include "engine/ui/controls/Control.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"

namespace Engine {
namespace {

constexpr float kPressSeconds = 0.06f;

} // namespace

ENGINE_REGISTER(Control)
{
    type.Field("interactable", &Control::m_interactable);
    type.Field("pressedScale", &Control::m_pressedScale);
    type.Field("pressedTint", &Control::m_pressedTint);
    type.Field("disabledTint", &Control::m_disabledTint);
    type.Property("busy", &Control::isBusy);
}

bool Control::isUsableOnceIdle() const
{
    // One enabled group that is not interactable, on this node or any above, is enough to refuse.
    for (Ref<Transform> node = transform(); node; node = node->parent()) {
        if (const CanvasGroup* group = FindEnabled<CanvasGroup>(*node); group && !group->interactable()) {
            return false;
        }
    }
    return m_interactable && isActiveAndEnabled();
}

void Control::Modify(CanvasState& state) const
{
    // Busy, it stays dipped under the finger and dims as one that takes no tap.
    if (!m_interactable || isBusy()) {
        state.tint *= m_disabledTint;
    }
    const float depth = isBusy() ? 1 : pressDepth();
    // Compares with the depth at rest: 1 when held or busy, otherwise 0.
    if (depth != (m_isPressed || isBusy() ? 1 : 0)) {
        // The dip follows the clock, which notes nothing: until it is over, the picture may not be kept.
        SceneChanges::Note();
    }
    if (depth > 0 && rectTransform()) {
        const float scale = Math::Lerp(1, m_pressedScale, depth);
        const Vector2 center = rectTransform()->rect().center();
        // The shift keeps the centre in place: at scale 0.95 a centre at 100 goes to 95, and 5 is
        // added.
        state.toCanvas = state.toCanvas * Matrix4x4::TRS(center * (1 - scale), {}, {scale, scale, 1});
        state.tint *= Lerp(Color::White(), m_pressedTint, depth);
    }
}

void Control::OnPointerDown(const PointerEvent&)
{
    SetPressed(isUsable());
}

void Control::OnPointerUp(const PointerEvent&)
{
    SetPressed(false);
}

void Control::OnDisabled()
{
    m_isPressed = false;
    // Drops the dip at once, so that it does not play on when enabled again.
    m_depthAtChange = 0;
}

BusyHold::BusyHold(Ref<Control> control) : m_control(control)
{
    if (m_control) {
        // A count, so that overlapping holds may end in any order.
        ++m_control->m_busyHolds;
        SceneChanges::Note();
    }
}

BusyHold::~BusyHold()
{
    if (m_control) {
        --m_control->m_busyHolds;
        SceneChanges::Note();
    }
}

float Control::pressDepth() const
{
    // Released after 0.03 seconds, a press has reached 0.5 and takes 0.03 seconds to rise again.
    const float change = (Time::unscaledNow() - m_changeTime) / kPressSeconds;
    return Math::Clamp01(m_isPressed ? m_depthAtChange + change : m_depthAtChange - change);
}

void Control::SetPressed(bool pressed)
{
    // Read before the time and the flag change, as it depends on both; otherwise the dip would
    // jump.
    m_depthAtChange = pressDepth();
    m_changeTime = Time::unscaledNow();
    m_isPressed = pressed;
    SceneChanges::Note();
}

} // namespace Engine
