/*
 * Keeps two stacks for one visit, state types and actions, whose last entries are the current
 * ones. isLeaving relies on the order of StateType, so both TransOut and Exited count as leaving.
 */
#include "kit/base/states/StateCue.h"

#include "kit/base/logging/UDebug.h"

namespace OrvenKit {

StateCue::StateCue(Shared<IGameState> state, std::any arg, ReservedWord inReserved, bool isDynamicState)
    : m_state(std::move(state)),
      m_reservedActionStack{inReserved},
      m_isDynamicState(isDynamicState),
      m_stateEnterArg(std::move(arg)),
      m_debugStack(UDebug::enabled() ? UDebug::GetCallStack(2) : "")
{}

void StateCue::SetState(StateType state)
{
    if (state == StateType::Exited || !isLeaving()) {
        m_stateStack.back() = state;
    }
}

bool StateCue::PushState(StateType state)
{
    if (state != StateType::Exited && isLeaving()) {
        return false;
    }
    m_stateStack.push_back(state);
    return true;
}

StateType StateCue::PopState()
{
    const StateType current = GetState();
    // With {New, Suspend} a pop returns Suspend and leaves New; a second returns New and removes
    // nothing, since GetState needs an entry.
    if (!isLeaving() && m_stateStack.size() > 1) {
        m_stateStack.pop_back();
    }
    return current;
}

bool StateCue::SetReservedAction(ReservedAction action)
{
    if (isLeaving()) {
        return false;
    }
    m_reservedActionStack.back().action = action;
    return true;
}

bool StateCue::PushReservedAction(ReservedWord word)
{
    if (isLeaving()) {
        return false;
    }
    m_reservedActionStack.push_back(word);
    return true;
}

ReservedAction StateCue::PopReservedAction()
{
    const ReservedAction current = GetReservedAction();
    // Works while leaving too, unlike the push, so actions laid on the cue can still be taken off.
    if (m_reservedActionStack.size() > 1) {
        m_reservedActionStack.pop_back();
    }
    return current;
}

} // namespace OrvenKit
