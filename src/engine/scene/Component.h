#pragma once

#include "engine/scene/SceneObject.h"

namespace Engine {

/// A part of a scene object.
///
/// It wakes (OnCreate) when its object is first active: at once if it is added to an active object, and not while it is
/// part of a template. After that it runs whenever it is enabled and its object is active, between OnEnabled and
/// OnDisabled. Destroying it disables it and then, if it ever woke, calls OnTeardown. Every callback runs in a Guard,
/// and may destroy or deactivate anything, this component included. The constructor runs before the component has an
/// object.
class Component : public Object {
    ENGINE_TYPE(Component, Object);

public:
    Ref<SceneObject> sceneObject() const { return m_object; }
    Ref<Transform> transform() const { return m_object->transform(); }

    /// A component goes by its object's name.
    const std::string& name() const override;
    void SetName(std::string_view name) override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    /// Between OnEnabled and OnDisabled.
    bool isActiveAndEnabled() const { return m_isRunning; }
    bool isAwake() const { return m_isAwake; }

    template <class T>
    Ref<T> GetComponent() const
    {
        return m_object->GetComponent<T>();
    }

    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const
    {
        return m_object->GetComponentInChildren<T>(inactive);
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const
    {
        return m_object->GetComponentsInChildren<T>(inactive);
    }

    template <class T>
    Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const
    {
        return m_object->GetComponentInParent<T>(inactive);
    }

protected:
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}

    /// The object, or one above it, has another parent. For components that are awake, as is the next.
    virtual void OnParentChanged() {}

    /// The object's own children were added to, taken from or reordered.
    virtual void OnChildrenChanged() {}

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class Transform;

    /// Makes whichever callbacks bring the component in line with its flags. Calling it again does no harm, which is
    /// what lets callbacks change the scene under a walk.
    void Refresh();
    void Teardown();

    void Dismantle() override;
    Ref<Object> MakeClone() override;

    // For Behaviour, so that its subclasses need not call their base's callbacks.
    virtual void RunningChanged() {}
    virtual void Suspend() {}
    /// Once, as it is destroyed: after it is disabled, before OnTeardown.
    virtual void TearingDown() {}

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_isAwake = false;
    bool m_isWaking = false;
    bool m_isRunning = false;
    bool m_isTornDown = false;
};

} // namespace Engine
