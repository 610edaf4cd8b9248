#pragma once

#include "engine/core/Dispatcher.h"
#include "game/shell/GameStateBase.h"

namespace TansyGame {

/// The first state. On the first run on Android it unpacks the package, on a worker. If that fails it goes on all the
/// same: the copy is not marked as whole, so the patch flow makes it anew.
class AssetsTransitionState final : public GameStateBase {
public:
    explicit AssetsTransitionState(OrvenKit::IGameScene& scene) : GameStateBase(scene, GameStateId::AssetsTransition) {}

    void OnEnter(OrvenKit::StateCue& cue) override;
    bool OnUpdate(float deltaTime) override;
    void OnLeave(OrvenKit::StateCue& cue) override;

private:
    Engine::WorkerTask m_task;
};

} // namespace TansyGame
