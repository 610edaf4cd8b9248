/*
 * Finds, copies and destroys the one instance of a window. Instantiate gets its source from
 * LoadTemplate, which prefers windowPrefab to the asset at the path, and leaves an inactive copy
 * in m_windowInstance. DestroyInstance drops both that copy and the asset handle, and Open passes
 * the work to the manager held by the id.
 */
#include "game/ui/framework/WindowID.h"

#include "engine/core/Application.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"

namespace TansyGame {

bool WindowID::HasWindowInstance() const
{
    return m_windowInstance && m_windowInstance->Initialized();
}

void WindowID::Open()
{
    m_windowsManager->Open(this);
}

std::string WindowID::windowPrefabPath() const
{
    return "UI/Window/Prefabs/" + name() + ".prefab";
}

bool WindowID::HasTemplate() const
{
    return windowPrefab || AssetLoader::Exists(windowPrefabPath(), &TypeOf<SceneObject>());
}

const Type* WindowID::WindowType() const
{
    const Type* type = Types::Find(windowTypeName);
    if (!type) {
        ULogFile::sharedInstance().LogError("{0} names the class {1}, which does not exist.", name(), windowTypeName);
    }
    return type;
}

Ref<Window> WindowID::LoadTemplate()
{
    // Gives up the handle of an earlier load first, so that the id holds one template at most.
    AssetLoader::ReleaseAssetHandle(m_loadedTemplate);
    if (windowPrefab || !HasTemplate()) {
        // Gives either the template set on the id or, when nothing exists at the path, null.
        return windowPrefab;
    }
    m_loadedTemplate = AssetLoader::LoadGeneric(windowPrefabPath(), &TypeOf<SceneObject>());
    const Ref<SceneObject> root = m_loadedTemplate->As<SceneObject>();
    return root ? root->GetComponent<Window>() : nullptr;
}

Ref<Window> WindowID::Instantiate(Ref<Transform> parent)
{
    const Ref<Window> source = LoadTemplate();
    if (!source) {
        ULogFile::sharedInstance().LogError("Window Prefab on {0} is null", name());
        return nullptr;
    }
    // It must not wake before it opens: the battle's windows are loaded before there is a battle.
    const Ref<SceneObject> copy = source->sceneObject()->CloneAsTemplate();
    copy->SetActive(false);
    copy->SetName(source->name() + " [" + name() + "]");
    copy->transform()->SetParent(parent, KeepWorld::No);
    // HasWindowInstance stays false from here until the manager has called Initialize on the copy.
    m_windowInstance = copy->GetComponent<Window>();
    return m_windowInstance;
}

void WindowID::DestroyInstance()
{
    // The field is emptied before the object is destroyed, so a second call finds no instance and
    // only releases the handle.
    if (const Ref<Window> instance = std::exchange(m_windowInstance, nullptr)) {
        if (Application::isQuitting()) {
            DestroyNow(instance->sceneObject());
        } else {
            Destroy(instance->sceneObject());
        }
    }
    AssetLoader::ReleaseAssetHandle(m_loadedTemplate);
}

} // namespace TansyGame
