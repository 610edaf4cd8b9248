/*
 * Moves an object along a straight line, either at a speed that ramps towards a target or by an
 * eased tween between two points. Starting a motion stores its start point, signed distance and
 * speed or timing and enables the behaviour; ManuallyUpdate, called by OnFrame or from outside,
 * then advances it. m_tweenMoving decides which of the two steppers runs, and both share
 * m_startPosition, m_distance and the speeds. Positions are kept in one space, local or world as
 * m_localSpace says, so the stored points have to be converted when that flag changes.
 */
#include "objects/motion/GOU_SimpleMover.h"

#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_SimpleMover)
{
    type.Field("m_manuallyUpdate", &GOU_SimpleMover::m_manuallyUpdate);
    type.Field("m_startNode", &GOU_SimpleMover::m_startNode);
    type.Field("m_endNode", &GOU_SimpleMover::m_endNode);
    type.Field("m_direction", &GOU_SimpleMover::m_direction);
    type.Field("m_basePosition", &GOU_SimpleMover::m_basePosition);
    type.Field("m_targetSpeed", &GOU_SimpleMover::m_targetSpeed);
    type.Field("m_acceleration", &GOU_SimpleMover::m_acceleration);
    type.Field("m_speedScale", &GOU_SimpleMover::m_speedScale);
    type.Field("m_localSpace", &GOU_SimpleMover::m_localSpace);
    type.Field("m_defaultEasyType", &GOU_SimpleMover::m_defaultEasyType);
    type.Field("onStart", &GOU_SimpleMover::onStart);
    type.Field("onFinish", &GOU_SimpleMover::onFinish);
    type.Field("onReset", &GOU_SimpleMover::onReset);
    type.Property("curSpeed", &GOU_SimpleMover::curSpeed);
    type.Property("cursor", &GOU_SimpleMover::cursor);
    type.Property("tweenMoving", &GOU_SimpleMover::tweenMoving);
    type.Method("Move_GUI", &GOU_SimpleMover::Move_GUI);
    type.Method("TweenToDistance_GUI", &GOU_SimpleMover::TweenToDistance_GUI);
    type.Method("TweenToStart_GUI", &GOU_SimpleMover::TweenToStart_GUI);
    type.Method("TweenToEnd_GUI", &GOU_SimpleMover::TweenToEnd_GUI);
    type.Method("TweenToBasePos_GUI", &GOU_SimpleMover::TweenToBasePos_GUI);
    type.Method("TweenToInitPos_GUI", &GOU_SimpleMover::TweenToInitPos_GUI);
    type.Method("TweenBetween_GUI", &GOU_SimpleMover::TweenBetween_GUI);
    type.Method("MoveAway", &GOU_SimpleMover::MoveAway);
    type.Method("MoveBack", &GOU_SimpleMover::MoveBack);
    type.Method("Stop", &GOU_SimpleMover::Stop);
    type.Method("SaveBasePose", &GOU_SimpleMover::SaveBasePose);
    type.Method("SaveInitPose", &GOU_SimpleMover::SaveInitPose);
    type.Method("ResetToBasePose", &GOU_SimpleMover::ResetToBasePose);
    type.Method("ResetToInitialStatus", &GOU_SimpleMover::ResetToInitialStatus);
}

namespace {

constexpr float kShortestDirection = 0.00001F;
// A squared distance, so it allows about 0.003 units.
constexpr float kOnNodeSquared = 0.00001F;
// Also squared: 0.00001 units.
constexpr float kPlacedSquared = 1e-10F;

// Gives the default vector for lengths too short to divide by, which UpdateDirection uses to tell
// that there is no direction. (0, 3, 4) becomes (0, 0.6, 0.8).
Vector3 Unit(Vector3 v)
{
    const float length = Length(v);
    return length < kShortestDirection ? Vector3() : v / length;
}

} // namespace

// Where the object is, and placing it, in the space the mover works in.

Vector3 GOU_SimpleMover::CurrentPosition() const
{
    return m_localSpace ? transform()->localPosition() : transform()->position();
}

void GOU_SimpleMover::Place(Vector3 position)
{
    if (m_localSpace) {
        transform()->SetLocalPosition(position);
    } else {
        transform()->SetPosition(position);
    }
}

// The node must not be null. In local space the value is relative to the node's own parent, so it
// matches the object's position only when both have the same parent.
Vector3 GOU_SimpleMover::NodePosition(const Ref<Transform>& node) const
{
    return m_localSpace ? node->localPosition() : node->position();
}

// Without two different nodes the stored m_direction is kept, so a configured direction still
// works although the result is false. Two nodes at the same place overwrite it with the default
// vector and also give false.
bool GOU_SimpleMover::UpdateDirection()
{
    if (!m_startNode || !m_endNode || m_startNode == m_endNode) {
        return false;
    }
    m_direction = Unit(NodePosition(m_endNode) - NodePosition(m_startNode));
    return m_direction != Vector3();
}

void GOU_SimpleMover::OnCreate()
{
    m_timeline = OrvenKit::TimelineWrapper(sceneObject());
    m_initPosition = CurrentPosition();
    m_startPosition = m_basePosition;
    UpdateDirection();
    // Without nodes the configured direction may have any length. Steps multiply it by a distance,
    // so it has to be of unit length.
    m_direction = Unit(m_direction);
}

// Leaves the tween times, the loop count and m_startPosition to the caller. Cursor equals distance
// and both speeds are equal afterwards, so the next speed step takes its idle exit.
void GOU_SimpleMover::ClearMotion()
{
    m_targetSpeed = 0;
    m_distance = 0;
    m_curSpeed = 0;
    m_cursor = 0;
    m_moveSign = 0;
    m_tweenMoving = false;
}

void GOU_SimpleMover::OnDisabled()
{
    ClearMotion();
    // Rebased so that the cleared cursor of 0 stands for the present place.
    m_startPosition = CurrentPosition();
    m_tweenTotalTime = 0;
}

void GOU_SimpleMover::OnFrame()
{
    if (!m_manuallyUpdate) {
        ManuallyUpdate(m_timeline.deltaTime());
    }
}

// Speed moves.

bool GOU_SimpleMover::Move(float signedDistance, float targetSpeed)
{
    // A running tween owns the motion; a speed move is refused until it has ended or been stopped.
    if (signedDistance == 0 || m_tweenMoving) {
        return false;
    }
    float target = m_targetSpeed;
    // A negative speed means none was given: m_targetSpeed is kept, or, if that is not positive,
    // the distance serves as the speed. A move of -5 then runs at 5 units a second.
    if (targetSpeed < 0) {
        if (target <= 0) {
            target = std::abs(signedDistance);
        }
    } else {
        target = targetSpeed;
    }
    target = std::max(target, 0.0F);
    // A move that has no speed and is given none would hold the mover enabled without ever getting anywhere.
    if (target == 0 && m_curSpeed == 0) {
        return false;
    }
    SetEnabled(true);
    // Listeners run before the direction and start are read, so one that shifts the object or a
    // node changes where the move begins.
    onStart.Invoke();
    UpdateDirection();
    m_cursor = 0;
    m_distance = signedDistance;
    m_startPosition = CurrentPosition();
    // m_curSpeed is left alone, so a move begun during another ramps on from the present speed.
    m_targetSpeed = target;
    m_moveSign = signedDistance >= 0 ? 1.0F : -1.0F;
    return true;
}

void GOU_SimpleMover::Stop()
{
    if (!enabled()) {
        return;
    }
    UpdateDirection();
    // Dropping the distance lets the object slide past its goal while it slows. The sign has to be
    // taken first, as the speed step then has only m_moveSign to tell which way to go.
    if (m_distance != 0) {
        m_moveSign = m_distance >= 0 ? 1.0F : -1.0F;
        m_distance = 0;
    }
    if (m_curSpeed != 0) {
        m_targetSpeed = 0;
    }
    // A tween is dropped without a ramp, and this path returns before onFinish.
    if (m_tweenMoving) {
        m_tweenMoving = false;
        m_distance = 0;
        m_tweenTotalTime = 0;
        m_tweenTime = 0;
        m_curSpeed = m_targetSpeed;
        return;
    }
    if (m_curSpeed == 0) {
        // Nothing to slow down: the move is halted now, or it would run on unbounded.
        m_targetSpeed = 0;
        onFinish.Invoke();
        SetEnabled(false);
    }
}

// Tweens.

bool GOU_SimpleMover::StartTween(float length, float signedDistance, EaseType easyType, float time, int32_t loopCount)
{
    // A given time wins, then the target speed, then the current speed, else one second. A length
    // of 10 at a target speed of 4 lasts 2.5 seconds.
    float duration = 1;
    if (time > 0) {
        duration = time;
    } else if (m_targetSpeed != 0) {
        duration = length / std::abs(m_targetSpeed);
    } else if (m_curSpeed != 0) {
        duration = length / std::abs(m_curSpeed);
    }
    SetEnabled(true);
    // The callers have already set both end points, so a listener that moves the object here does
    // not alter the path.
    onStart.Invoke();
    m_distance = signedDistance;
    m_tweenTime = 0;
    m_tweenTotalTime = duration;
    m_tweenMoving = true;
    m_curSpeed = m_targetSpeed;
    m_easyType = easyType;
    m_tweenLoopCount = loopCount;
    return true;
}

bool GOU_SimpleMover::TweenToPos(Vector3 target, EaseType easyType, float time)
{
    UpdateDirection();
    const Vector3 start = CurrentPosition();
    if (start == target) {
        return false;
    }
    m_startPosition = start;
    m_endPosition = target;
    const float length = Length(target - start);
    return StartTween(length, length, easyType, time, 0);
}

bool GOU_SimpleMover::TweenToBasePos(EaseType easyType, float time)
{
    return TweenToPos(m_basePosition, easyType, time);
}

bool GOU_SimpleMover::TweenToInitPos(EaseType easyType, float time)
{
    return TweenToPos(m_initPosition, easyType, time);
}

bool GOU_SimpleMover::TweenToDistance(float signedDistance, EaseType easyType, float time, int32_t loopCount)
{
    if (signedDistance == 0) {
        return false;
    }
    UpdateDirection();
    m_startPosition = CurrentPosition();
    m_endPosition = m_startPosition + m_direction * signedDistance;
    // The duration needs the unsigned length; the sign is already in m_endPosition, which lies
    // behind the start for a negative distance.
    return StartTween(std::abs(signedDistance), signedDistance, easyType, time, loopCount);
}

bool GOU_SimpleMover::TweenBetween(Vector3 start, Vector3 end, EaseType easyType, float time, int32_t loopCount)
{
    if (start == end) {
        return false;
    }
    m_startPosition = start;
    m_endPosition = end;
    // The object jumps to the start at once, not at the first step.
    Place(start);
    const float length = Length(end - start);
    return StartTween(length, length, easyType, time, loopCount);
}

bool GOU_SimpleMover::TweenToStart(EaseType easyType, float time, int32_t loopCount)
{
    // UpdateDirection has to come first: it proves the nodes are not null before one is read.
    return UpdateDirection() && TweenBetween(CurrentPosition(), NodePosition(m_startNode), easyType, time, loopCount);
}

bool GOU_SimpleMover::TweenToEnd(EaseType easyType, float time, int32_t loopCount)
{
    return UpdateDirection() && TweenBetween(CurrentPosition(), NodePosition(m_endNode), easyType, time, loopCount);
}

bool GOU_SimpleMover::TweenBetween(EaseType easyType, float time, int32_t loopCount)
{
    if (!UpdateDirection()) {
        return false;
    }
    const Vector3 start = NodePosition(m_startNode);
    const Vector3 end = NodePosition(m_endNode);
    // An object already at the end node travels back to the start node, so repeated calls
    // alternate between the two.
    if (LengthSquared(CurrentPosition() - end) < kOnNodeSquared) {
        return TweenBetween(end, start, easyType, time, loopCount);
    }
    return TweenBetween(start, end, easyType, time, loopCount);
}

void GOU_SimpleMover::TweenBetween_GUI(EaseType easyType, float /*time*/, int32_t loopCount)
{
    // The given time is ignored; -1 makes StartTween derive the duration from the speeds.
    TweenBetween(easyType, -1, loopCount);
}

// Stepping.

void GOU_SimpleMover::ManuallyUpdate(float deltaTime)
{
    // This scales time, not just speed, so ramps and tweens shorten too: at a scale of 2, a frame
    // of 0.02 counts as 0.04.
    const float step = deltaTime * m_speedScale;
    if (m_tweenMoving) {
        UpdateTween(step);
    } else {
        UpdateSpeedMove(step);
    }
}

void GOU_SimpleMover::UpdateTween(float step)
{
    bool finished = false;
    // Surplus time is carried into the next pass, which starts again from m_startPosition. With a
    // total of 1, a time of 2.3 and 3 loops left, it goes on at 0.3 with 1 left. A count of n
    // gives n + 1 passes; a negative one is not counted down and repeats without end.
    while (m_tweenTime >= m_tweenTotalTime) {
        if (m_tweenLoopCount == 0) {
            m_tweenTime = m_tweenTotalTime;
            finished = true;
            break;
        }
        m_tweenTime -= m_tweenTotalTime;
        if (m_tweenLoopCount > 0) {
            --m_tweenLoopCount;
        }
    }
    const OrvenKit::Interpolate::Function ease = OrvenKit::Interpolate::Ease(m_easyType);
    // No ease function means linear.
    const float eased = ease ? ease(0, 1, m_tweenTime, m_tweenTotalTime) : m_tweenTime / m_tweenTotalTime;
    // Eases that overshoot are held at the end points: 1.1 becomes 1.
    const float t = std::clamp(eased, 0.0F, 1.0F);
    const Vector3 target = m_startPosition + (m_endPosition - m_startPosition) * t;
    if (LengthSquared(CurrentPosition() - target) > kPlacedSquared) {
        Place(target);
    }
    // Time advances after placing, so the first step shows the start and the end is noticed one
    // step after it is reached. A total of 0.1 in steps of 0.05 finishes on the third step.
    m_tweenTime += step;
    if (finished) {
        onFinish.Invoke();
        SetEnabled(false);
    }
}

void GOU_SimpleMover::UpdateSpeedMove(float step)
{
    if (m_cursor == m_distance && m_curSpeed == m_targetSpeed) {
        SetEnabled(false);
        return;
    }
    bool halted = false;
    if (m_curSpeed > m_targetSpeed) {
        // Held at the target so the ramp cannot pass it. From speed 3 to 0 with acceleration 10
        // and steps of 0.1 it goes 2, 1, 0, and the last one sets halted.
        m_curSpeed = std::max(m_curSpeed - step * m_acceleration, m_targetSpeed);
        halted = m_curSpeed == 0 && m_targetSpeed == 0;
    } else if (m_curSpeed < m_targetSpeed) {
        m_curSpeed = std::min(m_curSpeed + step * m_acceleration, m_targetSpeed);
    }
    if (m_distance != 0) {
        m_moveSign = m_distance >= 0 ? 1.0F : -1.0F;
        m_cursor += step * m_curSpeed * m_moveSign;
        // The comparison turns with the sign. For a distance of -2, a cursor of -1.9 at speed 3
        // and a step of 0.1 gives -2.2, which counts as arrived, and the object is placed at
        // exactly -2.
        if (m_distance > 0 ? m_cursor >= m_distance : m_cursor <= m_distance) {
            const Vector3 end = m_startPosition + m_direction * m_distance;
            m_targetSpeed = 0;
            m_curSpeed = 0;
            m_cursor = 0;
            Place(end);
            m_startPosition = CurrentPosition();
            SetEnabled(false);
            return;
        }
    } else {
        // No distance means no goal: the object goes on from the same start until its speed has
        // ramped down to 0.
        m_cursor += step * m_curSpeed * m_moveSign;
    }
    Place(m_startPosition + m_direction * m_cursor);
    // Checked after placing, so listeners find the object at its resting place.
    if (halted) {
        onFinish.Invoke();
        SetEnabled(false);
    }
}

// Poses.

void GOU_SimpleMover::SaveBasePose()
{
    UpdateDirection();
    m_basePosition = CurrentPosition();
    // Saving a pose also ends any motion, and the start is then rebased to the saved place.
    ClearMotion();
    m_startPosition = CurrentPosition();
}

void GOU_SimpleMover::SaveInitPose()
{
    UpdateDirection();
    m_initPosition = CurrentPosition();
    ClearMotion();
    m_startPosition = CurrentPosition();
}

void GOU_SimpleMover::ResetToBasePose()
{
    UpdateDirection();
    Place(m_basePosition);
    // The behaviour is not disabled here; with the motion cleared, the next speed step does that.
    ClearMotion();
    m_tweenTime = 0;
    m_tweenTotalTime = 0;
    m_tweenLoopCount = 0;
    m_startPosition = m_basePosition;
}

void GOU_SimpleMover::ResetToInitialStatus()
{
    m_timeline.Reset();
    UpdateDirection();
    Place(m_initPosition);
    ClearMotion();
    m_tweenTime = 0;
    m_tweenTotalTime = 0;
    m_tweenLoopCount = 0;
    m_startPosition = m_initPosition;
    // Comes last, so listeners see the object placed and the motion cleared.
    onReset.Invoke();
}

// To be called after m_localSpace has changed, since the new value picks the matrix. Without a
// parent both spaces are the same and the points stay as they are.
void GOU_SimpleMover::OnLocalSpaceChanged()
{
    const Ref<Transform> parent = transform()->parent();
    if (parent) {
        const Matrix4x4 toSpace = m_localSpace ? parent->worldToLocal() : parent->localToWorld();
        for (Vector3* point : {&m_basePosition, &m_initPosition, &m_startPosition, &m_endPosition}) {
            *point = toSpace.MultiplyPoint(*point);
        }
        if (m_direction != Vector3()) {
            // A direction must not take up the parent's translation, hence MultiplyVector; the
            // parent's scale can change its length, hence Unit.
            m_direction = Unit(toSpace.MultiplyVector(m_direction));
        }
    }
    UpdateDirection();
}

} // namespace GOUtility
