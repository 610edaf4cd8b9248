#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"

#include <deque>
#include <utility>

namespace GOUtility {

enum class StationaryState : int32_t { Unknown, Stationary, Moving };

/// Whether the pose moved by more than `error`, as a distance and as an angle in radians alike.
bool CheckHasMoved(Engine::Vector3 prevPos, Engine::Quaternion prevRotation, Engine::Vector3 newPos,
                   Engine::Quaternion newRotation, float error);

/// Decides whether a pose that its owner feeds it has come to rest: it looks at most once a check interval, and calls
/// it stationary once it has stayed within the error for longer than the settle time.
class SimpleStationaryChecker {
public:
    StationaryState state() const { return m_state; }
    void Update(Engine::Vector3 newPos, Engine::Quaternion newRotation);
    void Reset();

    float m_toStationaryError = 0.1F;
    float m_toMovingError = 0.1F;
    float m_timeToStationary = 0.2F;
    float m_checkTime = 0.2F;

private:
    bool m_initialized = false;
    float m_stationaryTime = 0;
    float m_lastCheckTime = -9999;
    Engine::Vector3 m_prevPosition;
    Engine::Quaternion m_prevRotation;
    StationaryState m_state = StationaryState::Unknown;
};

/// The same for its own object, by its world pose; or by the sum of its recent moves, so that a swing about one place
/// counts as rest.
class GOU_StationaryChecker final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_StationaryChecker, Engine::Behaviour);

public:
    enum class Mode : int32_t { Simple, AccumulateDistance };

    StationaryState state() const { return m_state; }
    bool IsAccumulateMode() const { return m_mode == Mode::AccumulateDistance; }

    Mode m_mode = Mode::Simple;
    int32_t m_maxAccumulateCount = 10;
    float m_toStationaryError = 0.1F;
    float m_toMovingError = 0.1F;
    float m_timeToStationary = 0.2F;
    float m_checkTime = 0.2F;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void Remember();

    StationaryState m_state = StationaryState::Unknown;
    Engine::Vector3 m_prevPosition;
    Engine::Quaternion m_prevRotation;
    float m_lastCheckTime = -9999;
    float m_stationaryTime = 0;
    Mode m_lastMode = Mode::Simple;
    std::deque<std::pair<Engine::Vector3, float>> m_records;
};

} // namespace GOUtility
