#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/units/UnitCampType.h"

#include <cstdint>

namespace Engine {
class EntityWorld;
}

namespace TansyGame {

/// The parameters of one missile. A parameter made from a missing row is all zero.
struct MissileParams {
    int32_t missileId = 0;
    int32_t skillId = 0;
    Engine::Entity host;
    /// Whose properties the damage uses: the caster's root unit, or the caster.
    Engine::Entity propHost;
    Engine::Vector2 pos;
    Engine::Vector2 moveDir;
    /// 1 is 100 % of the attack.
    float damage = 0;
    /// In 1/10000; 10000 leaves the damage as it is.
    float damageFix = 0;
    /// A share of the target's maximum hit points.
    float damagePre = 0;
    /// Seconds between the damage ticks of a lasting missile.
    float hurtInterval = 0;
    float explodeRange = 0;
    bool isHitBack = false;
    UnitCampType campType = UnitCampType::unkown;
    float missileLifeDistance = 0;
    /// World units a second.
    float speed = 0;
    int32_t hitType = 0;
};

/// Makes the battle's missiles: their parameters, their flight, and the sub-missiles that they split into. Main thread
/// only, inside a battle.
class MissileUtility {
public:
    /// A negative speed, damage, interval, range or distance takes the row's.
    static MissileParams CreateMissileParams(int32_t missileId, Engine::Entity host, Engine::Entity propHost,
                                             Engine::Vector2 pos, Engine::Vector2 moveDir, int32_t skillId = 0,
                                             float speed = -1, float damage = -1, float hurtInterval = -1,
                                             float explodeRange = -1, bool isHitBack = false,
                                             UnitCampType campType = UnitCampType::player,
                                             float missileLifeDistance = -1, int32_t hitType = 0,
                                             float damageFix = 10000);

    /// Gives a new missile entity its flight from `start` to `end` by the row's kind: straight, homing onto
    /// `targetEntity`, or a lob that ends where it lands. False when the row is missing.
    static bool SetUpFlight(Engine::EntityWorld& world, Engine::Entity missile, const MissileParams& p,
                            Engine::Vector2 start, Engine::Vector2 end, Engine::Entity targetEntity);

    /// Sets `p.moveDir` for an orbit around `start` through `end`, before the missile is made.
    static void PrepareOrbit(MissileParams& p, Engine::Vector2 start, Engine::Vector2 end);
    /// Puts a new missile in orbit: `angleSpeed` in degrees a second, `surroundDir` the sense (its sign is turned).
    static void SetUpOrbit(Engine::EntityWorld& world, Engine::Entity missile, const MissileParams& p,
                           Engine::Vector2 start, Engine::Vector2 end, float angleSpeed, int32_t surroundDir);

    /// The parameters of a missile that `parent` splits into. A copy of itself inherits the parent's flight and damage.
    static MissileParams GetParamsFromParent(const Engine::EntityWorld& world, Engine::Entity parent, int32_t parentId,
                                             int32_t subId, Engine::Vector2 start, Engine::Vector2 moveDir);

    /// The direction of a sub-missile from the caster's side: 0 away, 1 a quarter turn clockwise, 2 counter-clockwise,
    /// 3 back. Not normalised; `moveDir` when the missile or its caster is gone.
    static Engine::Vector2 FixMissileMoveDir(const Engine::EntityWorld& world, Engine::Entity missile,
                                             Engine::Vector2 pos, Engine::Vector2 moveDir,
                                             int32_t subMissileDirType = 0);
};

} // namespace TansyGame
