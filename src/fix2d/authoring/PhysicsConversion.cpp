/*
 * Gives converted entities their colliders, mass, motion and flat transforms. `ConvertPhysics`
 * drives the passes, and their order matters because later ones read what earlier ones put on the
 * entity: mass comes from the collider, and the parent check needs the link that the flat
 * transform removes. `Body2D` and `PhysicsBodyAuth` are both reduced to a `MovingBody`, so
 * `AddMotion` treats them alike. Bad shape data costs only that shape, while an unsupported
 * structure throws out of the whole conversion.
 */
#include "fix2d/authoring/PhysicsConversion.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "fix2d/authoring/ConversionUtilities.h"
#include "fix2d/systems/PhysicsComponents.h"

#include <stdexcept>
#include <unordered_set>

namespace Rook::Fix2D::Authoring {
namespace {

// Lets a value that is already on the entity win over the authored one.
template <class T>
void AddUnlessPresent(EntityWorld& world, Entity entity, const T& component)
{
    if (!world.Has<T>(entity)) {
        world.Add(entity, component);
    }
}

template <class Source>
ColliderRef TryCreateCollider(const Source& source)
{
    try {
        // A shape that may not convert gives null without a warning; only an invalid argument is
        // logged. Other exceptions pass through.
        return ConversionUtilities::CanConvertCollider(source) ? ConversionUtilities::CreateCollider(source) : nullptr;
    } catch (const std::invalid_argument& error) {
        Log::Warning(source.name() + ": " + error.what());
        return nullptr;
    }
}

void ConvertColliders(EntityConversion& conversion)
{
    std::unordered_set<Entity> bodiesWithShapes;
    for (const Ref<Shape2D> shape : conversion.Components<Shape2D>()) {
        const Ref<Body2D> body = shape->attachedBody();
        const Entity entity = conversion.EntityOf(body ? body->sceneObject() : shape->sceneObject());
        const ColliderRef collider = TryCreateCollider(*shape);
        // Skipping comes before the count below, so a body with one good and one rejected shape
        // still converts.
        if (!collider || entity.IsNull()) {
            continue;
        }
        // `insert` reports false when the entity is already in the set, which means a second
        // usable shape for the same body. Shapes without a body are not counted.
        if (body && !bodiesWithShapes.insert(entity).second) {
            throw std::runtime_error("Compound colliders not supported");
        }
        conversion.world().Add(entity, PhysicsColliderBlob{collider});
    }
    for (const Ref<PhysicsBodyAuth> body : conversion.Components<PhysicsBodyAuth>()) {
        if (const ColliderRef collider = TryCreateCollider(*body)) {
            conversion.world().Add(conversion.EntityOf(body->sceneObject()), PhysicsColliderBlob{collider});
        }
    }
}

/// What both kinds of authored body say of their motion.
struct MovingBody {
    bool isKinematic;
    PhysicsVelocity velocity;
    float mass;
    bool freezeRotation;
    PhysicsGravity gravity;
    PhysicsDamping damping;
};

void AddMotion(EntityWorld& world, Entity entity, const MovingBody& body)
{
    // Needs the colliders to be in place already. An entity without one gets the default mass
    // properties.
    const ColliderRef collider = world.TryGet<PhysicsColliderBlob>(entity).value_or(PhysicsColliderBlob()).Collider;
    const MassProperties properties = collider ? collider->MassProperties() : MassProperties::Default();
    AddUnlessPresent(world, entity, body.velocity);
    // Kinematic bodies get velocity and mass only; the authored mass, gravity and damping are not
    // used for them.
    if (body.isKinematic) {
        world.Add(entity, PhysicsMass::CreateKinematic(properties));
        return;
    }
    world.Add(entity, PhysicsMass::CreateDynamic(properties, body.mass, body.freezeRotation));
    AddUnlessPresent(world, entity, body.gravity);
    AddUnlessPresent(world, entity, body.damping);
}

void ConvertBody(EntityConversion& conversion, const Body2D& body)
{
    // Static and unsimulated bodies get no motion components.
    if (!body.simulated || body.kind == BodyKind2D::Static) {
        return;
    }
    const MovingBody motion{
        .isKinematic = body.kind == BodyKind2D::Kinematic,
        .velocity = {body.velocity, body.angularVelocity},
        .mass = body.mass,
        .freezeRotation = body.constraints == Body2D::kFreezeRotation,
        .gravity = {body.gravityScale},
        .damping = {body.linearDrag, body.angularDrag},
    };
    AddMotion(conversion.world(), conversion.EntityOf(body.sceneObject()), motion);
}

void ConvertBody(EntityConversion& conversion, const PhysicsBodyAuth& body)
{
    // A parent that is left out of the conversion does not count: units convert the "physics" child of their template.
    const Entity entity = conversion.EntityOf(body.sceneObject());
    // Tested before the static case, so a static body below a converted parent throws too.
    if (conversion.world().Has<ParentLink>(entity)) {
        throw std::runtime_error("PhysicsBodies cannot be have parent sceneobjects");
    }
    if (body.Type == BodyType::Static) {
        return;
    }
    // No velocity is authored here, so it keeps its initial value.
    const MovingBody motion{
        .isKinematic = body.Type == BodyType::Kinematic,
        .mass = body.CalculateColliderArea() * (body.Material ? body.Material->MassDensity : 1),
        .freezeRotation = body.FreezeRotation,
        .gravity = {body.GravityScale},
        .damping = {body.LinearDrag, body.AngularDrag},
    };
    AddMotion(conversion.world(), entity, motion);
}

/// The turn about the axis out of the plane, whatever the tilt.
float PlanarAngle(Quaternion q)
{
    // For a pure quarter turn, z and w are both about 0.7071, which gives atan2(1, 0), or half of
    // pi.
    return PhysicsMath::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
}

} // namespace

void ConvertPhysics(EntityConversion& conversion)
{
    ConvertColliders(conversion);
    for (const Ref<Body2D> body : conversion.Components<Body2D>()) {
        ConvertBody(conversion, *body);
    }
    for (const Ref<PhysicsBodyAuth> body : conversion.Components<PhysicsBodyAuth>()) {
        ConvertBody(conversion, *body);
        // Must follow `ConvertBody` for the same body: it removes the `ParentLink` that the parent
        // check looks for.
        ConvertToFixTransform(conversion, *body->transform());
    }
    for (const Ref<FixTransformAuth> marker : conversion.Components<FixTransformAuth>()) {
        // A marker on an object that is also a `PhysicsBodyAuth` changes nothing in its position
        // or rotation, as both are present by then.
        ConvertToFixTransform(conversion, *marker->transform());
    }
}

void ConvertToFixTransform(EntityConversion& conversion, const Transform& transform)
{
    const Entity entity = conversion.EntityOf(transform.sceneObject());
    Position2D position;
    // Uses the world position, which stays right once the parent link is gone.
    position.Value = transform.position().xy();
    AddUnlessPresent(conversion.world(), entity, position);
    AddUnlessPresent(conversion.world(), entity, Rotation2D{PlanarAngle(transform.rotation())});
    conversion.world().Remove<ParentLink, AttachedEntities>(entity);
}

} // namespace Rook::Fix2D::Authoring
