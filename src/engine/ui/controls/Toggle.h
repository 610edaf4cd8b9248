#pragma once

#include "engine/ui/controls/Control.h"

namespace Engine {

class Toggle;

/// Keeps at most one of its toggles on. A toggle that names no group belongs to the one on its parent, if there is one.
class ToggleGroup final : public Behaviour {
    ENGINE_TYPE(ToggleGroup, Behaviour);

public:
    /// The toggle that is on, or null.
    Ref<Toggle> current() const;

    /// Whether a tap on the toggle that is on switches it off. Code always can.
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { m_allowSwitchOff = allow; }

private:
    friend class Toggle;

    bool m_allowSwitchOff = false;
    Ref<Toggle> m_lastSwitchedOn;
};

/// A check box, a switch or a tab. It shows one object while it is on and another while it is off; both are optional.
class Toggle : public Control, public ClickHandler {
    ENGINE_TYPE(Toggle, Control);

public:
    /// In a group, the toggle that goes off is heard of first.
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetOn(bool isOn) { Switch(isOn, true); }

    /// Raises no event, neither here nor on the toggle that this one replaces.
    void SetOnSilently(bool isOn) { Switch(isOn, false); }

    Ref<ToggleGroup> group() const;
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnEnabled() override { JoinGroup(); }

private:
    void Switch(bool isOn, bool notifies);
    void JoinGroup();
    void ShowState();

    bool m_isOn = false;
    Ref<ToggleGroup> m_group;
    Ref<SceneObject> m_whenOn;
    Ref<SceneObject> m_whenOff;
};

} // namespace Engine
