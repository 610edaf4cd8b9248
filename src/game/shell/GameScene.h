#pragma once

#include "game/net/NetMessageReg.h"
#include "game/shell/GameStateBase.h"

#include <array>

namespace TansyGame {

/// The game's one scene. It owns the states, makes and ends the feature managers, and runs the services that every
/// state needs before the state's own update.
///
/// The states follow one another: `AssetsTransition`, `Update`, `Startup`, `Login`. From there on, every move among
/// `Login`, `Lobby` and `World` goes through `LevelLoading`.
class GameScene final : public OrvenKit::IGameScene {
public:
    /// The state's object, whether or not it is on the stack. Null for an id that has none.
    Engine::Shared<GameStateBase> GetLoadedState(GameStateId id) const;

    /// The state on top if it is a `T`, or else the first that is.
    template <class T>
    Engine::Shared<T> GetLoadedState() const
    {
        Engine::Shared<T> found = GetCurrentState().As<T>();
        for (size_t i = 0; !found && i < m_states.size(); ++i) {
            found = m_states[i].As<T>();
        }
        return found;
    }

    /// Disconnects and returns to the login, unless the game is there.
    void OnQuitToLogin();

private:
    void OnEnterScene() override;
    void OnUpdate(float deltaTime) override;
    void OnExitScene() override;
    bool PushStateById(uint32_t stateId, std::any arg, OrvenKit::ReservedWord inReserved) override;

    template <class State>
    void AddState();
    void CreateStates();
    /// Tells the player once a run, in words, that a write has failed, once the texts are there to say it.
    void TellWriteFailure();

    std::array<Engine::Shared<GameStateBase>, static_cast<size_t>(GameStateId::Count)> m_states;
    NetMessageReg m_msgReg;
    /// The text of the latest cause of a failed write, or 0.
    int32_t m_writeFaultText = 0;
    bool m_isWriteFailureTold = false;
};

} // namespace TansyGame
