#include "game/ui/framework/ButtonsInReach.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/controls/Control.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/Handlers.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowsManager.h"

namespace TansyGame {

using namespace Engine;

namespace {

/// A control that takes more of the screen than this is a ground to tap, not a button to read.
constexpr float kLargestButtonShare = 0.25F;

/// Whether a touch at the control's middle would reach it: a veil or a window over it takes the touch itself.
bool IsReachedAt(const Control& control, Vector2 point)
{
    const Ref<SceneObject> hit = EventSystem::Raycast(point);
    return hit && (hit->transform()->IsChildOf(control.transform()) ||
                   EventSystem::FindHandler<ClickHandler>(hit) == control.sceneObject());
}

float LargestButton()
{
    return kLargestButtonShare * Screen::size().x * Screen::size().y;
}

} // namespace

std::vector<ButtonInReach> ButtonsInReach(const WindowsManager& windows, const Window* except, const Rect& within)
{
    std::vector<ButtonInReach> found;
    const float largest = LargestButton();
    for (const Ref<Window>& window : windows.GetAllOpenWindows()) {
        if (!window || window.get() == except) {
            continue;
        }
        for (const Ref<Control>& control : window->sceneObject()->GetComponentsInChildren<Control>()) {
            const auto* rect = control->transform()->As<RectTransform>();
            // A button that waits for its answer takes taps again once it comes, and is read meanwhile.
            if (!rect || !control->isUsableOnceIdle() || !dynamic_cast<const ClickHandler*>(control.get())) {
                continue;
            }
            const Rect seen = rect->screenRect();
            if (seen.Overlaps(within) && seen.width * seen.height <= largest && !Mask::Hides(*rect, seen.center()) &&
                IsReachedAt(*control, seen.center())) {
                found.push_back({control, seen});
            }
        }
    }
    return found;
}

bool ShowsWithin(const Window& window, const Rect& within)
{
    const float largest = LargestButton();
    for (const Ref<Graphic>& graphic : window.sceneObject()->GetComponentsInChildren<Graphic>()) {
        const auto* rect = graphic->transform()->As<RectTransform>();
        if (!rect || !graphic->enabled() || graphic->color().a <= 0) {
            continue;
        }
        const Rect seen = rect->screenRect();
        if (seen.Overlaps(within) && seen.width * seen.height <= largest && !Mask::Hides(*rect, seen.center())) {
            return true;
        }
    }
    return false;
}

} // namespace TansyGame
