#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/shell/GameStateBase.h"

namespace OrvenKit {
class PatchSystem;
}

namespace TansyGame {

/// Fetches the server list and patches the content, behind the loading screen; then the start-up follows. A release
/// build does not run on content that may be out of date: when patching fails, it says so and quits.
class UpdateState final : public GameStateBase {
public:
    explicit UpdateState(OrvenKit::IGameScene& scene) : GameStateBase(scene, GameStateId::Update) {}

    /// Points the patch system at the working environment's address. False when that names none.
    static bool SetupRemoteVersioningURL();

    void OnEnter(OrvenKit::StateCue& cue) override;
    void OnLeave(OrvenKit::StateCue& cue) override;

private:
    Engine::Routine Process();

    /// The routine runs on it, and ends with it.
    Engine::Ref<OrvenKit::PatchSystem> m_processor;
};

} // namespace TansyGame
