#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// A backdrop, with no behaviour of its own.
class CommonBgWindow final : public UIWindow {
    ENGINE_TYPE(CommonBgWindow, UIWindow);
};

} // namespace TansyGame
