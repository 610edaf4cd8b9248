/*
 * Moves an object along a commanded direction and reports its position to listeners at a limited
 * rate. The controller writes a command, `OnFrame` carries it out through `PostFixDestPosition`,
 * and the end flag makes a later frame erase the command and raise a last move or a stop.
 * Subclasses supply velocity and slowdown time for that last step; with the zeros of this class a
 * drag ends in `onStop`.
 */
#include "game/tools/joystick/JoystickTarget.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/gfx/DynamicGizmos.h"

namespace TansyGame {

ENGINE_REGISTER(JoystickTarget)
{
    type.Field("m_speed", &Self::m_speed).Optional();
    type.Field("m_refreshFrequency", &Self::m_refreshFrequency).Optional();
    type.Field("m_moveThreshold", &Self::m_moveThreshold).Optional();
    type.Method("OnSpawned", &JoystickTarget::OnSpawned);
    type.Method("OnDespawned", &JoystickTarget::OnDespawned);
}

namespace {

constexpr float kFinalStepShare = 0.75f;
constexpr float kShortest = 1e-5f;
/// The size of the dot by which the editor shows the target.
constexpr float kGizmoPixels = 8;

} // namespace

void JoystickTarget::OnCreate()
{
    // Kept for `OnDespawned`, which puts the object back here.
    m_initPosition = transform()->position();
}

void JoystickTarget::OnFirstFrame()
{
    m_lastRefreshPosition = GetPosition();
}

Vector3 JoystickTarget::GetPosition()
{
    return transform()->position();
}

void JoystickTarget::SetPosition(Vector3 position)
{
    transform()->SetPosition(position);
}

// Nothing blocks the way in this class, so the hit is the wanted end itself.
bool JoystickTarget::CanMoveTo(Vector3 /*start*/, Vector3 end, Vector3& hit)
{
    hit = end;
    return true;
}

// The returned point is the one reported, so an override that corrects the step must return the
// corrected position.
Vector3 JoystickTarget::PostFixDestPosition(Vector3 /*startPos*/, Vector3 newPos)
{
    SetPosition(newPos);
    return newPos;
}

void JoystickTarget::Write_JoystickCmd(Vector2 dir, std::optional<Vector3> position3d, bool isFirstDrag)
{
    // `m_dragReversed` is left alone, so repeating a command whose point is still behind raises no
    // second stop.
    m_dragDirection = dir;
    m_isDraging = true;
    m_isFirstDrag = isFirstDrag;
    m_dragPosition = position3d;
}

void JoystickTarget::Erase_JoystickCmd()
{
    m_isDraging = false;
    m_isFirstDrag = false;
    m_dragReversed = false;
    m_dragPosition.reset();
    m_dragDirection = Vector2(0, 0);
}

void JoystickTarget::Raise(JoystickTargetControlEvent& event, Vector3 point)
{
    // A standard exception from a listener is logged here, so that the rest of the frame's drag
    // state is still updated.
    try {
        event.Raise(point);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
    }
}

// Applies the step as well as computing it. On failure the result is zero, which `OnFrame` passes
// on to `onStop`.
bool JoystickTarget::TryGetFinalStepPosition(Vector3 start, Vector3& result)
{
    result = Vector3(0, 0, 0);
    const Vector3 velocity = GetVelocity();
    const float speed = Length(velocity);
    if (!(speed > 0)) {
        return false;
    }
    const float length = Length(m_lastDragDirection);
    // Too short a direction becomes zero instead of being divided by; the test below then fails.
    // That test also refuses a step against the current velocity.
    const Vector2 u = length > kShortest ? m_lastDragDirection / length : Vector2(0, 0);
    if (!(velocity.x * u.x + velocity.y * u.y > 0)) {
        return false;
    }
    // At speed 4 with a slowdown time of 0.2 the step is 4 * 0.2 * 0.75 = 0.6 units.
    const Vector2 step = u * (speed * GetSlowdownTime() * kFinalStepShare);
    if (step.x == 0 && step.y == 0) {
        return false;
    }
    result = PostFixDestPosition(start, start + Vector3(step.x, step.y, 0));
    return true;
}

void JoystickTarget::OnFrame()
{
    if (EngineUtils::isEditor()) {
        // The editor shows where the target last reported, as a dot of 8 pixels over the picture.
        const Ref<Gfx::DynamicGizmos> gizmos = Gfx::DynamicGizmos::sharedInstance();
        gizmos->DrawSphere(m_lastRefreshPosition, Gfx::DynamicGizmos::PixelToWorld(m_lastRefreshPosition, kGizmoPixels),
                           0);
    }
    if (m_isDraging) {
        const Vector3 start = GetPosition();
        const Vector2 dir = m_dragDirection;
        // A negative dot product means the drag point lies behind: at x = 5 with direction (1, 0),
        // a point at 4.8 gives -0.2. The first such frame raises one last step or stop, and the
        // following ones do nothing until the point is ahead again.
        if (m_dragPosition && (m_dragPosition->x - start.x) * dir.x + (m_dragPosition->y - start.y) * dir.y < 0) {
            if (m_dragReversed) {
                return;
            }
            m_dragReversed = true;
            Vector3 point;
            if (TryGetFinalStepPosition(start, point)) {
                Raise(onMove, point);
            } else {
                Raise(onStop, Vector3(0, 0, 0));
            }
            return;
        }
        m_dragReversed = false;
        const Vector3 newPos = PostFixDestPosition(start, start + Vector3(dir.x, dir.y, 0) * (m_speed * Time::delta()));
        const bool first = std::exchange(m_isFirstDrag, false);
        // With the defaults and a direction of length 1, the threshold of 0.5 is reached after
        // 0.125 s, before the 0.25 s between timed reports.
        if (first || m_lastRefreshTime <= 0 || Distance(newPos, m_lastRefreshPosition) >= m_moveThreshold) {
            m_lastRefreshPosition = newPos;
            m_lastRefreshTime = 1 / m_refreshFrequency;
            // Taken from the real movement, after any correction by `PostFixDestPosition`; the
            // final step follows it.
            m_lastDragDirection = Vector2(newPos.x - start.x, newPos.y - start.y);
            Raise(onMove, newPos);
        }
        if (m_lastRefreshTime > 0) {
            m_lastRefreshTime -= Time::unscaledDelta();
        }
    }
    if (m_isDragJustEnd) {
        m_isDragJustEnd = false;
        // Erasing the command leaves `m_lastDragDirection` alone, which the final step needs; it
        // is cleared only afterwards.
        Erase_JoystickCmd();
        Vector3 point;
        if (TryGetFinalStepPosition(GetPosition(), point)) {
            Raise(onMove, point);
        } else {
            Raise(onStop, point);
        }
        m_lastDragDirection = Vector2(0, 0);
        m_lastRefreshPosition = Vector3(0, 0, 0);
    }
}

void JoystickTarget::OnDespawned()
{
    SetPosition(m_initPosition);
    m_isDraging = false;
    m_isDragJustEnd = false;
    m_isFirstDrag = false;
    m_dragReversed = false;
    m_dragDirection = Vector2(0, 0);
    m_lastDragDirection = Vector2(0, 0);
    m_dragPosition.reset();
    m_lastRefreshTime = 0;
    m_lastRefreshPosition = Vector3(0, 0, 0);
    onMove.Reset();
    onStop.Reset();
}

} // namespace TansyGame
