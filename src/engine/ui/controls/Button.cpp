#include "engine/ui/controls/Button.h"

#include "engine/core/types/Register.h"

namespace Engine {
namespace {

constexpr float kPressedScale = 0.95f;

} // namespace

ENGINE_REGISTER(Button)
{
    type.Field("m_onClick", &Button::designerClick);
}

Button::Button()
{
    SetPressedScale(kPressedScale);
}

void Button::OnPointerClick(const PointerEvent&)
{
    if (isUsable()) {
        onClick.Raise();
        designerClick.Invoke();
    }
}

} // namespace Engine
