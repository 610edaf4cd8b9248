/*
 * Keeps track of the loaded scenes, the active one and the one that outlives loads, and searches
 * through them all. The state sits in a single SceneList service, which every method reaches
 * through list(). Load adds a scene and Forget takes it out again, each raising its event once the
 * list is up to date. Find and FindWithTag both start from CollectComponents, which walks the
 * scenes root by root.
 */
#include "engine/scene/Scenes.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneTime.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

struct SceneLoadTime {
    double loadedAt = 0;
};

struct SceneList {
    std::vector<Ref<Scene>> loaded;
    Ref<Scene> active;
    Ref<Scene> persistent;
    Event<Ref<Scene>, SceneLoadMode> onLoaded;
    Event<Ref<Scene>> onUnloaded;
    Event<Ref<Scene>, Ref<Scene>> onActiveChanged;
};

SceneList& list()
{
    return Service<SceneList>();
}

Ref<Scene> AddScene(std::string_view name, std::string_view path)
{
    return list().loaded.emplace_back(Create<Scene>(name, path));
}

} // namespace

float SceneTime::sinceLoaded()
{
    // Subtracted as doubles and only then narrowed, since late times would lose their small
    // differences as floats.
    return static_cast<float>(Time::preciseNow() - Service<SceneLoadTime>().loadedAt);
}

Ref<Scene> Scenes::active()
{
    if (!list().active) {
        list().active = list().loaded.empty() ? AddScene("", "") : list().loaded.front();
    }
    return list().active;
}

void Scenes::SetActive(Ref<Scene> scene)
{
    if (scene && scene != list().active) {
        // The exchange stores the new scene before the event goes out, so a handler that asks for
        // active() already gets it.
        onActiveChanged().Raise(std::exchange(list().active, scene), scene);
    }
}

std::vector<Ref<Scene>> Scenes::loaded()
{
    return list().loaded;
}

Ref<Scene> Scenes::FindScene(std::string_view nameOrPath)
{
    for (const Ref<Scene> scene : list().loaded) {
        if (scene->name() == nameOrPath || scene->path() == nameOrPath) {
            return scene;
        }
    }
    return nullptr;
}

void Scenes::KeepAcrossLoads(Ref<SceneObject> object)
{
    if (!object->transform()->parent() && !object->isTemplate() && object->scene() != persistent()) {
        persistent()->Adopt(object);
    }
}

Ref<Scene> Scenes::persistent()
{
    if (!list().persistent) {
        list().persistent = Create<Scene>("Persistent", "");
    }
    return list().persistent;
}

Ref<Scene> Scenes::Load(std::string_view name, std::string_view path, SceneLoadMode mode,
                        std::span<const Ref<SceneObject>> roots)
{
    if (mode == SceneLoadMode::Single) {
        // Walks the copy that loaded() returns, because Forget erases from the list itself.
        for (const Ref<Scene> old : loaded()) {
            Unload(old);
        }
    }
    const Ref<Scene> scene = AddScene(name, path);
    if (mode == SceneLoadMode::Single) {
        // Done before the roots are adopted, so that while they wake active() is this scene and
        // sinceLoaded() counts from this load. An additive load changes neither.
        SetActive(scene);
        Service<SceneLoadTime>().loadedAt = Time::preciseNow();
    }
    scene->Adopt(roots);
    onLoaded().Raise(scene, mode);
    return scene;
}

void Scenes::UnloadAll()
{
    for (const Ref<Scene> scene : loaded()) {
        Unload(scene);
    }
    DestroyNow(list().persistent);
}

void Scenes::Forget(Ref<Scene> scene)
{
    // Cleared without raising onActiveChanged. The next call of active() takes the first scene
    // left in the list, or makes one.
    if (list().active == scene) {
        list().active = nullptr;
    }
    // The persistent scene is never in this list, so no event is raised for it.
    if (std::erase(list().loaded, scene) > 0) {
        onUnloaded().Raise(scene);
    }
}

Event<Ref<Scene>, SceneLoadMode>& Scenes::onLoaded()
{
    return list().onLoaded;
}

Event<Ref<Scene>>& Scenes::onUnloaded()
{
    return list().onUnloaded;
}

Event<Ref<Scene>, Ref<Scene>>& Scenes::onActiveChanged()
{
    return list().onActiveChanged;
}

Ref<SceneObject> Scenes::Find(std::string_view path)
{
    const bool fromRoot = path.starts_with('/');
    path.remove_prefix(fromRoot ? 1 : 0);
    const std::string_view first = path.substr(0, path.find('/'));
    // "/body/hand" gives "body" and "hand". For plain "body" the start would be 5, past the end,
    // where substr throws; clipped to 4 it gives an empty rest, for which Transform::Find returns
    // the start itself.
    const std::string_view rest = path.substr(std::min(first.size() + 1, path.size()));
    for (const Ref<Transform> start : FindComponents<Transform>()) {
        if (start->name() != first || (fromRoot && start->parent())) {
            continue;
        }
        // Transform::Find also passes through inactive children, hence the test here. A start that
        // leads nowhere does not end the search, as another object may have the same name.
        if (const Ref<Transform> found = start->Find(rest); found && found->sceneObject()->activeInHierarchy()) {
            return found->sceneObject();
        }
    }
    return nullptr;
}

std::vector<Ref<SceneObject>> Scenes::FindWithTag(std::string_view tag)
{
    std::vector<Ref<SceneObject>> found;
    for (const Ref<Transform> transform : FindComponents<Transform>()) {
        if (transform->sceneObject()->tag() == tag) {
            found.push_back(transform->sceneObject());
        }
    }
    return found;
}

std::vector<Component*> Scenes::CollectComponents(const Type& type, Inactive inactive)
{
    std::vector<Ref<Scene>> scenes = loaded();
    // Reads the field, because persistent() would create the scene just to search it.
    if (list().persistent) {
        scenes.push_back(list().persistent);
    }
    std::vector<Component*> found;
    for (const Ref<Scene> scene : scenes) {
        for (const Ref<SceneObject> root : scene->roots()) {
            if (inactive == Inactive::Include || root->activeInHierarchy()) {
                root->CollectComponentsInChildren(type, inactive, found);
            }
        }
    }
    return found;
}

} // namespace Engine
