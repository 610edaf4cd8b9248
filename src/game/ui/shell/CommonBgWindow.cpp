/*
 * Registers the backdrop window, which binds no fields of its own.
 */
#include "game/ui/shell/CommonBgWindow.h"

#include "engine/core/types/Register.h"

namespace TansyGame {

ENGINE_REGISTER(CommonBgWindow) {}

} // namespace TansyGame
