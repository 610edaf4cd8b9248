/*
 * Judges whether a pose is at rest by sampling it once per check interval and adding up the still
 * intervals until they exceed the settle time. One class is fed poses by its owner; the other is a
 * component that reads its own transform each frame and can also judge by a window of recent
 * positions. Both take their error from the current state, and the plain check in both compares a
 * pose with the one seen at the previous check, not with a fixed resting place.
 */
#include "objects/motion/GOU_StationaryChecker.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneTime.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace GOUtility {

using namespace Engine;

namespace {

constexpr float kSameRotation = 0.999999F;
constexpr float kRadiansToDegrees = 57.29578F;
constexpr float kDegreesToRadians = 0.017453292F;

// Separate errors for leaving and entering rest give hysteresis; Unknown is treated like Moving.
// With 0.3 to start moving and 0.1 to settle, a shift of 0.2 leaves a resting object at rest but
// keeps a moving one moving.
float Threshold(StationaryState state, float toMoving, float toStationary)
{
    return state == StationaryState::Stationary ? toMoving : toStationary;
}

} // namespace

ENGINE_REGISTER(GOU_StationaryChecker)
{
    type.Field("m_mode", &GOU_StationaryChecker::m_mode);
    type.Field("m_maxAccumulateCount", &GOU_StationaryChecker::m_maxAccumulateCount);
    type.Field("m_toStationaryError", &GOU_StationaryChecker::m_toStationaryError);
    type.Field("m_toMovingError", &GOU_StationaryChecker::m_toMovingError);
    type.Field("m_timeToStationary", &GOU_StationaryChecker::m_timeToStationary);
    type.Field("m_checkTime", &GOU_StationaryChecker::m_checkTime);
    type.Property("state", &GOU_StationaryChecker::state);
}

bool CheckHasMoved(Vector3 prevPos, Quaternion prevRotation, Vector3 newPos, Quaternion newRotation, float error)
{
    const Vector3 moved = newPos - prevPos;
    if (Dot(moved, moved) > error * error) {
        return true;
    }
    // A quaternion and its negation are the same rotation, hence the absolute value. The cap at 1
    // keeps rounding from pushing acos out of its domain.
    const float dot = std::min(std::abs(prevRotation.x * newRotation.x + prevRotation.y * newRotation.y +
                                        prevRotation.z * newRotation.z + prevRotation.w * newRotation.w),
                               1.0F);
    // A dot above the limit counts as no turn, so turns under about 0.0028 radians are ignored
    // however small the error is.
    const float angle = dot > kSameRotation ? 0 : 2 * std::acos(dot) * kRadiansToDegrees * kDegreesToRadians;
    return angle > error;
}

// The plain checker.

void SimpleStationaryChecker::Reset()
{
    m_initialized = false;
    m_state = StationaryState::Unknown;
    m_stationaryTime = 0;
    m_lastCheckTime = -9999;
    m_prevPosition = {};
    m_prevRotation = {};
}

void SimpleStationaryChecker::Update(Vector3 newPos, Quaternion newRotation)
{
    // The first pose after construction or Reset only becomes the baseline, since there is nothing
    // to compare it with.
    if (!m_initialized) {
        m_initialized = true;
        m_prevPosition = newPos;
        m_prevRotation = newRotation;
        m_state = StationaryState::Unknown;
        return;
    }
    const float now = SceneTime::sinceLoaded();
    if (now - m_lastCheckTime < m_checkTime) {
        return;
    }
    m_lastCheckTime = now;
    const float error = Threshold(m_state, m_toMovingError, m_toStationaryError);
    const bool moved = CheckHasMoved(m_prevPosition, m_prevRotation, newPos, newRotation, error);
    // The baseline follows at each check, moved or not, so a drift that stays under the error per
    // interval counts as rest.
    m_prevPosition = newPos;
    m_prevRotation = newRotation;
    if (moved) {
        m_stationaryTime = 0;
        m_state = StationaryState::Moving;
        return;
    }
    // The interval counts, not the time that passed.
    m_stationaryTime += m_checkTime;
    // The comparison is strict: with both times at 0.2, the first still check reaches 0.2 and
    // changes nothing, and the second reaches 0.4 and settles.
    if (m_state != StationaryState::Stationary && m_stationaryTime > m_timeToStationary) {
        m_state = StationaryState::Stationary;
    }
}

// The component.

void GOU_StationaryChecker::Remember()
{
    m_prevPosition = transform()->position();
    m_prevRotation = transform()->rotation();
}

void GOU_StationaryChecker::OnCreate()
{
    Remember();
}

void GOU_StationaryChecker::OnEnabled()
{
    // Movement made while disabled must not show up as a move at the first check.
    Remember();
    m_stationaryTime = 0;
}

void GOU_StationaryChecker::OnDisabled()
{
    // A time far in the past lets the first frame after enabling check at once instead of waiting
    // out an interval.
    m_lastCheckTime = -9999;
    m_state = StationaryState::Unknown;
    m_records.clear();
}

void GOU_StationaryChecker::OnFrame()
{
    const float now = SceneTime::sinceLoaded();
    // Evidence gathered in one mode means nothing in the other, so the count starts over and a
    // full interval passes before the next check. The state itself stays until then.
    if (m_mode != m_lastMode) {
        m_lastMode = m_mode;
        m_lastCheckTime = now;
        Remember();
        m_stationaryTime = 0;
        m_records.clear();
    }
    if (now - m_lastCheckTime < m_checkTime) {
        return;
    }
    m_lastCheckTime = now;
    const Vector3 position = transform()->position();
    const Quaternion rotation = transform()->rotation();
    const float error = Threshold(m_state, m_toMovingError, m_toStationaryError);

    if (m_mode == Mode::Simple) {
        const bool moved = CheckHasMoved(m_prevPosition, m_prevRotation, position, rotation, error);
        m_prevPosition = position;
        m_prevRotation = rotation;
        if (moved) {
            m_stationaryTime = 0;
            m_state = StationaryState::Moving;
            return;
        }
        m_stationaryTime += m_checkTime;
        if (m_state == StationaryState::Stationary) {
            return;
        }
    } else {
        // Room is made before the new record goes in, so a limit of 10 leaves at most 10 records.
        // A limit of 1 or less leaves just the newest, whose sum is zero.
        while (!m_records.empty() && static_cast<int32_t>(m_records.size()) >= m_maxAccumulateCount) {
            m_records.pop_front();
        }
        m_records.emplace_back(position, now);
        Vector3 sum;
        // Offsets from the oldest record are summed as vectors, so opposite ones cancel: x at 0,
        // 1, -1 sums to 0 and counts as rest, while 0, 1, 2 sums to 3 and counts as moving.
        // Rotation plays no part in this mode.
        for (size_t i = 1; i < m_records.size(); ++i) {
            sum = sum + (m_records[i].first - m_records.front().first);
        }
        if (Dot(sum, sum) < error) {
            m_stationaryTime += m_checkTime;
            if (m_state == StationaryState::Stationary) {
                return;
            }
        } else {
            m_stationaryTime = 0;
            m_state = StationaryState::Moving;
        }
    }
    // Both modes end here; after a move in the accumulating mode the time is zero, so a settle
    // time of zero or more keeps the state at Moving.
    if (m_state != StationaryState::Stationary && m_stationaryTime > m_timeToStationary) {
        m_state = StationaryState::Stationary;
    }
}

} // namespace GOUtility
