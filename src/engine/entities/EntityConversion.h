#pragma once

#include "engine/entities/EntityWorld.h"
#include "engine/scene/Component.h"

#include <unordered_map>

namespace Engine {

/// A component that adds to its scene object's entity when the object is converted.
class EntityAuthoring : public Component {
    ENGINE_TYPE(EntityAuthoring, Component);

public:
    virtual void Convert(Entity entity, EntityConversion& conversion) = 0;
};

/// Turns a scene object and those below it into entities, one each, and leaves the objects as they are.
///
/// A child's entity gets a `ParentLink` and is attached to the root's; that of an inactive object is disabled. Then the
/// `EntityAuthoring` components are called, and then the world's `conversionSteps()`. The entities of a template end up
/// as prototypes.
class EntityConversion {
public:
    /// Returns the root's entity. What a step throws reaches the caller, and no entity is left behind.
    static Entity Convert(EntityWorld& world, Ref<SceneObject> root);

    EntityWorld& world() const { return m_world; }

    /// The null entity for an object that is not being converted.
    Entity EntityOf(Ref<SceneObject> object) const;

    /// Of all the objects that are being converted, active or not, depth first.
    template <class T>
    std::vector<Ref<T>> Components() const
    {
        return m_root->GetComponentsInChildren<T>(Inactive::Include);
    }

private:
    EntityConversion(EntityWorld& world, Ref<SceneObject> root) : m_world(world), m_root(root) {}

    void CreateEntities(Ref<SceneObject> object, Entity parent, bool isActive);
    void RunSteps();

    EntityWorld& m_world;
    Ref<SceneObject> m_root;
    std::vector<Entity> m_entities;
    std::unordered_map<Ref<SceneObject>, Entity> m_entitiesByObject;
};

} // namespace Engine
