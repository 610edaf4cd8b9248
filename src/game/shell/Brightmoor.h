#pragma once

#include "game/shell/BaseMain.h"

#include <optional>

namespace Engine {
class Transform;
}

namespace TansyGame {

/// The game's entry object, which the boot scene names. It owns the main camera, and minds the battle and the
/// connection when the application goes to the background.
class Brightmoor final : public BaseMain {
    ENGINE_TYPE(Brightmoor, BaseMain);

private:
    void OnEnter() override;
    void OnExit() override;
    void OnPause(bool pause) override;
    void OnResume();

    Ref<Transform> m_mainCamera;
    /// At the last pause; nothing when there was no networker.
    std::optional<bool> m_wasConnected;
};

} // namespace TansyGame
