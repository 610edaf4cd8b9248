/*
 * Multiplies the tint of a canvas state by a mix of white and a chosen colour.
 */
#include "game/ui/widgets/UIColorEffect.h"

#include "engine/core/math/Scalar.h"
#include "engine/core/types/Register.h"

namespace TansyGame {

using namespace Engine;

ENGINE_REGISTER(UIColorEffect)
{
    type.Field("color", &UIColorEffect::color);
    type.Field("colorFactor", &UIColorEffect::m_colorFactor);
}

void UIColorEffect::SetColorFactor(float factor)
{
    m_colorFactor = Math::Clamp01(factor);
}

void UIColorEffect::Modify(CanvasState& state) const
{
    // With black and a factor of 0.25, each colour channel is multiplied by 0.75; the chosen
    // colour's own alpha is ignored.
    const Color toward = Lerp(Color::White(), color.WithAlpha(1), m_colorFactor);
    state.tint *= toward;
}

} // namespace TansyGame
