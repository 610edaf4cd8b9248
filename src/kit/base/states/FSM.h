#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"

#include <algorithm>
#include <any>
#include <utility>
#include <vector>

namespace OrvenKit {

template <class T>
class FSM;

/// A state of an `FSM`, known by an id of the ordered type `T`.
template <class T>
class FSMState {
public:
    explicit FSMState(T id) : m_id(std::move(id)) {}
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;
    virtual ~FSMState() = default;

    const T& id() const { return m_id; }
    /// Null while it is in no machine.
    FSM<T>* parent() const { return m_parent; }

    bool Init(const std::any& param = {}) { return OnInit(param); }
    void Destroy() { OnDestroy(); }
    bool TryTrans() { return OnTryTrans(); }
    bool Enter() { return OnEnter(); }
    void Exit() { OnExit(); }
    void Update(float dt) { OnUpdate(dt); }
    T CheckTrans(float dt) { return CheckTransImp(dt); }

protected:
    virtual bool OnInit(const std::any& /*param*/) { return true; }
    virtual void OnDestroy() {}
    /// Whether the state agrees to become the goal.
    virtual bool OnTryTrans() { return true; }
    /// After false it is current all the same, but is neither announced nor updated in that step.
    virtual bool OnEnter() { return true; }
    virtual void OnExit() {}
    virtual bool OnUpdate(float /*dt*/) { return true; }
    /// The state to go to; its own id to stay.
    virtual T CheckTransImp(float /*dt*/) { return m_id; }

private:
    friend class FSM<T>;

    T m_id;
    FSM<T>* m_parent = nullptr;
};

template <class T>
class IFSMNotify {
public:
    virtual ~IFSMNotify() = default;
    virtual void NotifyStateEnter(FSMState<T>& state) = 0;
    virtual void NotifyStateExit(FSMState<T>& state) = 0;
};

/// A small state machine, which can itself be a state of another. A transition is asked for by id, and is carried out
/// by the next update: the old state exits, and the new one is entered and updated in that same step.
template <class T>
class FSM : public FSMState<T> {
public:
    using State = FSMState<T>;

    using State::State;
    ~FSM() override { DropStates(); }

    /// False when the id is taken.
    bool AddState(Shared<State> state)
    {
        if (Find(state->id())) {
            return false;
        }
        state->m_parent = this;
        m_states.insert(LowerBound(state->id()), state);
        return true;
    }

    /// Without it, `Init` makes the lowest id the default.
    bool SetDefaultStateId(const T& id)
    {
        const Shared<State> state = Find(id);
        if (state) {
            m_defaultState = state;
        }
        return state != nullptr;
    }

    /// False for an unknown state, and for one that refuses. A transition that is still pending is carried out first.
    bool TransTo(const T& goalId, std::any arg = {})
    {
        if (m_goalState) {
            Update(0);
        }
        const Shared<State> goal = Find(goalId);
        if (!goal || !goal->TryTrans()) {
            return false;
        }
        m_goalState = goal;
        m_goalStateParam = std::move(arg);
        return true;
    }

    /// False when there are no states, or the machine's own `OnUpdate` refuses.
    bool Update(float dt)
    {
        const Updating updating(*this);
        if (!this->OnUpdate(dt) || m_states.empty()) {
            return false;
        }
        if (m_goalState) {
            ExitCurrent();
            EnterState(std::exchange(m_goalState, nullptr), dt);
        } else if (const Shared<State> current = m_currentState) {
            current->Update(dt);
        } else {
            EnterState(m_defaultState, dt);
        }

        const Shared<State> current = m_currentState;
        if (const T next = current->CheckTrans(dt); next != current->id()) {
            TransTo(next, m_goalStateParam);
        }
        return true;
    }

    void FinishTransition()
    {
        // A machine whose own update refuses would keep the goal pending for ever.
        while (m_goalState && Update(0)) {
        }
    }

    const Shared<State>& currentState() const { return m_currentState; }
    const Shared<State>& lastState() const { return m_lastState; }
    const Shared<State>& GetDefaultState() const { return m_defaultState; }
    const Shared<State>& GetGoalState() const { return m_goalState; }
    bool IsUpdating() const { return m_updating; }
    /// The argument of the transition, until the goal has been entered.
    const std::any& GetEnterParam() const { return m_goalStateParam; }
    void SetNotify(Weak<IFSMNotify<T>> notify) { m_notify = std::move(notify); }

    std::any userData;

protected:
    bool OnInit(const std::any& param) override
    {
        for (const Shared<State>& state : std::vector(m_states)) {
            if (!state->Init(param)) {
                return false;
            }
        }
        if (!m_defaultState && !m_states.empty()) {
            m_defaultState = m_states.front();
        }
        return true;
    }

    void OnDestroy() override
    {
        for (const Shared<State>& state : std::vector(m_states)) {
            state->Destroy();
        }
        DropStates();
    }

private:
    struct Updating {
        explicit Updating(FSM& fsm) : flag(fsm.m_updating), before(std::exchange(flag, true)) {}
        ~Updating() { flag = before; }

        bool& flag;
        bool before;
    };

    auto LowerBound(const T& id) const { return std::ranges::lower_bound(m_states, id, {}, &State::id); }

    Shared<State> Find(const T& id) const
    {
        const auto found = LowerBound(id);
        return found != m_states.end() && (*found)->id() == id ? *found : nullptr;
    }

    void ExitCurrent()
    {
        const Shared<State> current = m_currentState;
        if (current) {
            current->Exit();
            if (m_notify) {
                m_notify->NotifyStateExit(*current);
            }
        }
        m_lastState = current;
    }

    void EnterState(Shared<State> state, float dt)
    {
        m_currentState = state;
        const bool hasEntered = state->Enter();
        m_goalStateParam.reset();
        if (!hasEntered) {
            return;
        }
        if (m_notify) {
            m_notify->NotifyStateEnter(*state);
        }
        state->Update(dt);
    }

    void DropStates()
    {
        for (const Shared<State>& state : std::exchange(m_states, {})) {
            state->m_parent = nullptr;
        }
    }

    /// By ascending id.
    std::vector<Shared<State>> m_states;
    Shared<State> m_lastState;
    Shared<State> m_currentState;
    Shared<State> m_defaultState;
    Shared<State> m_goalState;
    std::any m_goalStateParam;
    Weak<IFSMNotify<T>> m_notify;
    bool m_updating = false;
};

} // namespace OrvenKit
