#pragma once

#include "engine/core/Object.h"
#include "engine/core/types/Enum.h"
#include "game/Game.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <string>

namespace Engine {
class Transform;
}

namespace OrvenKit {
class AssetReference;
}

namespace TansyGame {

class Window;
class WindowsManager;

/// Whether a window that opens closes the others of its layer.
enum class LayerBehaviour : int32_t { Exclusive, Additive };
ENGINE_ENUM(LayerBehaviour, Exclusive, Additive);

/// Names a layer of windows. A later layer is drawn above an earlier one.
class LayerID final : public Object {
    ENGINE_TYPE(LayerID, Object);

public:
    LayerBehaviour behaviour = LayerBehaviour::Exclusive;
    bool includedOnHistory = true;
};

/// Names windows that are loaded and unloaded together.
class GroupID final : public Object {
    ENGINE_TYPE(GroupID, Object);

public:
    /// Loaded as soon as the window manager wakes.
    bool autoLoaded = true;
};

/// Names a window: its layer, its group, its template and, once that is loaded, its one instance.
class WindowID final : public Object {
    ENGINE_TYPE(WindowID, Object);

public:
    Ref<Window> windowInstance() const { return m_windowInstance; }
    bool HasWindowInstance() const;
    /// Null until a manager has woken.
    Ref<WindowsManager> windowsManager() const { return m_windowsManager; }
    /// Opens the window without arguments.
    void Open();

    /// "UI/Window/Prefabs/<name>.prefab".
    std::string windowPrefabPath() const;
    bool HasTemplate() const;
    /// The class of `windowTypeName`. Null, with an error, when there is none.
    const Type* WindowType() const;

    Ref<LayerID> layerID;
    /// Without one, the window is loaded as soon as the manager wakes.
    Ref<GroupID> groupID;
    std::string windowTypeName;
    /// A template to use in place of the one at the path.
    Ref<Window> windowPrefab;

private:
    friend class WindowsManager;

    Ref<Window> LoadTemplate();
    /// Makes an inactive copy of the template. Null, with an error, when there is none.
    Ref<Window> Instantiate(Ref<Transform> parent);
    void DestroyInstance();

    Ref<Window> m_windowInstance;
    Ref<WindowsManager> m_windowsManager;
    HandleRef<AssetReference> m_loadedTemplate;
};

} // namespace TansyGame
