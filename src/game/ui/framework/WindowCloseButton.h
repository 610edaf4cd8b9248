#pragma once

#include "engine/scene/Behaviour.h"
#include "game/Game.h"

namespace TansyGame {

/// Closes the window that it stands in when its button is clicked, with the click's sound. It gives the button its job
/// before the window wakes, or as the window is prepared, so that a window may give the button another one in `OnAwake`
/// or `OnPrepare`.
class WindowCloseButton final : public Behaviour {
    ENGINE_TYPE(WindowCloseButton, Behaviour);

public:
    static constexpr int32_t kExecutionOrder = -1;

    /// Gives the button its job, once.
    void Wire();

protected:
    void OnCreate() override;

private:
    bool m_wired = false;
};

} // namespace TansyGame
