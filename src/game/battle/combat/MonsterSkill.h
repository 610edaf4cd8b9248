#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace DBConfig {
class SkillMonster;
}

namespace TansyGame {

namespace ECS {
struct SkillPropComponent;
}

using Engine::Entity;
using Engine::Vector2;

/// The ranged attacks of sprite monsters, from the "skill_monster" rows: a volley of missiles in a line, a fan of
/// missiles, or a damaging area. A skill attached to a monster is an entity of its own that the monster skill systems
/// fire when its cool-down allows; the missiles and areas it makes are ordinary enemy projectiles.
///
/// Every operation does nothing for an unknown or unusable row, a missing sprite, or a host that is gone, dead (unless
/// it fires at its death) or frozen. Main thread only.
class MonsterSkill {
public:
    /// The kinds of monster skill; `None` is not usable.
    enum Kind : int32_t { None = 0, ShutLine = 1, ShutScattering = 2, Range = 3 };

    /// The skill's entity, attached to `host`, or the null entity.
    static Entity AddSkillToEntity(int32_t skillId, Entity host);
    /// Loads into the battle's cache the pictures of the missiles and areas that the skills make, so that a kind's
    /// first shot, minutes into a battle for some, does not load and decode it in the middle of play.
    static void PreloadModels(std::span<const int32_t> skillIds);
    /// Makes ahead the tables that `AddSkillToEntity` and the link to the skill's host take its entity through, for
    /// a kind whose first would otherwise make them in the middle of play, and those of the missiles or areas that
    /// its casts make from a host of that scale: the picture's prototype and sheet, with slots for what one host's
    /// casts keep flying, and each table that a shot passes through. The tables that the skills, the volleys and the
    /// shots of `hosts` such monsters stay in take room for them all besides what they have, as the hosts' own table
    /// does. They join the walked tables as the first skill or shot comes to each.
    static void MakeAhead(int32_t skillId, float hostScale, size_t hosts = 1);
    /// Fires the skill now, whatever its cool-down.
    static void UseSkill(Entity host, int32_t skillId);

    static void EmitShutLineSkill(int32_t skillId, Entity host, int32_t shotCount, float interval, bool deadEmit);
    static void EmitShutScatteringSkill(int32_t skillId, Entity host, bool deadEmit);
    static void EmitRangSkill(int32_t skillId, Entity host, bool deadEmit);
    /// One shot of a volley, from where the monster stood when the volley began.
    static void EmitShutLineMissile(int32_t skillId, Vector2 position, Vector2 direction, float hostScale,
                                    const ECS::SkillPropComponent& props);
    /// A missile (damage type 1, one hit a target) or an area (2, hits repeatedly), or the null entity.
    static Entity SpawnMissile(int32_t skillId, std::string_view spritePath, float scale, Vector2 position,
                               Vector2 direction, float damage, int32_t damageType, float lifeTime,
                               bool whenHitDestroy);

    static bool CheckeCanUseSkill(Entity host, bool deadEmit);
    static Kind CheckAndGetSkillType(const DBConfig::SkillMonster& row);

private:
    static void MakeMissilesAhead(const DBConfig::SkillMonster& row, Kind kind, float hostScale, size_t hosts);
    /// The signed angle in degrees from (1, 0) to `direction`, negative when it points up.
    static float SpriteAngle(Vector2 direction);
};

} // namespace TansyGame
