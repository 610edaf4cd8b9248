#pragma once

#include "engine/input/InputEvent.h"

#include <optional>

union SDL_Event;

namespace Engine {

/// What an event of the window means as input, if anything.
std::optional<InputEvent> TranslateEvent(const SDL_Event& event);

} // namespace Engine
