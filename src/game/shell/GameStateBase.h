#pragma once

#include "engine/core/DelegateTarget.h"
#include "game/net/GameStateId.h"
#include "kit/base/states/IGameScene.h"

namespace TansyGame {

/// The base of the game's states. The scene owns them, and each lives as long as it does.
class GameStateBase : public OrvenKit::IGameState, public Engine::EventTarget {
public:
    GameStateBase(OrvenKit::IGameScene& scene, GameStateId id) : m_gameStateManager(scene), m_gameStateId(id) {}

    /// `None` for null, and for a state that is not the game's.
    static GameStateId IdOf(const Engine::Shared<OrvenKit::IGameState>& state)
    {
        const auto* known = dynamic_cast<const GameStateBase*>(state.get());
        return known != nullptr ? known->GetStateId() : GameStateId::None;
    }

    OrvenKit::IGameScene& gameScene() const { return m_gameStateManager; }
    GameStateId GetStateId() const { return m_gameStateId; }

private:
    OrvenKit::IGameScene& m_gameStateManager;
    GameStateId m_gameStateId;
};

} // namespace TansyGame
