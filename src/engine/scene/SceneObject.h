#pragma once

#include "engine/core/Object.h"

#include <span>
#include <string>
#include <vector>

namespace Engine {

class Component;
class Scene;
class Transform;
class Value;

/// Whether a search below or above an object takes in inactive objects. The object itself is always searched.
enum class Inactive : uint8_t { Skip, Include };

/// Whether an object that gets a new parent stays where it is in the world, or keeps its local placement.
enum class KeepWorld : uint8_t { No, Yes };

/// A node of a scene: a name, a transform and components.
///
/// An object that belongs to no scene is a *template*. It is never active, so its components sleep, and it is there to
/// be cloned. Destroying an object destroys its components and all that is below it.
class SceneObject final : public Object {
    ENGINE_TYPE(SceneObject, Object);

public:
    static constexpr std::string_view kUntagged = "Untagged";

    /// Makes an active object under `parent`, or at the root of the active scene.
    static Ref<SceneObject> Create(std::string_view name, Ref<Transform> parent = nullptr);

    /// The same with a transform of a derived type, which cannot be changed later.
    static Ref<SceneObject> Create(std::string_view name, Ref<Transform> parent, const Type& transformType);

    /// Makes the root of a template; build on it with Create and AddComponent.
    static Ref<SceneObject> CreateTemplate(std::string_view name, const Type* transformType = nullptr);

    Ref<Transform> transform() const { return m_transform; }

    /// Null for a template.
    Ref<Scene> scene() const { return m_scene; }
    bool isTemplate() const { return !m_scene.isSet(); }

    /// The object's own flag; and whether it, and all above it, are active in a scene.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    /// 0 to 31; see Layers.
    int32_t layer() const { return m_layer; }
    void SetLayer(int32_t layer);

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string_view tag) { m_tag = tag; }

    /// Wakes the component inside this call if the object is active. It may then be gone already.
    Ref<Component> AddComponent(const Type& type);

    template <class T>
    Ref<T> AddComponent()
    {
        return static_cast<T*>(AddComponent(ComponentType<T>()).get());
    }

    /// In the order they were added, the transform first. Do not hold the view across a callback.
    std::span<Component* const> components() const { return m_components; }
    /// The objects that its destruction ends: itself, its descendants and the components of each.
    int32_t ObjectsInHierarchy() const;

    // Searches take in derived types, and go depth first.
    Component* FindComponent(const Type& type) const;
    Component* FindComponentInChildren(const Type& type, Inactive inactive) const;
    Component* FindComponentInParent(const Type& type, Inactive inactive) const;
    void CollectComponents(const Type& type, std::vector<Component*>& found) const;
    void CollectComponentsInChildren(const Type& type, Inactive inactive, std::vector<Component*>& found) const;

    template <class T>
    Ref<T> GetComponent() const
    {
        return static_cast<T*>(FindComponent(ComponentType<T>()));
    }

    template <class T>
    Ref<T> GetOrAddComponent()
    {
        const Ref<T> found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }

    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const
    {
        return static_cast<T*>(FindComponentInChildren(ComponentType<T>(), inactive));
    }

    template <class T>
    Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const
    {
        return static_cast<T*>(FindComponentInParent(ComponentType<T>(), inactive));
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const
    {
        std::vector<Component*> found;
        CollectComponents(ComponentType<T>(), found);
        return AsRefs<T>(found);
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const
    {
        std::vector<Component*> found;
        CollectComponentsInChildren(ComponentType<T>(), inactive, found);
        return AsRefs<T>(found);
    }

    /// Calls the registered method of that name on each awake component that has it, with as many of the arguments as
    /// it takes. Returns whether any had it.
    bool SendMessage(std::string_view method, std::span<const Value> arguments = {});

    /// The same for the object and the active objects below it.
    bool BroadcastMessage(std::string_view method, std::span<const Value> arguments = {});

    /// Like Clone(), but the copy wakes under `parent`. Under a template it stays a template.
    Ref<SceneObject> CloneUnder(Ref<Transform> parent, KeepWorld keepWorld = KeepWorld::No);

    /// A copy that belongs to no scene yet: change it while it sleeps, then give it a parent or a scene.
    Ref<SceneObject> CloneAsTemplate();

private:
    friend class Component;
    friend class Cloner;
    friend class Scene;
    friend class Transform;

    SceneObject() = default;

    template <class T>
    static const Type& ComponentType()
    {
        static_assert(std::is_same_v<typename T::Self, T>, "the class lacks its ENGINE_TYPE line");
        return TypeOf<T>();
    }

    template <class T>
    static std::vector<Ref<T>> AsRefs(const std::vector<Component*>& components)
    {
        std::vector<Ref<T>> refs;
        refs.reserve(components.size());
        for (Component* component : components) {
            refs.emplace_back(static_cast<T*>(component));
        }
        return refs;
    }

    Component& Attach(const Type& type);

    /// Hands the scene and the active state down from the parent, then wakes, enables or disables what that changed.
    void RefreshHierarchy(Ref<Scene> scene);
    void PropagateState(Ref<Scene> scene, bool isParentActive, std::vector<Component*>& changed);
    static void RefreshAll(std::vector<Component*>& components);

    void NotifyAll(void (Component::*callback)(), bool includeDescendants);

    void Dismantle() override;

    /// Returns whether there was anything left to tear down, in which case its callbacks may have added more.
    bool TeardownHierarchy();
    void RetireHierarchy();

    Ref<Object> MakeClone() override;

    /// Clones this object and returns the copy of `wanted`, which lies in it.
    Ref<Object> CloneFor(Object& wanted, Ref<Transform> parent, KeepWorld keepWorld);

    Ref<Transform> m_transform;
    Ref<Scene> m_scene;
    std::vector<Component*> m_components;
    std::string m_tag{kUntagged};
    int32_t m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
};

} // namespace Engine
