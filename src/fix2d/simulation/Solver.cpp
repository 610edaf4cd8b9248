#include "fix2d/simulation/Solver.h"

#include "engine/core/Processor.h"
#include "engine/entities/Jobs.h"
#include "fix2d/simulation/Integrator.h"
#include "fix2d/simulation/JacobianBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace Rook::Fix2D {
namespace {

/// A contact counts for a body unless the other body's inverse mass, times this, exceeds its own.
constexpr float kPairWeight = 0.5f;
constexpr float kInertiaScalingStep = 0.2f;

/// Sideways velocities below these shares of one step's gravity are clipped.
constexpr float kClipForOnePair = 0.1f;
constexpr float kClipForSeveralPairs = 0.25f;
constexpr float kAngularClipRatio = 0.01f;

/// A step's stages: the bodies in, then each iteration's regions, phases and stabilizing, then the bodies out.
constexpr int32_t kStagesPerIteration = 1 + DispatchPairSequencer::kNumPhases + 1;

int32_t LastStage(const PhysicsStepSettings& settings)
{
    return 1 + settings.NumSolverIterations * kStagesPerIteration;
}

/// The velocity that friction works on: the one from before the solver when that has less energy, without the
/// components that have changed sign since. An infinite mass or inertia makes an energy infinite or NaN, never less.
PhysicsVelocity GetFrictionVelocities(const PhysicsVelocity& input, const PhysicsVelocity& current, float inverseMass,
                                      float inverseInertia)
{
    if (inverseMass == 0 || inverseInertia == 0) {
        return current;
    }
    const auto energy = [mass = 1 / inverseMass, inertia = 1 / inverseInertia](const PhysicsVelocity& velocity) {
        return mass * LengthSquared(velocity.Linear) + inertia * velocity.Angular * velocity.Angular;
    };
    if (!(energy(input) < energy(current))) {
        return current;
    }
    const auto unlessReversed = [](float before, float now) { return before * now < 0 ? 0 : before; };
    return {{unlessReversed(input.Linear.x, current.Linear.x), unlessReversed(input.Linear.y, current.Linear.y)},
            unlessReversed(input.Angular, current.Angular)};
}

} // namespace

/// One pass over the Jacobians.
class Solver::Iteration {
public:
    Iteration(Solver& solver, const PhysicsStepSettings& settings, int32_t index)
        : m_solver(solver),
          m_isFirst(index == 0),
          m_isLast(index == settings.NumSolverIterations - 1),
          m_usesFrictionVelocities(settings.SolverStabilizationHeuristicSettings.EnableSolverStabilization &&
                                   settings.SolverStabilizationHeuristicSettings.EnableFrictionVelocities),
          m_frictionShare(1 / static_cast<float>(settings.NumSolverIterations))
    {}

    void operator()(WorkItem& item) const
    {
        // Each impulse waits for the one before it on a body. On several workers the bodies were mostly moved last by
        // another, and each would be fetched from its cache as its turn came: all of the item's are asked for at once,
        // so that their lines come in side by side.
        if (m_solver.m_isShared) {
            const std::span<const Body> bodies = m_solver.m_bodies;
            for (const Jacobian& jacobian : item.jacobians) {
                const auto [indexA, indexB] = jacobian.BodyPair;
                __builtin_prefetch(&bodies[indexA], 1);
                if (indexB < std::ssize(bodies)) {
                    __builtin_prefetch(&bodies[indexB], 1);
                }
            }
        }
        // The first and last iterations' extra work is chosen once for the item, not for every contact.
        if (m_isFirst && m_isLast) {
            Solve<true, true>(item);
        } else if (m_isFirst) {
            Solve<true, false>(item);
        } else if (m_isLast) {
            Solve<false, true>(item);
        } else {
            Solve<false, false>(item);
        }
    }

private:
    template <bool isFirst, bool isLast>
    void Solve(WorkItem& item) const
    {
        Body* const bodies = m_solver.m_bodies.data();
        const auto bodyCount = static_cast<int32_t>(m_solver.m_bodies.size());
        Jacobian* const jacobians = item.jacobians.data();
        const size_t count = item.jacobians.size();
        Body staticBody;
        for (size_t i = 0; i < count; ++i) {
#if ENGINE_SSE2
            if ((item.fourWide >> i & 1) != 0) {
                const std::span<const Jacobian, 4> four(jacobians + i, 4);
                if (ArePlain(four)) {
                    SolveFour<isFirst, isLast, false>(item, i, staticBody);
                    i += 3;
                    continue;
                }
                if (HaveFrictionAlone(four) && FrictionTakesTheVelocities(four)) {
                    SolveFour<isFirst, isLast, true>(item, i, staticBody);
                    i += 3;
                    continue;
                }
            }
#endif
            Jacobian& jacobian = jacobians[i];
            const auto [indexA, indexB] = jacobian.BodyPair;
            Body& a = bodies[indexA];
            Body& b = indexB < bodyCount ? bodies[indexB] : (staticBody = {});

            if (isFirst && jacobian.Type != JacobianType::Trigger) {
                a.numPairs += b.inverseMass * kPairWeight <= a.inverseMass;
                b.numPairs += a.inverseMass * kPairWeight <= b.inverseMass;
            }
            if (jacobian.Flags & JacobianFlags::Disabled) {
                continue;
            }
            if (jacobian.Type == JacobianType::Contact && jacobian.HasModifiers) {
                SolveWithModifiers(jacobian, item.modifiers[i], a, b);
            } else if (jacobian.Type == JacobianType::Contact) {
                SolveNormalRows(jacobian, item.modifiers[i], a, b);
            }
            if (isLast && (jacobian.Flags & (JacobianFlags::IsTrigger | JacobianFlags::EnableCollisionEvents))) {
                jacobian.RaisesEvent = IsActive(jacobian, item.modifiers[i], a, b);
                item.hasEvents |= jacobian.RaisesEvent;
            }
        }
    }

#if ENGINE_SSE2
    /// Whether each is a contact of one point with nothing but its normal row to solve.
    static bool ArePlain(std::span<const Jacobian, 4> four)
    {
        return std::ranges::all_of(four, [](const Jacobian& jacobian) {
            return jacobian.Type == JacobianType::Contact && !jacobian.HasModifiers && jacobian.NumContacts == 1 &&
                   !(jacobian.Flags & JacobianFlags::Disabled);
        });
    }

    /// Whether each is a contact of one point with its normal row and a friction row alone: no mass factors, no
    /// surface velocity, as a crowd's contacts with friction are.
    static bool HaveFrictionAlone(std::span<const Jacobian, 4> four)
    {
        constexpr uint8_t kOthers =
            JacobianFlags::Disabled | JacobianFlags::EnableMassFactors | JacobianFlags::EnableSurfaceVelocity;
        return std::ranges::all_of(four, [](const Jacobian& jacobian) {
            return jacobian.Type == JacobianType::Contact && jacobian.HasModifiers && jacobian.NumContacts == 1 &&
                   !(jacobian.Flags & kOthers);
        });
    }

    /// Whether friction works on each body's velocity as it stands, as it does for a body that cannot turn or cannot
    /// move, and for every body where the friction velocities are not used.
    bool FrictionTakesTheVelocities(std::span<const Jacobian, 4> four) const
    {
        if (!m_usesFrictionVelocities) {
            return true;
        }
        const std::span<const Body> bodies = m_solver.m_bodies;
        const auto asItStands = [&](int32_t index) {
            return index >= std::ssize(bodies) || bodies[index].inverseMass == 0 || bodies[index].inverseInertia == 0;
        };
        return std::ranges::all_of(four, [&](const Jacobian& jacobian) {
            return asItStands(jacobian.BodyPair.PhysicsBodyIndexA) && asItStands(jacobian.BodyPair.PhysicsBodyIndexB);
        });
    }

    /// Four plain contacts of four batches, which share no moving body, side by side: each lane does what
    /// `SolveNormalRows` does for its contact, operation for operation, so the velocities are the same to the bit as
    /// one contact after another. A static body is read as one at rest and written to a sink, as `staticBody` is.
    /// `withFriction`: then its friction row, as `SolveRowsAndFriction` solves it, for four that `HaveFrictionAlone`
    /// and whose friction takes the velocities as they stand.
    template <bool isFirst, bool isLast, bool withFriction>
    [[gnu::always_inline]] void SolveFour(WorkItem& item, size_t first, Body& sink) const
    {
        static_assert(offsetof(Body, velocity) == 0 && offsetof(Body, inverseMass) == 12 &&
                      offsetof(Body, inverseInertia) == 16 && offsetof(Body, inverseInertiaScale) == 20);
        static_assert(offsetof(Jacobian, Normal) == 8 && offsetof(Jacobian, FirstPoint) == 20 &&
                      offsetof(ContactJacAngAndVelToReachCp, VelToReachCp) == 16);
        static constexpr Body kAtRest{};
        Body* const bodies = m_solver.m_bodies.data();
        const auto bodyCount = static_cast<int32_t>(m_solver.m_bodies.size());
        const std::span<Jacobian, 4> four(item.jacobians.data() + first, 4);
        std::array<Body*, 4> a{};
        std::array<const Body*, 4> readB{};
        std::array<Body*, 4> writeB{};
        for (size_t lane = 0; lane < 4; ++lane) {
            const auto [indexA, indexB] = four[lane].BodyPair;
            a[lane] = &bodies[indexA];
            const bool moves = indexB < bodyCount;
            readB[lane] = moves ? &bodies[indexB] : &kAtRest;
            writeB[lane] = moves ? &bodies[indexB] : &sink;
            if (isFirst) {
                a[lane]->numPairs += readB[lane]->inverseMass * kPairWeight <= a[lane]->inverseMass;
                writeB[lane]->numPairs += a[lane]->inverseMass * kPairWeight <= readB[lane]->inverseMass;
            }
        }
        const auto at = [](const auto* object, size_t offset) {
            return reinterpret_cast<const float*>(reinterpret_cast<const std::byte*>(object) + offset);
        };
        // Each body's velocity and inverse mass, then its inverse inertia and scale, one lane a body.
        const auto gather = [&](const auto& of, __m128& x, __m128& y, __m128& w, __m128& mass, __m128& inertia,
                                __m128& scale) {
            x = _mm_load_ps(at(of[0], 0));
            y = _mm_load_ps(at(of[1], 0));
            w = _mm_load_ps(at(of[2], 0));
            mass = _mm_load_ps(at(of[3], 0));
            _MM_TRANSPOSE4_PS(x, y, w, mass);
            const __m128 low = _mm_unpacklo_ps(_mm_load_ps(at(of[0], 16)), _mm_load_ps(at(of[1], 16)));
            const __m128 high = _mm_unpacklo_ps(_mm_load_ps(at(of[2], 16)), _mm_load_ps(at(of[3], 16)));
            inertia = _mm_movelh_ps(low, high);
            scale = _mm_movehl_ps(high, low);
        };
        const auto scatter = [](const std::array<Body*, 4>& to, __m128 x, __m128 y, __m128 w, __m128 mass) {
            _MM_TRANSPOSE4_PS(x, y, w, mass);
            _mm_store_ps(&to[0]->velocity.Linear.x, x);
            _mm_store_ps(&to[1]->velocity.Linear.x, y);
            _mm_store_ps(&to[2]->velocity.Linear.x, w);
            _mm_store_ps(&to[3]->velocity.Linear.x, mass);
        };
        __m128 ax, ay, aw, aMass, aInertia, aScale;
        __m128 bx, by, bw, bMass, bInertia, bScale;
        gather(a, ax, ay, aw, aMass, aInertia, aScale);
        gather(readB, bx, by, bw, bMass, bInertia, bScale);

        // The normal and the first point's row, one lane a contact.
        __m128 nx = _mm_loadu_ps(at(&four[0], offsetof(Jacobian, Normal)));
        __m128 ny = _mm_loadu_ps(at(&four[1], offsetof(Jacobian, Normal)));
        __m128 unused = _mm_loadu_ps(at(&four[2], offsetof(Jacobian, Normal)));
        __m128 angularA = _mm_loadu_ps(at(&four[3], offsetof(Jacobian, Normal)));
        _MM_TRANSPOSE4_PS(nx, ny, unused, angularA);
        constexpr size_t kAngularB = offsetof(Jacobian, FirstPoint) + offsetof(ContactJacobianAngular, AngularB);
        __m128 angularB = _mm_loadu_ps(at(&four[0], kAngularB));
        __m128 effectiveMass = _mm_loadu_ps(at(&four[1], kAngularB));
        __m128 impulse = _mm_loadu_ps(at(&four[2], kAngularB));
        __m128 velToReachCp = _mm_loadu_ps(at(&four[3], kAngularB));
        _MM_TRANSPOSE4_PS(angularB, effectiveMass, impulse, velToReachCp);

        const __m128 jacVelocity =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, _mm_sub_ps(ax, bx)), _mm_mul_ps(ny, _mm_sub_ps(ay, by))),
                                  _mm_mul_ps(angularA, aw)),
                       _mm_mul_ps(angularB, bw));
        const __m128 shortfall = _mm_sub_ps(velToReachCp, jacVelocity);
        // As `PhysicsMath::max(x, 0)`: x where it is above zero, else zero, NaN included.
        const __m128 accumulated =
            _mm_max_ps(_mm_add_ps(impulse, _mm_mul_ps(shortfall, effectiveMass)), _mm_setzero_ps());
        const __m128 change = _mm_sub_ps(accumulated, impulse);
        const __m128 pushX = _mm_mul_ps(nx, change);
        const __m128 pushY = _mm_mul_ps(ny, change);
        ax = _mm_add_ps(ax, _mm_mul_ps(pushX, aMass));
        ay = _mm_add_ps(ay, _mm_mul_ps(pushY, aMass));
        bx = _mm_sub_ps(bx, _mm_mul_ps(pushX, bMass));
        by = _mm_sub_ps(by, _mm_mul_ps(pushY, bMass));
        aw = _mm_add_ps(aw, _mm_mul_ps(aInertia, _mm_mul_ps(_mm_mul_ps(angularA, change), aScale)));
        bw = _mm_add_ps(bw, _mm_mul_ps(bInertia, _mm_mul_ps(_mm_mul_ps(angularB, change), bScale)));
        if constexpr (withFriction) {
            static_assert(offsetof(JacobianModifiers, Friction) == 20 &&
                          offsetof(JacobianModifiers, CoefficientOfFriction) == 36);
            const std::span<JacobianModifiers, 4> modifiers(item.modifiers.data() + first, 4);
            // The friction row, one lane a contact.
            __m128 frictionA = _mm_loadu_ps(at(&modifiers[0], offsetof(JacobianModifiers, Friction)));
            __m128 frictionB = _mm_loadu_ps(at(&modifiers[1], offsetof(JacobianModifiers, Friction)));
            __m128 frictionMass = _mm_loadu_ps(at(&modifiers[2], offsetof(JacobianModifiers, Friction)));
            __m128 frictionImpulse = _mm_loadu_ps(at(&modifiers[3], offsetof(JacobianModifiers, Friction)));
            _MM_TRANSPOSE4_PS(frictionA, frictionB, frictionMass, frictionImpulse);
            const __m128 coefficient =
                _mm_setr_ps(modifiers[0].CoefficientOfFriction, modifiers[1].CoefficientOfFriction,
                            modifiers[2].CoefficientOfFriction, modifiers[3].CoefficientOfFriction);
            // `Perpendicular(normal)`, and no surface velocity to work towards.
            const __m128 tx = _mm_xor_ps(ny, _mm_set1_ps(-0.0f));
            const __m128 ty = nx;
            const __m128 slip = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(tx, _mm_sub_ps(ax, bx)), _mm_mul_ps(ty, _mm_sub_ps(ay, by))),
                           _mm_mul_ps(frictionA, aw)),
                _mm_mul_ps(frictionB, bw));
            const __m128 limit = _mm_mul_ps(_mm_mul_ps(accumulated, coefficient), _mm_set1_ps(m_frictionShare));
            const __m128 unclamped = _mm_mul_ps(_mm_sub_ps(_mm_setzero_ps(), slip), frictionMass);
            // As `std::min(std::max(unclamped, -limit), limit)`, a NaN included.
            const __m128 impulse = _mm_min_ps(limit, _mm_max_ps(_mm_xor_ps(limit, _mm_set1_ps(-0.0f)), unclamped));
            const __m128 slideX = _mm_mul_ps(tx, impulse);
            const __m128 slideY = _mm_mul_ps(ty, impulse);
            ax = _mm_add_ps(ax, _mm_mul_ps(slideX, aMass));
            ay = _mm_add_ps(ay, _mm_mul_ps(slideY, aMass));
            bx = _mm_sub_ps(bx, _mm_mul_ps(slideX, bMass));
            by = _mm_sub_ps(by, _mm_mul_ps(slideY, bMass));
            aw = _mm_add_ps(aw, _mm_mul_ps(aInertia, _mm_mul_ps(_mm_mul_ps(frictionA, impulse), aScale)));
            bw = _mm_add_ps(bw, _mm_mul_ps(bInertia, _mm_mul_ps(_mm_mul_ps(frictionB, impulse), bScale)));
            alignas(16) std::array<float, 4> summed{};
            _mm_store_ps(summed.data(), _mm_add_ps(frictionImpulse, impulse));
            for (size_t lane = 0; lane < 4; ++lane) {
                modifiers[lane].Friction.Impulse = summed[lane];
            }
        }
        scatter(a, ax, ay, aw, aMass);
        scatter(writeB, bx, by, bw, bMass);

        alignas(16) std::array<float, 4> impulses{};
        _mm_store_ps(impulses.data(), accumulated);
        for (size_t lane = 0; lane < 4; ++lane) {
            Jacobian& jacobian = four[lane];
            jacobian.FirstPoint.Jac.Impulse = impulses[lane];
            if (isLast && (jacobian.Flags & (JacobianFlags::IsTrigger | JacobianFlags::EnableCollisionEvents))) {
                jacobian.RaisesEvent = IsActive(jacobian, item.modifiers[first + lane], *a[lane], *readB[lane]);
                item.hasEvents |= jacobian.RaisesEvent;
            }
        }
    }
#endif

    static void ApplyImpulse(float impulse, Vector2 direction, const ContactJacobianAngular& row, Body& a, Body& b)
    {
        const Vector2 push = direction * impulse;
        a.velocity.Linear += push * a.inverseMass;
        b.velocity.Linear -= push * b.inverseMass;
        a.velocity.Angular += a.inverseInertia * (row.AngularA * impulse * a.inverseInertiaScale);
        b.velocity.Angular += b.inverseInertia * (row.AngularB * impulse * b.inverseInertiaScale);
    }

    /// Returns the impulse that the contact has given so far. Out of line it gets wide loads, which stall on the
    /// narrow stores of the contact before. A second point is only read where there is one.
    [[gnu::always_inline]] static float SolveNormalRows(Jacobian& jacobian, JacobianModifiers& modifiers, Body& a,
                                                        Body& b)
    {
        const auto solve = [&, normal = jacobian.Normal](ContactJacAngAndVelToReachCp& point) {
            const float shortfall = point.VelToReachCp - GetJacVelocity(normal, point.Jac, a.velocity, b.velocity);
            const float accumulated = PhysicsMath::max(point.Jac.Impulse + shortfall * point.Jac.EffectiveMass, 0);
            ApplyImpulse(accumulated - point.Jac.Impulse, normal, point.Jac, a, b);
            point.Jac.Impulse = accumulated;
            return accumulated;
        };
        const float impulse = solve(jacobian.FirstPoint);
        return jacobian.NumContacts > 1 ? impulse + solve(modifiers.SecondPoint) : impulse;
    }

    /// Without mass factors, as a crowd's contacts with friction nearly all are, on the bodies themselves: copies of
    /// the bodies, read whole and written back, cost each such contact a round of loads and stores in every iteration.
    /// Inline, as the rows' solving is.
    [[gnu::always_inline]] void SolveWithModifiers(Jacobian& jacobian, JacobianModifiers& modifiers, Body& bodyA,
                                                   Body& bodyB) const
    {
        if (!(jacobian.Flags & JacobianFlags::EnableMassFactors)) {
            SolveRowsAndFriction(jacobian, modifiers, bodyA, bodyB);
            return;
        }
        Body a = bodyA;
        Body b = bodyB;
        a.inverseMass *= modifiers.MassFactors.InverseMassFactorA;
        a.inverseInertia *= modifiers.MassFactors.InverseInertiaFactorA;
        b.inverseMass *= modifiers.MassFactors.InverseMassFactorB;
        b.inverseInertia *= modifiers.MassFactors.InverseInertiaFactorB;
        SolveRowsAndFriction(jacobian, modifiers, a, b);
        bodyA.velocity = a.velocity;
        bodyB.velocity = b.velocity;
    }

    [[gnu::always_inline]] void SolveRowsAndFriction(Jacobian& jacobian, JacobianModifiers& modifiers, Body& a,
                                                     Body& b) const
    {
        const float normalImpulse = SolveNormalRows(jacobian, modifiers, a, b);

        const Vector2 tangent = Perpendicular(jacobian.Normal);
        const bool hasSurfaceVelocity = jacobian.Flags & JacobianFlags::EnableSurfaceVelocity;
        const float wanted = hasSurfaceVelocity ? Dot(modifiers.SurfaceVelocity, tangent) : 0;
        const float slip =
            GetJacVelocity(tangent, modifiers.Friction, FrictionVelocity(jacobian.BodyPair.PhysicsBodyIndexA, a),
                           FrictionVelocity(jacobian.BodyPair.PhysicsBodyIndexB, b));
        const float limit = normalImpulse * modifiers.CoefficientOfFriction * m_frictionShare;
        const float impulse = std::min(std::max((wanted - slip) * modifiers.Friction.EffectiveMass, -limit), limit);
        ApplyImpulse(impulse, tangent, modifiers.Friction, a, b);
        modifiers.Friction.Impulse += impulse;
    }

    PhysicsVelocity FrictionVelocity(int32_t index, const Body& body) const
    {
        if (!m_usesFrictionVelocities) {
            return body.velocity;
        }
        return GetFrictionVelocities(m_solver.InputVelocity(index), body.velocity, body.inverseMass,
                                     body.inverseInertia);
    }

    /// Whether the bodies overlap, pushed each other, or, where nothing stops them, will meet within the step.
    static bool IsActive(const Jacobian& jacobian, const JacobianModifiers& modifiers, const Body& a, const Body& b)
    {
        const auto isActive = [&](const ContactJacAngAndVelToReachCp& point) {
            if (point.VelToReachCp > 0 || point.Jac.Impulse > 0) {
                return true;
            }
            return jacobian.Type != JacobianType::Contact &&
                   point.VelToReachCp > GetJacVelocity(jacobian.Normal, point.Jac, a.velocity, b.velocity);
        };
        return isActive(jacobian.FirstPoint) || (jacobian.NumContacts > 1 && isActive(modifiers.SecondPoint));
    }

    Solver& m_solver;
    bool m_isFirst;
    bool m_isLast;
    bool m_usesFrictionVelocities;

    /// The part of the friction limit that one iteration may use.
    float m_frictionShare;
};

void Solver::ApplyGravityAndCopyInputVelocities(PhysicsWorld& world)
{
    MakeInputVelocities(world);
    const int32_t shares = world.WorkShares();
    Jobs::Run(shares, [&](int32_t share) { ApplyGravityAndCopyInputVelocities(world, share, shares); });
}

void Solver::MakeInputVelocities(const PhysicsWorld& world)
{
    m_inputVelocities.resize(world.BodyMotionVelocity().size());
}

void Solver::ApplyGravityAndCopyInputVelocities(PhysicsWorld& world, int32_t part, int32_t parts)
{
    const Vector2 gravityPerStep = world.StepSettings.Gravity * world.StepSettings.TimeStep;
    const std::span<MotionVelocity> motions = world.BodyMotionVelocity();
    const auto firstOf = [&](int32_t at) {
        return motions.size() * static_cast<size_t>(at) / static_cast<size_t>(std::max(parts, 1));
    };
    for (size_t i = firstOf(part); i < firstOf(part + 1); ++i) {
        motions[i].LinearVelocity += gravityPerStep * motions[i].GravityFactor;
        m_inputVelocities[i] = motions[i].Velocity();
    }
}

void Solver::MakeRoomFor(const PhysicsWorld& world, int32_t dynamicBodyCount)
{
    const size_t room = std::bit_ceil(static_cast<size_t>(std::max(dynamicBodyCount, 1)));
    m_inputVelocities.reserve(room);
    m_bodies.reserve(room);
    m_stages.Reserve(world.SlicesFor(dynamicBodyCount), LastStage(world.StepSettings) + 1);
}

void Solver::SolveJacobians(PhysicsWorld& world, StepContext& context, bool integrates)
{
    const PhysicsStepSettings& settings = world.StepSettings;
    const std::span<MotionVelocity> motions = world.BodyMotionVelocity();
    const auto bodyShares = static_cast<int32_t>(std::min<size_t>(motions.size(), world.WorkShares()));
    m_bodies.resize(motions.size());
    m_isShared = world.SliceCount() > 1;
    // The bodies in even runs, also with regions: the regions have about as many pairs each, but not as many bodies (in
    // a crowd of 10,000, from 195 where it is packed to 2,800 at its edge, against 1,250 a worker).
    const auto bodyRange = [&](int32_t share) {
        const auto firstBody = [&](int32_t at) {
            return motions.size() * static_cast<size_t>(at) / static_cast<size_t>(bodyShares);
        };
        return std::pair(firstBody(share), firstBody(share + 1));
    };

    // The bodies in, then each iteration's regions, phases and stabilizing, then the bodies out: every stage in one
    // job. A region's own pairs touch no body of another region, so the regions go side by side.
    constexpr int32_t kPhases = DispatchPairSequencer::kNumPhases;
    const bool stabilizes = settings.SolverStabilizationHeuristicSettings.EnableSolverStabilization;
    const bool hasGravity = !(settings.Gravity * settings.TimeStep == Vector2());
    const int32_t lastStage = LastStage(settings);
    std::array<int32_t, kPhases> phaseShares{};
    for (int32_t phase = 0; phase < kPhases; ++phase) {
        phaseShares[phase] = context.PhaseShares(phase, world.WorkShares());
    }
    // The phases of one share at the end are all the first worker's, in their order: one stage, with one wait.
    int32_t tail = kPhases;
    while (tail > 0 && phaseShares[tail - 1] <= 1) {
        --tail;
    }
    for (int32_t phase = tail; phase < kPhases; ++phase) {
        phaseShares[tail] = std::max(phaseShares[tail], phaseShares[phase]);
        phaseShares[phase] = phase == tail ? phaseShares[tail] : 0;
    }
    const auto sharesOf = [&](int32_t stage) {
        if (stage == 0 || stage == lastStage) {
            return bodyShares;
        }
        const int32_t index = (stage - 1) / kStagesPerIteration;
        const int32_t phase = (stage - 1) % kStagesPerIteration - 1;
        if (phase < 0) {
            return context.RegionCount();
        }
        if (phase < kPhases) {
            return phaseShares[phase];
        }
        return stabilizes && (index == 0 || hasGravity) ? bodyShares : 0;
    };
    const auto work = [&](int32_t stage, int32_t share) {
        if (stage == 0) {
            const auto [first, end] = bodyRange(share);
            for (size_t i = first; i < end; ++i) {
                m_bodies[i] = {motions[i].Velocity(), motions[i].InverseMass, motions[i].InverseInertia};
            }
        } else if (stage == lastStage) {
            const auto [first, end] = bodyRange(share);
            for (size_t i = first; i < end; ++i) {
                motions[i].LinearVelocity = m_bodies[i].velocity.Linear;
                motions[i].AngularVelocity = m_bodies[i].velocity.Angular;
            }
            if (integrates) {
                Integrator::Integrate(world, first, end);
            }
        } else if (const int32_t index = (stage - 1) / kStagesPerIteration,
                   phase = (stage - 1) % kStagesPerIteration - 1;
                   phase < 0) {
            const Iteration iteration(*this, settings, index);
            for (WorkItem& item : context.RegionWorkItems(share)) {
                iteration(item);
            }
        } else if (phase < tail) {
            const Iteration iteration(*this, settings, index);
            for (WorkItem& item : context.PhaseShare(phase, phaseShares[phase], share)) {
                iteration(item);
            }
        } else if (phase < kPhases) {
            const Iteration iteration(*this, settings, index);
            for (int32_t next = tail; next < kPhases; ++next) {
                for (WorkItem& item : context.PhaseWorkItems(next)) {
                    iteration(item);
                }
            }
        } else {
            const auto [first, end] = bodyRange(share);
            StabilizeVelocities(world, index == 0, first, end);
        }
    };
    m_stages.Run(world.SliceCount(), lastStage + 1, sharesOf, work);
}

void Solver::StabilizeVelocities(const PhysicsWorld& world, bool isFirstIteration, size_t first, size_t end)
{
    const StabilizationHeuristicSettings& heuristic = world.StepSettings.SolverStabilizationHeuristicSettings;
    const Vector2 gravityPerStep = world.StepSettings.Gravity * world.StepSettings.TimeStep;
    const Vector2 down = PhysicsMath::NormalizeOrZero(world.StepSettings.Gravity);

    const auto stabilize = [&](Body& body, const MotionVelocity& motion) {
        if (isFirstIteration) {
            const auto extraPairs = static_cast<float>(body.numPairs - 1);
            body.inverseInertiaScale = 1 / (extraPairs * kInertiaScalingStep * heuristic.InertiaScalingFactor + 1);
        }
        const float clip =
            (body.numPairs == 1 ? kClipForOnePair : kClipForSeveralPairs) * heuristic.VelocityClippingFactor;
        const float thresholdSquared = LengthSquared(gravityPerStep * motion.GravityFactor * clip);
        const Vector2 falling = down * Dot(down, body.velocity.Linear);
        if (!(LengthSquared(body.velocity.Linear - falling) < thresholdSquared)) {
            return;
        }
        body.velocity.Linear = falling;
        const float reach = motion.AngularExpansionFactor;
        const float spin = body.velocity.Angular;
        if (body.numPairs > 1 && reach > 0 && spin * spin < kAngularClipRatio * thresholdSquared / (reach * reach)) {
            body.velocity.Angular = 0;
        }
    };
    for (size_t i = first; i < end; ++i) {
        if (m_bodies[i].numPairs > 0 && m_bodies[i].inverseMass != 0) {
            stabilize(m_bodies[i], world.BodyMotionVelocity()[i]);
        }
    }
}

} // namespace Rook::Fix2D
