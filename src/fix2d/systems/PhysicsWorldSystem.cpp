#include "fix2d/systems/PhysicsWorldSystem.h"

#include "fix2d/systems/PhysicsComponents.h"

#include <stdexcept>

namespace Rook::Fix2D {
namespace {

template <class T>
T ValueOrDefault(std::span<const T> column, size_t row)
{
    return column.empty() ? T() : column[row];
}

/// Into the range from -pi to pi.
float Wrapped(float angle)
{
    return angle == 0 ? 0 : PhysicsMath::angle(Matrix2x2::Rotate(angle));
}

} // namespace

PhysicsWorld& PhysicsWorldSystem::PhysicsWorldSafe()
{
    if (!PhysicsWorldFullyUpdated) {
        throw std::logic_error("Physics world not updated, make sure your system updates after PhysicsWorldSystem.");
    }
    return PhysicsWorld;
}

EntityQuery PhysicsWorldSystem::StaticEntityGroup() const
{
    return world().Query<PhysicsColliderBlob>().WithAny<Position2D, Rotation2D>().Without<PhysicsVelocity>();
}

EntityQuery PhysicsWorldSystem::DynamicEntityGroup() const
{
    return world().Query<PhysicsVelocity, Position2D, Rotation2D>();
}

PhysicsBody PhysicsWorldSystem::GetPhysicsBody(Entity entity) const
{
    const int32_t index = GetPhysicsBodyIndex(entity);
    return index < 0 ? PhysicsBody() : PhysicsWorld.AllBodies()[index];
}

void PhysicsWorldSystem::OnUpdate()
{
    if (const auto settings = world().Query().Singleton<PhysicsStepSettings>()) {
        PhysicsWorld.StepSettings = *settings;
        PhysicsWorld.StepSettings.Validate();
    }
    Callbacks.RunCallbacksForPhase(PhysicsCallbacks::Phase::PreBuild, PhysicsWorld);

    const int32_t staticAndGroundCount = StaticEntityGroup().Count() + 1;
    const int32_t dynamicCount = DynamicEntityGroup().Count();
    const bool buildStaticTree = HaveStaticBodiesChanged(staticAndGroundCount);
    PhysicsWorld.Reset(staticAndGroundCount, dynamicCount);
    m_bodyIndexes.resize(world().indexLimit());

    const auto createMovingBodies = [this](const EntityChunk& chunk) {
        CreateBodies(chunk, chunk.firstIndex());
        CreateMotions(chunk);
    };
    DynamicEntityGroup().ParallelForEachChunk(createMovingBodies, PhysicsWorld.SliceCount());
    StaticEntityGroup().ForEachChunk(
        [&](const EntityChunk& chunk) { CreateBodies(chunk, dynamicCount + chunk.firstIndex()); });
    PhysicsWorld.AllBodies().back() = {};

    PhysicsWorld.BuildBroadphase(buildStaticTree);
}

bool PhysicsWorldSystem::HaveStaticBodiesChanged(int32_t staticBodyCount) const
{
    return staticBodyCount != PhysicsWorld.StaticBodyCount() ||
           !StaticEntityGroup().ChangedSince<Position2D, Rotation2D, PhysicsColliderBlob>(lastVersion()).IsEmpty();
}

void PhysicsWorldSystem::CreateBodies(const EntityChunk& chunk, size_t firstBody)
{
    const bool isPlaced = !chunk.Has<ParentLink>();
    const auto positions = isPlaced ? chunk.Read<Position2D>() : std::span<const Position2D>();
    const auto rotations = isPlaced ? chunk.Read<Rotation2D>() : std::span<const Rotation2D>();
    const auto colliders = chunk.Read<PhysicsColliderBlob>();
    const auto entities = chunk.entities();

    for (size_t i = 0; i < chunk.size(); ++i) {
        PhysicsBody& body = PhysicsWorld.AllBodies()[firstBody + i];
        body.WorldTransform = {ValueOrDefault(positions, i).Value, ValueOrDefault(rotations, i).Value};
        body.Entity = entities[i];
        m_bodyIndexes[entities[i].index] = static_cast<int32_t>(firstBody + i);

        // Mostly it is the same as at the last step, and then its reference count need not be touched.
        if (colliders.empty()) {
            body.Collider = nullptr;
        } else if (body.Collider.get() != colliders[i].Collider.get()) {
            body.Collider = colliders[i].Collider;
        }
    }
}

void PhysicsWorldSystem::CreateMotions(const EntityChunk& chunk)
{
    const auto positions = chunk.Read<Position2D>();
    const auto rotations = chunk.Read<Rotation2D>();
    const auto velocities = chunk.Read<PhysicsVelocity>();
    const auto masses = chunk.Read<PhysicsMass>();
    const auto dampings = chunk.Read<PhysicsDamping>();
    const auto gravities = chunk.Read<PhysicsGravity>();

    for (size_t i = 0; i < chunk.size(); ++i) {
        const size_t index = chunk.firstIndex() + i;
        const Collider* collider = PhysicsWorld.AllBodies()[index].Collider.get();
        const PhysicsMass mass = ValueOrDefault(masses, i);
        const PhysicsDamping damping = ValueOrDefault(dampings, i);
        const float defaultGravity = mass.InverseMass >= kTinyFloat ? 1 : 0;
        PhysicsWorld.BodyMotionData()[index] = {
            .WorldPosition = positions[i].Value,
            .WorldAngle = Wrapped(rotations[i].Value),
            .LocalCenterOfMass = mass.LocalCenterOfMass,
            .LinearDamping = damping.Linear,
            .AngularDamping = damping.Angular,
        };
        PhysicsWorld.BodyMotionVelocity()[index] = {
            .LinearVelocity = velocities[i].Linear,
            .AngularVelocity = velocities[i].Angular,
            .InverseMass = mass.InverseMass,
            .InverseInertia = mass.InverseInertia,
            .AngularExpansionFactor = collider ? collider->MassProperties().AngularExpansionFactor : 0,
            .GravityFactor = gravities.empty() ? defaultGravity : gravities[i].Scale,
        };
    }
}

} // namespace Rook::Fix2D
