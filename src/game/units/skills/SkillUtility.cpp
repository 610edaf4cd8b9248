/*
 * Turns a skill's table row into aim points, into the buffs and effects of its cast and hits, and
 * into the visuals, sounds and camera shakes of hits and explosions. `SearchTargets` picks the
 * aiming by `TargetType`; for enemies it goes on to `Search`, which refreshes the caller's held
 * targets and writes out their positions. Chance rolls and shuffles draw from the same
 * `RandomHelper::random()`, so changing the number or order of draws changes later outcomes. The
 * scratch lists live in one shared `SearchLists` service and are overwritten by the next call that
 * borrows them.
 */
#include "game/units/skills/SkillUtility.h"

#include "engine/core/Service.h"
#include "engine/core/math/Scalar.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillMissile.h"
#include "game/tools/RandomHelper.h"
#include "game/tools/SFX.h"
#include "kit/core/presentation/VFXManager.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

using DBConfig::Skill;
using DBConfig::SkillMissile;
using ECS::GameWorld;
using ECS::SearchData;
using Engine::Entity;
using OrvenKit::TArrayView;
using OrvenKit::TArrayView2D;
using Rook::Fix2D::Position2D;
using namespace ScaleDefine;

namespace {

// The values of `target_type`.
constexpr int32_t kAhead = 0;
// `TargetPara` is {outer radius, near radius, sector angle, selection, 1: fixed}; the outer radius
// comes first, the reverse of the order in which `Search` takes the two.
constexpr int32_t kEnemies = 1;
constexpr int32_t kSkillAreaCircle = 2;
constexpr int32_t kSkillAreaRing = 3;
// The value of `buff_timing` and `effect_timing` besides `kTimingOnHit`.
constexpr int32_t kOnCast = 1;
// The circle's modes: the slots shuffled, or counted down from the arc's far edge; any other counts up.
constexpr int32_t kShuffledSlots = 0;
constexpr int32_t kCountDown = 2;
// Sound kinds.
constexpr int32_t kHitSound = 4;
constexpr int32_t kExplodeSound = 5;
using Engine::Math::kDegToRad;

/// The candidates of one enemy search, nearest first, and the slots of a circle. Only used within one call.
struct SearchLists {
    std::vector<SearchData> near;
    std::vector<SearchData> far;
    std::vector<float> circleOffsets;
};

// The comparison is strict, so a chance of 0 never holds; with a scale of 10000, 2500 holds for
// the draws 0 to 2499. Every call takes a draw, even when the outcome is certain.
bool ChanceHolds(int32_t chance)
{
    return RandomHelper::random().NextInt(static_cast<int32_t>(CHANCE_SCALE)) < chance;
}

// Any length but four means no shake, so a row leaves its column empty to have none.
void ShakeCamera(TArrayView<int32_t> paras, CameraShakeTag tag)
{
    if (paras.Length() != 4) {
        return;
    }
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->ShakeCamera(paras[0], static_cast<float>(paras[1]) / TIME_SCALE,
                           static_cast<float>(paras[2]) / SHAK_SCALE, static_cast<float>(paras[3]) / TIME_SCALE, tag);
    }
}

} // namespace

int32_t SkillUtility::DrawBelow(int32_t count)
{
    // Drawn even when only 0 can come, so that a shuffle of one element moves the battle's sequence on as well.
    return RandomHelper::random().NextInt(std::max(count, 0));
}

void SkillUtility::SearchTargets(int32_t skillId, Held& inputs, Targets& results, Vector2 hostPos, Vector2 hostDir,
                                 UnitCampType campType)
{
    // Cleared before any early return, so an unknown skill, a zero count or parameters of the
    // wrong length all end as an empty list, never as the aim points of the last cast.
    results.Clear();
    const Row<Skill> row = Skill::Get(skillId);
    if (!row || row->TargerNum == 0) {
        return;
    }
    const TArrayView<int32_t> para = row->TargetPara;
    switch (row->TargetType) {
    case kAhead:
        // A single point, whatever `TargerNum` says; `hostDir` is added unscaled, so its length is
        // the distance.
        results.Add({hostPos + hostDir, Entity::Null, false});
        break;
    case kEnemies:
        if (para.Length() == 5) {
            // `campType` is the caster's own side here, while `Search` takes the side to look for.
            // Any caster that isn't the player's looks for the player's side.
            const UnitCampType enemies = campType == UnitCampType::player ? UnitCampType::enemy : UnitCampType::player;
            Search(inputs, results, hostPos, hostDir, para[1] / DISTANCE_SCALE + kSearchMargin,
                   para[0] / DISTANCE_SCALE + kSearchMargin, static_cast<float>(para[2]), row->TargerNum, para[3],
                   enemies, para[4] == 1);
            // Spare shots go to the first target: with A and B found and a count of 4, the list
            // becomes A, B, A, A. With nothing found there is nothing to repeat, and the list
            // stays empty.
            if (row->TargerRepeat == 1 && results.Count() > 0) {
                const TargetInfo first = results[0];
                while (results.Count() < row->TargerNum) {
                    results.Add(first);
                }
            }
        }
        break;
    case kSkillAreaCircle:
        if (para.Length() == 5) {
            CirclePoints(results, hostPos, hostDir, para, row->TargerNum);
        }
        break;
    case kSkillAreaRing:
        if (para.Length() == 2) {
            const float a = para[0] / DISTANCE_SCALE;
            const float b = para[1] / DISTANCE_SCALE;
            for (int32_t i = 0; i < row->TargerNum; ++i) {
                // The row may give its two radii in either order, since they are sorted here.
                results.Add(
                    {RandomHelper::GetPointsWithCircle(hostPos, std::min(a, b), std::max(a, b)), Entity::Null, false});
            }
        }
        break;
    default:
        break;
    }
    // The base point comes last, after the repeats above have been counted against `TargerNum`. It
    // is left out of an empty list, because a lone base point would read as a target.
    if (results.Count() > 0) {
        results.Add({hostPos, Entity::Null, false});
    }
}

// With an arc of 90, 3 slots and a base direction of 0 degrees, a step is 30. Counting up gives
// -15, 15 and 45 degrees, counting down 15, -15 and -45, both around the base direction. The
// shuffled mode takes 30, 60 and 90 in random order, starting from the base direction instead.
void SkillUtility::CirclePoints(Targets& results, Vector2 center, Vector2 dir, TArrayView<int32_t> para, int32_t count)
{
    const float radius = para[0] / DISTANCE_SCALE;
    // Without the turn flag the pattern is fixed to the world's x axis, whichever way the caster
    // faces.
    const Vector2 base = para[4] == 1 ? dir * radius : Vector2(radius, 0);
    float degrees = Engine::SignedAngle(Vector2(1, 0), base);
    if (degrees < 0) {
        degrees += 360;
    }
    const float r = degrees * kDegToRad;
    const float arc = para[1] * kDegToRad;
    const float step = arc / static_cast<float>(para[2]);
    const auto add = [&](float angle) {
        results.Add({center + Vector2(std::cos(angle), std::sin(angle)) * radius, Entity::Null, true});
    };
    if (para[3] == kShuffledSlots) {
        // Borrowed from the service, so that the shuffle needs no new memory once `ReserveCircle`
        // has made the room.
        std::vector<float>& offsets = Engine::Service<SearchLists>().circleOffsets;
        offsets.assign(static_cast<size_t>(std::max(para[2], 0)), 0.0f);
        for (size_t k = 0; k < offsets.size(); ++k) {
            offsets[k] = step * static_cast<float>(k + 1);
        }
        ListRandom(offsets);
        // Taking the front of a shuffled list gives each slot at most once, so 5 points asked of 3
        // slots yield 3. The counted modes below give all 5, going on past the arc's edge.
        // `std::cmp_less` keeps a negative count from turning into a huge unsigned one.
        for (size_t i = 0; i < offsets.size() && std::cmp_less(i, count); ++i) {
            add(r + offsets[i]);
        }
        return;
    }
    for (int32_t i = 1; i <= count; ++i) {
        add(para[3] == kCountDown ? r + arc / 2 - step * static_cast<float>(i)
                                  : r - arc / 2 + step * static_cast<float>(i));
    }
}

void SkillUtility::ReserveSearches(size_t count)
{
    // Both lists get the full count, as all the finds of a search may fall on one side of the near
    // radius.
    SearchLists& lists = Engine::Service<SearchLists>();
    lists.near.reserve(count);
    lists.far.reserve(count);
}

void SkillUtility::ReserveCircle(TArrayView<int32_t> para)
{
    // The same test as in `CirclePoints`: the counted modes never touch the list.
    if (para.Length() == 5 && para[3] == kShuffledSlots) {
        Engine::Service<SearchLists>().circleOffsets.reserve(static_cast<size_t>(std::max(para[2], 0)));
    }
}

// Held targets keep their places unless an enemy is within the near radius; free places are filled
// from the near finds, then the far ones. A held target is checked for distance but not for the
// angle, so it stays held after leaving the sector. `results` isn't cleared here, and entries
// already in it count towards `targetNum`.
void SkillUtility::Search(Held& inputs, Targets& results, Vector2 hostPos, Vector2 hostDir, float minRadius,
                          float maxRadius, float angle, int32_t targetNum, int32_t selectType, UnitCampType campType,
                          bool needFixed)
{
    SearchLists& lists = Engine::Service<SearchLists>();
    lists.near.clear();
    lists.far.clear();
    GameWorld& game = GameWorld::sharedInstance();
    const std::vector<SearchData>& found =
        game.Search(hostPos, hostDir, maxRadius, angle, static_cast<int32_t>(campType), 0);
    // Each side has the room of the search's own list, so that only that list reaches a new high.
    lists.near.reserve(found.capacity());
    lists.far.reserve(found.capacity());
    for (const SearchData& each : found) {
        (each.distance <= minRadius ? lists.near : lists.far).push_back(each);
    }
    // Each side is shuffled by itself, so a near find still goes before a far one. Otherwise the
    // order of the search stands.
    if (selectType == 0) {
        ListRandom(lists.near);
        ListRandom(lists.far);
    }
    // Must come before the places are filled, since each target dropped frees one. It also removes
    // entities that are gone, so the loop below takes markers only from existing ones.
    CheckTargetsState(inputs, hostPos, maxRadius);
    // All held targets give way, not just the far ones; one that is itself near can be picked
    // again below. The markers go first, while the list still names their entities.
    if (!lists.near.empty()) {
        // A unit close to the caster takes precedence over the old targets.
        for (const Entity held : inputs) {
            game.DelinkFromEntityWithTag<ECS::AimAtTag>(held);
        }
        inputs.Clear();
    }
    // The limit counts all held targets: for 3 places, with two near and four far, both near ones
    // and the first far one are taken.
    SelectTargetFromPool(lists.near, inputs, targetNum);
    SelectTargetFromPool(lists.far, inputs, targetNum);
    Engine::EntityWorld& world = game.world();
    // The list may hold more than `targetNum` from an earlier call; the surplus stays held but
    // gets no aim point. The same goes for a held entity without a position.
    for (const Entity held : inputs) {
        if (results.Count() >= targetNum) {
            break;
        }
        if (const Position2D* pos = world.Find<Position2D>(held)) {
            results.Add({pos->Value, held, needFixed});
        }
    }
}

void SkillUtility::CheckTargetsState(Held& list, Vector2 hostPos, float maxRadius)
{
    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    // Runs backwards, so that a removal moves only entries already checked.
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        const Entity target = list[i];
        if (!world.Exists(target)) {
            list.RemoveAt(i);
            continue;
        }
        const Position2D* pos = world.Find<Position2D>(target);
        // A target at exactly `maxRadius` is dropped; the default of 0 skips the distance check,
        // as does a missing position.
        if (maxRadius > 0 && pos && Engine::Distance(pos->Value, hostPos) >= maxRadius) {
            list.RemoveAt(i);
            game.DelinkFromEntityWithTag<ECS::AimAtTag>(target);
        }
    }
}

void SkillUtility::SelectTargetFromPool(const std::vector<SearchData>& pool, Held& results, int32_t total)
{
    for (const SearchData& candidate : pool) {
        if (results.Count() >= total) {
            return;
        }
        // An entity already held is passed over and not marked anew. Without a battle a new one is
        // still held, only unmarked.
        if (!results.Contains(candidate.entity)) {
            results.Add(candidate.entity);
            if (const Ref<BattleScene> battle = BattleScene::TryGet()) {
                battle->AimAt(candidate.entity, candidate.pos);
            }
        }
    }
}

void SkillUtility::OnSkillEmit(int32_t skillId, Entity skill, Entity skillHost)
{
    const Row<Skill> row = Skill::Get(skillId);
    if (!row) {
        return;
    }
    if (row->BuffTiming == kOnCast) {
        // The caster stands in as the target too, so an entry meant for the target also lands on
        // the caster.
        AddBuff(row->AddBuffAnd, skill, skillHost, skillHost);
    }
    if (row->EffectTiming == kOnCast) {
        AddEffect(row->AddEffectAnd, skill, skillHost, skillHost);
    }
}

void SkillUtility::OnSkillHitTarget(int32_t skillId, Entity skill, Entity skillHost, Entity target)
{
    const Row<Skill> row = Skill::Get(skillId);
    if (!row) {
        return;
    }
    if (row->BuffTiming == kTimingOnHit) {
        AddBuff(row->AddBuffAnd, skill, skillHost, target);
    }
    if (row->EffectTiming == kTimingOnHit) {
        AddEffect(row->AddEffectAnd, skill, skillHost, target);
    }
    // The missile's entries come on top of the skill's own, each with its own roll and its own
    // timing column.
    if (const Row<SkillMissile> missile = row->GetMissileCfg()) {
        if (missile->BuffTiming == kTimingOnHit) {
            AddBuff(missile->AddBuffAnd, skill, skillHost, target);
        }
        if (missile->EffectTiming == kTimingOnHit) {
            AddEffect(missile->AddEffectAnd, skill, skillHost, target);
        }
    }
}

namespace {

/// Calls `apply(id, receiver)` for each entry of [id, 1: on the target, chance] whose chance holds.
template <class Apply>
void ForEachEntry(TArrayView2D<int32_t> entries, Entity skillHost, Entity target, Apply apply)
{
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    for (const TArrayView<int32_t> entry : entries) {
        // The chance is rolled before the target is looked at, so a dead target doesn't change how
        // many draws are taken. An entry of the wrong length takes none.
        if (entry.Length() != 3 || !ChanceHolds(entry[2])) {
            continue;
        }
        const bool onTarget = entry[1] == 1;
        // Only the entries for the target are lost when it is gone; those for the caster still
        // apply. Existence is asked again for each entry, as an earlier one has already been
        // applied by then.
        if (onTarget && (target.IsNull() || !world.Exists(target))) {
            continue;
        }
        apply(entry[0], onTarget ? target : skillHost);
    }
}

} // namespace

void SkillUtility::AddBuff(TArrayView2D<int32_t> buffs, Entity skill, Entity skillHost, Entity target)
{
    ForEachEntry(buffs, skillHost, target,
                 [&](int32_t id, Entity receiver) { BuffUtility::AddBuff(skillHost, receiver, id, skill); });
}

void SkillUtility::AddEffect(TArrayView2D<int32_t> effects, Entity skill, Entity skillHost, Entity target)
{
    ForEachEntry(effects, skillHost, target, [&](int32_t id, Entity receiver) {
        EffectUtility::DoEffect(skillHost, receiver, id, skill, false, 1);
    });
}

void SkillUtility::PlaySkillVfx(std::string_view vfxPath, float vfxScale, Vector2 pos, VfxTag vfxTag,
                                std::string_view sound, int32_t soundTag, int32_t soundTagLimit,
                                TArrayView<int32_t> shakParas, CameraShakeTag tag)
{
    // The three parts are independent: the sound is posted even when there is no scene to show the
    // effect or shake.
    if (!vfxPath.empty()) {
        if (const Ref<BattleScene> scene = BattleScene::Current()) {
            scene->PlayVfx(vfxPath, pos.x, pos.y, vfxScale, 0, nullptr, nullptr, vfxTag);
        }
    }
    if (!sound.empty()) {
        SFX::Post(sound, {.position = Vector3(pos.x, pos.y, 0), .tag = soundTag, .tagLimit = soundTagLimit});
    }
    ShakeCamera(shakParas, tag);
}

void SkillUtility::PlayHitVfx(int32_t skillId, Vector2 pos)
{
    const Row<Skill> row = Skill::Get(skillId);
    if (!row) {
        return;
    }
    // A missile's row replaces the skill's effect and sound even where its own are empty; only the
    // shake falls back to the skill's row.
    if (const Row<SkillMissile> missile = row->GetMissileCfg()) {
        const TArrayView<int32_t> shake =
            missile->CamshakeMisHit.Length() == 4 ? missile->CamshakeMisHit : row->CamshakeHit;
        PlaySkillVfx(missile->MissileHitRes, missile->HitScale / RES_SCALE, pos, VfxTag::Hit, missile->HitSound,
                     CreateSoundTag(missile->id, kHitSound), missile->HitSoundMax, shake, CameraShakeTag::MissileHit);
        return;
    }
    PlaySkillVfx(row->SkillHitRes, row->HitScale / RES_SCALE, pos, VfxTag::Hit, row->HitSound,
                 CreateSoundTag(row->id, kHitSound), row->HitSoundMax, row->CamshakeHit, CameraShakeTag::Hit);
}

void SkillUtility::PlayExplodeVfx(int32_t skillId, Vector2 pos)
{
    const Row<Skill> row = Skill::Get(skillId);
    const Row<SkillMissile> missile = row ? row->GetMissileCfg() : Row<SkillMissile>{};
    if (!missile) {
        return;
    }
    // The tag keeps the explosion's sound apart from the hit's: for missile 12 the hit has 12 *
    // 256 + 4 = 3076 and the explosion 3077.
    PlaySkillVfx(missile->MissileExplodeRes, missile->ExplodeScale / RES_SCALE, pos, VfxTag::Explode,
                 missile->ExplodeSound, CreateSoundTag(missile->id, kExplodeSound), missile->ExplodeSoundMax,
                 missile->CamshakeMisExplode, CameraShakeTag::Hit);
}

bool SkillUtility::ReserveHitVfx(int32_t skillId)
{
    // A reserved pool is held until the level's pools are cleared, so only in a battle.
    const Ref<OrvenKit::VFXManager> effects = BattleScene::Current() ? OrvenKit::VFXManager::TryGet() : nullptr;
    const Row<Skill> row = effects ? Skill::Get(skillId) : Row<Skill>{};
    if (!row) {
        // The result tells whether there was a manager to reserve with, not whether anything was
        // reserved: an unknown skill gives true when there is one.
        return static_cast<bool>(effects);
    }
    // The caps hold for all the skills together, so one pool at the cap serves every skill that shares the effect,
    // and reserving it again adds nothing.
    const auto reserve = [&](std::string_view path, VfxTag tag) {
        if (!path.empty()) {
            effects->Reserve(path, BattleScene::VfxCap(tag));
        }
    };
    // Follows the choice made in `PlayHitVfx`: with a missile the skill's own hit effect isn't
    // played, so no room is taken for it.
    if (const Row<SkillMissile> missile = row->GetMissileCfg()) {
        reserve(missile->MissileHitRes, VfxTag::Hit);
        reserve(missile->MissileExplodeRes, VfxTag::Explode);
        return true;
    }
    reserve(row->SkillHitRes, VfxTag::Hit);
    return true;
}

} // namespace TansyGame
