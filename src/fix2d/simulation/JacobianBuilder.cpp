#include "fix2d/simulation/JacobianBuilder.h"

namespace Rook::Fix2D {
namespace {

/// Between two moving bodies. Against a static one, the whole overlap is undone in one step.
constexpr float kMaxDepenetrationVelocity = 3;

constexpr float kFrictionScaleAfterRestitution = 0.25f;

/// `armA` and `armB` lead from the bodies' centres to the point that the impulse acts on.
ContactJacobianAngular BuildRow(Vector2 direction, Vector2 armA, Vector2 armB, const MotionVelocity& a,
                                const MotionVelocity& b)
{
    const float angularA = Cross(armA, direction);
    const float angularB = Cross(direction, armB);
    const float inverseMass = angularA * angularA * a.InverseInertia + angularB * angularB * b.InverseInertia +
                              (a.InverseMass + b.InverseMass);
    // Along a row that nothing can move, 1 / 0 would fill both velocities with NaN; it gets no impulse instead.
    return {angularA, angularB, inverseMass > 0 ? 1 / inverseMass : 0};
}

class Builder {
public:
    explicit Builder(const PhysicsWorld& world)
        : m_velocities(world.BodyMotionVelocity()),
          m_motions(world.BodyMotionData()),
          m_dynamicBodyCount(world.DynamicBodyCount()),
          m_timeStep(world.StepSettings.TimeStep),
          m_inverseTimeStep(m_timeStep > 0 ? 1 / m_timeStep : 0),
          m_gravity(Length(world.StepSettings.Gravity))
    {}

    void Build(const Contact& contact, Jacobian& jacobian, JacobianModifiers& modifiers) const
    {
        const auto [indexA, indexB] = contact.BodyPair;
        const MotionVelocity& a = VelocityOf(indexA);
        const MotionVelocity& b = VelocityOf(indexB);
        const Vector2 positionA = PositionOf(indexA);
        const Vector2 positionB = PositionOf(indexB);
        const Vector2 normal = contact.Manifold.Normal;
        const float fastestParting = indexB < m_dynamicBodyCount ? kMaxDepenetrationVelocity : kMaxFloat;

        jacobian.BodyPair = contact.BodyPair;
        jacobian.Normal = normal;
        jacobian.Type = TypeOf(contact, a, b);
        jacobian.Flags = contact.Flags;
        jacobian.NumContacts = static_cast<uint8_t>(contact.Manifold.NumContacts);
        jacobian.RaisesEvent = false;

        constexpr uint8_t kModifierFlags = JacobianFlags::EnableMassFactors | JacobianFlags::EnableSurfaceVelocity;
        // A crowd's contact: one point, no bounce and nothing for the modifiers.
        if (contact.Manifold.NumContacts == 1 && !(contact.CoefficientOfRestitution > 0) &&
            contact.CoefficientOfFriction == 0 && (contact.Flags & kModifierFlags) == 0) {
            const ContactPoint& point = contact.Manifold.Points[0];
            jacobian.FirstPoint = {BuildRow(normal, point.Position + normal * point.Distance - positionA,
                                            point.Position - positionB, a, b),
                                   -std::max(-fastestParting, point.Distance * m_inverseTimeStep)};
            jacobian.HasModifiers = false;
            return;
        }

        Vector2 armsA;
        Vector2 armsB;
        bool bounces = false;
        for (int32_t i = 0; i < contact.Manifold.NumContacts; ++i) {
            const ContactPoint& point = contact.Manifold.Points[i];
            const Vector2 armA = point.Position + normal * point.Distance - positionA;
            const Vector2 armB = point.Position - positionB;
            ContactJacAngAndVelToReachCp& row = i == 0 ? jacobian.FirstPoint : modifiers.SecondPoint;
            row = {BuildRow(normal, armA, armB, a, b), -std::max(-fastestParting, point.Distance * m_inverseTimeStep)};
            if (contact.CoefficientOfRestitution > 0) {
                bounces |= ApplyRestitution(contact, a, b, row);
            }
            armsA += armA;
            armsB += armB;
        }

        jacobian.HasModifiers = contact.CoefficientOfFriction != 0 || (contact.Flags & kModifierFlags) != 0;
        if (jacobian.HasModifiers) {
            const float share = jacobian.NumContacts == 2 ? 0.5f : 1;
            // Field by field, to keep a second point.
            modifiers.Friction = BuildRow(Perpendicular(normal), armsA * share, armsB * share, a, b);
            modifiers.Friction.EffectiveMass *= bounces ? kFrictionScaleAfterRestitution : 1;
            modifiers.CoefficientOfFriction = contact.CoefficientOfFriction;
            modifiers.SurfaceVelocity = {};
            modifiers.MassFactors = {};
        }
    }

private:
    /// As the world's, from lists looked up once: a static body's velocity is all zero, and its position the origin.
    const MotionVelocity& VelocityOf(int32_t body) const
    {
        return body < std::ssize(m_velocities) ? m_velocities[body] : kStaticVelocity;
    }
    Vector2 PositionOf(int32_t body) const
    {
        return body < std::ssize(m_motions) ? m_motions[body].WorldPosition : Vector2();
    }

    static JacobianType TypeOf(const Contact& contact, const MotionVelocity& a, const MotionVelocity& b)
    {
        if (contact.Flags & JacobianFlags::IsTrigger) {
            return JacobianType::Trigger;
        }
        const bool isImmovable = a.HasInfiniteInertiaAndMass() && b.HasInfiniteInertiaAndMass();
        return isImmovable ? JacobianType::InfiniteMassPair : JacobianType::Contact;
    }

    /// Raises the row's target to a bounce, unless the approach is no more than one step of gravity.
    bool ApplyRestitution(const Contact& contact, const MotionVelocity& a, const MotionVelocity& b,
                          ContactJacAngAndVelToReachCp& row) const
    {
        const float restingSpeed = m_gravity * m_timeStep;
        const float velocity = GetJacVelocity(contact.Manifold.Normal, row.Jac, a.Velocity(), b.Velocity());
        if (!(velocity < -restingSpeed && row.VelToReachCp > velocity)) {
            return false;
        }
        // The bounce starts before the gap is closed, so it loses what gravity would take over that gap.
        const float bounce = (velocity + restingSpeed) * contact.CoefficientOfRestitution;
        const float gap = PhysicsMath::max(-row.VelToReachCp * m_timeStep, 0);
        const float effective = std::sqrt(PhysicsMath::max(bounce * bounce - 2 * m_gravity * gap, 0));
        row.VelToReachCp = effective + PhysicsMath::max(row.VelToReachCp - effective, 0);
        return true;
    }

    static constexpr MotionVelocity kStaticVelocity{};

    std::span<const MotionVelocity> m_velocities;
    std::span<const MotionData> m_motions;
    int32_t m_dynamicBodyCount;
    float m_timeStep;
    float m_inverseTimeStep;
    float m_gravity;
};

/// The narrow phase puts an item's contacts in columns, one pair from each batch in turn: four contacts of one column
/// come from four batches.
uint64_t FourWide(const WorkItem& item)
{
    constexpr size_t kBatch = DispatchPairSequencer::kBatchSize;
    if (!item.batchesAreIndependent) {
        return 0;
    }
    uint64_t runs = 0;
    for (size_t i = 0; i + 4 <= item.contacts.size();) {
        if (item.contacts[i].PairIndex % kBatch == item.contacts[i + 3].PairIndex % kBatch) {
            runs |= uint64_t{1} << i;
            i += 4;
        } else {
            ++i;
        }
    }
    return runs;
}

} // namespace

void BuildJacobians(const PhysicsWorld& world, WorkItem& item)
{
    const Builder builder(world);
    for (size_t i = 0; i < item.contacts.size(); ++i) {
        builder.Build(item.contacts[i], item.jacobians[i], item.modifiers[i]);
    }
    item.fourWide = FourWide(item);
}

} // namespace Rook::Fix2D
