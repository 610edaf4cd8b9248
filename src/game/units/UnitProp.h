#pragma once

#include "game/units/UnitPropType.h"

#include <array>
#include <functional>

namespace TansyGame {

/// A unit's properties: a base and a current value of each, both absent at first. Every change is told to
/// `onPropChanged` with the property, its new value and the change. Nothing is clamped.
class UnitProp {
public:
    using Index = UnitPropTypeIndex;
    using OnPropChanged = std::function<void(Index index, float value, float delta)>;

    explicit UnitProp(OnPropChanged onPropChanged = {}) : m_onPropChanged(std::move(onPropChanged)) {}

    /// Only for a property without a base: both values become `value`.
    void AddProp(Index index, float value);
    /// 0 while absent.
    float GetProp(Index index) const;
    float GetBaseProp(Index index) const;
    bool HasBaseProp(Index index) const;
    /// Adds `value` and `percent` ten-thousandths of the base to the current value. Hit points take the percentage
    /// of the maximum's base. Without that base, it is `AddProp` of the base's property.
    void UpdateProp(Index index, float value, float percent);
    /// Only for a property with a base: raises the base, and the current value becomes the new base.
    void UpdateBaseProp(Index index, float addValue);
    /// Both values become `value`.
    void ResetBaseProp(Index index, float value);
    /// Only for a property with a current value.
    void ResetPropValue(Index index, float value);
    /// Both values become absent, untold.
    void RemoveProp(Index index);
    void ClearAllProps();

private:
    struct Entry {
        bool present = false;
        float value = 0;
    };
    using Entries = std::array<Entry, static_cast<size_t>(Index::PROPT_MAX)>;

    /// Throws for an index outside the properties, before anything changes.
    static size_t Slot(Index index);
    void Tell(Index index, float value, float delta) const;

    Entries m_baseProps{};
    Entries m_props{};
    OnPropChanged m_onPropChanged;
};

} // namespace TansyGame
