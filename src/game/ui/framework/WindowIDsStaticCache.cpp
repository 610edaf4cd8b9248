/*
 * Finds window ids by class name and opens or closes windows through the manager that each id
 * holds. GetID keeps a map from class to id, which it fills on first use and again when the ids
 * have another manager. The opening functions either open a closed window with the properties or
 * pass them to the open one.
 */
#include "game/ui/framework/WindowIDsStaticCache.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/base/logging/LogFile.h"

#include <unordered_map>

namespace TansyGame::WindowIDsStaticCache {

namespace {

struct Cache {
    /// Some ids differ from their classes in letter case.
    std::unordered_map<std::string, Ref<WindowID>, Text::CaseBlindHash, Text::CaseBlindEqual> idsByClass;
    /// The manager whose settings have named the classes.
    Ref<WindowsManager> manager;
};

} // namespace

Ref<WindowID> GetID(std::string_view typeName)
{
    Cache& cache = Service<Cache>();
    const Ref<WindowID> anyId = WindowIDsStatic::Values().front();
    // A new manager may have applied settings that change windowTypeName, so entries made under
    // the previous one no longer count.
    if (anyId && (cache.idsByClass.empty() || cache.manager != anyId->windowsManager())) {
        cache = {.manager = anyId->windowsManager()};
        for (const Ref<WindowID> id : WindowIDsStatic::Values()) {
            // When two ids name the same class, the later one in Values() stays.
            cache.idsByClass[id->windowTypeName] = id;
        }
    }
    const auto found = cache.idsByClass.find(typeName);
    return found != cache.idsByClass.end() ? found->second : nullptr;
}

void LogUnknownWindow(std::string_view typeName)
{
    ULogFile::sharedInstance().LogError("TryGetOrOpenWindow: no window id names {0}, nothing opens", typeName);
}

void TryGetOrOpenWindow(Ref<WindowID> windowId, HandleRef<Dataset> props)
{
    if (!windowId) {
        ULogFile::sharedInstance().LogError("TryGetOrOpenWindow: no window id, nothing opens");
        return;
    }
    const Ref<WindowsManager> manager = windowId->windowsManager();
    if (!manager) {
        return;
    }
    if (!manager->IsWindowOpen(windowId)) {
        manager->Open(windowId, props);
    } else if (props) {
        // An open window is not opened again, and null properties leave it as it is.
        windowId->windowInstance()->SetProperties(props);
    }
}

void TryGetOrOpenWindow(Ref<WindowID> windowId, std::initializer_list<SValue> props)
{
    // An empty list becomes a null handle, so a window that is already open gets no SetProperties
    // call.
    if (props.size() == 0) {
        TryGetOrOpenWindow(windowId, HandleRef<Dataset>());
        return;
    }
    const Shared<Dataset> dataset = Dataset::FromPool();
    // Disposes the pooled dataset on return and also when the opening throws. It is declared after
    // `dataset`, so it runs while that still holds the object.
    const std::unique_ptr<Dataset, void (*)(Dataset*)> lease(dataset.get(), [](Dataset* used) { used->Dispose(); });
    for (const SValue& property : props) {
        dataset->Add(property);
    }
    TryGetOrOpenWindow(windowId, HandleRef<Dataset>(dataset));
}

void SafeCloseWindow(Ref<WindowID> windowId)
{
    if (!windowId || !windowId->HasWindowInstance()) {
        return;
    }
    try {
        windowId->windowsManager()->Close(windowId);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError("{0}", error.what());
    }
}

} // namespace TansyGame::WindowIDsStaticCache
