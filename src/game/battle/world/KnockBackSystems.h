#pragma once

#include "engine/entities/EntitySystem.h"

namespace TansyGame::ECS {

/// Pushes an entity back along its direction for the length of a knock-back, locked so that nothing turns it; the
/// frame after, the lock and the push end.
class HitBackSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Counts down the time until an entity may be knocked back again. Below 0 it is ready.
class HitBackCoolDownSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Ends a charge when its time has run, and puts back the speed, direction and attack from before it.
class ChargeCoolDownSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Mirrors each sprite to the side its entity faces, unless the facing is locked.
class ReverseSpriteBodySystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

} // namespace TansyGame::ECS
