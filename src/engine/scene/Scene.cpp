/*
 * Keeps the root objects of a scene and moves objects in and out of it. Adopt first changes the
 * state and links of all the objects and only then lets their components wake, while Dismantle
 * destroys roots until a pass finds none left to destroy.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"

namespace Engine {

Scene::Scene(std::string_view name, std::string_view path) : m_path(path)
{
    SetName(name);
}

std::vector<Ref<SceneObject>> Scene::roots() const
{
    std::vector<Ref<SceneObject>> objects;
    for (const Transform* root : m_roots) {
        objects.push_back(root->sceneObject());
    }
    return objects;
}

void Scene::Adopt(Ref<SceneObject> object)
{
    Adopt({&object, 1});
}

void Scene::Adopt(std::span<const Ref<SceneObject>> objects)
{
    for (const Ref<SceneObject> object : objects) {
        object->transform()->SetParent(nullptr);
    }
    std::vector<Component*> changed;
    for (const Ref<SceneObject> object : objects) {
        // Tested again after the first loop has dealt with all the objects: one that has since
        // died or gained a parent is left out.
        if (isAlive() && object && !object->isDying() && !object->transform()->parent()) {
            object->transform()->Unlink();
            object->PropagateState(this, true, changed);
            object->transform()->Link(nullptr);
        }
    }
    SceneObject::RefreshAll(changed);
}

void Scene::Dismantle()
{
    m_isDying = true;
    // Teardowns may add roots, or move roots to another scene.
    for (bool destroyedAny = true; std::exchange(destroyedAny, false);) {
        // Walks the copy that roots() makes, because destroying a root changes the list. An
        // earlier teardown may have destroyed a later root or moved it to another scene, hence the
        // tests on each.
        for (const Ref<SceneObject> root : roots()) {
            if (root && !root->isDying() && root->scene() == this) {
                DestroyNow(root);
                destroyedAny = true;
            }
        }
    }
    Scenes::Forget(this);
    Objects::Retire(*this);
}

} // namespace Engine
