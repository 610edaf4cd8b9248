#include "engine/ui/controls/Toggle.h"

#include "engine/core/types/Register.h"

namespace Engine {

ENGINE_REGISTER(ToggleGroup)
{
    type.Field("allowSwitchOff", &ToggleGroup::m_allowSwitchOff);
}

ENGINE_REGISTER(Toggle)
{
    type.Field("isOn", &Toggle::m_isOn);
    type.Field("group", &Toggle::m_group).Optional();
    type.Field("whenOn", &Toggle::m_whenOn).Optional();
    type.Field("whenOff", &Toggle::m_whenOff).Optional();
}

Ref<Toggle> ToggleGroup::current() const
{
    const bool isCurrent = m_lastSwitchedOn && m_lastSwitchedOn->isOn() && m_lastSwitchedOn->group() == this;
    return isCurrent ? m_lastSwitchedOn : nullptr;
}

Ref<ToggleGroup> Toggle::group() const
{
    const Ref<Transform> parent = transform()->parent();
    return m_group || !parent ? m_group : parent->GetComponent<ToggleGroup>();
}

void Toggle::SetGroup(Ref<ToggleGroup> group)
{
    m_group = group;
    JoinGroup();
}

void Toggle::OnPointerClick(const PointerEvent&)
{
    const bool mustStayOn = m_isOn && group() && !group()->allowSwitchOff();
    if (isUsable() && !mustStayOn) {
        SetOn(!m_isOn);
    }
}

void Toggle::Switch(bool isOn, bool notifies)
{
    if (m_isOn == isOn) {
        return;
    }
    Ref<Toggle> replaced;
    if (const Ref<ToggleGroup> group = this->group(); group && isOn) {
        replaced = group->current();
        group->m_lastSwitchedOn = this;
    }
    m_isOn = isOn;
    ShowState();
    if (replaced) {
        replaced->Switch(false, notifies);
    }
    // The other toggle's listeners may have switched this one again, and then that has been told already.
    if (notifies && isAlive() && m_isOn == isOn) {
        onValueChanged.Raise(isOn);
    }
}

/// A toggle that arrives switched on, as a copy of the selected one does, gives way to the one that is on already.
void Toggle::JoinGroup()
{
    if (const Ref<ToggleGroup> group = this->group(); group && m_isOn) {
        if (!group->current()) {
            group->m_lastSwitchedOn = this;
        }
        m_isOn = group->current() == this;
    }
    ShowState();
}

void Toggle::ShowState()
{
    if (m_whenOn) {
        m_whenOn->SetActive(m_isOn);
    }
    if (m_whenOff) {
        m_whenOff->SetActive(!m_isOn);
    }
}

} // namespace Engine
