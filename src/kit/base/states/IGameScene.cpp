/*
 * Drives a stack of game states through entering, ticking, suspending and leaving. PushState only
 * queues a cue and PopState only marks one; ApplyChanges carries both out, before the tick and
 * again after it until nothing changes. A cue from the queue either removes states through
 * Terminate or puts a new state and action on them through Cover, and Uncover takes these off
 * again when the top has left. Callbacks made during the tick can therefore push and pop without
 * disturbing the walk over the stack.
 */
#include "kit/base/states/IGameScene.h"

#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace OrvenKit {

namespace {

bool LetsTick(ReservedAction action)
{
    return action == ReservedAction::OnlyTick || action == ReservedAction::TickAndRender;
}

// Only a switch between Running and Suspend is announced. A state that is still in transition
// hears nothing when it is covered.
void TellOfChange(StateCue& cue, StateType before, StateType after)
{
    if (before == StateType::Running && after == StateType::Suspend) {
        cue.state()->OnSuspend(cue);
    } else if (before == StateType::Suspend && after == StateType::Running) {
        cue.state()->OnResume(cue);
    }
}

// A cue that is still New never had its OnEnter, so it gets no OnLeave either.
void LeaveIfEntered(StateCue& cue)
{
    if (cue.GetState() != StateType::New) {
        cue.state()->OnLeave(cue);
    }
}

} // namespace

bool IGameScene::PushState(const Shared<IGameState>& state, std::any arg, ReservedWord inReserved, bool isDynamicState)
{
    // The callbacks made while the queue is applied run in the middle of the loop that empties it,
    // so a push from them is refused.
    if (!state || m_isApplyingQueue) {
        return false;
    }
    StateCue cue(state, std::move(arg), inReserved, isDynamicState);
    // The neighbour is the last queued cue, or the top of the stack when nothing is queued. After
    // pushing A and then B, A has B as its next state and B has A as its previous one.
    if (Cues& earlier = m_newSceneStack.empty() ? m_stateStack : m_newSceneStack; !earlier.empty()) {
        earlier.back().SetNextState(state);
        cue.SetPrevState(earlier.back().state());
    }
    m_newSceneStack.push_back(std::move(cue));
    if (isDynamicState) {
        m_dynamicStateContainer.push_back(state);
    }
    return true;
}

bool IGameScene::PopState(const IGameState* caller)
{
    if (caller != nullptr && caller != GetCurrentState().get()) {
        return false;
    }
    for (auto cue = m_stateStack.rbegin(); cue != m_stateStack.rend(); ++cue) {
        // Cues that are already leaving are passed over, so two calls without a caller before the
        // next update mark two states.
        if (cue->GetState() == StateType::New || cue->GetState() == StateType::TransOut) {
            continue;
        }
        cue->SetState(StateType::TransOut);
        if (const auto below = std::next(cue); below != m_stateStack.rend()) {
            cue->SetNextState(below->state());
        }
        return true;
    }
    return false;
}

Shared<IGameState> IGameScene::GetCurrentState() const
{
    return m_stateStack.empty() ? nullptr : m_stateStack.back().state();
}

// The list keeps its elements in place, so the pointer holds through later pushes, until this cue
// itself is removed.
const StateCue* IGameScene::GetCurrentStateCue() const
{
    return m_stateStack.empty() ? nullptr : &m_stateStack.back();
}

void IGameScene::DeleteState(const Shared<IGameState>& state)
{
    if (const auto found = std::ranges::find(m_dynamicStateContainer, state); found != m_dynamicStateContainer.end()) {
        m_dynamicStateContainer.erase(found);
    }
}

void IGameScene::Update(float deltaTime)
{
    OnUpdate(deltaTime);
    ApplyChanges(deltaTime);
    Utils::PCall([&] {
        if (!m_stateStack.empty() && PreTickTop(deltaTime)) {
            TickStates(deltaTime);
        }
    });
    // Repeats until a pass changes nothing, so a state that stops during the tick and the one
    // pushed to follow it can be handled in the same frame.
    while (ApplyChanges(deltaTime)) {
    }
}

void IGameScene::Exit()
{
    // An empty stack still releases the queued states and the scene's own services.
    m_isExited = true;
    // Cues are not erased during the walk, which would invalidate the loop's iterator; the lists
    // are cleared afterwards. A state pushed by one of these callbacks joins the queue and is
    // still reached by this loop.
    for (Cues* cues : {&m_stateStack, &m_newSceneStack}) {
        for (StateCue& cue : *cues) {
            Utils::PCall([&cue] {
                LeaveIfEntered(cue);
                cue.state()->OnRelease();
            });
            if (cue.isDynamicState()) {
                DeleteState(cue.state());
            }
        }
    }
    m_stateStack.clear();
    m_newSceneStack.clear();
    m_dynamicStateContainer.clear();
    Utils::PCall([this] { OnExitScene(); });
}

bool IGameScene::ApplyChanges(float deltaTime)
{
    // Each step is stored before the results are combined, because a direct || would skip the
    // later steps. Leaving comes before entering, so a top that has finished is gone before new
    // states cover the stack.
    const bool hasPopped = PopExitedStates();
    const bool hasLeft = TransitionOutStates(deltaTime);
    const bool hasPushed = EnterNewStates();
    return hasPopped || hasLeft || hasPushed;
}

bool IGameScene::PopExitedStates()
{
    const size_t before = m_stateStack.size();
    for (auto cue = m_stateStack.begin(); cue != m_stateStack.end() && &*cue != &m_stateStack.back();) {
        cue = cue->GetState() == StateType::Exited ? Remove(cue) : std::next(cue);
    }
    return m_stateStack.size() != before;
}

bool IGameScene::TransitionOutStates(float deltaTime)
{
    bool hasLeft = false;
    // Takes off one leaving top after another, until one needs more time or the top is not
    // leaving.
    while (!m_stateStack.empty() && m_stateStack.back().GetState() == StateType::TransOut &&
           TransitionOutTop(deltaTime)) {
        hasLeft = true;
    }
    return hasLeft;
}

bool IGameScene::TransitionOutTop(float deltaTime)
{
    StateCue& top = m_stateStack.back();
    if (!top.state()->OnTransitionOut(deltaTime)) {
        return false;
    }
    // Read before Remove destroys the cue; Uncover then goes as deep as this value says.
    const bool isRecursive = top.IsActionRecursive();
    top.state()->OnLeave(top);
    top.SetState(StateType::Exited);
    Remove(std::prev(m_stateStack.end()));
    Uncover(isRecursive);
    return true;
}

bool IGameScene::EnterNewStates()
{
    if (m_newSceneStack.empty()) {
        return false;
    }
    // Clears the flag on every way out, an exception from a callback included; otherwise all later
    // pushes would be refused.
    struct Applying {
        ~Applying() { flag = false; }
        bool& flag;
    };
    m_isApplyingQueue = true;
    const Applying applying{m_isApplyingQueue};

    while (!m_newSceneStack.empty()) {
        const ReservedWord word = m_newSceneStack.back().reservedWord();
        if (word.action == ReservedAction::Terminate) {
            Terminate(word);
        } else {
            Cover(word);
        }
        // Comes after Terminate or Cover, which would otherwise act on the new cue itself. With A
        // and then B queued, B is moved first and A lands on top of it.
        m_stateStack.splice(m_stateStack.end(), m_newSceneStack, std::prev(m_newSceneStack.end()));
    }
    return true;
}

bool IGameScene::PreTickTop(float deltaTime)
{
    StateCue& top = m_stateStack.back();
    top.SetReservedAction(ReservedAction::TickAndRender);
    switch (top.GetState()) {
    case StateType::New:
        // During OnEnter the cue still counts as New, so a PopState from there passes over it and
        // marks a state below. The false result skips the tick for the whole stack in this frame.
        top.state()->OnEnter(top);
        top.SetState(StateType::TransIn);
        return false;
    case StateType::TransIn:
        // A state that finishes its transition here is Running at once and can get its first
        // OnUpdate in the same frame.
        if (top.state()->OnTransitionIn(deltaTime)) {
            top.SetState(StateType::Running);
        }
        return true;
    case StateType::TransOut:
        // This may remove the top, so the reference must not be used afterwards.
        TransitionOutTop(deltaTime);
        return true;
    default:
        return true;
    }
}

void IGameScene::TickStates(float deltaTime)
{
    for (StateCue& cue : m_stateStack) {
        // Both conditions are needed: a state in transition is not updated even when its action
        // lets it tick.
        const bool isDue = LetsTick(cue.GetReservedAction()) && cue.GetState() == StateType::Running;
        if (isDue && !cue.state()->OnUpdate(deltaTime)) {
            cue.SetState(StateType::TransOut);
        }
    }
}

void IGameScene::Terminate(ReservedWord word)
{
    for (bool goesOn = true; goesOn && !m_stateStack.empty();) {
        // Decided before the cue is removed. The top always goes, and a cue that stops the
        // recursion is the last to go: with A, B and C from the bottom and B stopping, a recursive
        // word removes C and B and leaves A.
        goesOn = word.isRecursive && !m_stateStack.back().IsStopActionRecursive();
        LeaveIfEntered(m_stateStack.back());
        Remove(std::prev(m_stateStack.end()));
    }
}

void IGameScene::Cover(ReservedWord word)
{
    const StateType imposed = LetsTick(word.action) ? StateType::Running : StateType::Suspend;
    for (auto cue = m_stateStack.rbegin(); cue != m_stateStack.rend(); ++cue) {
        const StateType before = cue->GetState();
        // A state that was never entered is passed over, so even a word that is not recursive
        // reaches the first entered state beneath it.
        if (before == StateType::New) {
            continue;
        }
        const bool isSettled = before == StateType::Running || before == StateType::Suspend;
        // Only Running and Suspend give way to the imposed state; a transition keeps its own and
        // goes on from there once uncovered.
        const StateType after = isSettled ? imposed : before;
        cue->PushReservedAction(word);
        TellOfChange(*cue, before, after);
        cue->PushState(after);
        // The cue that stops the recursion has been covered itself by now; only those below it are
        // spared.
        if (!word.isRecursive || cue->IsStopActionRecursive()) {
            return;
        }
    }
}

void IGameScene::Uncover(bool isRecursive)
{
    for (auto cue = m_stateStack.rbegin(); cue != m_stateStack.rend(); ++cue) {
        const StateType before = cue->PopState();
        cue->PopReservedAction();
        // Here the cue already has its restored state when the callback runs, whereas Cover calls
        // before the change.
        TellOfChange(*cue, before, cue->GetState());
        if (!isRecursive || cue->IsStopActionRecursive()) {
            return;
        }
    }
}

// Gives up the scene's hold on a dynamic state before the cue that names it is erased. Returns the
// cue above, so that a loop can go on from there.
IGameScene::Cues::iterator IGameScene::Remove(Cues::iterator cue)
{
    if (cue->isDynamicState()) {
        DeleteState(cue->state());
    }
    return m_stateStack.erase(cue);
}

} // namespace OrvenKit
