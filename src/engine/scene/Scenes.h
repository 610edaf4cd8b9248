#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace Engine {

enum class SceneLoadMode : uint8_t { Single, Additive };
ENGINE_ENUM(SceneLoadMode, Single, Additive);

/// The scenes of the run.
class Scenes {
public:
    /// Where new objects go. There always is one: an empty, nameless scene is made when need be.
    static Ref<Scene> active();
    static void SetActive(Ref<Scene> scene);

    /// In the order of loading, without the persistent scene.
    static std::vector<Ref<Scene>> loaded();

    /// By name or by path.
    static Ref<Scene> FindScene(std::string_view nameOrPath);

    /// Moves a root object to the scene that is never unloaded. An object that has a parent shares its parent's fate,
    /// and is left where it is.
    static void KeepAcrossLoads(Ref<SceneObject> object);
    static Ref<Scene> persistent();

    /// Makes a scene of template roots, which come to life in it. `Single` first unloads every other scene and makes
    /// the new one active. The roots wake before onLoaded is raised.
    static Ref<Scene> Load(std::string_view name, std::string_view path, SceneLoadMode mode,
                           std::span<const Ref<SceneObject>> roots = {});

    static void Unload(Ref<Scene> scene) { DestroyNow(scene); }

    /// The end of a run: the persistent scene goes too.
    static void UnloadAll();

    static Event<Ref<Scene>, SceneLoadMode>& onLoaded();

    /// The scene is empty by now, but can still be read.
    static Event<Ref<Scene>>& onUnloaded();

    /// The previous scene, which is null when it has been unloaded, and the next.
    static Event<Ref<Scene>, Ref<Scene>>& onActiveChanged();

    /// The first active object with that name, or at the end of that path. A path that begins with a slash begins at a
    /// root.
    static Ref<SceneObject> Find(std::string_view path);

    /// The active objects with that tag.
    static std::vector<Ref<SceneObject>> FindWithTag(std::string_view tag);

    /// The components of a type in every scene.
    static std::vector<Component*> CollectComponents(const Type& type, Inactive inactive);

    template <class T>
    static std::vector<Ref<T>> FindComponents(Inactive inactive = Inactive::Skip)
    {
        std::vector<Ref<T>> found;
        for (Component* component : CollectComponents(TypeOf<T>(), inactive)) {
            found.emplace_back(static_cast<T*>(component));
        }
        return found;
    }

    template <class T>
    static Ref<T> FindComponent(Inactive inactive = Inactive::Skip)
    {
        const std::vector<Ref<T>> found = FindComponents<T>(inactive);
        return found.empty() ? nullptr : found.front();
    }

private:
    friend class Scene;

    static void Forget(Ref<Scene> scene);
};

} // namespace Engine
