#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"

#include <vector>

namespace Engine {
class Control;
}

namespace TansyGame {

class Window;
class WindowsManager;

/// A button of an open window, and the upright box on the screen around it.
struct ButtonInReach {
    Engine::Ref<Engine::Control> control;
    Engine::Rect onScreen;
};

/// The buttons that a player can read and tap on the open windows other than `except`, of those whose box overlaps
/// `within`: usable controls that take a tap (also while one waits for the answer to its tap), whose middle is in sight
/// (no mask hides it) and in reach (a touch there lands on the button, not on a veil or a window over it), leaving out
/// the grounds, controls that take more than a quarter of the screen, on which a tap anywhere works.
std::vector<ButtonInReach> ButtonsInReach(const WindowsManager& windows, const Window* except,
                                          const Engine::Rect& within);

/// Whether the window shows something that overlaps `within` on the screen: a text, or a picture in sight that is no
/// ground, taking no more than a quarter of the screen, as a button that is no ground does.
bool ShowsWithin(const Window& window, const Engine::Rect& within);

} // namespace TansyGame
