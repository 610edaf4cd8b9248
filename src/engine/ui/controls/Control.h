#pragma once

#include "engine/core/Event.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/events/Handlers.h"

namespace Engine {

/// Something the player works. It answers a finger by dipping and darkening, and dims while it is not interactable;
/// both only change how its branch is drawn, so they never fight with an animation.
class Control : public CanvasModifier, public PressHandler {
    ENGINE_TYPE(Control, CanvasModifier);

public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable)
    {
        if (std::exchange(m_interactable, interactable) != interactable) {
            SceneChanges::Note();
        }
    }

    /// Whether it is running and interactable, is not busy, and no canvas group above it says otherwise.
    bool isUsable() const { return isUsableOnceIdle() && !isBusy(); }
    /// The same but for a wait of its own: a busy button that takes taps again once its answer comes.
    bool isUsableOnceIdle() const;

    /// Whether what a tap on it asked for is still under way, as a request that waits for its answer: it then stays
    /// dipped as under a finger, and dimmed as one that takes no tap, and it takes none.
    bool isBusy() const { return m_busyHolds > 0; }

    void Modify(CanvasState& state) const override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

protected:
    void SetPressedScale(float scale)
    {
        m_pressedScale = scale;
        SceneChanges::Note();
    }
    void SetDisabledTint(Color tint)
    {
        m_disabledTint = tint;
        SceneChanges::Note();
    }

    void OnDisabled() override;

private:
    /// From 0 to 1.
    float pressDepth() const;
    void SetPressed(bool pressed);

    friend class BusyHold;

    bool m_interactable = true;
    int32_t m_busyHolds = 0;
    float m_pressedScale = 1;
    Color m_pressedTint{0.88f, 0.88f, 0.88f};
    Color m_disabledTint{0.78f, 0.78f, 0.78f};

    bool m_isPressed = false;
    float m_depthAtChange = 0;
    float m_changeTime = 0;
};

/// Keeps a control busy for as long as it lives; any number may hold one control.
class BusyHold {
public:
    explicit BusyHold(Ref<Control> control);
    ~BusyHold();
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

private:
    Ref<Control> m_control;
};

} // namespace Engine
