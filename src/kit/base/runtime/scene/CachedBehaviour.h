#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <functional>
#include <vector>

namespace OrvenKit {

/// The base of the kit's presentation components.
class CachedBehaviour : public Behaviour {
    ENGINE_TYPE(CachedBehaviour, Behaviour);

public:
    /// The points below the object that others may attach to.
    virtual std::vector<Ref<Transform>> subSlots() const { return {}; }

    /// The object's first `T`, added if it has none. Null for a null object or component.
    template <class T>
    static Ref<T> Require(Ref<SceneObject> go)
    {
        return go ? go->GetOrAddComponent<T>() : nullptr;
    }

    template <class T>
    static Ref<T> Require(Ref<Component> c)
    {
        return c ? Require<T>(c->sceneObject()) : nullptr;
    }

protected:
    virtual void OnAwake() {}
    virtual void OnFinish() {}

    void OnCreate() final { OnAwake(); }
    void OnTeardown() final { OnFinish(); }
};

/// Calls a function when it wakes and another when it is torn down. What they throw is dropped.
class BehaviourTracker final : public Behaviour {
    ENGINE_TYPE(BehaviourTracker, Behaviour);

public:
    std::function<void()> onAwake;
    std::function<void()> onDestroy;

protected:
    void OnCreate() override;
    void OnTeardown() override;
};

} // namespace OrvenKit
