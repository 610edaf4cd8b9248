#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowIDsStatic.h"

#include <array>
#include <map>
#include <span>
#include <vector>

namespace Engine {
class Camera;
}

namespace TansyGame {

class WindowSettings;

enum class WindowEvent : int32_t {
    OnWindowInitialized,
    OnWillOpen,
    OnOpened,
    OnWillClose,
    OnClosed,
    OnLostFocus,
    OnGainFocus,
    OnWindowWillBeDestroyed,
};

/// Owns every window, on the root of the interface's canvas: loads them by group, opens and closes them by id, and
/// keeps the history and the focus.
///
///     CommonUtils::GetWindowManager()->Open(WindowIDsStatic::MailDetailWindow(), mail, true);
class WindowsManager : public Widget {
    ENGINE_TYPE(WindowsManager, Widget);

public:
    using WindowIds = std::vector<Ref<WindowID>>;
    using Groups = std::vector<Ref<GroupID>>;
    using Windows = std::vector<Ref<Window>>;

    /// Null on an overlay canvas.
    Ref<Camera> uiCamera() const;
    Ref<RectTransform> canvasRect() const { return rectTransform(); }
    static Vector2 GetScreenSize(Ref<Camera> camera);
    /// Where the camera shows a point, counted from the middle of the canvas. Zero without a camera.
    Vector3 WorldToAnchoredPosition(Vector3 worldPos, Ref<Camera> camera) const;

    /// Loads the window if need be; does nothing when it is opening or open. The window reads the arguments with
    /// GetArg.
    template <class... Args>
    void Open(Ref<WindowID> windowID, const Args&... args)
    {
        const std::array<SValue, sizeof...(Args)> values{SValue::Ctor(args)...};
        OpenWith(windowID, values);
    }

    /// The dataset's array part holds the arguments.
    void Open(Ref<WindowID> windowID, const HandleRef<Dataset>& args);
    void Open(Ref<WindowID> windowID, const Shared<Dataset>& args);
    /// The window copies the arguments, which need last only for the call.
    void OpenWith(Ref<WindowID> windowID, std::span<const SValue> args);

    // Neither of these two touches the history.
    void Close(Ref<Window> window);
    void Close(Ref<WindowID> windowID);
    /// Closes the newest window of the history.
    void CloseLast();
    /// The same, unless it is the only one; then opens the one before it, without arguments.
    void Back();
    const WindowIds& history() const { return m_history; }

    /// Loading is over within the call, and unloading by the next frame. Open windows are destroyed without being
    /// closed.
    void LoadGroup(const Groups& groups, const Delegate<const Groups&>& onGroupLoaded = {});
    void UnloadGroup(const Groups& groups, const Delegate<const Groups&>& onGroupsUnloaded = {});
    void LoadWindows(const WindowIds& windows, const Delegate<const WindowIds&>& onWindowsLoaded = {});
    void UnloadWindows(const WindowIds& windows, const Delegate<const WindowIds&>& onWindowsUnloaded = {});
    /// Leaves out the windows that have no template, which would never load.
    WindowIds GetAllWindowsForGroups(const Groups& groups) const;

    bool IsWindowOpen(Ref<WindowID> windowID) const;
    Windows GetAllOpenWindows() const;
    /// Every instance of the layer, open or not.
    Windows GetWindowsByLayer(Ref<LayerID> layerID) const;
    /// Whether any instance of the layer is opening or open; lists nothing.
    bool IsAnyOpenInLayer(Ref<LayerID> layerID) const;
    Ref<RectTransform> GetParentForLayer(Ref<LayerID> layerID) const;

    Ref<Window> focusedWindow() const { return m_focusedWindow; }
    /// Gives the focus to the front instance of the lowest layer that has any.
    void UpdateFocusedWindow();
    void SetFocusedWindow(Ref<Window> window);

    // A callback is kept once, however often it is subscribed.
    void SubscribeToAnyWindowEvent(WindowEvent event, const Delegate<Ref<Window>>& callback);
    void UnsubscribeToAnyWindowEvent(WindowEvent event, const Delegate<Ref<Window>>& callback);
    void SubscribeToWindowEvent(WindowEvent event, Ref<WindowID> windowID, const Delegate<>& callback);
    void UnsubscribeToWindowEvent(WindowEvent event, Ref<WindowID> windowID, const Delegate<>& callback);
    /// Called when `to` opens while `from` is open.
    void SubscribeToTransitionEvent(Ref<WindowID> from, Ref<WindowID> to, const Delegate<>& callback);
    void UnsubscribeToTransitionEvent(Ref<WindowID> from, Ref<WindowID> to, const Delegate<>& callback);
    void DispatchWindowEvent(WindowEvent event, Ref<Window> window);

protected:
    virtual void OnBeforeStartLoadingWindows(const WindowIds& /*windows*/) {}
    virtual void OnFinishLoadingWindows() {}

    void OnCreate() override;
    void OnTeardown() override;

private:
    void CreateLayer(Ref<LayerID> layer);
    void LoadInitialWindows();
    void InstantiateWindow(Ref<WindowID> windowID);
    Ref<WindowID> PopHistory();
    void DispatchTransition(const Windows& fromWindows, Ref<WindowID> to);

    /// Puts the ids into their layers and groups.
    Ref<WindowSettings> m_settings;
    /// The name of the window that opens when the manager wakes.
    std::string m_initialWindowID;

    std::map<Ref<LayerID>, Ref<RectTransform>> m_layerContainers;
    WindowIds m_history;
    Ref<Window> m_focusedWindow;
    std::map<WindowEvent, std::vector<Delegate<Ref<Window>>>> m_anyWindowCallbacks;
    std::map<std::pair<Ref<WindowID>, WindowEvent>, std::vector<Delegate<>>> m_windowCallbacks;
    std::map<std::pair<Ref<WindowID>, Ref<WindowID>>, std::vector<Delegate<>>> m_transitionCallbacks;
};

} // namespace TansyGame
