#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/base/states/IGameState.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace OrvenKit {

enum class StateType : int32_t { New, TransIn, Running, Suspend, TransOut, Exited };

/// What a state does to the one below it. `Suspend` and `OnlyRender` suspend it, `OnlyTick` and `TickAndRender` let it
/// run on, and `Terminate` replaces it.
enum class ReservedAction : int32_t { Suspend, OnlyTick, OnlyRender, TickAndRender, Terminate };

/// An action, and how far down the stack it reaches.
struct ReservedWord {
    ReservedWord(ReservedAction imposed, bool recursive = false, bool stopsRecursion = false)
        : action(imposed), isRecursive(recursive), stopRecursion(stopsRecursion)
    {}

    ReservedAction action;
    /// It goes on downwards from the nearest state.
    bool isRecursive;
    /// The state that is pushed with this is the last that a recursive action from above reaches.
    bool stopRecursion;
};

/// One visit of a state to a scene's stack. States above it push a state type and an action onto it, and take them off
/// again when they leave. Once it is in `TransOut`, it can only become `Exited`.
class StateCue {
public:
    StateCue(Shared<IGameState> state, std::any arg, ReservedWord inReserved, bool isDynamicState);

    const Shared<IGameState>& state() const { return m_state; }
    bool isDynamicState() const { return m_isDynamicState; }
    const std::any& stateEnterArg() const { return m_stateEnterArg; }
    /// The state that was on top when this one was pushed, and the one that is expected to follow it.
    Shared<IGameState> prevState() const { return m_prevGameState.Lock(); }
    Shared<IGameState> nextState() const { return m_nextGameState.Lock(); }
    void SetPrevState(const Shared<IGameState>& state) { m_prevGameState = state; }
    void SetNextState(const Shared<IGameState>& state) { m_nextGameState = state; }
    /// Who pushed it, in debug mode.
    const std::string& debugStack() const { return m_debugStack; }

    StateType GetState() const { return m_stateStack.back(); }
    void SetState(StateType state);
    bool PushState(StateType state);
    /// Both pops give what was current, and never take the first entry.
    StateType PopState();

    ReservedAction GetReservedAction() const { return m_reservedActionStack.back().action; }
    const ReservedWord& reservedWord() const { return m_reservedActionStack.back(); }
    bool IsActionRecursive() const { return reservedWord().isRecursive; }
    bool IsStopActionRecursive() const { return m_reservedActionStack.front().stopRecursion; }
    /// Keeps the reach of the action that it replaces.
    bool SetReservedAction(ReservedAction action);
    bool PushReservedAction(ReservedWord word);
    ReservedAction PopReservedAction();

private:
    bool isLeaving() const { return GetState() > StateType::Suspend; }

    Shared<IGameState> m_state;
    std::vector<ReservedWord> m_reservedActionStack;
    std::vector<StateType> m_stateStack{StateType::New};
    bool m_isDynamicState;
    std::any m_stateEnterArg;
    Weak<IGameState> m_prevGameState;
    Weak<IGameState> m_nextGameState;
    std::string m_debugStack;
};

} // namespace OrvenKit
