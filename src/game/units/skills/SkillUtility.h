#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/Game.h"
#include "game/battle/world/MonsterSystem.h"
#include "game/units/UnitCampType.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"

#include <string_view>
#include <vector>

namespace TansyGame {

/// The services of active skills that keep no state of their own: the target search that turns a row's targeting
/// columns into aim points, the buffs and effects that a skill applies when it is cast and when it hits, and the
/// presentation of hits and explosions. Main thread only, inside a battle.
///
/// An aim list holds the aim points followed by one base point, the search origin; an empty list means no target.
/// Held targets are the entities that a skill keeps aiming at from cast to cast while they live and stay in reach.
class SkillUtility {
public:
    using Targets = OrvenKit::List<TargetInfo>;
    using Held = OrvenKit::List<Engine::Entity>;

    /// A search for the enemies of a row, a skill's or a sub-missile's, reaches this much past the row's radii, for
    /// the body's size.
    static constexpr float kSearchMargin = 0.5f;

    /// Fills `results` with the aim list of the skill's row, searched from `hostPos`; `inputs` are the held targets.
    static void SearchTargets(int32_t skillId, Held& inputs, Targets& results, Vector2 hostPos, Vector2 hostDir,
                              UnitCampType campType);
    /// The enemy search: units of `campType` in the sector, those within `minRadius` first, kept as held targets.
    static void Search(Held& inputs, Targets& results, Vector2 hostPos, Vector2 hostDir, float minRadius,
                       float maxRadius, float angle, int32_t targetNum, int32_t selectType, UnitCampType campType,
                       bool needFixed = true);
    /// Drops held targets that are gone and, with a radius, those at that distance or farther, with their markers.
    static void CheckTargetsState(Held& list, Vector2 hostPos, float maxRadius = 0);
    /// Holds candidates that are not held yet, in order, until `total` are held.
    static void SelectTargetFromPool(const std::vector<ECS::SearchData>& pool, Held& results, int32_t total);

    /// Points on a circle of `para` {radius, arc degrees, slots, mode, 1: turned with `dir`} around `center`.
    static void CirclePoints(Targets& results, Vector2 center, Vector2 dir, OrvenKit::TArrayView<int32_t> para,
                             int32_t count);
    /// Room in the lists that a search sorts its finds into for `count` of them, as the battle's searches take.
    static void ReserveSearches(size_t count);
    /// Room for a circle of that `para` to shuffle its slots in, taken as a skill that aims so is gained.
    static void ReserveCircle(OrvenKit::TArrayView<int32_t> para);

    /// The buffs and effects that the skill's row gives its caster when it is cast.
    static void OnSkillEmit(int32_t skillId, Engine::Entity skill, Engine::Entity skillHost);
    /// The buffs and effects that the skill's row and its missile give when they hit.
    static void OnSkillHitTarget(int32_t skillId, Engine::Entity skill, Engine::Entity skillHost,
                                 Engine::Entity target);
    /// Rows of [buff, 1: on the target or else the caster, chance in 1/10000].
    static void AddBuff(OrvenKit::TArrayView2D<int32_t> buffs, Engine::Entity skill, Engine::Entity skillHost,
                        Engine::Entity target);
    static void AddEffect(OrvenKit::TArrayView2D<int32_t> effects, Engine::Entity skill, Engine::Entity skillHost,
                          Engine::Entity target);

    /// An effect, a sound and a camera shake of {type, ms, power in 1/100, delay ms} at a point; each when given.
    static void PlaySkillVfx(std::string_view vfxPath, float vfxScale, Vector2 pos, VfxTag vfxTag = VfxTag{},
                             std::string_view sound = {}, int32_t soundTag = 0, int32_t soundTagLimit = 0,
                             OrvenKit::TArrayView<int32_t> shakParas = {}, CameraShakeTag tag = CameraShakeTag{});
    /// The hit of a skill: its missile's presentation when it has a missile, else its own.
    static void PlayHitVfx(int32_t skillId, Vector2 pos);
    static void PlayExplodeVfx(int32_t skillId, Vector2 pos);
    /// Keeps the skill's hit and explosion effects ready in the effects' pool, as many of each as may play at once,
    /// so that a fight at its fiercest makes none of them. Nothing without an effects' manager, and then false.
    static bool ReserveHitVfx(int32_t skillId);

    /// The kind (3 cast, 4 hit, 5 explosion) in the low byte, the id above it.
    static int32_t CreateSoundTag(int32_t id, int32_t type) { return id << 8 | type; }

    /// Shuffles in place by the battle's generator: every place swaps with one drawn below the last.
    template <class T>
    static void ListRandom(T& list)
    {
        const int32_t count = static_cast<int32_t>(list.size());
        for (int32_t i = 0; i < count; ++i) {
            const int32_t j = DrawBelow(count - 1);
            if (i != j) {
                std::swap(list[i], list[j]);
            }
        }
    }

private:
    static int32_t DrawBelow(int32_t count);
};

} // namespace TansyGame
