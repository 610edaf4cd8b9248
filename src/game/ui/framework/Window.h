#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/values/SValue.h"

#include <span>
#include <typeindex>
#include <vector>

namespace Engine {
class CanvasGroup;
class Sequencer;
} // namespace Engine

namespace OrvenKit {
class Dataset;
}

namespace TansyGame {

class WindowID;
class WindowsManager;

/// What a window is opened with. A window copies them into the list that it keeps from one opening to the next.
using WindowArgs = std::vector<SValue>;

/// The state, the transitions and the arguments of a window. Its one instance is reused until its group is unloaded,
/// and wakes when it first opens. The game's windows derive from UIWindow.
///
/// Opening and closing are over within the call unless a transition plays. Either one abandons the other wherever that
/// has got to, also when it is called from one of the other's hooks.
class Window : public Widget, public IRefable {
    ENGINE_TYPE(Window, Widget);

public:
    Ref<WindowsManager> windowsManager() const { return m_windowsManager; }
    Ref<WindowID> windowID() const { return m_windowID; }
    ID64 GetRefID() const override { return m_windowInstanceID; }

    bool Initialized() const { return m_windowID.isSet(); }
    /// Opening or open.
    bool IsOpen() const { return m_state > State::Closed; }
    /// Open, and past its transition.
    bool IsReady() const { return m_state == State::Open; }

    /// How many arguments hold a value.
    int32_t GetArgNum() const;

    /// Numbers convert; anything else is read as the very type it was passed as, and is otherwise zero. `fallback`
    /// stands for an argument that was left out, but never for the first.
    template <class T>
    T GetArg(int32_t index, T fallback = ZeroValue<T>()) const
    {
        const SValue* value = FindArg(index);
        if (!value) {
            return fallback;
        }
        return std::is_arithmetic_v<T> ? value->WithoutEnumType().As<T>() : value->As<T>();
    }

    /// The object that an argument holds where it is a T, passed as a value or shared, without a copy; null for any
    /// other. Good while the window keeps its arguments, until its next opening.
    template <class T>
    const T* FindArgObject(int32_t index) const
    {
        const SValue* value = FindArg(index);
        const std::optional<AnyObject> object = value ? value->Find<AnyObject>() : std::nullopt;
        if (!object) {
            return nullptr;
        }
        if (const T* copy = object->FindValue<T>()) {
            return copy;
        }
        return object->As<Shared<const T>>().get();
    }

    /// Receives the arguments of a request that finds the window open already. They are good only during the call.
    virtual void SetProperties(HandleRef<Dataset> /*properties*/) {}

    virtual void OnGainFocus();

    /// Makes ahead, without waking or opening the window, what its first opening would make in the frame that it opens
    /// in: its close buttons' jobs, its cells, and its effects kept ready. For a window that opens in the middle of a
    /// battle.
    void Prepare();

protected:
    /// Once, just before the first opening.
    virtual void OnAwake() {}
    /// What `Prepare` makes; may come before the window has woken, and again before each battle.
    virtual void OnPrepare() {}

    virtual void OnInvokeBeforeOpen() {}
    virtual void OnInvokeAfterOpen() {}
    virtual void OnInvokeBeforeClose() {}
    virtual void OnInvokeAfterClose() {}
    /// Run only for a window with the sequencer of that transition: without one, the opening or closing goes on
    /// within its call, showing or hiding the window, as these do then.
    virtual Routine TransiteInEnumerator();
    virtual Routine TransiteOutEnumerator();

    void OnCreate() override;
    void OnTeardown() override;

private:
    friend class WindowsManager;

    enum class State : int32_t { Finishing = -2, Closing, Closed, Opening, Open };

    void Initialize(Ref<WindowsManager> manager, Ref<WindowID> id);
    void BeginOpen(std::span<const SValue> args);
    void BeginClose();
    void Begin(State state);
    Routine OpenEnumerator(uint32_t turn);
    Routine CloseEnumerator(uint32_t turn);
    void OpenAtOnce(uint32_t turn);
    void CloseAtOnce(uint32_t turn);
    // The steps before and after a transition. Those before answer whether the turn goes on.
    bool RunOpeningSteps(uint32_t turn);
    void RunOpenedSteps(uint32_t turn);
    bool RunClosingSteps(uint32_t turn);
    void RunClosedSteps(uint32_t turn);
    /// Runs the steps until one of them begins another turn. Returns whether none did.
    bool RunSteps(uint32_t turn, std::initializer_list<std::function<void()>> steps) const;
    void StopTransitionCoroutines();
    void EnterState(State state);
    void DispatchOnLostFocus();

    template <class Listener>
    void Dispatch(void (Listener::*method)());

    const SValue* FindArg(int32_t index) const;

    /// More arguments than the windows that open in a fight take.
    static constexpr size_t kArgsRoom = 4;
    /// The kinds of listener that a window tells of its openings, closings, focus and initialisation.
    static constexpr size_t kListenerKinds = 7;

    bool m_cacheInterfacesInstance = true;
    Ref<Sequencer> m_transitionIn;
    Ref<Sequencer> m_transitionOut;

    Ref<WindowsManager> m_windowsManager;
    Ref<WindowID> m_windowID;
    ID64 m_windowInstanceID;
    WindowArgs m_args;
    State m_state = State::Closed;
    /// Counts openings and closings, so that one can tell that it has been overtaken.
    uint32_t m_turn = 0;
    RoutineHandle m_routine;
    std::vector<std::type_index> m_dispatchedListeners;
};

} // namespace TansyGame
