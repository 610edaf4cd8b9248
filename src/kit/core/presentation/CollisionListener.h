#pragma once

#include "engine/physics/Collision.h"
#include "engine/scene/Behaviour.h"

#include <functional>

namespace Engine {
class Collider;
}

namespace OrvenKit {

/// Hands what the physics tells its object, about triggers passed through and colliders run into, to callbacks that
/// anyone may set, so that code without a component of its own on that object can listen. It tells while it is enabled
/// on an active object; a callback that is not set is skipped.
class CollisionListener final : public Engine::Behaviour, public Engine::ICollisionHandler {
    ENGINE_TYPE(CollisionListener, Engine::Behaviour);

public:
    using OnTriggerEvent = std::function<void(const Engine::Ref<Engine::Collider>& other)>;
    using OnCollisionEvent = std::function<void(const Engine::Collision& collision)>;

    /// The object's listener, added when it has none.
    static Engine::Ref<CollisionListener> Get(const Engine::Ref<Engine::SceneObject>& object);

    OnTriggerEvent onTriggerEnter;
    OnTriggerEvent onTriggerStay;
    OnTriggerEvent onTriggerExit;
    OnCollisionEvent onCollisionEnter;
    OnCollisionEvent onCollisionStay;
    OnCollisionEvent onCollisionExit;

    void OnTriggerEnter(const Engine::Ref<Engine::Collider>& other) override { Forward(onTriggerEnter, other); }
    void OnTriggerStay(const Engine::Ref<Engine::Collider>& other) override { Forward(onTriggerStay, other); }
    void OnTriggerExit(const Engine::Ref<Engine::Collider>& other) override { Forward(onTriggerExit, other); }
    void OnCollisionEnter(const Engine::Collision& collision) override { Forward(onCollisionEnter, collision); }
    void OnCollisionStay(const Engine::Collision& collision) override { Forward(onCollisionStay, collision); }
    void OnCollisionExit(const Engine::Collision& collision) override { Forward(onCollisionExit, collision); }

private:
    /// A copy runs, so that the callback may replace itself.
    template <class Callback, class Argument>
    static void Forward(const Callback& callback, const Argument& argument)
    {
        if (callback) {
            Callback running = callback;
            running(argument);
        }
    }
};

} // namespace OrvenKit
