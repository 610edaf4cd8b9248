#pragma once

#include "kit/base/values/SValue.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace TansyGame {

/// What the services and the battle ask of the windows, which lie above them: windows to open and close, tips to show
/// and questions to ask. The interface installs its own when a window manager wakes, for the rest of the run; until
/// then, and in a test that installs none, no window opens, no tip shows, and a question about a window has the answer
/// it would have without one. Windows go by their names in `WindowNames`. Main thread only.
class WindowLink {
public:
    /// What the guides ask of a window that they name by its class.
    struct WindowState {
        bool isOpen = false;
        bool isOnTopLayer = false;
    };

    /// The id of a text, and the number that goes into it.
    struct Text {
        int32_t id = 0;
        std::optional<int32_t> value;
        bool operator==(const Text&) const = default;
    };

    /// A confirm window, which has one button when `no` is 0.
    struct Question {
        int32_t title = 0;
        Text content;
        int32_t yes = 0;
        int32_t no = 0;
        std::function<void()> onYes;
        std::function<void()> onNo;
    };

    /// The arguments of a request, good for the call only.
    using Args = std::span<const OrvenKit::SValue>;

    virtual ~WindowLink() = default;

    static WindowLink& Get();
    /// Replaces it for the rest of the run, and gives back the one that it replaces.
    static std::unique_ptr<WindowLink> Install(std::unique_ptr<WindowLink> link);

    /// Opens a window with the arguments that its class takes; one that is open already ignores them. False without a
    /// window manager.
    template <class... Values>
    bool Open(std::string_view window, const Values&... values)
    {
        return OpenWith(window, Pack(values...));
    }
    /// Opens a window with the arguments as its properties, or hands them to an open one's SetProperties.
    template <class... Values>
    void OpenOrRefresh(std::string_view window, const Values&... values)
    {
        OpenOrRefreshWith(window, Pack(values...));
    }
    /// The same of the window of a class; false when no window has that class.
    template <class... Values>
    bool OpenOrRefreshClass(std::string_view windowClass, const Values&... values)
    {
        return OpenOrRefreshClassWith(windowClass, Pack(values...));
    }

    virtual bool OpenWith(std::string_view window, Args args);
    virtual void OpenOrRefreshWith(std::string_view window, Args args);
    virtual bool OpenOrRefreshClassWith(std::string_view windowClass, Args args);
    virtual void Close(std::string_view window);
    /// Makes the window from its template if it is not made yet, without waking or opening it, and has it make ahead
    /// what its first opening would make (`Window::Prepare`).
    virtual void Load(std::string_view window);
    /// False for a window that has no template, which would never open.
    virtual bool CanOpen(std::string_view window) const;
    /// Closes every open window of the top layer.
    virtual void CloseTopLayer();
    /// Whether a window manager has registered.
    virtual bool HasManager() const;
    virtual bool IsOpen(std::string_view window) const;
    /// Whether no window of the top layer is open.
    virtual bool IsTopLayerClear() const;
    /// None when no window has that class.
    virtual std::optional<WindowState> WindowOfClass(std::string_view windowClass) const;
    /// Shows the windows whole, whatever has faded them.
    virtual void Unfade();
    /// Ends a wait of the waiting overlay by its token; whether the wait has ended in this call.
    virtual bool StopWaiting(int32_t token);
    /// Flies the icons of the items that screens have registered, from where they show to their counters; false
    /// when there are none to fly.
    virtual bool FlyIcons();

    /// A tip of the text in the player's language, and in the log too when `isLog`.
    virtual void ShowTips(Text text, bool isLog);
    virtual bool isConfirmWindowOpen() const;
    virtual void OpenConfirmWindow(Question question);
    virtual void CloseConfirmWindow();

private:
    /// On the caller's stack: the window copies what it keeps.
    template <class... Values>
    static std::array<OrvenKit::SValue, sizeof...(Values)> Pack(const Values&... values)
    {
        return {OrvenKit::SValue::Ctor(values)...};
    }
};

} // namespace TansyGame
