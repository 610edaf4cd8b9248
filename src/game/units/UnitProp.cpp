/*
 * Stores a base and a current value for each property in two arrays indexed alike, and tells one
 * callback of values added or changed. Over an existing base, `UpdateProp` moves the current value
 * alone and takes percentages from the base, so they do not compound. The base setters overwrite
 * the current value and drop what it had gathered. The callback runs after the store, so it can
 * read the new value.
 */
#include "game/units/UnitProp.h"

#include "engine/core/Errors.h"

namespace TansyGame {

namespace {

constexpr float kTenThousandths = 10000;

} // namespace

size_t UnitProp::Slot(Index index)
{
    const auto slot = static_cast<size_t>(static_cast<int32_t>(index));
    if (static_cast<int32_t>(index) < 0 || slot >= std::tuple_size_v<Entries>) {
        Engine::ThrowBadIndex(static_cast<std::ptrdiff_t>(index), std::tuple_size_v<Entries>);
    }
    return slot;
}

void UnitProp::Tell(Index index, float value, float delta) const
{
    if (m_onPropChanged) {
        m_onPropChanged(index, value, delta);
    }
}

void UnitProp::AddProp(Index index, float value)
{
    const size_t slot = Slot(index);
    if (m_baseProps[slot].present) {
        return;
    }
    m_baseProps[slot] = {true, value};
    m_props[slot] = {true, value};
    Tell(index, value, value);
}

float UnitProp::GetProp(Index index) const
{
    return m_props[Slot(index)].value;
}

float UnitProp::GetBaseProp(Index index) const
{
    return m_baseProps[Slot(index)].value;
}

bool UnitProp::HasBaseProp(Index index) const
{
    return m_baseProps[Slot(index)].present;
}

void UnitProp::UpdateProp(Index index, float value, float percent)
{
    const size_t slot = Slot(index);
    const Index baseIndex = index == Index::CUR_HP ? Index::MAX_HP : index;
    const Entry& base = m_baseProps[Slot(baseIndex)];
    if (!base.present) {
        AddProp(baseIndex, value);
        return;
    }
    // With a base of 200, a percent of 1500 and a value of 10, the change is 200 * 1500 / 10000 +
    // 10 = 40, so a current 120 becomes 160.
    const float change = base.value * percent / kTenThousandths + value;
    Entry& current = m_props[slot];
    current = {true, current.present ? current.value + change : change};
    Tell(index, current.value, change);
}

void UnitProp::UpdateBaseProp(Index index, float addValue)
{
    const size_t slot = Slot(index);
    if (!m_baseProps[slot].present) {
        return;
    }
    m_baseProps[slot].value += addValue;
    // With a base of 100 and a current value of 130, adding 20 leaves both at 120, told as a
    // change of 20.
    m_props[slot] = {true, m_baseProps[slot].value};
    Tell(index, m_baseProps[slot].value, addValue);
}

void UnitProp::ResetBaseProp(Index index, float value)
{
    const size_t slot = Slot(index);
    if (!m_baseProps[slot].present) {
        AddProp(index, value);
        return;
    }
    m_baseProps[slot].value = value;
    m_props[slot] = {true, value};
    // An existing base is told with a change of 0, a new one with its full value through
    // `AddProp`.
    Tell(index, value, 0);
}

void UnitProp::ResetPropValue(Index index, float value)
{
    Entry& current = m_props[Slot(index)];
    if (!current.present) {
        return;
    }
    const float old = current.value;
    // The base stays as it was, so later percentages are still taken from it.
    current.value = value;
    Tell(index, value, value - old);
}

void UnitProp::RemoveProp(Index index)
{
    const size_t slot = Slot(index);
    m_baseProps[slot] = {};
    m_props[slot] = {};
}

void UnitProp::ClearAllProps()
{
    m_baseProps = {};
    m_props = {};
}

} // namespace TansyGame
