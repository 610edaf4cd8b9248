/*
 * Turns a pointer position into a share of the track's width, the share into a value, and the
 * value back into the position of the fill and the handle. Every change passes through
 * SetValueSilently, which rounds, clamps and redraws.
 */
#include "engine/ui/controls/Slider.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "engine/ui/images/Image.h"

namespace Engine {

ENGINE_REGISTER(Slider)
{
    type.Field("value", &Slider::m_value);
    type.Field("minValue", &Slider::m_minValue);
    type.Field("maxValue", &Slider::m_maxValue);
    type.Field("wholeNumbers", &Slider::m_wholeNumbers);
    type.Field("fill", &Slider::m_fill).Optional();
    type.Field("handle", &Slider::m_handle).Optional();
}

void Slider::SetValue(float value)
{
    const float before = m_value;
    SetValueSilently(value);
    if (m_value != before) {
        onValueChanged.Raise(m_value);
    }
}

void Slider::SetValueSilently(float value)
{
    // NaN never equals itself, so if kept it would make SetValue report a change every time.
    value = std::isnan(value) ? m_minValue : value;
    // Clamping comes last, so a bound wins over rounding: with a maximum of 2.5, 2.7 rounds to 3
    // and ends at 2.5.
    m_value = Math::Clamp(m_wholeNumbers ? RoundHalfEven(value) : value, m_minValue, m_maxValue);
    ShowValue();
}

void Slider::SetRange(float minValue, float maxValue)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
    // Redraws even if the value still fits, since its share has changed. Raises the event only if
    // the value had to move.
    SetValue(m_value);
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    Control::OnPointerDown(event);
    Follow(event.position);
}

void Slider::Follow(Vector2 screen)
{
    // The track is the parent of the handle, else of the fill, else the slider itself. On a track
    // from -100 to 100, x = 50 is a share of 0.75, which is 7.5 in a range of 0 to 10.
    const Ref<RectTransform> part = m_handle ? m_handle : m_fill;
    const Ref<RectTransform> track = part ? part->parent().As<RectTransform>() : rectTransform();
    const std::optional<Vector2> local = track && isUsable() ? track->ScreenToLocal(screen) : std::nullopt;
    if (local) {
        const float share = Math::InverseLerp(track->rect().xMin(), track->rect().xMax(), local->x);
        SetValue(Math::Lerp(m_minValue, m_maxValue, share));
    }
}

void Slider::ShowValue()
{
    const float share = normalizedValue();
    const Ref<Image> image = m_fill ? m_fill->GetComponent<Image>() : nullptr;
    if (image && image->fill() != ImageFill::None) {
        image->SetFillAmount(share);
    } else if (m_fill) {
        m_fill->SetAnchors({0, m_fill->anchorMin().y}, {share, m_fill->anchorMax().y});
    }
    if (m_handle) {
        // Both horizontal anchors meet at the share, so the handle moves without stretching.
        m_handle->SetAnchors({share, m_handle->anchorMin().y}, {share, m_handle->anchorMax().y});
    }
}

} // namespace Engine
