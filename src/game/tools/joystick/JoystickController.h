#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Game.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class Camera;
}

namespace TansyGame {

class JoystickSimpleUI;
class JoystickTarget;

/// Turns the on-screen stick into the steering of its target. The stick's begin, drag and end are queued as they come
/// and applied once a frame; each frame of a drag, the stick's screen direction becomes a world direction through the
/// camera, so a turning camera keeps the target's direction in step with the finger even while it rests.
class JoystickController final : public Behaviour {
    ENGINE_TYPE(JoystickController, Behaviour);

public:
    enum class JoystickState : int32_t { Begin = 0, Dragging = 1, End = 2 };

    struct JoystickCmd {
        JoystickState state = JoystickState::Begin;
        int32_t degree = 0;
        std::optional<Vector3> curPosition;
    };

    /// The world roll of a screen degree, in [0, 2π); 0 without a camera.
    static float WorldRoll(const Ref<Camera>& camera, int32_t degree);

    void JoystickUIDragBegin(int32_t degree) { m_joystickCmdList.push_back({JoystickState::Begin, degree, {}}); }
    void JoystickUIDrag(int32_t degree) { m_joystickCmdList.push_back({JoystickState::Dragging, degree, {}}); }
    void JoystickUIDragEnd(int32_t degree) { m_joystickCmdList.push_back({JoystickState::End, degree, {}}); }

    void BindUI();
    void UnbindUI();
    /// Back in the spawn pool: forgets the drag, and binds again on its next frame.
    void OnDespawned();

    bool joystickOn() const { return m_joystickOn; }
    Vector2 adjustedDragDirection() const { return m_curAdjustedDragDir2d; }

    Ref<Camera> m_mainCamera;
    Ref<JoystickTarget> m_target;
    Ref<JoystickSimpleUI> m_ui;

protected:
    void OnEnabled() override { BindUI(); }
    void OnDisabled() override { UnbindUI(); }
    void OnFrame() override;

private:
    void ApplyDirection();

    bool m_uiBinded = false;
    bool m_joystickOn = false;
    int32_t m_curJoystickDegree = 0;
    std::optional<Vector3> m_curDragPoint;
    Vector2 m_curAdjustedDragDir2d{1, 1};
    std::vector<JoystickCmd> m_joystickCmdList;
    std::vector<Engine::Subscription> m_uiDrags;
};

/// Makes the battle's joystick controller reachable: the one enabled centre registers itself.
class JoystickCenter final : public Behaviour {
    ENGINE_TYPE(JoystickCenter, Behaviour);

public:
    static Ref<JoystickCenter> sharedInstance() { return s_sharedInstance; }
    static bool valid() { return static_cast<bool>(s_sharedInstance); }

    Ref<JoystickController> controller() const { return _controller; }
    /// Hides the battle's stick, if there is one, or shows it again as the joystick setting has it.
    static void SetStickHidden(bool hidden);

    Ref<JoystickController> _controller;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static inline Ref<JoystickCenter> s_sharedInstance;
};

} // namespace TansyGame
