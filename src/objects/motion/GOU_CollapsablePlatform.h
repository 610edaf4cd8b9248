#pragma once

#include "engine/core/Routine.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/types/Enum.h"
#include "engine/scene/Behaviour.h"
#include "kit/core/services/TimelineWrapper.h"

#include <optional>
#include <vector>

namespace Engine {
class Rigidbody;
}

namespace GOUtility {

class GOU_Shaker;
class GOU_SimpleMover;

/// A platform of rigid pieces that shakes, then breaks apart: the pieces fly off and fall, the invisible collider that
/// characters stand on drops away, and pieces that have fallen below the sleep height are frozen and hidden. Its
/// shaker and collider mover are the first among its children, itself included. Resetting rebuilds it in place.
class GOU_CollapsablePlatformController final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_CollapsablePlatformController, Engine::Behaviour);

public:
    enum class State : int32_t { Default, Shaking, Falling, Finished };

    /// A piece, and the pose it goes back to.
    struct Body {
        ENGINE_STRUCT(Body);

        Engine::Ref<Engine::Rigidbody> rigidbody;
        bool initialized = false;
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        Engine::Ref<Engine::SceneObject> go;

        /// Takes the pose of a piece that was listed without it.
        void CheckInit();
    };

    static constexpr int32_t MaxShakeWaveCount = 32;
    /// Sizes in the world are ten times those that weigh the pieces.
    static constexpr float WorldMetricScale = 0.1F;
    static constexpr float BodyMassDensity = 5;

    /// Shakes, then collapses; at once without a shaker or a shake time.
    void StartCollapse();
    void ResetToInitialStatus();
    /// Lists every body among its children, itself included, whose object draws a mesh, weighed by its size.
    void CollectBodies(float density);

    State state() const { return m_state; }
    Engine::Ref<GOU_SimpleMover> physicsMover() const { return m_colliderMover; }
    float curShakeTime() const { return m_curShakeTime; }
    const std::vector<Body>& bodies() const { return m_bodies; }

    Engine::Ref<GOU_SimpleMover> m_colliderMover;
    Engine::Ref<GOU_Shaker> m_shaker;
    /// Below it a falling piece stops; its size is also how far the collider drops.
    float m_bodySleepHeight = -200;
    /// (0, 0): no shaking.
    Engine::Vector2 m_shakeTimeRange{4, 8};
    /// How much each wave overlaps the one before, as a share of its length.
    Engine::Vector2 m_shakeWaveOffset;
    Engine::Vector2 m_shakeWaveTime{0.5F, 1.5F};
    /// (0, 0): as many as the shake time takes.
    Engine::Vector2Int m_shakeWaveCount;
    Engine::Vector2 m_collapseSpeedXZRange;
    Engine::Vector2 m_collapseSpeedYRange{0.5F, 1};
    Engine::Vector2 m_collapseSpeedScaleRange{10, 25};
    /// Radians per second.
    Engine::Vector2 m_angularVelocityScaleRange;
    Engine::Vector2 m_angularDragRange{0.1F, 0.5F};
    /// How finely the noise that varies the launch speed over the platform is sampled.
    Engine::Vector2 m_randomDistributionScale{0.1F, 0.2F};
    std::vector<Body> m_bodies;

protected:
    void OnCreate() override;

private:
    Engine::Routine Shaking();
    Engine::Routine CheckSleep();
    bool Shake(float powerScale);
    bool Collapse(bool forceResetBodies);
    void ResetBodies();
    void StopRoutines();

    float m_curShakeTime = 0;
    State m_state = State::Default;
    Engine::RoutineHandle m_shaking;
    Engine::RoutineHandle m_sleepChecking;
    OrvenKit::TimelineWrapper m_timeline;
};

ENGINE_ENUM(GOU_CollapsablePlatformController::State, Default, Shaking, Falling, Finished);

/// Collapses the platforms among its children one after another, with a random delay between two; it can be paused,
/// and tells where the next platform stands.
class GOU_CollapsablePlatformGroup final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_CollapsablePlatformGroup, Engine::Behaviour);

public:
    enum class State : int32_t { Default, Falling, Paused, Finished };

    void StartCollapse();
    /// Lists the platforms among its direct children again, and resets them.
    void ResetToInitialStatus();
    bool Pause();
    bool Resume();

    /// The top centre of the first platform's collider box.
    std::optional<Engine::Vector3> GetFirstPlatformCenter() const;
    /// That of the next platform to fall that has one.
    std::optional<Engine::Vector3> GetCurrentActivePlatformCenter() const;
    /// For scripts: the point, or the zero vector and false.
    bool Stub_GetFirstPlatformCenter(Engine::Vector3& center) const;
    bool Stub_GetCurrentActivePlatformCenter(Engine::Vector3& center) const;

    State state() const { return m_state; }
    int32_t platformCount() const { return static_cast<int32_t>(m_platforms.size()); }
    int32_t curActivePlatformIndex() const { return m_curActivePlatformIndex; }
    Engine::Vector2 collapseInterval() const { return m_collapseInterval; }
    void SetCollapseInterval(Engine::Vector2 interval) { m_collapseInterval = interval; }

    std::vector<Engine::Ref<GOU_CollapsablePlatformController>> m_platforms;
    /// Seconds between two platforms; (0, 0): none.
    Engine::Vector2 m_collapseInterval{1, 2};

protected:
    void OnCreate() override;

private:
    Engine::Routine Running();
    std::optional<Engine::Vector3> GetPlatformCenter(int32_t index) const;

    State m_state = State::Default;
    int32_t m_curActivePlatformIndex = -1;
    Engine::RoutineHandle m_running;
    OrvenKit::TimelineWrapper m_timeline;
};

ENGINE_ENUM(GOU_CollapsablePlatformGroup::State, Default, Falling, Paused, Finished);

} // namespace GOUtility
