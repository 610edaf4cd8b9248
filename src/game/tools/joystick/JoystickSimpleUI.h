#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/Handlers.h"
#include "game/Game.h"

#include <cstdint>
#include <optional>

namespace Engine {
class CanvasGroup;
class Image;
} // namespace Engine

namespace TansyGame {

/// Raised with a whole degree: 0 is the screen's right, counter-clockwise, 90 up.
using JoystickEvent = Engine::Event<int32_t>;

/// What the joystick controller hears of an on-screen stick.
class IJoystickUI {
public:
    virtual JoystickEvent& GetJoystickEventSlot_DragBegin() = 0;
    virtual JoystickEvent& GetJoystickEventSlot_Drag() = 0;
    virtual JoystickEvent& GetJoystickEventSlot_DragEnd() = 0;

protected:
    ~IJoystickUI() = default;
};

/// The on-screen stick of the battle: a base and a knob that follow the finger on the stick's touch area. A touch on
/// the activation area first moves the base under the finger. The knob stays within 0.4 of the base's size, a small
/// dead zone around the centre gives no direction, and a direction is raised only when it has turned by at least
/// `MinDragDegree`. The stick steers whether or not the joystick setting shows it.
class JoystickSimpleUI final : public Behaviour, public PressHandler, public DragHandler, public IJoystickUI {
    ENGINE_TYPE(JoystickSimpleUI, Behaviour);

public:
    static constexpr int32_t Default_MinDegreeToDrag = 5;
    static constexpr float Default_DeadZoneRatio = 0.15f;
    static constexpr float Default_DeadZoneLaunchScale = 2.5f;

    /// Shared by every stick; "Global.cfg" may set them in its section "joystick".
    static inline int32_t MinDragDegree = Default_MinDegreeToDrag;
    static inline float DeadZoneRatio = Default_DeadZoneRatio;
    static inline float DeadZoneLaunchScale = Default_DeadZoneLaunchScale;

    JoystickEvent& GetJoystickEventSlot_DragBegin() override { return m_onJoystickDragBegin; }
    JoystickEvent& GetJoystickEventSlot_Drag() override { return m_onJoystickDrag; }
    JoystickEvent& GetJoystickEventSlot_DragEnd() override { return m_onJoystickDragEnd; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override { OnDrag(e); }
    void OnDrag(const PointerEvent& e) override;

    /// The mean of the touch and the keyboard degrees where both are set, else the one set, else `fallback` or -1;
    /// raised by 360 while negative, so that no direction at all reads as 359.
    int32_t GetFinalDegree(std::optional<int32_t> fallback = std::nullopt) const;
    /// Shows the stick or makes it transparent, by the joystick setting, and while it is hidden.
    void OnRefreshJoystick();
    /// While a window stands over the battle, the stick would show through it as it fades in and out.
    void SetHidden(bool hidden);
    /// Back in the spawn pool: forgets its listeners and its direction.
    void OnDespawned();

    int32_t degree() const { return m_degree; }
    int32_t degreeKeyboard() const { return m_degreeKeyboard; }
    Vector2 inputVector() const { return m_inputVector; }
    bool centerMoved() const { return m_moveCenter; }

    Ref<Image> m_joystickRangeBG;
    Ref<Image> m_joystick;
    Ref<Image> m_activationArea;
    Ref<CanvasGroup> m_canvasGroup;

protected:
    void OnCreate() override;
    void OnTeardown() override;

private:
    void BindUI();
    void ReadSettings();
    void EndDrag();

    JoystickEvent m_onJoystickDragBegin;
    JoystickEvent m_onJoystickDrag;
    JoystickEvent m_onJoystickDragEnd;
    int32_t m_degree = -1;
    int32_t m_degreeKeyboard = -1;
    Vector2 m_inputVector;
    bool m_moveCenter = false;
    bool m_deadZoneEnlarged = false;
    bool m_hidden = false;
};

} // namespace TansyGame
