#pragma once

#include "engine/core/Service.h"
#include "kit/base/values/SValue.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace TansyGame {

/// What the services and the battle ask of the windows, which lie above them. A window manager fills these slots when
/// it wakes, for the rest of the run; until then a slot is empty, no window opens, and a question about a window has
/// the answer it would have without one. Windows go by their names in `WindowNames`. Main thread only.
struct WindowLink {
    /// What the guides ask of a window that they name by its class.
    struct WindowState {
        bool isOpen = false;
        bool isOnTopLayer = false;
    };

    static WindowLink& Get() { return Engine::Service<WindowLink>(); }

    /// The arguments of a request, good for the call only.
    using Args = std::span<const OrvenKit::SValue>;

    /// Opens a window with the arguments that its class takes; one that is open already ignores them. False without a
    /// window manager.
    std::function<bool(std::string_view window, Args args)> open;
    /// Opens a window with the arguments as its properties, or hands them to an open one's SetProperties.
    std::function<void(std::string_view window, Args args)> openOrRefresh;
    /// The same of the window of a class; false when no window has that class.
    std::function<bool(std::string_view windowClass, Args args)> openOrRefreshClass;
    std::function<void(std::string_view window)> close;
    /// Makes the window from its template if it is not made yet, without waking or opening it, and has it make ahead
    /// what its first opening would make (`Window::Prepare`).
    std::function<void(std::string_view window)> load;
    /// Closes every open window of the top layer.
    std::function<void()> closeTopLayer;
    /// Whether a window manager has registered.
    std::function<bool()> hasManager;
    std::function<bool(std::string_view window)> isOpen;
    /// Whether no window of the top layer is open.
    std::function<bool()> isTopLayerClear;
    /// None when no window has that class.
    std::function<std::optional<WindowState>(std::string_view windowClass)> windowOfClass;
    /// Shows the windows whole, whatever has faded them.
    std::function<void()> unfade;
    /// Ends a wait of the waiting overlay by its token; whether the wait has ended in this call.
    std::function<bool(int32_t token)> stopWaiting;
    /// Flies the icons of the items that screens have registered, from where they show to their counters; false
    /// when there are none to fly.
    std::function<bool()> flyIcons;

    template <class... Values>
    bool Open(std::string_view window, const Values&... values) const
    {
        return open && open(window, Pack(values...));
    }
    template <class... Values>
    void OpenOrRefresh(std::string_view window, const Values&... values) const
    {
        if (openOrRefresh) {
            openOrRefresh(window, Pack(values...));
        }
    }
    template <class... Values>
    bool OpenOrRefreshClass(std::string_view windowClass, const Values&... values) const
    {
        return openOrRefreshClass && openOrRefreshClass(windowClass, Pack(values...));
    }
    void Close(std::string_view window) const
    {
        if (close) {
            close(window);
        }
    }
    void Load(std::string_view window) const
    {
        if (load) {
            load(window);
        }
    }
    void CloseTopLayer() const
    {
        if (closeTopLayer) {
            closeTopLayer();
        }
    }
    bool HasManager() const { return hasManager && hasManager(); }
    bool IsOpen(std::string_view window) const { return isOpen && isOpen(window); }
    bool IsTopLayerClear() const { return !isTopLayerClear || isTopLayerClear(); }
    std::optional<WindowState> WindowOfClass(std::string_view windowClass) const
    {
        return windowOfClass ? windowOfClass(windowClass) : std::nullopt;
    }
    void Unfade() const
    {
        if (unfade) {
            unfade();
        }
    }
    bool FlyIcons() const { return flyIcons && flyIcons(); }
    bool StopWaiting(int32_t token) const { return stopWaiting && stopWaiting(token); }

private:
    /// On the caller's stack: the window copies what it keeps.
    template <class... Values>
    static std::array<OrvenKit::SValue, sizeof...(Values)> Pack(const Values&... values)
    {
        return {OrvenKit::SValue::Ctor(values)...};
    }
};

} // namespace TansyGame
