#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "engine/entities/EntitySystem.h"
#include "engine/platform/RoomAllocator.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/EntitySnapshot.h"

#include <deque>
#include <functional>
#include <vector>

namespace TansyGame::ECS {

/// Counts the buffs' first delays and cool-downs down, and activates each buff whose time has come. A buff without a
/// cool-down activates once.
class BuffSystem final : public SnapshotSystem {
protected:
    void OnUpdate() override;
};

/// The one place where battle entities leave the world. Anything ends an entity by giving it a `LifeAuth` with a
/// spent `lifeTime` and `deadCountDown` set; this system counts it down, raises the entity's death once, removes its
/// linked children with it and destroys it at the end of the frame.
class LifeSystem final : public Engine::EntitySystem {
public:
    /// Raises the entity's death and records its destruction. A system kill drops nothing and casts nothing.
    void RemoveEntity(Engine::Entity entity, bool systemKill);

    /// Gives the lists of the lives that run out in a frame the room of the world's list of entities, as many as can
    /// be at once, so that neither grows in a frame; the battle calls it as it makes the crowd's room, and each frame
    /// does once the world's list has grown.
    void MakeRoom();

protected:
    void OnUpdate() override;

private:
    void EmitDeathSkill(Engine::Entity entity);
    void RemoveAllLinkedEntity(Engine::Entity entity);
    void DestroyEntity(Engine::Entity entity);

    /// The lives that ran out in this frame, and what they held; kept for their room.
    std::vector<Engine::Entity, Engine::RoomAllocator<Engine::Entity>> m_living;
    std::vector<LifeAuth, Engine::RoomAllocator<LifeAuth>> m_lives;
};

/// Counts each monster's life time down; a monster whose time is up is told to die every frame until it is dying.
class MonsterLifeSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Tells the monsters that came within their self-kill range of the player to die, at most 100 a frame.
class MonsterSelfKillSystem final : public Engine::EntitySystem {
public:
    static constexpr int32_t kNotificationsPerFrame = 100;

    /// One frame, with the player at `player`: queues those in range and tells the first of the queue.
    void Check(Engine::Vector2 player, const std::function<void(Engine::Entity)>& beforeDead);

protected:
    void OnUpdate() override;

private:
    std::deque<Engine::Entity> m_selfKillEntitys;
};

/// Counts the monsters' spawn phase down.
class MonsterBornTimeSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Counts down the time before each skill object may hit. It goes on while the battle is paused.
class SkillSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Counts down the protection after a hit.
class ProtectedHurtSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

} // namespace TansyGame::ECS
