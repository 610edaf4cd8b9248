#include "fix2d/simulation/NarrowPhase.h"

#include "fix2d/queries/ManifoldQueries.h"

namespace Rook::Fix2D::NarrowPhase {
namespace {

/// The gap that the two bodies could close within a step.
float Reach(const MotionVelocity& a, const MotionVelocity& b, float timeStep)
{
    const MotionExpansion byA = a.CalculateExpansion(timeStep);
    const MotionExpansion byB = b.CalculateExpansion(timeStep);
    return MotionExpansion{byA.Linear - byB.Linear, byA.Uniform + byB.Uniform + CollisionWorld::kCollisionTolerance}
        .MaxDistance();
}

void CombineMaterials(const PhysicsMaterial& a, const PhysicsMaterial& b, Contact& contact)
{
    const uint32_t flags = a.Flags | b.Flags;
    if (flags & MaterialFlags::IsTrigger) {
        contact.Flags = JacobianFlags::IsTrigger;
        contact.CoefficientOfFriction = 0;
        contact.CoefficientOfRestitution = 0;
        return;
    }
    contact.Flags = (flags & MaterialFlags::EnableCollisionEvents ? JacobianFlags::EnableCollisionEvents : 0) |
                    (flags & MaterialFlags::EnableMassFactors ? JacobianFlags::EnableMassFactors : 0) |
                    (flags & MaterialFlags::EnableSurfaceVelocity ? JacobianFlags::EnableSurfaceVelocity : 0);
    contact.CoefficientOfFriction = PhysicsMaterial::GetCombinedFriction(a, b);
    contact.CoefficientOfRestitution = PhysicsMaterial::GetCombinedRestitution(a, b);
}

/// What two colliders' filters and materials make of a contact between them. A crowd's bodies mostly share one
/// collider, so it is worked out again only when a pair's colliders differ from the last pair's.
struct ColliderTerms {
    const Collider* a = nullptr;
    const Collider* b = nullptr;
    bool isEnabled = false;
    CollisionResponsePolicy response = CollisionResponsePolicy::None;

    /// Its flags and coefficients.
    Contact materials;

    void Update(const Collider* colliderA, const Collider* colliderB)
    {
        if (colliderA == a && colliderB == b) {
            return;
        }
        a = colliderA;
        b = colliderB;
        isEnabled = CollisionFilter::IsCollisionEnabled(a->Filter(), b->Filter());
        response = PhysicsMaterial::GetCombinedCollisionResponse(a->Material(), b->Material());
        CombineMaterials(a->Material(), b->Material(), materials);
    }
};

/// What the narrow phase reads of the world, looked up once for a work item.
struct Bodies {
    explicit Bodies(const PhysicsWorld& world)
        : all(world.AllBodies()), velocities(world.BodyMotionVelocity()), timeStep(world.StepSettings.TimeStep)
    {}

    /// As the world's: a static body's is all zero.
    const MotionVelocity& VelocityOf(int32_t body) const
    {
        return body < std::ssize(velocities) ? velocities[body] : kStaticVelocity;
    }

    static constexpr MotionVelocity kStaticVelocity{};

    std::span<const PhysicsBody> all;
    std::span<const MotionVelocity> velocities;
    float timeStep;
};

/// Fills in the contact, and tells whether there is one.
bool BodyBody(const Bodies& bodies, IndexPair pair, Contact& contact, ColliderTerms& terms)
{
    const PhysicsBody& bodyA = bodies.all[pair.PhysicsBodyIndexA];
    const PhysicsBody& bodyB = bodies.all[pair.PhysicsBodyIndexB];
    const Collider* a = bodyA.Collider.get();
    const Collider* b = bodyB.Collider.get();
    if (!a || !b) {
        return false;
    }
    terms.Update(a, b);
    if (!terms.isEnabled) {
        return false;
    }

    const MotionVelocity& velocityA = bodies.VelocityOf(pair.PhysicsBodyIndexA);
    const MotionVelocity& velocityB = bodies.VelocityOf(pair.PhysicsBodyIndexB);
    const CollisionResponsePolicy response = terms.response;
    const bool isImmovable = velocityA.HasInfiniteInertiaAndMass() && velocityB.HasInfiniteInertiaAndMass();
    if (response == CollisionResponsePolicy::None || (isImmovable && response == CollisionResponsePolicy::Collide)) {
        return false;
    }

    const float reach = Reach(velocityA, velocityB, bodies.timeStep);
    if (a->ColliderType() == ColliderType::Circle && b->ColliderType() == ColliderType::Circle) {
        contact.Manifold = ManifoldQueries::SphereSphere(*a, *b, bodyA.WorldTransform, bodyB.WorldTransform, reach);
    } else {
        contact.Manifold = ManifoldQueries::ConvexConvex(*a, *b, bodyA.WorldTransform, bodyB.WorldTransform, reach);
    }
    contact.BodyPair = pair;
    contact.Flags = terms.materials.Flags;
    contact.CoefficientOfFriction = terms.materials.CoefficientOfFriction;
    contact.CoefficientOfRestitution = terms.materials.CoefficientOfRestitution;
    return contact.Manifold.NumContacts > 0;
}

} // namespace

void CreateContacts(const PhysicsWorld& world, WorkItem& item)
{
    // Neighbours in a batch mostly share a body, so each would wait for the impulse before it. Taking a pair from each
    // batch in turn gives the same velocities, and lets the processor work on several contacts at once.
    const size_t stride = item.batchesAreIndependent ? DispatchPairSequencer::kBatchSize : 1;
    // On several workers the bodies were mostly written last by another: all of the item's are asked for at once, so
    // that their lines come in side by side rather than a pair at a time.
    if (world.SliceCount() > 1) {
        for (const DispatchPair& pair : item.pairs) {
            for (const int32_t body : {pair.PhysicsBodyIndexA(), pair.PhysicsBodyIndexB()}) {
                __builtin_prefetch(&world.AllBodies()[body]);
                __builtin_prefetch(&world.VelocityOf(body));
            }
        }
    }
    const Bodies bodies(world);
    size_t count = 0;
    ColliderTerms terms;
    for (size_t first = 0; first < stride; ++first) {
        for (size_t i = first; i < item.pairs.size(); i += stride) {
            Contact& contact = item.contacts[count];
            contact.PairIndex = static_cast<uint8_t>(i);
            count += item.pairs[i].IsContact() && BodyBody(bodies, item.pairs[i].BodyPair(), contact, terms);
        }
    }
    item.contacts = item.contacts.first(count);
    item.jacobians = item.jacobians.first(count);
    item.modifiers = item.modifiers.first(count);
}

} // namespace Rook::Fix2D::NarrowPhase
