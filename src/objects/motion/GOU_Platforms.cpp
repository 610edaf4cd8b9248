/*
 * Computes where three kinds of platform should be at each step and hands the pose back as the
 * goal of UpdateMovement. The first kind runs single moves: MoveTo sets one up, UpdateMovement
 * advances it and marks the arrival, and the next OnFrame closes it and tells the listeners. The
 * second derives its pose from the time on its timeline, and the third from what the listeners of
 * its event do to the object's transform. All three remember where they started, and an overridden
 * start, when in use, takes its place on a reset.
 */
#include "objects/motion/GOU_Platforms.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GOUtility {

using namespace Engine;

// The strings are written apart from the members they stand for, so renaming a member in C++
// leaves its registered name as it was. MoveTo is not registered; moves are reached through
// MoveFoward, MoveBack and DoCommand.
ENGINE_REGISTER(GOU_SimpleMovePlatform)
{
    type.Field("Mover", &GOU_SimpleMovePlatform::Mover);
    type.Field("m_useOverridedInitPose", &GOU_SimpleMovePlatform::m_useOverridedInitPose);
    type.Field("m_overridedInitPosition", &GOU_SimpleMovePlatform::m_overridedInitPosition);
    type.Field("m_overridedInitRotation", &GOU_SimpleMovePlatform::m_overridedInitRotation);
    type.Field("m_maxSpeed", &GOU_SimpleMovePlatform::m_maxSpeed);
    type.Field("m_acceleration", &GOU_SimpleMovePlatform::m_acceleration);
    type.Field("m_moveForwardTagName", &GOU_SimpleMovePlatform::m_moveForwardTagName);
    type.Field("m_moveBackTagName", &GOU_SimpleMovePlatform::m_moveBackTagName);
    type.Field("m_sidePosition", &GOU_SimpleMovePlatform::m_sidePosition);
    type.Field("onStart", &GOU_SimpleMovePlatform::onStart);
    type.Field("onStop", &GOU_SimpleMovePlatform::onStop);
    type.Field("onDestroy", &GOU_SimpleMovePlatform::onDestroy);
    type.Field("onResetToInitialStatus", &GOU_SimpleMovePlatform::onResetToInitialStatus);
    type.Method("MoveFoward", &GOU_SimpleMovePlatform::MoveFoward);
    type.Method("MoveBack", &GOU_SimpleMovePlatform::MoveBack);
    type.Method("DoCommand", &GOU_SimpleMovePlatform::DoCommand);
    type.Method("SaveCurrentSidePosition", &GOU_SimpleMovePlatform::SaveCurrentSidePosition);
    type.Method("SaveOverridedInitPosition", &GOU_SimpleMovePlatform::SaveOverridedInitPosition);
    type.Method("ClearOverridedInitPosition", &GOU_SimpleMovePlatform::ClearOverridedInitPosition);
    type.Method("ResetToInitialStatus", &GOU_SimpleMovePlatform::ResetToInitialStatus);
    type.Property("moveDirection", &GOU_SimpleMovePlatform::moveDirection);
    type.Property("moveDistance", &GOU_SimpleMovePlatform::moveDistance);
    type.Property("curMoveSpeed", &GOU_SimpleMovePlatform::curMoveSpeed);
    type.Property("isMoving", &GOU_SimpleMovePlatform::isMoving);
}

ENGINE_REGISTER(GOU_SimplePeriodicPlatform)
{
    type.Field("Mover", &GOU_SimplePeriodicPlatform::Mover);
    type.Field("m_useOverridedInitPose", &GOU_SimplePeriodicPlatform::m_useOverridedInitPose);
    type.Field("m_overridedInitPosition", &GOU_SimplePeriodicPlatform::m_overridedInitPosition);
    type.Field("m_overridedInitRotation", &GOU_SimplePeriodicPlatform::m_overridedInitRotation);
    type.Field("m_translationAxis", &GOU_SimplePeriodicPlatform::m_translationAxis);
    type.Field("m_translationPeriod", &GOU_SimplePeriodicPlatform::m_translationPeriod);
    type.Field("m_translationSpeed", &GOU_SimplePeriodicPlatform::m_translationSpeed);
    type.Field("m_rotationAxis", &GOU_SimplePeriodicPlatform::m_rotationAxis);
    type.Field("m_rotationSpeed", &GOU_SimplePeriodicPlatform::m_rotationSpeed);
    type.Field("m_oscillationAxis", &GOU_SimplePeriodicPlatform::m_oscillationAxis);
    type.Field("m_oscillationPeriod", &GOU_SimplePeriodicPlatform::m_oscillationPeriod);
    type.Field("m_oscillationSpeed", &GOU_SimplePeriodicPlatform::m_oscillationSpeed);
    type.Method("SaveOverridedInitPosition", &GOU_SimplePeriodicPlatform::SaveOverridedInitPosition);
    type.Method("ClearOverridedInitPosition", &GOU_SimplePeriodicPlatform::ClearOverridedInitPosition);
    type.Method("ResetToInitialStatus", &GOU_SimplePeriodicPlatform::ResetToInitialStatus);
}

ENGINE_REGISTER(GOU_AnimationPlatform)
{
    type.Field("Mover", &GOU_AnimationPlatform::Mover);
    type.Field("m_useOverridedInitPosition", &GOU_AnimationPlatform::m_useOverridedInitPosition);
    type.Field("m_overridedInitPosition", &GOU_AnimationPlatform::m_overridedInitPosition);
    type.Field("onUpdateAnimationMovement", &GOU_AnimationPlatform::onUpdateAnimationMovement);
    type.Method("SaveOverridedInitPosition", &GOU_AnimationPlatform::SaveOverridedInitPosition);
    type.Method("ClearOverridedInitPosition", &GOU_AnimationPlatform::ClearOverridedInitPosition);
    type.Method("ResetToInitialStatus", &GOU_AnimationPlatform::ResetToInitialStatus);
}

namespace {

// Squared distance up to which a new move has nowhere to go: about 0.003 units.
constexpr float kArrivedSquared = 0.00001F;
// Squared distance up to which a running move counts as arrived: 0.01 units.
constexpr float kAheadSquared = 0.0001F;
constexpr float kShortestAxis = 0.00001F;
/// The part of a move that accelerates; the rest brakes.
constexpr float kAccelerating = 0.8F;
/// Braking never slows below this part of the top speed, so that a move always arrives.
constexpr float kSlowest = 0.05F;

// An axis left at zero gives the zero vector instead of a division by zero, so the motion along or
// about it vanishes. (0, 3, 0) gives (0, 1, 0).
Vector3 UnitAxis(Vector3 axis)
{
    const float length = Length(axis);
    return length < kShortestAxis ? Vector3() : axis / length;
}

/// The mover on this object, made steered by `controller` unless another steers it.
Ref<PlatformMover> AdoptMover(Component& controller)
{
    const Ref<PlatformMover> mover = controller.GetComponent<PlatformMover>();
    // A mover that already has a controller keeps it, yet is still returned, so the caller may
    // hold a mover that it does not steer.
    if (mover && !mover->controller()) {
        mover->SetController(&controller);
    }
    return mover;
}

} // namespace

// The move platform.

void GOU_SimpleMovePlatform::OnCreate()
{
    if (!Mover) {
        Mover = GetComponentInChildren<PlatformMover>(Inactive::Include);
    } else {
        Mover->SetController(this);
    }
}

void GOU_SimpleMovePlatform::OnFirstFrame()
{
    // The starting pose is read before the reset, which may take the platform to the overridden
    // pose. Read afterwards, the place it had in the scene would be lost to a later
    // ClearOverridedInitPosition.
    m_originalPosition = transform()->position();
    m_originalRotation = transform()->rotation();
    if (m_useOverridedInitPose) {
        ResetToInitialStatus();
    }
}

void GOU_SimpleMovePlatform::OnTeardown()
{
    onDestroy.Invoke();
}

// Goes back in position only, since a move leaves the rotation alone. Tag 1 makes TagName give the
// name of the backward move to onStart and onStop.
bool GOU_SimpleMovePlatform::MoveBack()
{
    return MoveTo(m_useOverridedInitPose ? m_overridedInitPosition : m_originalPosition, 1);
}

void GOU_SimpleMovePlatform::DoCommand(std::string name)
{
    if (name.empty()) {
        return;
    }
    // An empty tag name matches no command. The forward name is tested first, so it wins when both
    // names are the same.
    if (!m_moveForwardTagName.empty() && Text::EqualsIgnoreCase(name, m_moveForwardTagName)) {
        MoveFoward();
    } else if (!m_moveBackTagName.empty() && Text::EqualsIgnoreCase(name, m_moveBackTagName)) {
        MoveBack();
    }
}

// Makes the present place the goal of later MoveFoward calls. A move under way keeps its own copy
// of the destination.
void GOU_SimpleMovePlatform::SaveCurrentSidePosition()
{
    m_sidePosition = transform()->position();
}

void GOU_SimpleMovePlatform::SaveOverridedInitPosition()
{
    m_overridedInitPosition = transform()->position();
    m_overridedInitRotation = transform()->rotation();
    m_useOverridedInitPose = true;
}

void GOU_SimpleMovePlatform::ClearOverridedInitPosition()
{
    m_overridedInitPosition = {};
    m_overridedInitRotation = Quaternion::Identity();
    m_useOverridedInitPose = false;
}

void GOU_SimpleMovePlatform::SetDestPosition(Vector3 position)
{
    m_sidePosition = position;
    UpdateMoveDirection();
}

// Drops a move under way without an onStop. The mover is switched on because both a refused and a
// finished move leave it disabled, and the listeners are told last, when the mover has already
// been given its pose.
void GOU_SimpleMovePlatform::ResetToInitialStatus()
{
    m_moveDistance = 0;
    m_deceleration = 0;
    m_moving.reset();
    m_moveSpeed = 0;
    m_tag = 0;
    if (Mover) {
        Mover->SetEnabled(true);
        Mover->SetPosition(m_useOverridedInitPose ? m_overridedInitPosition : m_originalPosition);
        Mover->SetRotation(m_useOverridedInitPose ? m_overridedInitRotation : m_originalRotation);
    }
    onResetToInitialStatus.Invoke();
}

// A distance of 0 is the sign by which MoveTo refuses the move, and it also keeps the division
// away from a length near zero. With (3, 0, 4) left to go, the distance is 5 and the direction
// (0.6, 0, 0.8).
void GOU_SimpleMovePlatform::UpdateMoveDirection()
{
    const Vector3 toGo = m_destPosition - transform()->position();
    if (LengthSquared(toGo) > kArrivedSquared) {
        m_moveDistance = Length(toGo);
        m_moveDirection = toGo / m_moveDistance;
    } else {
        m_moveDistance = 0;
        m_moveDirection = {};
    }
}

// Replaces any move under way, which then gets no onStop. The start, distance and direction stored
// here are what UpdateMovement measures its progress against.
bool GOU_SimpleMovePlatform::MoveTo(Vector3 destPosition, int32_t tag)
{
    m_moving.reset();
    // Zero means that the braking rate has not been worked out yet; UpdateMovement does so when
    // the move enters its braking part.
    m_deceleration = 0;
    m_tag = tag;
    m_startPosition = Mover ? Mover->position() : transform()->position();
    m_destPosition = destPosition;
    UpdateMoveDirection();
    // Without a top speed it would never get anywhere, whatever the acceleration.
    if (m_moveDistance <= 0 || m_maxSpeed <= 0) {
        if (Mover) {
            Mover->SetEnabled(false);
        }
        return false;
    }
    // Listeners run while isMoving is still false, since the flag is set only after them.
    onStart.Invoke(TagName());
    m_moving = true;
    if (Mover) {
        Mover->SetEnabled(true);
    }
    // With an acceleration the move starts from rest; without one it has its top speed from the
    // first step and keeps it.
    m_moveSpeed = m_acceleration > 0 ? 0 : m_maxSpeed;
    return true;
}

void GOU_SimpleMovePlatform::UpdateMovement(Vector3& goalPosition, Quaternion& goalRotation, float deltaTime)
{
    const Vector3 current = Mover ? Mover->position() : transform()->position();
    goalPosition = current;
    goalRotation = Mover ? Mover->rotation() : transform()->rotation();
    // An unset value differs from true as well, so both an idle platform and one whose arrival
    // still waits for OnFrame keep their current pose.
    if (m_moving != true) {
        return;
    }
    float speed = m_moveSpeed;
    if (m_acceleration > 0) {
        // The stage is chosen by the distance covered, not by time: a move of 10 units speeds up
        // until it is 8 units from its start.
        if (Distance(current, m_startPosition) <= kAccelerating * m_moveDistance) {
            m_moveSpeed = std::min(m_maxSpeed, m_moveSpeed + m_acceleration * deltaTime);
            speed = m_moveSpeed;
        } else {
            if (m_deceleration == 0) {
                // Braking from speed v to rest over a distance d takes v * v / (2 * d). At speed 4
                // with 2 of 10 units left, that is 16 / 4 = 4 units per second squared. It is
                // worked out once, from the speed at which braking begins.
                m_deceleration = m_moveSpeed * m_moveSpeed / (2 * (m_moveDistance - kAccelerating * m_moveDistance));
            }
            // `speed` was read before this line, so the slowing shows from the next step on.
            m_moveSpeed = std::max(m_moveSpeed - m_deceleration * deltaTime, kSlowest * m_maxSpeed);
        }
    }
    const Vector3 toGo = m_destPosition - current;
    // The dot product turns negative once the platform is past its destination, which then counts
    // as arrived instead of being chased backwards.
    if (LengthSquared(toGo) > kAheadSquared && Dot(toGo, m_moveDirection) > 0) {
        const Vector3 next = current + m_moveDirection * speed * deltaTime;
        // A step that would reach the full length of the move or pass it ends on the destination:
        // 9.9 units into a move of 10, a step of 0.3 gives 10, not 10.2. The step after that finds
        // nothing left to go and marks the arrival.
        goalPosition = LengthSquared(next - m_startPosition) < m_moveDistance * m_moveDistance ? next : m_destPosition;
        return;
    }
    goalPosition = m_destPosition;
    m_moving = false;
}

void GOU_SimpleMovePlatform::OnFrame()
{
    // Unset and true both differ from false, so only an arrival that has not been told yet gets
    // past this line.
    if (m_moving != false) {
        return;
    }
    // Cleared before onStop is told, so that a listener may call MoveTo at once and nothing here
    // undoes the new move.
    m_moving.reset();
    m_moveSpeed = 0;
    if (Mover) {
        Mover->SetPosition(m_destPosition);
        Mover->SetEnabled(false);
    }
    onStop.Invoke(TagName());
}

// The periodic platform.

void GOU_SimplePeriodicPlatform::OnCreate()
{
    // Read before the reset, so that the motion stays centred on the place in the scene and not on
    // the overridden pose.
    m_originalPosition = transform()->position();
    m_originalRotation = transform()->rotation();
    if (m_useOverridedInitPose) {
        ResetToInitialStatus();
    }
    // The mover on the object is taken whether or not one was given, so that a given one is steered too.
    if (const Ref<PlatformMover> own = AdoptMover(*this)) {
        Mover = own;
    }
    // The clock is taken from the mover's object when there is a mover, so this has to come after
    // the mover is settled.
    m_timeline = OrvenKit::TimelineWrapper(Mover ? Mover->sceneObject() : sceneObject());
}

void GOU_SimplePeriodicPlatform::SaveOverridedInitPosition()
{
    m_overridedInitPosition = transform()->position();
    m_overridedInitRotation = transform()->rotation();
    m_useOverridedInitPose = true;
}

void GOU_SimplePeriodicPlatform::ClearOverridedInitPosition()
{
    m_overridedInitPosition = {};
    m_overridedInitRotation = Quaternion::Identity();
    m_useOverridedInitPose = false;
}

void GOU_SimplePeriodicPlatform::ResetToInitialStatus()
{
    if (!Mover) {
        return;
    }
    Mover->SetPosition(m_useOverridedInitPose ? m_overridedInitPosition : m_originalPosition);
    Mover->SetRotation(m_useOverridedInitPose ? m_overridedInitRotation : m_originalRotation);
}

void GOU_SimplePeriodicPlatform::UpdateMovement(Vector3& goalPosition, Quaternion& goalRotation, float /*deltaTime*/)
{
    const float t = m_timeline.time();
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    // The sine runs through one cycle in 1 / m_translationSpeed seconds. With a speed of 0.25 and
    // a period of 10, the platform is 10 units out at 1 second, back at 2, and 10 units out on the
    // other side at 3.
    goalPosition = m_originalPosition +
                   UnitAxis(m_translationAxis) * std::sin(kTurn * m_translationSpeed * t) * m_translationPeriod;
    const Quaternion rocking =
        Quaternion::Euler(UnitAxis(m_oscillationAxis) * std::sin(kTurn * m_oscillationSpeed * t) * m_oscillationPeriod);
    // This axis is not brought to unit length, so its size counts: (0, 30, 0) at speed 2 turns 60
    // degrees per second and stands at 180 after 3 seconds.
    const Quaternion spin = Quaternion::Euler(m_rotationAxis * m_rotationSpeed * t);
    // The spin comes innermost and turns about the platform's own axes; the rocking comes
    // outermost and tilts the result as a whole. Another order would let the spin carry the
    // rocking axis round.
    goalRotation = rocking * m_originalRotation * spin;
}

// The animation platform.

void GOU_AnimationPlatform::OnCreate()
{
    m_initialPosition = transform()->position();
    if (m_useOverridedInitPosition) {
        ResetToInitialStatus();
    }
    // The mover on the object is taken whether or not one was given, so that a given one is steered too.
    if (const Ref<PlatformMover> own = AdoptMover(*this)) {
        Mover = own;
    }
}

void GOU_AnimationPlatform::OnFirstFrame()
{
    // The position is taken again at the first frame, so that a placement made since OnCreate
    // counts. With an override in use the earlier value stays, as the reset may have moved the
    // object since.
    if (!m_useOverridedInitPosition) {
        m_initialPosition = transform()->position();
    }
}

void GOU_AnimationPlatform::SaveOverridedInitPosition()
{
    m_overridedInitPosition = transform()->position();
    m_useOverridedInitPosition = true;
}

void GOU_AnimationPlatform::ClearOverridedInitPosition()
{
    m_overridedInitPosition = {};
    m_useOverridedInitPosition = false;
}

// Only the position is put back; the rotation stays as the animation left it.
void GOU_AnimationPlatform::ResetToInitialStatus()
{
    if (Mover) {
        Mover->SetPosition(m_useOverridedInitPosition ? m_overridedInitPosition : m_initialPosition);
    }
}

void GOU_AnimationPlatform::UpdateMovement(Vector3& goalPosition, Quaternion& goalRotation, float deltaTime)
{
    const Ref<Transform> own = transform();
    const Vector3 position = own->position();
    const Quaternion rotation = own->rotation();
    // Listeners pose the object itself, and that pose is then read as the goal. If none of them
    // moves it, the goal is the current pose and the platform stays.
    onUpdateAnimationMovement.Invoke(deltaTime);
    goalPosition = own->position();
    goalRotation = own->rotation();
    // The old pose is put back so that the mover still has the whole way to cover; left at the
    // goal, the object would have jumped there without it.
    own->SetPosition(position);
    own->SetRotation(rotation);
}

} // namespace GOUtility
