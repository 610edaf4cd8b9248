#pragma once

#include "engine/scene/Behaviour.h"
#include "game/Game.h"

namespace TansyGame {

/// Closes the window that it stands in when its button is clicked, with the click's sound. It gives the button its job
/// before the window wakes, so that a window may give the button another one in `OnAwake`.
class WindowCloseButton final : public Behaviour {
    ENGINE_TYPE(WindowCloseButton, Behaviour);

public:
    static constexpr int32_t kExecutionOrder = -1;

protected:
    void OnCreate() override;
};

} // namespace TansyGame
