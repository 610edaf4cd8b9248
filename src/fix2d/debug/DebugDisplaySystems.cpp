/*
 * Collects debug lines for the physics world and draws them after the main camera has rendered.
 * `PhysicsDebugStreamSystem` owns the line list and the current display settings; the other
 * systems add to that list through `Record`. The stream has to update before them, because its
 * update empties the list. Trees, bounds and colliders are recorded in callbacks at set phases of
 * the physics step, while collision and trigger events are read at once from the simulation.
 */
#include "fix2d/debug/DebugDisplaySystems.h"

#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/Drawing.h"
#include "fix2d/systems/PhysicsSystems.h"

namespace Rook::Fix2D::Debugging {
namespace {

using enum PhysicsCallbacks::Phase;

void RecordLeaves(const BoundingVolumeHierarchy& tree, Color color, DebugLines& lines)
{
    for (const BoundingVolumeHierarchy::Item& item : tree.items()) {
        lines.Box(item.box, color);
    }
}

/// Where their entities are, which after the export is a step ahead of the bodies.
void RecordColliders(const EntityWorld& world, std::span<const PhysicsBody> bodies, Color color, DebugLines& lines)
{
    for (const PhysicsBody& body : bodies) {
        if (body.Collider) {
            // An entity without a position or rotation is drawn at the origin or unturned.
            const PhysicsTransform transform(world.TryGet<Position2D>(body.Entity).value_or(Position2D()).Value,
                                             world.TryGet<Rotation2D>(body.Entity).value_or(Rotation2D()).Value);
            lines.DrawConvex(*body.Collider, transform, color);
        }
    }
}

/// From 0.3 for a touch up to 2 for an impulse of 20 or more.
float ImpulseLineLength(float impulse)
{
    // An impulse of 10 gives (4.25 + 1.5) * 0.2 = 1.15.
    return PhysicsMath::min(impulse / 20 * 8.5f + 1.5f, 10) * 0.2f;
}

// Marks each contact point with a dot and a ring, joins neighbouring points, and draws the normal
// from their average, longer for a stronger impulse.
void RecordCollision(const CollisionEvent::Details& details, Vector2 normal, Color color, DebugLines& lines)
{
    constexpr float kMarkSize = 0.05f;
    constexpr float kRingRadius = 0.1f;
    const std::vector<Vector2>& points = details.EstimatedContactPointPositions;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            lines.Line(points[i - 1], points[i], color);
        }
        lines.Point(points[i], kMarkSize, color);
        lines.Circle(points[i], kRingRadius, color);
    }
    const Vector2 middle = details.AverageContactPointPosition();
    lines.Line(middle, middle + normal * ImpulseLineLength(details.EstimatedImpulse), color);
}

} // namespace

void PhysicsDebugStreamSystem::OnUpdate()
{
    m_lines.Clear();
    m_display = world().Query().Singleton<PhysicsDebugDisplay>();
    // Subscribes once, the first time a display exists. If the display goes away later, the
    // callback stays but finds an empty list, since nothing is recorded without a display. It
    // holds `this`, so the subscription must not outlive the system.
    if (m_display && !m_afterCamera) {
        m_afterCamera = Camera::onAnyPostRender().Subscribe([this](Camera& camera) {
            // The event comes for any camera; without this test the lines would be drawn again for
            // every other one.
            if (&camera == Camera::main().get()) {
                Draw();
            }
        });
    }
}

void PhysicsDebugStreamSystem::Draw() const
{
    for (const DebugLines::Segment& segment : m_lines.segments()) {
        Drawing::DrawLine(segment.from, segment.to, segment.color);
    }
}

void DebugDisplaySystem::OnUpdate()
{
    PhysicsDebugStreamSystem& stream = world().System<PhysicsDebugStreamSystem>();
    // Without a `PhysicsDebugDisplay` singleton, `Record` is not called, so overrides can rely on
    // having settings.
    if (stream.display()) {
        Record(*stream.display(), stream.lines());
    }
}

void DebugDisplayBroadphaseSystem::Record(const PhysicsDebugDisplay& display, DebugLines& lines)
{
    if (!display.DrawBroadphase) {
        return;
    }
    // The settings are copied, so the callback uses those of this update. The lines are a
    // reference into the stream system, which must still exist when the callback runs.
    world().System<PhysicsWorldSystem>().ScheduleCallback(PreStepSimulation, [display, &lines](PhysicsWorld& physics) {
        RecordLeaves(physics.CollisionWorld.Broadphase.StaticTree(), display.StaticBroadphaseColor, lines);
        RecordLeaves(physics.CollisionWorld.Broadphase.DynamicTree(), display.DynamicBroadphaseColor, lines);
    });
}

void DebugDisplayColliderAabbSystem::Record(const PhysicsDebugDisplay& display, DebugLines& lines)
{
    if (!display.DrawColliderAabbs) {
        return;
    }
    world().System<PhysicsWorldSystem>().ScheduleCallback(PreStepSimulation, [display, &lines](PhysicsWorld& physics) {
        for (const PhysicsBody& body : physics.AllBodies()) {
            // Bodies without a collider have no bounds to draw.
            if (body.Collider) {
                lines.Box(body.Collider->CalculateAabb(body.WorldTransform), display.ColliderAabbColor);
            }
        }
    });
}

void DebugDisplayColliderSystem::Record(const PhysicsDebugDisplay& display, DebugLines& lines)
{
    // Waits for the export because `RecordColliders` reads positions from the entities. The flags
    // are tested inside the callback, so it is scheduled even when both are off.
    world().System<PhysicsWorldSystem>().ScheduleCallback(PostExport, [this, display, &lines](PhysicsWorld& physics) {
        if (display.DrawStaticColliders) {
            RecordColliders(world(), physics.StaticBodies(), display.StaticColliderColor, lines);
        }
        if (display.DrawDynamicColliders) {
            RecordColliders(world(), physics.DynamicBodies(), display.DynamicColliderColor, lines);
        }
    });
}

void DebugDisplayCollisionEventsSystem::Record(const PhysicsDebugDisplay& display, DebugLines& lines)
{
    if (!display.DrawCollisions) {
        return;
    }
    const PhysicsWorld& physics = world().System<PhysicsWorldSystem>().PhysicsWorld;
    for (const CollisionEvent& event : world().System<StepPhysicsWorldSystem>().Simulation().CollisionEvents()) {
        // The details are computed against the physics world, so it must still hold the bodies
        // that the event refers to.
        RecordCollision(event.CalculateDetails(physics), event.Normal, display.CollisionsColor, lines);
    }
}

void DebugDisplayTriggerEventsSystem::Record(const PhysicsDebugDisplay& display, DebugLines& lines)
{
    if (!display.DrawTriggers) {
        return;
    }
    const std::span<const PhysicsBody> bodies = world().System<PhysicsWorldSystem>().PhysicsWorld.AllBodies();
    for (const TriggerEvent& event : world().System<StepPhysicsWorldSystem>().Simulation().TriggerEvents()) {
        // Joins the origins of the two bodies, not their points of overlap. The event's indexes
        // count through `AllBodies`, static and dynamic together, so they fit only the body list
        // that the step used.
        lines.Line(bodies[event.BodyIndexA].WorldTransform.Translation,
                   bodies[event.BodyIndexB].WorldTransform.Translation, display.TriggersColor);
    }
}

} // namespace Rook::Fix2D::Debugging
