#pragma once

#include "engine/entities/Entity.h"
#include "engine/entities/EntityConversion.h"
#include "engine/entities/EntitySystem.h"
#include "game/battle/world/EntitySnapshot.h"

#include <vector>

namespace TansyGame::ECS {

/// Runs the units' fixed-step logic inside the fixed step, before the bodies' velocities are written.
class UpdateUnitPositionSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Runs the units' frame logic, then puts each unit where its body is shown and turns it to the body's motion, unless
/// the body's facing is locked.
class UpdateUnitPositionSystemForPresentation final : public SnapshotSystem {
protected:
    void OnUpdate() override;
};

/// Gives the converted entity a life.
class LifeAuthAuthoring final : public Engine::EntityAuthoring {
    ENGINE_TYPE(LifeAuthAuthoring, Engine::EntityAuthoring);

public:
    void Convert(Engine::Entity entity, Engine::EntityConversion& conversion) override;

    float lifeTime = 0;
    bool deadCountDown = false;
    bool systemSkill = false;
    bool dead = false;
};

/// Marks the converted entity as the player's.
class PlayerAuthAuthoring final : public Engine::EntityAuthoring {
    ENGINE_TYPE(PlayerAuthAuthoring, Engine::EntityAuthoring);

public:
    void Convert(Engine::Entity entity, Engine::EntityConversion& conversion) override;
};

} // namespace TansyGame::ECS
