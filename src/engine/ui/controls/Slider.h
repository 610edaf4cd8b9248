#pragma once

#include "engine/ui/controls/Control.h"

namespace Engine {

/// A value between two bounds, from left to right; a progress bar when it is not interactable.
///
/// The fill and the handle are both optional, and each travels the width of its parent. A fill that is an image with a
/// fill of its own has its amount set; any other is stretched.
class Slider : public Control, public DragHandler {
    ENGINE_TYPE(Slider, Control);

public:
    Slider() { SetDisabledTint(Color::White()); }

    Event<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float value);
    void SetValueSilently(float value);

    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    void SetRange(float minValue, float maxValue);

    /// From 0 to 1.
    float normalizedValue() const { return Math::InverseLerp(m_minValue, m_maxValue, m_value); }

    void OnPointerDown(const PointerEvent& event) override;
    bool WantsDrag(Vector2) const override { return isUsable(); }
    void OnDrag(const PointerEvent& event) override { Follow(event.position); }

protected:
    void OnEnabled() override { SetValueSilently(m_value); }

private:
    void Follow(Vector2 screen);
    void ShowValue();

    float m_value = 0;
    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
};

} // namespace Engine
