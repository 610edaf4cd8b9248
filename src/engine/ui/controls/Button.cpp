/*
 * Answers a click, if the control is usable, by raising the code's handlers and then the
 * designer's, with the button noted for beingTapped meanwhile.
 */
#include "engine/ui/controls/Button.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"

#include <utility>

namespace Engine {
namespace {

constexpr float kPressedScale = 0.95f;

/// Taps are answered on the main thread, one at a time.
struct BeingTapped {
    Ref<Button> button;
};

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
        Ref<Button>& tapped = Service<BeingTapped>().button;
        // Puts the outer button back however the handlers end: if A's handler clicks B,
        // beingTapped gives B, then A again.
        const struct Restore {
            Ref<Button>& tapped;
            Ref<Button> outer;
            ~Restore() { tapped = outer; }
        } restore{tapped, std::exchange(tapped, Ref(this))};
        onClick.Raise();
        designerClick.Invoke();
    }
}

Ref<Button> Button::beingTapped()
{
    return Service<BeingTapped>().button;
}

} // namespace Engine
