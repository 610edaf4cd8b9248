#pragma once

#include "kit/base/states/StateCue.h"

#include <list>
#include <type_traits>

namespace OrvenKit {

/// A stack of game states. Main thread only.
///
/// A push only queues. The queue is put on the stack in the next update, last first, so that of several states pushed
/// in one frame the first runs first. A state is entered when it first comes to lie on top.
class IGameScene {
public:
    IGameScene() = default;
    IGameScene(const IGameScene&) = delete;
    IGameScene& operator=(const IGameScene&) = delete;
    virtual ~IGameScene() = default;

    /// False for a null state, and from the callbacks that run while the queue is put on the stack. The scene owns a
    /// dynamic state until it leaves.
    bool PushState(const Shared<IGameState>& state, std::any arg, ReservedWord inReserved, bool isDynamicState);

    /// By the derived scene's own ids.
    template <class Id>
        requires std::is_enum_v<Id>
    bool PushState(Id stateId, std::any arg, ReservedWord inReserved)
    {
        return PushStateById(static_cast<uint32_t>(stateId), std::move(arg), inReserved);
    }

    /// Replaces the state on top.
    template <class Id>
    bool ChangeToState(Id stateId, std::any arg = {}, ReservedWord inReserved = ReservedAction::Terminate)
    {
        return PushState(stateId, std::move(arg), inReserved);
    }

    /// Has the topmost state that is entered, and not leaving yet, leave. A `caller` must be the state on top.
    bool PopState(const IGameState* caller = nullptr);

    /// These two are null while the stack is empty.
    Shared<IGameState> GetCurrentState() const;
    const StateCue* GetCurrentStateCue() const;
    bool isExited() const { return m_isExited; }

protected:
    virtual void OnEnterScene() {}
    /// Is asked once a frame after the entry; the stack runs once it has answered true.
    virtual bool OnProcessTransition() { return true; }
    /// Comes before the states' updates.
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnExitScene() {}
    virtual bool PushStateById(uint32_t /*stateId*/, std::any /*arg*/, ReservedWord /*inReserved*/) { return false; }
    virtual void DeleteState(const Shared<IGameState>& state);

private:
    friend class IGameSceneManager;
    using Cues = std::list<StateCue>;

    void Update(float deltaTime);
    void Exit();

    /// These answer whether they changed the stack.
    bool ApplyChanges(float deltaTime);
    bool PopExitedStates();
    bool TransitionOutStates(float deltaTime);
    bool EnterNewStates();
    bool TransitionOutTop(float deltaTime);

    /// False when the top has only now been entered.
    bool PreTickTop(float deltaTime);
    void TickStates(float deltaTime);
    void Terminate(ReservedWord word);
    void Cover(ReservedWord word);
    void Uncover(bool isRecursive);
    Cues::iterator Remove(Cues::iterator cue);

    /// The bottom first.
    Cues m_stateStack;
    Cues m_newSceneStack;
    std::vector<Shared<IGameState>> m_dynamicStateContainer;
    bool m_isApplyingQueue = false;
    bool m_isExited = false;
};

} // namespace OrvenKit
