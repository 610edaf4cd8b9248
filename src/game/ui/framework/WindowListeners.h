#pragma once

// A component anywhere in a window, active or not, hears of the window's life by deriving from these as well. Unless
// the window's template clears `cacheInterfacesInstance`, each is called only the first time.

namespace TansyGame {

struct IOnWindowInitialized {
    virtual ~IOnWindowInitialized() = default;
    virtual void OnWindowInitialized() = 0;
};

struct IOnBeforeOpenWindow {
    virtual ~IOnBeforeOpenWindow() = default;
    virtual void OnBeforeOpenWindow() = 0;
};

struct IOnAfterWindowOpen {
    virtual ~IOnAfterWindowOpen() = default;
    virtual void OnAfterWindowOpen() = 0;
};

struct IOnBeforeWindowClose {
    virtual ~IOnBeforeWindowClose() = default;
    virtual void OnBeforeWindowClose() = 0;
};

struct IOnAfterWindowClose {
    virtual ~IOnAfterWindowClose() = default;
    virtual void OnAfterWindowClose() = 0;
};

struct IOnGainFocus {
    virtual ~IOnGainFocus() = default;
    virtual void OnGainFocus() = 0;
};

struct IOnLostFocus {
    virtual ~IOnLostFocus() = default;
    virtual void OnLostFocus() = 0;
};

} // namespace TansyGame
