#pragma once

#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowID.h"
#include "kit/base/data/Dataset.h"

#include <string_view>

/// Reaches windows by their class.
namespace TansyGame::WindowIDsStaticCache {

/// Null for a class that no id names.
Ref<WindowID> GetID(std::string_view typeName);

template <class T>
Ref<WindowID> GetID()
{
    return GetID(TypeOf<T>().name());
}

/// The instance, open or not; with `isReady`, only once it is fully open.
template <class T>
Ref<T> GetWindow(bool isReady = false)
{
    const Ref<WindowID> id = GetID<T>();
    const Ref<Window> window = id ? id->windowInstance() : nullptr;
    return window && (!isReady || window->IsReady()) ? window.As<T>() : nullptr;
}

template <class T>
bool SetWindowProps(HandleRef<Dataset> props)
{
    const Ref<Window> window = GetWindow<T>();
    if (window) {
        window->SetProperties(props);
    }
    return window != nullptr;
}

/// Opens the window with the properties as its arguments, or hands them to its SetProperties if it is open. A null id
/// opens nothing and logs an error.
void TryGetOrOpenWindow(Ref<WindowID> windowId, HandleRef<Dataset> props);
/// The same with the properties 0, 1, 2...
void TryGetOrOpenWindow(Ref<WindowID> windowId, std::initializer_list<SValue> props);

/// Logs a window class that no id names.
void LogUnknownWindow(std::string_view typeName);

/// `TryGetOrOpenWindow<CommonHelpTipsWindow>(titleId, tipsId)`. A class without an id opens nothing: null, and an
/// error.
template <class T, class... Props>
Ref<T> TryGetOrOpenWindow(const Props&... props)
{
    const Ref<WindowID> id = GetID<T>();
    if (!id) {
        LogUnknownWindow(TypeOf<T>().name());
        return nullptr;
    }
    TryGetOrOpenWindow(id, std::initializer_list<SValue>{SValue::Ctor(props)...});
    return GetWindow<T>();
}

/// Accepts a null id and a window that is not open, and logs what the closing throws.
void SafeCloseWindow(Ref<WindowID> windowId);

} // namespace TansyGame::WindowIDsStaticCache
