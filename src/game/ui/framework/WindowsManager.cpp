/*
 * Loads, opens, closes and focuses the game's windows and tells subscribers about each step. On
 * creation it applies the settings, makes one container per layer and takes charge of the ids,
 * then loads the windows that need no request. OpenWith is where the Open overloads meet: it loads
 * the window if needed, closes others in an exclusive layer, moves the focus, records history and
 * reports transitions. The ids hold the instances, so most queries walk WindowIDsStatic::Values().
 */
#include "game/ui/framework/WindowsManager.h"

#include "engine/core/Service.h"
#include "engine/core/types/Fields.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowSettings.h"
#include "kit/base/data/Dataset.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame {

namespace {

template <class Callback>
void AddOnce(std::vector<Callback>& callbacks, const Callback& callback)
{
    if (std::ranges::find(callbacks, callback) == callbacks.end()) {
        callbacks.push_back(callback);
    }
}

/// What a callback changes in the list applies at once.
template <class Lists, class... Args>
void CallEach(const Lists& lists, const typename Lists::key_type& key, const Args&... args)
{
    const auto found = lists.find(key);
    for (size_t i = 0; found != lists.end() && i < found->second.size(); ++i) {
        // Called through a copy, because the callback may unsubscribe itself or add to the list,
        // which would destroy or move the element while it runs.
        const auto callback = found->second[i];
        callback(args...);
    }
}

/// The windows open before an opening, kept with their room from one opening to the next.
struct OpenBefore {
    /// More than are ever open at once: a list at a new high, as a chest opened over the battle's and the bar's
    /// windows, took the heap in the frame of its opening.
    static constexpr size_t kRoom = 16;

    OpenBefore() { windows.reserve(kRoom); }

    std::vector<Ref<Window>> windows;
    // Set while an opening is using `windows`, from the listing until its transitions have been
    // reported.
    bool inUse = false;
};

void ListOpenWindows(const WindowsManager& manager, std::vector<Ref<Window>>& open)
{
    // Clearing keeps the capacity, so a list that is used again needs no new memory until it
    // outgrows its room.
    open.clear();
    for (const Ref<WindowID> id : WindowIDsStatic::Values()) {
        if (manager.IsWindowOpen(id)) {
            open.push_back(id->windowInstance());
        }
    }
}

} // namespace

ENGINE_REGISTER(WindowsManager)
{
    ENGINE_FIELDS(m_settings, m_initialWindowID);
}

void WindowsManager::OnCreate()
{
    CommonUtils::InstallWindowLink();
    // The manager of the first login outlives its level. The one that a later login's level brings must leave the
    // windows to it: it goes with that level, and would take every window with it.
    for (const Ref<WindowID> id : WindowIDsStatic::Values()) {
        if (id && id->m_windowsManager && id->m_windowsManager != Ref<WindowsManager>(this)) {
            ULogFile::sharedInstance().Log("WindowsManager.Awake: another one holds the windows");
            return;
        }
    }
    ULogFile::sharedInstance().Log("WindowsManager.Awake");
    // Windows placed under the manager in the scene are removed, as those it manages are copies
    // made from templates.
    for (const Ref<Window> authored : GetComponentsInChildren<Window>(Inactive::Include)) {
        Destroy(authored->sceneObject());
    }
    if (m_settings) {
        // Must come before the loading below, which reads the layer, the group and autoLoaded from
        // the ids.
        m_settings->Apply();
    }
    for (const Ref<LayerID> layer : LayerIDsStatic::Values()) {
        // The containers must exist before any window is loaded, because GetParentForLayer throws
        // for a layer without one.
        CreateLayer(layer);
    }
    for (const Ref<WindowID> id : WindowIDsStatic::Values()) {
        id->m_windowsManager = this;
    }
    LoadInitialWindows();
}

void WindowsManager::OnTeardown()
{
    ULogFile::sharedInstance().Log("WindowsManager.OnDestroy");
    for (const Ref<WindowID> id : WindowIDsStatic::Values()) {
        // A manager that left the windows to another one in OnCreate matches no id here, so its
        // end destroys none of them.
        if (id && id->m_windowsManager == this) {
            id->DestroyInstance();
        }
    }
}

void WindowsManager::CreateLayer(Ref<LayerID> layer)
{
    const Ref<RectTransform> container = RectTransform::Create(layer->name(), transform());
    container->Stretch();
    m_layerContainers.emplace(layer, container);
}

void WindowsManager::LoadInitialWindows()
{
    WindowIds initial;
    std::ranges::copy_if(WindowIDsStatic::Values(), std::back_inserter(initial), [](Ref<WindowID> id) {
        // A window without a template is left out here, so it causes no error at startup.
        return (!id->groupID || id->groupID->autoLoaded) && id->HasTemplate();
    });
    LoadWindows(initial);
    if (const Ref<WindowID> first = WindowIDsStatic::Find(m_initialWindowID); first && first->HasTemplate()) {
        Open(first);
    }
}

Ref<Camera> WindowsManager::uiCamera() const
{
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    return canvas ? canvas->worldCamera() : nullptr;
}

Vector2 WindowsManager::GetScreenSize(Ref<Camera> camera)
{
    // A camera that renders into a texture has that texture's size; otherwise the size is the
    // screen's.
    const Ref<RenderTexture> target = camera ? camera->targetTexture() : nullptr;
    return Vector2(target ? Vector2Int(target->width(), target->height())
                          : Vector2Int(Screen::width(), Screen::height()));
}

Vector3 WindowsManager::WorldToAnchoredPosition(Vector3 worldPos, Ref<Camera> camera) const
{
    if (!camera || !canvasRect()) {
        return {};
    }
    const Vector2 screen = GetScreenSize(camera);
    const Vector2 fromMiddle = camera->WorldToScreenPoint(worldPos).xy() - screen * 0.5F;
    const Vector2 canvas = canvasRect()->size();
    // Scales the offset from the middle of the screen to the canvas. On a 1920x1080 screen with a
    // 960x540 canvas, the screen point (1440, 540) is (480, 0) from the middle and gives (240, 0,
    // 0).
    return {fromMiddle.x / screen.x * canvas.x, fromMiddle.y / screen.y * canvas.y, 0};
}

void WindowsManager::Open(Ref<WindowID> windowID, const HandleRef<Dataset>& args)
{
    WindowArgs values;
    // Takes the dataset's array part from index 0 up. A null handle gives no arguments. The values
    // are copied into a list of their own before the window opens.
    for (int32_t i = 0; args && i < args->GetArrayCount(); ++i) {
        values.push_back(args->RawGet(i).ToSValue());
    }
    OpenWith(windowID, values);
}

void WindowsManager::Open(Ref<WindowID> windowID, const Shared<Dataset>& args)
{
    Open(windowID, HandleRef<Dataset>(args));
}

void WindowsManager::OpenWith(Ref<WindowID> windowID, std::span<const SValue> args)
{
    if (!windowID->HasWindowInstance()) {
        LoadWindows({windowID});
    }
    // Loading may have failed, for want of a layer or a template. A window that is already open
    // also ends here, and its new arguments are not used.
    if (!windowID->HasWindowInstance() || IsWindowOpen(windowID)) {
        return;
    }
    const Ref<Window> window = windowID->windowInstance();
    const Ref<LayerID> layer = windowID->layerID;
    DispatchWindowEvent(WindowEvent::OnWillOpen, window);
    // An opening from a callback of another lists into a list of its own.
    OpenBefore& kept = Service<OpenBefore>();
    Windows own;
    Windows& openBefore = std::exchange(kept.inUse, true) ? own : kept.windows;
    // Listed after the OnWillOpen callbacks, which may open or close windows themselves, and
    // before the exclusive layer is cleared, so that a transition from a window closed below is
    // still reported.
    ListOpenWindows(*this, openBefore);
    if (layer->behaviour == LayerBehaviour::Exclusive) {
        for (const Ref<Window> other : GetWindowsByLayer(layer)) {
            Close(other);
        }
    }
    // Puts the window above the others of its layer. This has to precede UpdateFocusedWindow,
    // which picks a layer's window by the highest sibling index.
    window->transform()->SetAsLastSibling();
    UpdateFocusedWindow();
    window->BeginOpen(args);
    if (layer->includedOnHistory) {
        m_history.push_back(windowID);
    }
    DispatchTransition(openBefore, windowID);
    if (&openBefore == &kept.windows) {
        // Given back only after the transition callbacks, which may open windows and must not
        // overwrite the list being walked.
        openBefore.clear();
        kept.inUse = false;
    }
}

void WindowsManager::Close(Ref<Window> window)
{
    // Subscribers hear of the closing before it begins, and the focus is worked out again after
    // BeginClose.
    DispatchWindowEvent(WindowEvent::OnWillClose, window);
    window->BeginClose();
    UpdateFocusedWindow();
}

void WindowsManager::Close(Ref<WindowID> windowID)
{
    if (IsWindowOpen(windowID)) {
        Close(windowID->windowInstance());
    }
}

void WindowsManager::CloseLast()
{
    if (!m_history.empty()) {
        // The entry leaves the history even if its window has been closed by other means, in which
        // case nothing else happens.
        Close(PopHistory());
    }
}

void WindowsManager::Back()
{
    // Going back needs a window to leave and one to return to.
    if (m_history.size() < 2) {
        return;
    }
    CloseLast();
    if (!m_history.empty() && !IsWindowOpen(m_history.back())) {
        // Popped first because opening records the window again. With history A, B in an exclusive
        // layer that is included on history, B is popped and closed, then A is popped, opened and
        // pushed, which leaves just A.
        Open(PopHistory());
    }
}

Ref<WindowID> WindowsManager::PopHistory()
{
    const Ref<WindowID> last = m_history.back();
    m_history.pop_back();
    return last;
}

void WindowsManager::LoadGroup(const Groups& groups, const Delegate<const Groups&>& onGroupLoaded)
{
    // Loading finishes within this call, so the callback runs before LoadGroup returns.
    LoadWindows(GetAllWindowsForGroups(groups));
    onGroupLoaded(groups);
}

void WindowsManager::UnloadGroup(const Groups& groups, const Delegate<const Groups&>& onGroupsUnloaded)
{
    UnloadWindows(GetAllWindowsForGroups(groups));
    onGroupsUnloaded(groups);
}

void WindowsManager::LoadWindows(const WindowIds& windows, const Delegate<const WindowIds&>& onWindowsLoaded)
{
    OnBeforeStartLoadingWindows(windows);
    for (const Ref<WindowID> id : windows) {
        // Windows that are already loaded keep their instance, so loading a group twice is
        // harmless to them. The callback gets the whole list, including windows that could not be
        // made.
        if (!id->HasWindowInstance()) {
            InstantiateWindow(id);
        }
    }
    OnFinishLoadingWindows();
    onWindowsLoaded(windows);
}

void WindowsManager::InstantiateWindow(Ref<WindowID> windowID)
{
    if (!windowID->layerID) {
        ULogFile::sharedInstance().LogError("{0} has no layer assigned, Window will not be initialized",
                                            windowID->name());
        return;
    }
    if (const Ref<Window> window = windowID->Instantiate(GetParentForLayer(windowID->layerID))) {
        // Initialize comes before the event, so that subscribers meet a window that knows its id,
        // by which DispatchWindowEvent finds their callbacks.
        window->Initialize(this, windowID);
        DispatchWindowEvent(WindowEvent::OnWindowInitialized, window);
    }
}

void WindowsManager::UnloadWindows(const WindowIds& windows, const Delegate<const WindowIds&>& onWindowsUnloaded)
{
    for (const Ref<WindowID> id : windows) {
        if (id->HasWindowInstance()) {
            // Sent while the instance still exists, as subscribers receive the window itself.
            DispatchWindowEvent(WindowEvent::OnWindowWillBeDestroyed, id->windowInstance());
            id->DestroyInstance();
        }
    }
    onWindowsUnloaded(windows);
}

WindowsManager::WindowIds WindowsManager::GetAllWindowsForGroups(const Groups& groups) const
{
    WindowIds found;
    for (const Ref<WindowID> id : WindowIDsStatic::Values()) {
        for (const Ref<GroupID> group : groups) {
            // A window that has neither an instance nor a template is passed over, so loading its
            // group logs no error for it.
            if (id->groupID == group && (id->HasWindowInstance() || id->HasTemplate())) {
                found.push_back(id);
            }
        }
    }
    return found;
}

bool WindowsManager::IsWindowOpen(Ref<WindowID> windowID) const
{
    const Ref<Window> window = windowID->windowInstance();
    return window && window->IsOpen();
}

WindowsManager::Windows WindowsManager::GetAllOpenWindows() const
{
    Windows open;
    ListOpenWindows(*this, open);
    return open;
}

WindowsManager::Windows WindowsManager::GetWindowsByLayer(Ref<LayerID> layerID) const
{
    Windows windows;
    for (const Ref<WindowID> id : WindowIDsStatic::Values()) {
        // Takes loaded windows whether they are open or not.
        if (id->layerID == layerID && id->HasWindowInstance()) {
            windows.push_back(id->windowInstance());
        }
    }
    return windows;
}

bool WindowsManager::IsAnyOpenInLayer(Ref<LayerID> layerID) const
{
    return std::ranges::any_of(WindowIDsStatic::Values(), [layerID](Ref<WindowID> id) {
        const Ref<Window> window = id->windowInstance();
        return id->layerID == layerID && window && window->IsOpen();
    });
}

Ref<RectTransform> WindowsManager::GetParentForLayer(Ref<LayerID> layerID) const
{
    return m_layerContainers.at(layerID);
}

void WindowsManager::UpdateFocusedWindow()
{
    // The first layer's last window, found without listing them: every opening and closing asks.
    for (const Ref<LayerID> layer : LayerIDsStatic::Values()) {
        Ref<Window> last;
        for (const Ref<WindowID> id : WindowIDsStatic::Values()) {
            if (id->layerID != layer || !id->HasWindowInstance()) {
                continue;
            }
            const Ref<Window> each = id->windowInstance();
            // Sibling indexes are comparable because windows of one layer share a container. With
            // indexes 0, 2 and 1, the second window is kept.
            if (!last || each->transform()->siblingIndex() > last->transform()->siblingIndex()) {
                last = each;
            }
        }
        if (last) {
            SetFocusedWindow(last);
            return;
        }
    }
}

void WindowsManager::SetFocusedWindow(Ref<Window> window)
{
    // The lost-focus calls run while m_focusedWindow still holds the previous window, and the new
    // one is told after the change.
    if (const Ref<Window> previous = m_focusedWindow) {
        previous->DispatchOnLostFocus();
        DispatchWindowEvent(WindowEvent::OnLostFocus, previous);
    }
    m_focusedWindow = window;
    window->OnGainFocus();
    DispatchWindowEvent(WindowEvent::OnGainFocus, window);
}

void WindowsManager::SubscribeToAnyWindowEvent(WindowEvent event, const Delegate<Ref<Window>>& callback)
{
    // Subscribing the same callback twice has the effect of once, so one unsubscribing is enough
    // to remove it.
    AddOnce(m_anyWindowCallbacks[event], callback);
}

void WindowsManager::UnsubscribeToAnyWindowEvent(WindowEvent event, const Delegate<Ref<Window>>& callback)
{
    std::erase(m_anyWindowCallbacks[event], callback);
}

void WindowsManager::SubscribeToWindowEvent(WindowEvent event, Ref<WindowID> windowID, const Delegate<>& callback)
{
    AddOnce(m_windowCallbacks[{windowID, event}], callback);
}

void WindowsManager::UnsubscribeToWindowEvent(WindowEvent event, Ref<WindowID> windowID, const Delegate<>& callback)
{
    std::erase(m_windowCallbacks[{windowID, event}], callback);
}

void WindowsManager::SubscribeToTransitionEvent(Ref<WindowID> from, Ref<WindowID> to, const Delegate<>& callback)
{
    AddOnce(m_transitionCallbacks[{from, to}], callback);
}

void WindowsManager::UnsubscribeToTransitionEvent(Ref<WindowID> from, Ref<WindowID> to, const Delegate<>& callback)
{
    std::erase(m_transitionCallbacks[{from, to}], callback);
}

void WindowsManager::DispatchWindowEvent(WindowEvent event, Ref<Window> window)
{
    // Callbacks for this particular window run before those for any window. Only the latter
    // receive the window, since the former already know which one they asked for.
    CallEach(m_windowCallbacks, {window->windowID(), event});
    CallEach(m_anyWindowCallbacks, event, window);
}

void WindowsManager::DispatchTransition(const Windows& fromWindows, Ref<WindowID> to)
{
    for (const Ref<Window> from : fromWindows) {
        if (from) {
            // Each window that was open before the opening counts as a source: with A and B open,
            // opening C reports A to C and B to C.
            CallEach(m_transitionCallbacks, {from->windowID(), to});
        }
    }
}

} // namespace TansyGame
