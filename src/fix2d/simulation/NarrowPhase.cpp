#include "fix2d/simulation/NarrowPhase.h"

#include "engine/core/Processor.h"
#include "fix2d/queries/ManifoldQueries.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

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

#if ENGINE_SSE2
/// Pairs of two circles, four at a time. Each lane does what `Reach` and `ManifoldQueries::SphereSphere` do for its
/// pair, operation for operation, and a lane's rounding is a single operation's, so each contact is the one its pair
/// makes alone, to the bit; the four pairs' square roots and divisions go side by side in one instruction each.
class FourCircles {
public:
    struct Lane {
        const PhysicsBody* bodyA;
        const PhysicsBody* bodyB;
        const MotionVelocity* velocityA;
        const MotionVelocity* velocityB;
        const Collider* a;
        const Collider* b;
        Contact* contact;
        size_t slot;
    };

    void Add(const Lane& lane) { m_lanes[m_count++] = lane; }
    bool IsFull() const { return m_count == kLanes; }

    /// Makes the contacts of the pairs that wait, and sets the bits of the slots of those that touch.
    void Make(float timeStep, uint64_t& touching)
    {
        if (m_count == 0) {
            return;
        }
        // An empty lane works on the first pair again, and is not written.
        for (size_t lane = m_count; lane < kLanes; ++lane) {
            m_lanes[lane] = m_lanes[0];
        }
        const size_t count = std::exchange(m_count, 0);
        const auto lanes = [&](const auto& of) {
            return _mm_setr_ps(of(m_lanes[0]), of(m_lanes[1]), of(m_lanes[2]), of(m_lanes[3]));
        };
        const auto floats = [](const auto* object) { return reinterpret_cast<const float*>(object); };

        // Each body's velocity, one lane a pair.
        static_assert(offsetof(MotionVelocity, LinearVelocity) == 0 && offsetof(MotionVelocity, AngularVelocity) == 8);
        const auto velocities = [&](auto of, __m128& x, __m128& y, __m128& angular) {
            x = _mm_loadu_ps(floats(of(m_lanes[0])));
            y = _mm_loadu_ps(floats(of(m_lanes[1])));
            angular = _mm_loadu_ps(floats(of(m_lanes[2])));
            __m128 unused = _mm_loadu_ps(floats(of(m_lanes[3])));
            _MM_TRANSPOSE4_PS(x, y, angular, unused);
        };
        // Each body's place: its translation and its rotation's columns.
        static_assert(offsetof(PhysicsTransform, Translation) == 0 && offsetof(PhysicsTransform, Rotation) == 8 &&
                      offsetof(Matrix2x2, c1) == 8);
        const auto places = [&](auto of, __m128& x, __m128& y, __m128& c0x, __m128& c0y, __m128& c1x, __m128& c1y) {
            x = _mm_loadu_ps(floats(&of(m_lanes[0])->WorldTransform));
            y = _mm_loadu_ps(floats(&of(m_lanes[1])->WorldTransform));
            c0x = _mm_loadu_ps(floats(&of(m_lanes[2])->WorldTransform));
            c0y = _mm_loadu_ps(floats(&of(m_lanes[3])->WorldTransform));
            _MM_TRANSPOSE4_PS(x, y, c0x, c0y);
            const auto column = [&](size_t lane) {
                return _mm_castpd_ps(
                    _mm_load_sd(reinterpret_cast<const double*>(&of(m_lanes[lane])->WorldTransform.Rotation.c1)));
            };
            const __m128 low = _mm_unpacklo_ps(column(0), column(1));
            const __m128 high = _mm_unpacklo_ps(column(2), column(3));
            c1x = _mm_movelh_ps(low, high);
            c1y = _mm_movehl_ps(high, low);
        };

        const __m128 step = _mm_set1_ps(timeStep);
        const __m128 sign = _mm_set1_ps(-0.0f);
        __m128 vxA, vyA, wA, vxB, vyB, wB;
        velocities([](const Lane& lane) { return lane.velocityA; }, vxA, vyA, wA);
        velocities([](const Lane& lane) { return lane.velocityB; }, vxB, vyB, wB);
        const __m128 factorA = lanes([](const Lane& lane) { return lane.velocityA->AngularExpansionFactor; });
        const __m128 factorB = lanes([](const Lane& lane) { return lane.velocityB->AngularExpansionFactor; });

        // `Reach`: `MotionVelocity::CalculateExpansion` of each, then `MotionExpansion::MaxDistance`. As
        // `std::min(factor, turn)`: the turn where it is below the factor, else the factor.
        const __m128 uniformA = _mm_min_ps(_mm_mul_ps(_mm_mul_ps(factorA, _mm_andnot_ps(sign, wA)), step), factorA);
        const __m128 uniformB = _mm_min_ps(_mm_mul_ps(_mm_mul_ps(factorB, _mm_andnot_ps(sign, wB)), step), factorB);
        const __m128 linearX = _mm_sub_ps(_mm_mul_ps(vxA, step), _mm_mul_ps(vxB, step));
        const __m128 linearY = _mm_sub_ps(_mm_mul_ps(vyA, step), _mm_mul_ps(vyB, step));
        const __m128 uniform =
            _mm_add_ps(_mm_add_ps(uniformA, uniformB), _mm_set1_ps(CollisionWorld::kCollisionTolerance));
        const __m128 reach =
            _mm_add_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(linearX, linearX), _mm_mul_ps(linearY, linearY))), uniform);

        __m128 txA, tyA, a00, a01, a10, a11;
        __m128 txB, tyB, b00, b01, b10, b11;
        places([](const Lane& lane) { return lane.bodyA; }, txA, tyA, a00, a01, a10, a11);
        places([](const Lane& lane) { return lane.bodyB; }, txB, tyB, b00, b01, b10, b11);
        // The colliders: in a crowd, mostly the same in every lane.
        const bool sameColliders = std::ranges::all_of(
            m_lanes, [&](const Lane& lane) { return lane.a == m_lanes[0].a && lane.b == m_lanes[0].b; });
        const auto colliders = [&](const auto& of) { return sameColliders ? _mm_set1_ps(of(m_lanes[0])) : lanes(of); };
        const __m128 centreAx = colliders([](const Lane& lane) { return lane.a->Center().x; });
        const __m128 centreAy = colliders([](const Lane& lane) { return lane.a->Center().y; });
        const __m128 radiusA = colliders([](const Lane& lane) { return lane.a->Radius(); });
        const __m128 centreBx = colliders([](const Lane& lane) { return lane.b->Center().x; });
        const __m128 centreBy = colliders([](const Lane& lane) { return lane.b->Center().y; });
        const __m128 radiusB = colliders([](const Lane& lane) { return lane.b->Radius(); });

        // `PhysicsMath::inverse(worldFromA) * worldFromB`: A's rotation transposed, applied to B's place.
        const __m128 inverseX = _mm_xor_ps(_mm_add_ps(_mm_mul_ps(a00, txA), _mm_mul_ps(a01, tyA)), sign);
        const __m128 inverseY = _mm_xor_ps(_mm_add_ps(_mm_mul_ps(a10, txA), _mm_mul_ps(a11, tyA)), sign);
        const __m128 relativeX = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a00, txB), _mm_mul_ps(a01, tyB)), inverseX);
        const __m128 relativeY = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a10, txB), _mm_mul_ps(a11, tyB)), inverseY);
        const __m128 m0x = _mm_add_ps(_mm_mul_ps(a00, b00), _mm_mul_ps(a01, b01));
        const __m128 m0y = _mm_add_ps(_mm_mul_ps(a10, b00), _mm_mul_ps(a11, b01));
        const __m128 m1x = _mm_add_ps(_mm_mul_ps(a00, b10), _mm_mul_ps(a01, b11));
        const __m128 m1y = _mm_add_ps(_mm_mul_ps(a10, b10), _mm_mul_ps(a11, b11));
        // B's centre in A's space, then `DistanceQueries::PointPoint`.
        const __m128 centreX = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0x, centreBx), _mm_mul_ps(m1x, centreBy)), relativeX);
        const __m128 centreY = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0y, centreBx), _mm_mul_ps(m1y, centreBy)), relativeY);
        const __m128 offsetX = _mm_sub_ps(centreAx, centreX);
        const __m128 offsetY = _mm_sub_ps(centreAy, centreY);
        const __m128 distanceSquared = _mm_add_ps(_mm_mul_ps(offsetX, offsetX), _mm_mul_ps(offsetY, offsetY));
        // Two centres in one place take another normal: those four go one at a time.
        if (_mm_movemask_ps(_mm_cmpeq_ps(distanceSquared, _mm_setzero_ps())) != 0) [[unlikely]] {
            MakeOneByOne(count, timeStep, touching);
            return;
        }
        const __m128 root = _mm_sqrt_ps(distanceSquared);
        const __m128 apart = _mm_div_ps(distanceSquared, root);
        const __m128 normalX = _mm_div_ps(offsetX, root);
        const __m128 normalY = _mm_div_ps(offsetY, root);
        const __m128 overA = _mm_sub_ps(apart, radiusA);
        const __m128 onAx = _mm_add_ps(centreX, _mm_mul_ps(normalX, overA));
        const __m128 onAy = _mm_add_ps(centreY, _mm_mul_ps(normalY, overA));
        const __m128 distance = _mm_sub_ps(apart, _mm_add_ps(radiusA, radiusB));

        // `ManifoldQueries::SingleContact`: the point on B, and the normal, in the world.
        const int32_t inReach = _mm_movemask_ps(_mm_cmplt_ps(distance, reach));
        const __m128 onBx = _mm_sub_ps(onAx, _mm_mul_ps(normalX, distance));
        const __m128 onBy = _mm_sub_ps(onAy, _mm_mul_ps(normalY, distance));
        alignas(16) std::array<std::array<float, kLanes>, 5> out;
        _mm_store_ps(out[0].data(), _mm_add_ps(_mm_add_ps(_mm_mul_ps(a00, onBx), _mm_mul_ps(a10, onBy)), txA));
        _mm_store_ps(out[1].data(), _mm_add_ps(_mm_add_ps(_mm_mul_ps(a01, onBx), _mm_mul_ps(a11, onBy)), tyA));
        _mm_store_ps(out[2].data(), _mm_add_ps(_mm_mul_ps(a00, normalX), _mm_mul_ps(a10, normalY)));
        _mm_store_ps(out[3].data(), _mm_add_ps(_mm_mul_ps(a01, normalX), _mm_mul_ps(a11, normalY)));
        _mm_store_ps(out[4].data(), distance);
        for (size_t lane = 0; lane < count; ++lane) {
            if ((inReach >> lane & 1) == 0) {
                continue;
            }
            m_lanes[lane].contact->Manifold = {
                1, {out[2][lane], out[3][lane]}, {ContactPoint{{out[0][lane], out[1][lane]}, out[4][lane]}}};
            touching |= uint64_t{1} << m_lanes[lane].slot;
        }
    }

private:
    static constexpr size_t kLanes = 4;

    void MakeOneByOne(size_t count, float timeStep, uint64_t& touching) const
    {
        for (const Lane& lane : std::span(m_lanes).first(count)) {
            const float reach = Reach(*lane.velocityA, *lane.velocityB, timeStep);
            lane.contact->Manifold = ManifoldQueries::SphereSphere(*lane.a, *lane.b, lane.bodyA->WorldTransform,
                                                                   lane.bodyB->WorldTransform, reach);
            touching |= uint64_t{lane.contact->Manifold.NumContacts > 0} << lane.slot;
        }
    }

    std::array<Lane, kLanes> m_lanes{};
    size_t m_count = 0;
};
#endif

/// Pairs of circles that wait to be made four at a time; none where the processor has no lanes for them.
#if ENGINE_SSE2
using CirclePairs = FourCircles;
#else
using CirclePairs = std::nullptr_t;
#endif

/// Fills in the contact, and tells whether there is one. A pair of circles waits among `circles`, if it can, to be
/// made with others: the slot's bit is set in `touching` as they are made.
bool BodyBody(const Bodies& bodies, IndexPair pair, Contact& contact, ColliderTerms& terms,
              [[maybe_unused]] CirclePairs& circles, [[maybe_unused]] uint64_t& touching, [[maybe_unused]] size_t slot)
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

    contact.BodyPair = pair;
    contact.Flags = terms.materials.Flags;
    contact.CoefficientOfFriction = terms.materials.CoefficientOfFriction;
    contact.CoefficientOfRestitution = terms.materials.CoefficientOfRestitution;
    const bool areCircles = a->ColliderType() == ColliderType::Circle && b->ColliderType() == ColliderType::Circle;
#if ENGINE_SSE2
    if (areCircles) {
        circles.Add({&bodyA, &bodyB, &velocityA, &velocityB, a, b, &contact, slot});
        if (circles.IsFull()) {
            circles.Make(bodies.timeStep, touching);
        }
        return false;
    }
#endif
    const float reach = Reach(velocityA, velocityB, bodies.timeStep);
    if (areCircles) {
        contact.Manifold = ManifoldQueries::SphereSphere(*a, *b, bodyA.WorldTransform, bodyB.WorldTransform, reach);
    } else {
        contact.Manifold = ManifoldQueries::ConvexConvex(*a, *b, bodyA.WorldTransform, bodyB.WorldTransform, reach);
    }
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
    // Each pair's contact is made in a slot of its own, and those that touch are closed up after: a pair of circles
    // waits for three more to be made with, and whether it touches is known only then.
    static_assert(WorkItem::kMaxPairs <= 64);
    uint64_t touching = 0;
    size_t made = 0;
    ColliderTerms terms;
    CirclePairs circles{};
    for (size_t first = 0; first < stride; ++first) {
        for (size_t i = first; i < item.pairs.size(); i += stride, ++made) {
            Contact& contact = item.contacts[made];
            contact.PairIndex = static_cast<uint8_t>(i);
            const bool touches = item.pairs[i].IsContact() &&
                                 BodyBody(bodies, item.pairs[i].BodyPair(), contact, terms, circles, touching, made);
            touching |= uint64_t{touches} << made;
        }
    }
#if ENGINE_SSE2
    circles.Make(bodies.timeStep, touching);
#endif
    size_t count = 0;
    ForEachBit(touching, [&](int32_t slot) {
        if (static_cast<size_t>(slot) != count) {
            item.contacts[count] = item.contacts[slot];
        }
        ++count;
    });
    item.contacts = item.contacts.first(count);
    item.jacobians = item.jacobians.first(count);
    item.modifiers = item.modifiers.first(count);
}

} // namespace Rook::Fix2D::NarrowPhase
