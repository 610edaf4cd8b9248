/*
 * Keeps a table of touching pairs and tells the battle when each contact begins and ends. Update
 * first lets UpdateEvent judge the entries by the reports of earlier updates, then passes the
 * latest physics step's reports to DoEvent. The entries lie packed in m_events, and m_eventIndeies
 * maps a pair's key to its place there, so both must change together. The collider and trigger
 * systems differ in the reports they read and in the states they send.
 */
#include "game/battle/world/PhysicsPairSystems.h"

#include "engine/core/Time.h"
#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"

#include <algorithm>
#include <functional>

namespace TansyGame::ECS {

uint64_t PhysicsEventData::Key::GetHashCode() const
{
    const uint64_t first = std::hash<Entity>()(a);
    // The second hash is mixed with shifts of the first, so that order counts; a plain xor would
    // give (A, B) and (B, A) the same hash.
    return first ^ (std::hash<Entity>()(b) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

void PhysicsSystemBase::OnCreate()
{
    m_events.reserve(EVENT_COUNT);
    m_stepPhysicsSys = &world().System<Rook::Fix2D::StepPhysicsWorldSystem>();
}

void PhysicsSystemBase::MakeRoomFor(int32_t pairs)
{
    // The slots of the pairs' index come a block at a time (1,024 at most), the first with the battle's first pair.
    constexpr int32_t kFirstBlock = 1024;
    // A request for 200 pairs reserves 1,024 slots and one for 9,000 reserves 5,000. Only the
    // index is meant: OnCreate reserves m_events.
    m_eventIndeies.Reserve(std::clamp(pairs, kFirstBlock, EVENT_COUNT));
}

void PhysicsSystemBase::UpdateEvent()
{
    // From the last entry down, so that the swap of a removal only moves entries already seen.
    for (size_t index = m_events.size(); index-- > 0;) {
        CollisionEventData& e = m_events[index];
        if (e.startFrame == e.crrentFrame && e.checkFrame == 0) {
            e.crrentFrame = e.startFrame;
            e.checkFrame = e.startFrame;
            const PhysicsEventData data = e.data;
            OnEventStart(data);
        } else if (e.lastFrame == e.crrentFrame || e.crrentFrame == e.checkFrame) {
            // Copied first, because RemoveAt overwrites or drops the entry that e refers to.
            const PhysicsEventData data = e.data;
            RemoveAt(index);
            OnEventEnd(data);
        } else {
            // Marks the latest report as seen; if no newer one comes, the next update finds the
            // two equal and ends the pair. Reported in frames 10 and 11, a pair begins in update
            // 11, is marked in 12 and ends in 13.
            e.checkFrame = e.crrentFrame;
        }
    }
}

void PhysicsSystemBase::RemoveAt(size_t index)
{
    m_eventIndeies.Remove(m_events[index].data.Id());
    // Removing entry 1 of 5 moves entry 4 into its place and updates its index. For the last entry
    // this must be skipped, as Set would put the removed key back.
    if (index + 1 != m_events.size()) {
        m_events[index] = m_events.back();
        m_eventIndeies.Set(m_events[index].data.Id(), index);
    }
    m_events.pop_back();
}

void PhysicsSystemBase::DoEvent(int32_t frameCount, Entity a, Entity b, Vector2 normal)
{
    const PhysicsEventData::Key key = PhysicsEventData::CreatID(a, b);
    const size_t* found = m_eventIndeies.Find(key);
    if (found != nullptr && *found < m_events.size()) {
        CollisionEventData& e = m_events[*found];
        if (e.crrentFrame - e.lastFrame < 2) {
            e.lastFrame = e.crrentFrame;
            e.crrentFrame = frameCount;
        } else {
            e.startFrame = frameCount;
            e.lastFrame = frameCount;
            e.crrentFrame = frameCount;
            e.checkFrame = 0;
        }
        return;
    }
    m_events.push_back({.data = {.EntityB = b, .EntityA = a, .Normal = normal},
                        .startFrame = frameCount,
                        .lastFrame = frameCount,
                        .crrentFrame = frameCount});
    m_eventIndeies.Set(key, m_events.size() - 1);
}

void PhysicsSystemBase::Update(bool collisions)
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    // Must come before the recording: otherwise a new pair would be announced in the very update
    // that records it.
    UpdateEvent();
    const int32_t frame = Engine::Time::frameCount();
    const Rook::Fix2D::ISimulation& simulation = m_stepPhysicsSys->Simulation();
    if (collisions) {
        for (const Rook::Fix2D::CollisionEvent& event : simulation.CollisionEvents()) {
            DoEvent(frame, event.EntityA, event.EntityB, event.Normal);
        }
    } else {
        for (const Rook::Fix2D::TriggerEvent& event : simulation.TriggerEvents()) {
            DoEvent(frame, event.EntityA, event.EntityB, event.Normal);
        }
    }
}

void PhysicsColliderSystem::OnEventStart(const PhysicsEventData& e)
{
    BattleEvents::NotifyPhysicsEvent(e, PhysicsEventState::CollisionEnter);
}

void PhysicsColliderSystem::OnEventEnd(const PhysicsEventData& e)
{
    BattleEvents::NotifyPhysicsEvent(e, PhysicsEventState::CollisionLeave);
}

void PhysicsTriggerSystem::OnEventStart(const PhysicsEventData& e)
{
    BattleEvents::NotifyPhysicsEvent(e, PhysicsEventState::TriggerEnter);
}

void PhysicsTriggerSystem::OnEventEnd(const PhysicsEventData& e)
{
    BattleEvents::NotifyPhysicsEvent(e, PhysicsEventState::TriggerLeave);
}

} // namespace TansyGame::ECS
