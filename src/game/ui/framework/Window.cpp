#include "game/ui/framework/Window.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/Service.h"
#include "engine/core/types/Fields.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/ui/framework/WindowCloseButton.h"
#include "game/ui/framework/WindowListeners.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame {

namespace {

struct InstanceIds {
    ID64Generator generator;
};

/// What a dispatch walks: the components below the window, and references that hold them while each is called.
struct DispatchLists {
    std::vector<Component*> found;
    std::vector<Ref<Component>> held;
    bool inUse = false;
};

Wait WhilePlaying(Ref<Sequencer> sequence)
{
    return While([sequence] { return sequence && sequence->isPlaying(); });
}

} // namespace

ENGINE_REGISTER(Window)
{
    ENGINE_FIELDS(m_cacheInterfacesInstance);
    ENGINE_OPTIONAL_FIELDS(m_transitionIn, m_transitionOut);
}

int32_t Window::GetArgNum() const
{
    return static_cast<int32_t>(std::ranges::count_if(m_args, &SValue::HasValue));
}

const SValue* Window::FindArg(int32_t index) const
{
    if (index <= 0) {
        return m_args.empty() ? &SValue::nil : &m_args.front();
    }
    return index < std::ssize(m_args) ? &m_args[index] : nullptr;
}

template <class Listener>
void Window::Dispatch(void (Listener::*method)())
{
    const std::type_index kind = typeid(Listener);
    if (m_cacheInterfacesInstance) {
        if (std::ranges::find(m_dispatchedListeners, kind) != m_dispatchedListeners.end()) {
            return;
        }
        // The room of every kind with the first, so that a window that was never prepared tells a new kind at a later
        // opening or closing, as the experience bar does at its first closing, minutes into a fight, into room it has.
        m_dispatchedListeners.reserve(kListenerKinds);
        m_dispatchedListeners.push_back(kind);
    }
    // The components are listed into lists kept from one dispatch to the next, where each opening and closing made
    // new ones; a dispatch from a listener's call, within another, lists into lists of its own. Each component is held
    // while it is called.
    DispatchLists& kept = Service<DispatchLists>();
    DispatchLists own;
    DispatchLists& lists = std::exchange(kept.inUse, true) ? own : kept;
    lists.found.clear();
    sceneObject()->CollectComponentsInChildren(TypeOf<Component>(), Inactive::Include, lists.found);
    lists.held.assign(lists.found.begin(), lists.found.end());
    for (const Ref<Component>& component : lists.held) {
        if (auto* listener = dynamic_cast<Listener*>(component.get())) {
            // Guarded for every notification, focus and initialisation too: a throwing listener must not leave the
            // manager halfway through an opening.
            Guard([&] { (listener->*method)(); });
        }
    }
    lists.held.clear();
    if (&lists == &kept) {
        kept.inUse = false;
    }
}

void Window::OnGainFocus()
{
    Dispatch(&IOnGainFocus::OnGainFocus);
}

void Window::DispatchOnLostFocus()
{
    Dispatch(&IOnLostFocus::OnLostFocus);
}

void Window::Initialize(Ref<WindowsManager> manager, Ref<WindowID> id)
{
    m_windowsManager = manager;
    m_windowID = id;
    Dispatch(&IOnWindowInitialized::OnWindowInitialized);
}

void Window::Prepare()
{
    // The room of what every opening keeps: its arguments and the kinds of listener that it has told.
    m_args.reserve(kArgsRoom);
    m_dispatchedListeners.reserve(kListenerKinds);
    // Before the window's own, which may give a close button another job.
    for (const Ref<WindowCloseButton>& button : GetComponentsInChildren<WindowCloseButton>(Inactive::Include)) {
        button->Wire();
    }
    Guard([this] { OnPrepare(); });
    // And the shared lists that each dispatch lists the components into, for as many as the window has once prepared:
    // a window with more than any before grew them as it first opened.
    if (DispatchLists& kept = Service<DispatchLists>(); !kept.inUse) {
        kept.found.clear();
        sceneObject()->CollectComponentsInChildren(TypeOf<Component>(), Inactive::Include, kept.found);
        kept.held.reserve(kept.found.size());
        kept.found.clear();
    }
}

void Window::OnCreate()
{
    m_windowInstanceID = Service<InstanceIds>().generator.GenerateUUID();
    OnAwake();
}

void Window::OnTeardown()
{
    StopTransitionCoroutines();
}

void Window::BeginOpen(std::span<const SValue> args)
{
    if (!IsOpen()) {
        // Written over the last opening's, in their room: a new list at every opening took the heap.
        if (args.data() != m_args.data()) {
            m_args.assign(args.begin(), args.end());
        }
        Begin(State::Opening);
    }
}

void Window::BeginClose()
{
    if (IsOpen()) {
        Begin(State::Closing);
    }
}

void Window::Begin(State state)
{
    StopTransitionCoroutines();
    m_state = state;
    const uint32_t turn = m_turn;
    const bool opening = state == State::Opening;
    // Without its transition the steps run through within this call, as the routine's first step would have run
    // them, guarded as a routine is: its frames and its handle took the heap at every opening and closing.
    if (!(opening ? m_transitionIn : m_transitionOut)) {
        Guard([&] { opening ? OpenAtOnce(turn) : CloseAtOnce(turn); });
        return;
    }
    // On the manager, since the window's own routines end when it is hidden.
    const RoutineHandle routine =
        m_windowsManager->StartRoutine(opening ? OpenEnumerator(turn) : CloseEnumerator(turn));
    if (turn == m_turn) {
        m_routine = routine;
    }
}

void Window::StopTransitionCoroutines()
{
    ++m_turn;
    std::exchange(m_routine, {}).Stop();
    // The abandoned transition stops too, so that it does not fight the new one over the same nodes.
    for (const Ref<Sequencer> transition : {m_transitionIn, m_transitionOut}) {
        if (transition) {
            transition->Stop();
        }
    }
}

bool Window::RunSteps(uint32_t turn, std::initializer_list<std::function<void()>> steps) const
{
    for (const auto& step : steps) {
        if (turn == m_turn) {
            step();
        }
    }
    return turn == m_turn;
}

void Window::EnterState(State state)
{
    m_state = state;
    if (const Ref<GraphicRaycaster> raycaster = GetComponent<GraphicRaycaster>()) {
        raycaster->SetEnabled(true);
    }
}

bool Window::RunOpeningSteps(uint32_t turn)
{
    return RunSteps(turn, {
                              [this] { sceneObject()->SetActive(true); },
                              [this] { Dispatch(&IOnBeforeOpenWindow::OnBeforeOpenWindow); },
                              [this] { OnInvokeBeforeOpen(); },
                          });
}

void Window::RunOpenedSteps(uint32_t turn)
{
    RunSteps(turn, {
                       [this] { EnterState(State::Open); },
                       [this] { m_windowsManager->DispatchWindowEvent(WindowEvent::OnOpened, this); },
                       [this] { Dispatch(&IOnAfterWindowOpen::OnAfterWindowOpen); },
                       [this] { OnInvokeAfterOpen(); },
                   });
}

bool Window::RunClosingSteps(uint32_t turn)
{
    return RunSteps(turn, {
                              [this] { Dispatch(&IOnBeforeWindowClose::OnBeforeWindowClose); },
                              [this] { OnInvokeBeforeClose(); },
                          });
}

void Window::RunClosedSteps(uint32_t turn)
{
    RunSteps(turn, {
                       [this] { EnterState(State::Finishing); },
                       [this] { m_windowsManager->DispatchWindowEvent(WindowEvent::OnClosed, this); },
                       [this] { Dispatch(&IOnAfterWindowClose::OnAfterWindowClose); },
                       [this] { OnInvokeAfterClose(); },
                       [this] { m_state = State::Closed; },
                   });
}

Routine Window::OpenEnumerator(uint32_t turn)
{
    if (!RunOpeningSteps(turn)) {
        co_return;
    }
    co_await TransiteInEnumerator();
    RunOpenedSteps(turn);
}

Routine Window::CloseEnumerator(uint32_t turn)
{
    if (!RunClosingSteps(turn)) {
        co_return;
    }
    co_await TransiteOutEnumerator();
    RunClosedSteps(turn);
}

void Window::OpenAtOnce(uint32_t turn)
{
    if (RunOpeningSteps(turn)) {
        // All that the transition in does without its sequencer.
        sceneObject()->SetActive(true);
        RunOpenedSteps(turn);
    }
}

void Window::CloseAtOnce(uint32_t turn)
{
    if (RunClosingSteps(turn)) {
        // All that the transition out does without its sequencer.
        sceneObject()->SetActive(false);
        RunClosedSteps(turn);
    }
}

Routine Window::TransiteInEnumerator()
{
    sceneObject()->SetActive(true);
    if (m_transitionIn) {
        m_transitionIn->Replay();
        ULogFile::sharedInstance().Log("TransiteInEnumerator transform name :{0} window :{1}", m_transitionIn->name(),
                                       m_windowID->name());
        co_await WhilePlaying(m_transitionIn);
    }
}

Routine Window::TransiteOutEnumerator()
{
    if (m_transitionOut) {
        sceneObject()->SetActive(true);
        m_transitionOut->Play();
        co_await WhilePlaying(m_transitionOut);
    }
    sceneObject()->SetActive(false);
}

} // namespace TansyGame
