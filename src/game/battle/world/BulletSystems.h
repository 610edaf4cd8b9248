#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "engine/entities/EntitySystem.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/EntitySnapshot.h"

#include <functional>
#include <optional>
#include <vector>

namespace TansyGame::ECS {

/// Counts the distance that each bullet is driven over, and ends it at its range. A bullet pressed against a wall
/// still uses its range up.
class BulletMoveSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Keeps the orbiting bullets circling their owner's surround point, locked so that nothing turns them.
class BulletSurroundSystem final : public Engine::EntitySystem {
public:
    /// Where the owner's orbits are centred; nothing for an owner that cannot be found.
    using CenterOf = std::function<std::optional<Engine::Vector2>(Engine::Entity host)>;

    /// One step of the orbits around the centres that `centerOf` gives.
    void Orbit(const CenterOf& centerOf);

protected:
    void OnUpdate() override;
};

/// Ticks each bullet whose time reached its interval, which may spawn its children, and starts its time again.
class BulletTickSystem final : public SnapshotSystem {
public:
    /// Called for each bullet that ticks, in the query's order, with the bullet's missile id, position and direction.
    using TickDone =
        std::function<void(int32_t missileId, Engine::Entity entity, float x, float y, float dirX, float dirY)>;

    /// One frame's ticks. A call that throws ends the frame's ticks; the bullets after it keep their times.
    void Tick(const TickDone& tickDone);

    /// The bullets' times are listed beside their snapshot.
    void MakeRoom(size_t entities) override;

protected:
    void OnUpdate() override;

private:
    /// The times of the frame's bullets, kept for their room.
    std::vector<BulletTickComponent> m_ticks;
};

} // namespace TansyGame::ECS
