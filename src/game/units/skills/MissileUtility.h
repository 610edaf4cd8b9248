#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/units/UnitCampType.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace DBConfig {
class SkillMissile;
}

namespace Engine {
class EntityWorld;
}

namespace TansyGame {

class MissileUnit;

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
///
/// A missile is a pooled unit whose entity carries what the world's bullet, damage, reflection and life systems act on.
/// The sub-missiles of a missile that emits them one after another follow on a routine, which the battle's end stops.
class MissileUtility {
public:
    /// Gives the entity of a new missile of the row, placed at `pos` and facing along `moveDir`; the null entity when
    /// none can be made.
    using BodySource =
        std::function<Engine::Entity(const DBConfig::SkillMissile& row, Engine::Vector2 pos, Engine::Vector2 moveDir)>;

    /// Replaces where missile entities come from (tests); null restores the pool of missile units.
    static void SetBodySource(BodySource source);

    /// A negative speed, damage, interval, range or distance takes the row's.
    static MissileParams CreateMissileParams(int32_t missileId, Engine::Entity host, Engine::Entity propHost,
                                             Engine::Vector2 pos, Engine::Vector2 moveDir, int32_t skillId = 0,
                                             float speed = -1, float damage = -1, float hurtInterval = -1,
                                             float explodeRange = -1, bool isHitBack = false,
                                             UnitCampType campType = UnitCampType::player,
                                             float missileLifeDistance = -1, int32_t hitType = 0,
                                             float damageFix = 10000);

    /// A missile of the row with all its parts, and a damage snapshot of its property host; or the null entity when
    /// the row is missing, the caster is gone or no body can be made.
    static Engine::Entity SpawnMissile(const MissileParams& p);
    /// A missile that flies straight, homes onto `targetEntity`, or is lobbed to `endPos`, by its row.
    static Engine::Entity SpawnLinnerMissile(MissileParams p, Engine::Vector2 startPos, Engine::Vector2 endPos,
                                             Engine::Entity targetEntity);
    /// A missile placed on `endPos` that circles `startPos`.
    static Engine::Entity SpawnSurroundMissile(MissileParams p, Engine::Vector2 startPos, Engine::Vector2 endPos,
                                               float angleSpeed, int32_t surroundDir);

    /// Makes ready, for a skill that fires the row's missile, what its first casts would make in the middle of play:
    /// the models of that missile and of those it splits into, down its chain, in the battle's cache, their template
    /// units, and each model's pool filled with as many units as the skill's casts may keep flying at once, from
    /// `shotsPerCast` missiles every `coolDown` seconds (`UnitsAtOnce`). Nothing outside a battle.
    static void Prepare(int32_t missileId, int32_t shotsPerCast, float coolDown);
    /// The units of the row's model that missiles fired `shotsPerCast` at a time every `coolDown` seconds keep
    /// flying at once: those of every cast within a missile's flight, and of one cast more (one that comes early: a
    /// clip's next, a cool-down cut by the skill's properties); the pool's cap when nothing but a hit ends the flight.
    static int32_t UnitsAtOnce(const DBConfig::SkillMissile& row, int32_t shotsPerCast, float coolDown);
    /// Fills the pool of the model at that scale with new units up to `count`, at most its cap; how many it then holds.
    static int32_t FillPool(std::string_view path, float scale, int32_t count = kPoolCapacity);
    /// The most units that a model's pool holds.
    static constexpr int32_t kPoolCapacity = 20;
    /// A free unit of the model's pool, or a new one made from the battle's template; null when none can be had.
    static Engine::Shared<MissileUnit> GetOrCreateMissile(std::string_view path, float scale);
    /// Queues a removed unit under its pool key; a unit without a pool is disposed.
    static void RecycleMissileUnit(MissileUnit& unit);
    /// Destroys the pooled units of the missile and of the missiles that it splits into, down its chain.
    static void ClearMissilePool(int32_t missileId);
    /// At the battle's end: every pooled unit, and the routines that still emit sub-missiles.
    static void ClearMissilePool();

    /// From the world, when a missile entity is removed, and at each damage tick of a lasting missile.
    static void OnMissileDead(int32_t missileId, Engine::Entity missileEntity, Engine::Vector2 pos,
                              Engine::Vector2 moveDir);
    static void OnMissileTickDone(int32_t missileId, Engine::Entity missileEntity, Engine::Vector2 pos,
                                  Engine::Vector2 moveDir);
    static void EmitSubMissile(int32_t missileId, Engine::Entity missileEntity, Engine::Vector2 pos,
                               Engine::Vector2 moveDir);

    /// The aim points of the row's sub-missiles around `pos`, never at `excludeTarget`. The list is reused by the next
    /// call: copy what must outlast it.
    static const OrvenKit::List<TargetInfo>& FindTargets(Engine::Entity excludeTarget, int32_t missileId,
                                                         Engine::Vector2 pos, Engine::Vector2 moveDir,
                                                         UnitCampType campType);
    /// Units of `campType` in the sector, nearer than `minRadius` first, appended as aim points until there are `num`.
    static void SearchTargets(OrvenKit::List<TargetInfo>& results, Engine::Entity excludeTarget, Engine::Vector2 center,
                              Engine::Vector2 moveDir, float minRadius, float maxRadius, float angle, int32_t num,
                              int32_t selectType, UnitCampType campType, bool needFixPos);
    /// One missile from `from` toward `to`.
    static Engine::Entity Emit(MissileParams p, Engine::Vector2 from, Engine::Vector2 to, Engine::Vector2 moveDir,
                               Engine::Entity targetEntity);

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
