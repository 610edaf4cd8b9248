#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "engine/entities/EntitySystem.h"
#include "kit/base/collections/Dictionary.h"

#include <cstdint>
#include <vector>

namespace Rook::Fix2D {
class StepPhysicsWorldSystem;
}

namespace TansyGame::ECS {

using Engine::Entity;
using Engine::Vector2;

enum class PhysicsEventState : int32_t { CollisionEnter, CollisionLeave, TriggerEnter, TriggerLeave, OnceTrigger };

/// A pair of bodies as the physics step reported it. (A, B) and (B, A) are different pairs.
struct PhysicsEventData {
    /// The pair's key. It holds both entities whole, versions included, so that an entity made on a recycled index is
    /// a new pair, not the continuation of the dead one's contact.
    struct Key {
        Entity a;
        Entity b;

        friend bool operator==(const Key&, const Key&) = default;
        uint64_t GetHashCode() const;
    };

    static Key CreatID(Entity a, Entity b) { return {a, b}; }
    Key Id() const { return CreatID(EntityA, EntityB); }

    Entity EntityB;
    Entity EntityA;
    /// Of the report that opened the pair.
    Vector2 Normal;
};

/// One pair of the table, with the frames of its reports.
struct CollisionEventData {
    PhysicsEventData data;
    /// The report that opened this run of the pair.
    int32_t startFrame = 0;
    /// The report before the latest.
    int32_t lastFrame = 0;
    int32_t crrentFrame = 0;
    /// `crrentFrame` as the last table update saw it; 0 while the pair is not announced.
    int32_t checkFrame = 0;
};

/// Turns the step-by-step reports of touching bodies into the beginning and the end of each contact. A pair first
/// reported in frame N begins in the update of frame N+1; one last reported in frame L ends in the update of L+2.
class PhysicsSystemBase : public Engine::EntitySystem {
public:
    static constexpr int32_t EVENT_COUNT = 5000;

    /// Announces what began and what ended since the last update.
    void UpdateEvent();

    /// Records one report of the pair (a, b) in `frameCount`.
    void DoEvent(int32_t frameCount, Entity a, Entity b, Vector2 normal);

    /// The pairs now tracked.
    int32_t pairCount() const { return static_cast<int32_t>(m_events.size()); }
    /// Room for that many pairs at once, at least as many as the first pair makes room for, so that a crowd's contacts
    /// come without the heap.
    void MakeRoomFor(int32_t pairs);

protected:
    virtual void OnEventStart(const PhysicsEventData& /*e*/) {}
    virtual void OnEventEnd(const PhysicsEventData& /*e*/) {}

    void OnCreate() override;
    void OnUpdate() override { UpdateEvent(); }

    /// Announces, then records the latest step's reports.
    void Update(bool collisions);

    Rook::Fix2D::StepPhysicsWorldSystem* m_stepPhysicsSys = nullptr;

private:
    void RemoveAt(size_t index);

    /// Its slots are kept when pairs end, so that a steady crowd makes and ends pairs without touching the heap.
    OrvenKit::Dictionary<PhysicsEventData::Key, size_t> m_eventIndeies{EVENT_COUNT};
    std::vector<CollisionEventData> m_events;
};

/// Contacts of bodies that collide.
class PhysicsColliderSystem final : public PhysicsSystemBase {
protected:
    void OnUpdate() override { Update(true); }
    void OnEventStart(const PhysicsEventData& e) override;
    void OnEventEnd(const PhysicsEventData& e) override;
};

/// Overlaps of triggers with other bodies.
class PhysicsTriggerSystem final : public PhysicsSystemBase {
protected:
    void OnUpdate() override { Update(false); }
    void OnEventStart(const PhysicsEventData& e) override;
    void OnEventEnd(const PhysicsEventData& e) override;
};

} // namespace TansyGame::ECS
