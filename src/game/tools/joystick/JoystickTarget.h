#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Game.h"

#include <optional>
#include <utility>

namespace TansyGame {

/// The world point where the target is, or would be.
using JoystickTargetControlEvent = Engine::Event<Vector3>;

/// What the joystick controller drives.
class IJoystickTarget {
public:
    virtual Vector3 GetPosition() = 0;
    virtual Vector3 GetVelocity() = 0;
    virtual float GetSlowdownTime() = 0;
    virtual void SetPosition(Vector3 position) = 0;
    virtual void Write_JoystickCmd(Vector2 dir, std::optional<Vector3> position3d, bool isFirstDrag = false) = 0;
    virtual void Erase_JoystickCmd() = 0;
    virtual void Write_JoystickCmdEnd() = 0;
    virtual void Erase_JoystickCmdEnd() = 0;
    virtual bool CanMoveTo(Vector3 start, Vector3 end, Vector3& hit) = 0;

protected:
    ~IJoystickTarget() = default;
};

/// What the stick steers: every frame of a drag it moves along the world direction at its speed, and reports where it
/// is through `onMove`, at most `m_refreshFrequency` times a second of real time unless it has gone `m_moveThreshold`
/// since the last report. When the drag ends it reports its last step, or `onStop`. A battle's hero overrides how a
/// position is applied, and turns each step into its own velocity.
class JoystickTarget : public Behaviour, public IJoystickTarget {
    ENGINE_TYPE(JoystickTarget, Behaviour);

public:
    /// World units a second.
    float m_speed = 4;
    /// Reports a second.
    float m_refreshFrequency = 4;
    /// World units that earn a report before its time.
    float m_moveThreshold = 0.5f;
    JoystickTargetControlEvent onMove;
    JoystickTargetControlEvent onStop;

    Vector3 GetPosition() override;
    Vector3 GetVelocity() override { return Vector3(0, 0, 0); }
    float GetSlowdownTime() override { return 0; }
    void SetPosition(Vector3 position) override;
    void Write_JoystickCmd(Vector2 dir, std::optional<Vector3> position3d, bool isFirstDrag = false) override;
    void Erase_JoystickCmd() override;
    void Write_JoystickCmdEnd() override { m_isDragJustEnd = true; }
    void Erase_JoystickCmdEnd() override { m_isDragJustEnd = false; }
    bool CanMoveTo(Vector3 start, Vector3 end, Vector3& hit) override;

    /// Applies a step and returns where it ended.
    virtual Vector3 PostFixDestPosition(Vector3 startPos, Vector3 newPos);
    virtual void OnSpawned() {}
    /// Back in the spawn pool: returns to where it was made, and forgets the drag and its listeners.
    virtual void OnDespawned();

    bool isDraging() const { return m_isDraging; }
    bool isDragJustEnd() const { return m_isDragJustEnd; }
    Vector2 dragDirection() const { return m_dragDirection; }
    Vector3 lastRefreshPosition() const { return m_lastRefreshPosition; }
    /// Reads the flag and clears it.
    bool isFirstDrag() { return std::exchange(m_isFirstDrag, false); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool TryGetFinalStepPosition(Vector3 start, Vector3& result);
    void Raise(JoystickTargetControlEvent& event, Vector3 point);

    bool m_isDraging = false;
    bool m_isDragJustEnd = false;
    bool m_isFirstDrag = false;
    bool m_dragReversed = false;
    Vector2 m_dragDirection;
    Vector2 m_lastDragDirection;
    std::optional<Vector3> m_dragPosition;
    float m_lastRefreshTime = 0;
    Vector3 m_lastRefreshPosition;
    Vector3 m_initPosition;
};

} // namespace TansyGame
