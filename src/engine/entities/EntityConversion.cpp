/*
 * Makes the entities in a first pass over the object tree and only then runs the authoring
 * components and the world's steps, so that each of these can look up the entity of any object in
 * the tree. Both passes share the list of entities, root first, and the map by object; on a
 * failure the list says what to destroy.
 */
#include "engine/entities/EntityConversion.h"

#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(EntityAuthoring) {}

Entity EntityConversion::Convert(EntityWorld& world, Ref<SceneObject> root)
{
    EntityConversion conversion(world, root);
    try {
        conversion.CreateEntities(root, Entity::Null, true);
        conversion.RunSteps();
    } catch (const std::exception&) {
        for (const Entity entity : conversion.m_entities) {
            world.Destroy(entity);
        }
        throw;
    }
    return conversion.m_entities.front();
}

Entity EntityConversion::EntityOf(Ref<SceneObject> object) const
{
    const auto found = m_entitiesByObject.find(object);
    return found == m_entitiesByObject.end() ? Entity::Null : found->second;
}

void EntityConversion::CreateEntities(Ref<SceneObject> object, Entity parent, bool isActive)
{
    const Entity entity = m_entities.emplace_back(m_world.Create());
    m_entitiesByObject.emplace(object, entity);
    if (object->isTemplate()) {
        m_world.Add<PrototypeTag>(entity);
    }
    if (!parent.IsNull()) {
        m_world.Add(entity, ParentLink{parent});
        // The root keeps one flat list of all its descendants; the levels between them are only in
        // the `ParentLink`s.
        m_world.Ensure<AttachedEntities>(m_entities.front()).entities.push_back(entity);
    }
    isActive = isActive && object->activeSelf();
    m_world.SetEnabled(entity, isActive);

    for (const Ref<Transform> child : object->transform()->children()) {
        CreateEntities(child->sceneObject(), entity, isActive);
    }
}

void EntityConversion::RunSteps()
{
    for (const Ref<EntityAuthoring> authoring : Components<EntityAuthoring>()) {
        authoring->Convert(EntityOf(authoring->sceneObject()), *this);
    }
    // The size is read anew and the step is copied, so that a step may append others while it
    // runs.
    for (size_t i = 0; i < m_world.conversionSteps().size(); ++i) {
        const EntityWorld::ConversionStep step = m_world.conversionSteps()[i];
        step(*this);
    }
}

} // namespace Engine
