#pragma once

#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/scene/Hierarchy.h"

#include <algorithm>
#include <functional>
#include <vector>

/// Finding and adding components, for the main thread. Every search takes in inactive objects.
namespace OrvenKit::EngineUtils {

/// A number of levels below an object; 0 is the object alone.
inline constexpr int32_t kAnyDepth = -1;

inline Ref<Component> RequireComponent(Ref<SceneObject> go, const Type& type)
{
    const Ref<Component> found = go->FindComponent(type);
    return found ? found : go->AddComponent(type);
}

template <class T>
Ref<T> RequireComponent(Ref<SceneObject> go)
{
    return go->GetOrAddComponent<T>();
}

template <class T>
Ref<T> RequireComponent(Ref<SceneObject> go, bool& isNew)
{
    isNew = !go->GetComponent<T>();
    return go->GetOrAddComponent<T>();
}

template <class T>
Ref<T> FindComponent(const std::vector<Ref<Component>>& components)
{
    const auto found = std::ranges::find_if(components, [](Ref<Component> c) { return c && c->Is<T>(); });
    return found == components.end() ? nullptr : found->template As<T>();
}

/// Takes the first `T` out of the list; the last entry moves into its place.
template <class T>
Ref<T> PopComponent(std::vector<Ref<Component>>& components)
{
    const Ref<T> found = FindComponent<T>(components);
    if (found) {
        *std::find(components.begin(), components.end(), found) = components.back();
        components.pop_back();
    }
    return found;
}

/// Takes the first `T` out of the list, keeping the order of the others.
template <class T>
Ref<T> PopComponentFromList(std::vector<Ref<Component>>& components)
{
    const Ref<T> found = FindComponent<T>(components);
    if (found) {
        components.erase(std::find(components.begin(), components.end(), found));
    }
    return found;
}

/// Looks in a list of the object's components that the caller has at hand.
template <class T>
Ref<T> RequireComponent(Ref<SceneObject> go, std::vector<Ref<Component>>& allComponents, bool popIfFound = false)
{
    const Ref<T> found = popIfFound ? PopComponent<T>(allComponents) : FindComponent<T>(allComponents);
    return found ? found : go->AddComponent<T>();
}

/// Skips null entries.
template <class Components>
void ParentTo(const Components& children, Ref<Transform> parent)
{
    for (const auto& child : children) {
        if (child) {
            child->transform()->SetParent(parent);
        }
    }
}

/// Accepts null.
template <class T>
Ref<T> GetComponentInParent(Ref<Transform> current, bool includeSelf = true)
{
    if (current && !includeSelf) {
        current = current->parent();
    }
    return current ? current->GetComponentInParent<T>(Inactive::Include) : nullptr;
}

/// On the object and above it, nearest first, but never on the root object. Accepts null.
template <class T>
std::vector<Ref<T>> GetAllComponentsFromParents(Ref<SceneObject> child)
{
    std::vector<Ref<T>> found;
    for (Ref<Transform> at = child ? child->transform() : nullptr; at && at->parent(); at = at->parent()) {
        std::ranges::copy(at->sceneObject()->GetComponents<T>(), std::back_inserter(found));
    }
    return found;
}

template <class T>
Ref<T> GetNearestComponentFromParents(Ref<SceneObject> child)
{
    const std::vector<Ref<T>> found = GetAllComponentsFromParents<T>(child);
    return found.empty() ? nullptr : found.front();
}

/// Depth first, the object itself first.
template <class T>
Ref<T> GetComponentInChildren(Ref<Transform> trans, int32_t depth = kAnyDepth)
{
    Ref<T> found = trans->GetComponent<T>();
    for (int32_t i = 0; !found && depth != 0 && i < trans->childCount(); ++i) {
        found = EngineUtils::GetComponentInChildren<T>(trans->child(i), depth - 1);
    }
    return found;
}

template <class T>
std::vector<Ref<T>> GetComponentsInChildren(Ref<Transform> trans, int32_t depth = kAnyDepth)
{
    std::vector<Ref<T>> found = trans->GetComponentsInChildren<T>(Inactive::Include);
    if (depth >= 0) {
        std::erase_if(found, [&](Ref<T> c) { return GetHierarchyDepthFrom(c->transform(), trans) >= depth; });
    }
    return found;
}

/// Leaves out the components of the objects for which `filter` is true, but not those below them.
template <class T>
std::vector<Ref<T>> GetComponentsInChildren(Ref<SceneObject> go, const std::function<bool(Ref<Transform>)>& filter = {})
{
    std::vector<Ref<T>> found = go->GetComponentsInChildren<T>(Inactive::Include);
    if (filter) {
        std::erase_if(found, [&filter](Ref<T> c) { return filter(c->transform()); });
    }
    return found;
}

/// Every `T` of the active scene: root by root, each in the order of `WalkHierarchy`.
template <class T>
std::vector<Ref<T>> FindComponentsInScene()
{
    std::vector<Ref<T>> found;
    for (const Ref<SceneObject> root : Scenes::active()->roots()) {
        WalkHierarchy(root->transform(), [&found](Ref<Transform> visited) {
            std::ranges::copy(visited->sceneObject()->GetComponents<T>(), std::back_inserter(found));
            return true;
        });
    }
    return found;
}

} // namespace OrvenKit::EngineUtils
