/*
 * Runs the skill draws of a battle: which skill groups may be offered, what a level-up or a box
 * shows, and what the hero gains from a pick. Init builds the base pool from the rogue group's
 * rows and subscribes to the level-up and box signals. Before a draw, RefreshOwnedSkills takes a
 * snapshot of the hero's skills, and the draw filters its candidates against that snapshot and the
 * mix recipes. Drawn groups gather in m_RandomSkill, which the next draw overwrites. Requests that
 * arrive while the battle's status is not Normal wait in queues that CheckBattleStatus serves.
 */
#include "game/units/skills/SkillHelper.h"

#include "engine/core/Random.h"
#include "engine/entities/EntityWorld.h"
#include "game/battle/world/BattleComponents.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PetData.h"
#include "game/messages/RoleMessages.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BattlefieldItem.h"
#include "game/tables/Equip.h"
#include "game/tables/Global.h"
#include "game/tables/LeaderSkill.h"
#include "game/tables/Maps.h"
#include "game/tables/PetsBreak.h"
#include "game/tables/SkillMix.h"
#include "game/tables/combat/SkillLinks.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/GlobalBuffer.h"

namespace TansyGame {

using DBConfig::SkillMix;
using DBConfig::SkillRogueGroup;
using Engine::Shared;
using OrvenKit::List;

namespace {

constexpr std::string_view kRoguePassiveLevel = "RoguePassiveLevel";
/// More choices than wait at once behind the one that shows.
constexpr int32_t kMostWaiting = 8;

SkillUseType KindOf(const SkillRogueGroup& row)
{
    // The cast has no range check, so a table value above PetPassive passes through unchanged;
    // GetRandomSkillPool has a branch for such rows.
    return static_cast<SkillUseType>(row.SkillType);
}

// PetActive is not among them: pet skills are kept in m_PetSkills and count towards a cap of their
// own.
bool IsActiveKind(SkillUseType kind)
{
    switch (kind) {
    case SkillUseType::SuperSkill:
    case SkillUseType::Weapon:
    case SkillUseType::Active:
    case SkillUseType::MasterActive:
    case SkillUseType::PartnerActive:
        return true;
    default:
        return false;
    }
}

bool IsPassiveKind(SkillUseType kind)
{
    return kind == SkillUseType::Passive || kind == SkillUseType::MasterPassive || kind == SkillUseType::PartnerPassive;
}

bool IsPetKind(SkillUseType kind)
{
    return kind == SkillUseType::PetActive || kind == SkillUseType::PetPassive;
}

/// Whether a skill position of the current master, at its level, gives that group. The positions count in order up to
/// the first without a row.
bool MasterHasSkill(int32_t group)
{
    if (!NetRole::valid()) {
        return false;
    }
    NetRole& role = NetRole::sharedInstance();
    const Shared<MasterData> master = role.GetMaster(role.curaMasterId());
    if (!master) {
        return false;
    }
    for (const int32_t position : master->skills()) {
        const MasterData::Skill learned = master->GetSkillData(position);
        // A position that is not learned yet is looked up with level 0, so it depends on the table
        // whether it gives a row or ends the search.
        const int32_t level = learned ? int32_t{learned->m_skillLv} : 0;
        const Row<DBConfig::LeaderSkill> row =
            DBConfig::LeaderSkill::GetSkillByLvAndPos(role.curaMasterId(), position, level);
        if (!row) {
            return false;
        }
        if (row->Skill == group) {
            return true;
        }
    }
    return false;
}

// One unlocked partner with the group as either of its two skills is enough.
bool PartnerHasSkill(int32_t group)
{
    if (!NetRole::valid()) {
        return false;
    }
    for (const auto& [id, partner] : NetRole::sharedInstance().partners()) {
        if (partner && partner->IsUnlocked() && (partner->skillId1() == group || partner->skillId2() == group)) {
            return true;
        }
    }
    return false;
}

// Only pets in the fighting list count, and the skill compared is that of the row for the pet's
// current break level.
bool FightingPetHasSkill(int32_t group)
{
    if (!NetPet::valid()) {
        return false;
    }
    NetPet& pets = NetPet::sharedInstance();
    for (const int32_t id : pets.fightPets()) {
        const Shared<PetData> pet = pets.GetPet(id);
        const Row<DBConfig::PetsBreak> row =
            pet ? DBConfig::PetsBreak::GetByPetIdAndLv(id, pet->breakLevel()) : nullptr;
        if (row && row->BaseSkill == group) {
            return true;
        }
    }
    return false;
}

} // namespace

// Pairs with UnInit: a second Init without it would add another two subscriptions, and one signal
// would then be handled twice. The base pool must be filled here, since the level-up draw and
// GetUseType read it without building it.
void SkillHelper::Init()
{
    m_battleSignals.push_back(Sig().Battle.LevelUp.Subscribe(this, &SkillHelper::OnLevelUp));
    m_battleSignals.push_back(Sig().Battle.GetBattleBox.Subscribe(this, &SkillHelper::OnGetBattleBox));
    OrvenKit::ULogFile::sharedInstance().Log("battle used skill rogue group:{0}", skillRogueGroup());
    GetValidRogueSkills(skillRogueGroup());
    m_IsAllSkillMax = false;
    isSkipSkillLvUp = false;
    advRefreshCount = 0;
    ClearQueues();
    if (const Shared<SkillPoolBattle> scene = battle()) {
        scene->SetCurStatus(BattleUIStatus::Normal);
    }
}

void SkillHelper::UnInit()
{
    // With 0 here, skillRogueGroup falls back to the map's own rogue group.
    m_SkillRogueGroup = 0;
    m_IsAllSkillMax = false;
    isSkipSkillLvUp = false;
    m_RandomSkill.Clear();
    m_ActiveSkills.Clear();
    m_PassiveSkills.Clear();
    m_PetSkills.Clear();
    ClearQueues();
    m_battleSignals.clear();
    if (const Shared<SkillPoolBattle> scene = battle()) {
        scene->SetCurStatus(BattleUIStatus::Normal);
    }
}

void SkillHelper::ClearQueues()
{
    // Keeping their room, given as the choice's window is prepared.
    m_BattleStatusQueue.Clear();
    m_BattleBoxQueue.Clear();
}

int32_t SkillHelper::skillRogueGroup() const
{
    // A positive value set on the helper wins over the map's group. Without a battle or a map row
    // the result is 0.
    if (m_SkillRogueGroup > 0) {
        return m_SkillRogueGroup;
    }
    const Shared<SkillPoolBattle> scene = battle();
    if (!scene) {
        return 0;
    }
    const Row<DBConfig::Maps> map = DBConfig::Maps::Get(scene->mapId());
    return map ? map->RogueGroup : 0;
}

void SkillHelper::ResetSkillPool()
{
    GetValidRogueSkills(skillRogueGroup());
}

// Rebuilds m_BaseSkillPool in place and returns a reference to it, so the result changes with the
// next call. Weapon, master, partner and pet rows stay only if the player's present equipment or
// roster gives that group; rows of the remaining kinds stay unconditionally.
const SkillHelper::Pool& SkillHelper::GetValidRogueSkills(int32_t rogueGroup)
{
    m_BaseSkillPool.Clear();
    const Shared<SkillPoolBattle> scene = battle();
    const Row<DBConfig::Equip> weapon = scene ? DBConfig::Equip::Get(scene->mainWeaponId()) : Row<DBConfig::Equip>{};
    for (const auto& [group, row] : SkillRogueGroup::GetSkillRogueGroupByRogueGroup(rogueGroup)) {
        bool kept = true;
        switch (KindOf(*row)) {
        case SkillUseType::Weapon:
            // Without a battle or an equipment row for the main weapon, no weapon skill enters the
            // pool.
            kept = weapon && weapon->Skill == group;
            break;
        case SkillUseType::MasterActive:
        case SkillUseType::MasterPassive:
            kept = MasterHasSkill(group);
            break;
        case SkillUseType::PartnerActive:
        case SkillUseType::PartnerPassive:
            kept = PartnerHasSkill(group);
            break;
        case SkillUseType::PetActive:
        case SkillUseType::PetPassive:
            kept = FightingPetHasSkill(group);
            break;
        default:
            break;
        }
        if (kept) {
            m_BaseSkillPool.Add(group, row);
        }
    }
    return m_BaseSkillPool;
}

// `type` picks a class of kinds rather than one kind: Active also brings weapon, super, master and
// partner skills, and either pet kind brings both pet kinds. Another value, such as Weapon, leaves
// `skills` empty.
void SkillHelper::GetOwnerSkillsByType(SkillUseType type, OwnedSkills& skills) const
{
    skills.Clear();
    const Shared<SkillPoolBattle> scene = battle();
    SkillPoolHero* hero = scene ? scene->player() : nullptr;
    if (hero == nullptr) {
        return;
    }
    auto all = OrvenKit::GlobalBuffer<Shared<ISkill>>::Get();
    hero->GetSkillList(all);
    const int32_t rogueGroup = skillRogueGroup();
    for (const Shared<ISkill>& skill : all) {
        const Row<SkillRogueGroup> row = SkillRogueGroup::GetSkillRogueGroupBySkillGroup(skill->group(), rogueGroup);
        // A skill the hero holds without a row in the current rogue group is left out, so it takes
        // no place under the caps either.
        if (!row) {
            continue;
        }
        const SkillUseType kind = KindOf(*row);
        const bool wanted = type == SkillUseType::Active    ? IsActiveKind(kind)
                            : type == SkillUseType::Passive ? IsPassiveKind(kind)
                            : IsPetKind(type)               ? IsPetKind(kind)
                                                            : false;
        if (wanted) {
            skills.Set(skill->group(), skill);
        }
    }
}

// The three maps are a snapshot and do not follow the hero by themselves. Call this before
// whatever reads them: the draws, the recipe checks and GetOwnerSkilEntityByGroup. PetActive
// stands for both pet kinds here.
void SkillHelper::RefreshOwnedSkills()
{
    GetOwnerSkillsByType(SkillUseType::Active, m_ActiveSkills);
    GetOwnerSkillsByType(SkillUseType::Passive, m_PassiveSkills);
    GetOwnerSkillsByType(SkillUseType::PetActive, m_PetSkills);
}

// A recipe's type column is 0 for an active ingredient and anything else for a passive one; the
// result is null if the hero lacks it.
Shared<ISkill> SkillHelper::GetMainSkill(const SkillMix& mix) const
{
    const OwnedSkills& owned = mix.MainSkillType != 0 ? m_PassiveSkills : m_ActiveSkills;
    return owned.GetValueOrDefault(mix.MainSkillId);
}

Shared<ISkill> SkillHelper::GetSubSkill(const SkillMix& mix) const
{
    const OwnedSkills& owned = mix.SubSkillType != 0 ? m_PassiveSkills : m_ActiveSkills;
    return owned.GetValueOrDefault(mix.SubSkillId);
}

// Gives the recipe only when both ingredients are owned and at least at its levels. `main` and
// `sub` are set even when a level is too low, so test the returned row and not the two skills.
Row<SkillMix> SkillHelper::GetSkillMixTarget(int32_t mixGroup, Shared<ISkill>& main, Shared<ISkill>& sub) const
{
    main = nullptr;
    sub = nullptr;
    const Row<SkillMix> mix = SkillMix::GetSkillMixRecipeByGroup(mixGroup);
    if (!mix) {
        return {};
    }
    main = GetMainSkill(*mix);
    sub = GetSubSkill(*mix);
    const bool ready = main && sub && main->level() >= mix->MainSkillLv && sub->level() >= mix->SubSkillLv;
    return ready ? mix : Row<SkillMix>{};
}

// Turns a pool into one where super skills follow their recipes: one that can be mixed now stays,
// others are dropped, and ingredients that mixing deletes are taken out. The result is the shared
// m_mixed, valid until the next call, and `pool` must not be that same map because it is cleared
// first.
const SkillHelper::Pool& SkillHelper::MixSuperSkill(const Pool& pool) const
{
    Pool& mixed = m_mixed;
    List<int32_t>& consumed = m_consumed;
    List<Row<SkillMix>>& ownedRecipes = m_ownedRecipes;
    mixed.Clear();
    consumed.Clear();
    ownedRecipes.Clear();
    const auto consume = [&consumed](int32_t group) {
        if (!consumed.Contains(group)) {
            consumed.Add(group);
        }
    };
    for (const auto& [group, row] : pool) {
        if (KindOf(*row) != SkillUseType::SuperSkill) {
            mixed.Add(group, row);
            continue;
        }
        // An owned super skill is not offered again. Its recipe is remembered so that the
        // ingredients it used up do not return to the pool as new skills.
        if (m_ActiveSkills.ContainsKey(group)) {
            if (const Row<SkillMix> recipe = SkillMix::GetSkillMixRecipeByGroup(group)) {
                ownedRecipes.Add(recipe);
            } else {
                OrvenKit::ULogFile::sharedInstance().LogError("啥玩意儿技能，没得合成配方 skill group :{0}", group);
            }
            continue;
        }
        Shared<ISkill> main;
        Shared<ISkill> sub;
        const Row<SkillMix> recipe = GetSkillMixTarget(group, main, sub);
        if (!recipe) {
            continue;
        }
        mixed.Add(group, row);
        // An ingredient whose delete flag is not 1 survives the mix and can still be offered
        // beside the super skill.
        if (recipe->MainSkillDel == 1) {
            consume(recipe->MainSkillId);
        }
        if (recipe->SubSkillDel == 1) {
            consume(recipe->SubSkillId);
        }
    }
    // Removal waits until the whole pool has been walked, because an ingredient may come after the
    // super skill that consumes it and would be added again if it were removed at once.
    for (const int32_t group : consumed) {
        mixed.Remove(group);
    }
    for (const Row<SkillMix>& recipe : ownedRecipes) {
        if (recipe->MainSkillDel == 1) {
            mixed.Remove(recipe->MainSkillId);
        }
        if (recipe->SubSkillDel == 1) {
            mixed.Remove(recipe->SubSkillId);
        }
    }
    return mixed;
}

bool SkillHelper::IsOwnedAtMax(const OwnedSkills& owned, int32_t group) const
{
    const Shared<ISkill>* skill = owned.Find(group);
    return skill != nullptr && (*skill)->IsMaxLevel();
}

// Appends to `list` without clearing it. The caps compare with owned skills, not with those
// already drawn, so a single free slot still lets a whole offer consist of new skills.
void SkillHelper::GetRandomSkillPool(PoolRows& list) const
{
    const int32_t activeCount = m_ActiveSkills.Count();
    const int32_t passiveCount = m_PassiveSkills.Count();
    const int32_t petCount = m_PetSkills.Count();
    const int32_t passiveLevel = DBConfig::Global::GetIntValue(kRoguePassiveLevel);
    const Shared<SkillPoolBattle> scene = battle();
    const SkillPoolHero* hero = scene ? scene->player() : nullptr;
    const int32_t heroLevel = hero != nullptr ? hero->level() : 0;

    for (const auto& [group, row] : MixSuperSkill(m_BaseSkillPool)) {
        // Skips what this offer already contains, so the choices of one level-up differ from each
        // other.
        if (m_RandomSkill.Contains(group)) {
            continue;
        }
        const SkillUseType kind = KindOf(*row);
        bool offered = false;
        // Kinds beyond the enum face neither a cap nor a level check. Unknown, being -1, matches
        // none of the branches and is not offered.
        if (static_cast<int32_t>(kind) > static_cast<int32_t>(SkillUseType::PetPassive)) {
            offered = true;
        } else if (IsActiveKind(kind)) {
            // An owned skill is offered until its last level. A new one needs a free slot, except
            // a super skill, which may come even when the active slots are full.
            offered = m_ActiveSkills.ContainsKey(group)
                          ? !IsOwnedAtMax(m_ActiveSkills, group)
                          : activeCount < SKILL_MAX_COUNT || kind == SkillUseType::SuperSkill;
        } else if (IsPassiveKind(kind)) {
            // Passives open above the configured level, not at it: with 5 configured, a level 5
            // hero gets none and a level 6 hero does. This also holds back upgrades of passives
            // already owned.
            if (heroLevel <= passiveLevel) {
                continue;
            }
            offered = m_PassiveSkills.ContainsKey(group) ? !IsOwnedAtMax(m_PassiveSkills, group)
                                                         : passiveCount < SKILL_MAX_COUNT;
        } else if (IsPetKind(kind)) {
            offered =
                m_PetSkills.ContainsKey(group) ? !IsOwnedAtMax(m_PetSkills, group) : petCount < SKILL_PET_MAX_COUNT;
        }
        if (offered) {
            list.Add(row);
        }
    }
}

// Picks a row with a chance that follows its weight. An empty pool also gives 0, so callers must
// check for emptiness before they use the index.
int32_t SkillHelper::GetSkillIndexFromRandomPool(const PoolRows& pool)
{
    if (pool.Count() < 2) {
        return 0;
    }
    auto totals = OrvenKit::GlobalBuffer<int64_t>::Get();
    int64_t total = 0;
    for (int32_t i = 0; i < pool.Count(); ++i) {
        // Super skills are always offered first.
        if (KindOf(*pool[i]) == SkillUseType::SuperSkill) {
            return i;
        }
        total += pool[i]->Weight;
        totals.Add(total);
    }
    // The xor shifts spread the value over all 32 bits, which the scaling below needs. A 0 stays 0
    // and leads to the first row.
    uint32_t x = static_cast<uint32_t>(Engine::Random::Global().Range(0, 2147483647));
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Scales x from the range of 32 bits to 0..total-1 without a division: x = 2^31 with a total
    // of 40 gives 20. The product fits 64 bits as long as the total is below 2^32.
    const int64_t r = total > 0 ? static_cast<int64_t>((uint64_t{x} * static_cast<uint64_t>(total)) >> 32) : 0;
    for (int32_t i = 0; i < totals.Count(); ++i) {
        // The first running sum that reaches r wins. Weights 10 and 30 give sums 10 and 40, so r =
        // 10 picks index 0 and r = 11 picks index 1.
        if (totals[i] >= r) {
            return i;
        }
    }
    return 0;
}

// Returns a reference to m_RandomSkill, which the next level-up or box draw clears. The candidates
// are built anew for each choice, because every group drawn changes what may follow.
const List<int32_t>& SkillHelper::RandomBattleSkill(int32_t count)
{
    m_RandomSkill.Clear();
    if (!m_IsAllSkillMax) {
        RefreshOwnedSkills();
        for (int32_t i = 0; i < count; ++i) {
            auto candidates = OrvenKit::GlobalBuffer<Row<SkillRogueGroup>>::Get();
            GetRandomSkillPool(candidates);
            if (candidates.Count() == 0) {
                // Fewer choices than asked for, or none, is a valid result; OnLevelUp handles the
                // empty one.
                return m_RandomSkill;
            }
            const int32_t group = candidates[GetSkillIndexFromRandomPool(candidates)]->SkillId;
            if (group == 0) {
                break;
            }
            m_RandomSkill.Add(group);
        }
        if (m_RandomSkill.Count() > 0) {
            return m_RandomSkill;
        }
    }
    // Once this flag is set, later calls skip the draw and list the filler rows, all of them
    // whatever `count` says. Init and UnInit clear the flag.
    m_IsAllSkillMax = true;
    for (const auto& [group, row] : SkillRogueGroup::GetSkillRogueGroupByRogueGroup(kFillerRogueGroup)) {
        m_RandomSkill.Add(row->SkillId);
    }
    return m_RandomSkill;
}

// Builds the pool of a box: levels for owned active and passive skills, plus super skills that can
// be mixed now. Pet skills take no part. It reads m_RandomSkill as the draws made so far, so that
// list must be cleared before a new box begins.
void SkillHelper::GetOwnerCanLevelUpSkillPool(PoolRows& kept) const
{
    kept.Clear();
    const int32_t rogueGroup = skillRogueGroup();
    Pool& candidates = m_boxCandidates;
    candidates.Clear();
    for (const OwnedSkills* owned : {&m_ActiveSkills, &m_PassiveSkills}) {
        for (const auto& [group, skill] : *owned) {
            if (const Row<SkillRogueGroup> row = SkillRogueGroup::GetSkillRogueGroupBySkillGroup(group, rogueGroup)) {
                candidates.TryAdd(group, row);
            }
        }
    }
    // Groups with a recipe count as super skills. After two such draws the recipes add no more
    // candidates, which limits how many new super skills one box can bring.
    int32_t drawnSuper = 0;
    for (const int32_t group : m_RandomSkill) {
        if (SkillMix::GetSkillMixRecipeByGroup(group)) {
            ++drawnSuper;
        }
    }
    if (drawnSuper <= 1) {
        // The recipes never change: listed once, where each draw of a box listed them anew.
        if (m_recipes.Count() == 0) {
            m_recipes = SkillMix::All();
        }
        for (const Row<SkillMix> recipe : m_recipes) {
            if (const Row<SkillRogueGroup> row =
                    SkillRogueGroup::GetSkillRogueGroupBySkillGroup(recipe->MixSkillId, rogueGroup)) {
                candidates.TryAdd(recipe->MixSkillId, row);
            }
        }
    }

    for (const auto& [group, row] : MixSuperSkill(candidates)) {
        const Shared<ISkill> owned = GetOwnerSkilEntityByGroup(group);
        if (owned && owned->IsMaxLevel()) {
            continue;
        }
        // Unlike a level-up offer, a box may draw one group several times, so the repeats are
        // counted against what the skill can still take.
        int32_t times = 0;
        for (const int32_t drawn : m_RandomSkill) {
            times += drawn == group ? 1 : 0;
        }
        if (times > 0 && KindOf(*row) == SkillUseType::SuperSkill) {
            continue;
        }
        // A skill two levels below its maximum can be drawn twice; on the next rebuild times is 2
        // and the group drops out.
        if (owned && times >= owned->GetHowManyLevelToMax()) {
            continue;
        }
        kept.Add(row);
    }
}

// Draws up to `count` groups from a pool that shrinks as skills reach their limits. DrawBattleBox
// clears m_RandomSkill beforehand, so with an empty pool the returned list is empty too.
const List<int32_t>& SkillHelper::RandomBattleBoxSkill(int32_t count, const PoolRows& pool, List<int32_t>& indexes)
{
    indexes.Clear();
    if (pool.Count() == 0) {
        return m_RandomSkill;
    }
    // Works on a copy, since the caller still shows the first pool in the box's window. `pool`
    // must not be m_boxCurrent itself, which is cleared before it is filled.
    PoolRows& current = m_boxCurrent;
    current.Clear();
    current.AddRange(pool);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = GetSkillIndexFromRandomPool(current);
        // The index refers to the pool as it stood for this draw; the pool is rebuilt after each
        // one.
        indexes.Add(index);
        const int32_t group = current[index]->SkillId;
        if (group == 0) {
            break;
        }
        m_RandomSkill.Add(group);
        // Must follow the Add above: the rebuild counts the group just drawn against its remaining
        // levels and the super skill limit.
        GetOwnerCanLevelUpSkillPool(current);
        if (current.Count() == 0) {
            break;
        }
    }
    return m_RandomSkill;
}

// Turns the number of drawn groups into how many of the box's weights may take part: 1 or 2 give
// one, 3 or 4 give two, 5 or more give three.
int32_t SkillHelper::GetSkillNum(const List<int32_t>& list)
{
    const int32_t count = list.Count();
    return count > 4 ? 3 : count >= 3 ? 2 : count >= 1 ? 1 : 0;
}

// Gives the last index whose entry does not exceed `num`, and 0 also when no entry qualifies.
int32_t SkillHelper::GetSkillRandomIndex(int32_t num)
{
    int32_t index = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(randomNumPool.size()); ++i) {
        if (randomNumPool[static_cast<size_t>(i)] <= num) {
            index = i;
        }
    }
    return index;
}

// Rolls how many skills a box shows, by the weights in its item row. `maxIndex` cuts the weights
// off, so a poor draw cannot win the higher entries. Without a row or weights the first entry of
// randomNumPool is the answer.
int32_t SkillHelper::RandmonBoxSkillNum(int32_t maxIndex, int32_t boxType)
{
    const Row<DBConfig::BattlefieldItem> box = DBConfig::BattlefieldItem::Get(boxType);
    const OrvenKit::TArrayView<int32_t> weights = box ? box->AddPara : OrvenKit::TArrayView<int32_t>{};
    const int32_t used = std::min(maxIndex, weights.Length());
    int32_t sum = 0;
    for (int32_t k = 0; k < used; ++k) {
        sum += weights[k];
    }
    const int32_t a = Engine::Random::Global().Range(0, sum);
    int32_t b = used > 0 ? weights[0] : 0;
    for (int32_t k = 1; k < used && k < static_cast<int32_t>(randomNumPool.size()); ++k) {
        const int32_t c = b + weights[k];
        // With weights 70, 20 and 10, a roll of 50 matches no step and ends at entry 0, 75 lies in
        // 70..90 and gives entry 1, and 95 lies in 90..100 and gives entry 2.
        if (b <= a && a <= c) {
            return randomNumPool[static_cast<size_t>(k)];
        }
        b = c;
    }
    return randomNumPool[0];
}

// The order matters: the snapshot must be fresh and m_RandomSkill empty before the pool is built.
// `pool` keeps the state before the first draw. `shown` must be a list other than m_RandomSkill,
// as it is filled from there.
bool SkillHelper::DrawBattleBox(PoolRows& pool, List<int32_t>& winningIndexes, List<int32_t>& shown, int32_t boxType)
{
    RefreshOwnedSkills();
    m_RandomSkill.Clear();
    shown.Clear();
    GetOwnerCanLevelUpSkillPool(pool);
    const List<int32_t>& drawn = RandomBattleBoxSkill(kMostBoxDraws, pool, winningIndexes);
    if (drawn.Count() == 0) {
        return false;
    }
    // The roll may ask for more than was drawn, so it is capped. With five groups drawn and a roll
    // of 3, the first three are shown.
    const int32_t count = std::min(RandmonBoxSkillNum(GetSkillNum(drawn), boxType), drawn.Count());
    for (int32_t i = 0; i < count; ++i) {
        shown.Add(drawn[i]);
    }
    return true;
}

// Gives the caller a list of its own, or null when nothing could be drawn; OnGetBattleBox fills
// the helper's kept lists instead.
Shared<List<int32_t>> SkillHelper::GetBattleBoxSkill(PoolRows& pool, List<int32_t>& winningIndexes, int32_t boxType)
{
    auto groups = Engine::MakeShared<List<int32_t>>();
    return DrawBattleBox(pool, winningIndexes, *groups, boxType) ? groups : nullptr;
}

void SkillHelper::OnLevelUp()
{
    // The skip flag drops the level-up altogether; it is not queued for later.
    if (isSkipSkillLvUp) {
        return;
    }
    // As with a box: an offer made as the battle ends would open over its result.
    const Shared<SkillPoolBattle> scene = battle();
    if (!scene || scene->hasEnded()) {
        return;
    }
    if (scene->curStatus() != BattleUIStatus::Normal) {
        m_BattleStatusQueue.Enqueue(BattleUIStatus::RandomSkill);
        return;
    }
    const List<int32_t>& offer = RandomBattleSkill(kLevelUpChoices);
    // With nothing to choose no window opens, so the next waiting step is served right away.
    if (offer.Count() == 0) {
        CheckBattleStatus();
        return;
    }
    // The status changes before the window is shown, so a level or box signalled from here on is
    // queued. It would otherwise draw into m_RandomSkill, to which `offer` refers.
    scene->SetCurStatus(BattleUIStatus::RandomSkill);
    scene->ShowSkillChoice(offer);
}

// Gives the lists of a level-up choice their room ahead of time, so that the draw need not grow
// them. Capacities are only raised, and a queue is replaced only while it is empty, since a new
// one would lose the waiting steps.
void SkillHelper::MakeRoomForAChoice()
{
    for (OwnedSkills* owned : {&m_ActiveSkills, &m_PassiveSkills, &m_PetSkills}) {
        owned->Reserve(kMostOwnedOfAKind);
    }
    // The lists that a draw borrows, as many of each at once as it does, given their room and handed back.
    const int32_t pool = boxPoolRoom();
    ReserveBorrowed<Shared<ISkill>>(kMostOwnedOfAKind);
    ReserveBorrowed<Row<SkillRogueGroup>>(pool);
    ReserveBorrowed<int64_t>(pool);
    m_RandomSkill.SetCapacity(std::max(m_RandomSkill.Capacity(), kMostBoxDraws));
    // The result is dropped; the call makes this lookup happen here before a draw needs it.
    DBConfig::Global::GetIntValue(kRoguePassiveLevel);
    // A level reached or a chest picked up while another choice shows waits its turn: the first to wait took the
    // queues' room, as a fight's boss fell with a chest open.
    if (m_BattleStatusQueue.Capacity() < kMostWaiting && m_BattleStatusQueue.Count() == 0) {
        m_BattleStatusQueue = OrvenKit::Queue<BattleUIStatus>(kMostWaiting);
    }
    if (m_BattleBoxQueue.Capacity() < kMostWaiting && m_BattleBoxQueue.Count() == 0) {
        m_BattleBoxQueue = decltype(m_BattleBoxQueue)(kMostWaiting);
    }
}

// Two lists are borrowed at the same time so that two different ones get the room. Borrowing them
// one after the other could hand out the same list twice.
template <class T>
void SkillHelper::ReserveBorrowed(int32_t room)
{
    auto first = OrvenKit::GlobalBuffer<T>::Get();
    auto second = OrvenKit::GlobalBuffer<T>::Get();
    for (OrvenKit::List<T>* list :
         {static_cast<OrvenKit::List<T>*>(&first), static_cast<OrvenKit::List<T>*>(&second)}) {
        list->SetCapacity(std::max(list->Capacity(), room));
    }
}

// The rogue group's row count bounds the pools: each is made of rows of that group and holds a
// skill group at most once.
int32_t SkillHelper::boxPoolRoom() const
{
    return SkillRogueGroup::GetSkillRogueGroupByRogueGroup(skillRogueGroup()).Count();
}

// Does for a box what MakeRoomForAChoice does for a level-up. It needs the rogue group to be
// known, since the room is taken from its row count, and it also lists the recipes before the
// first draw asks for them.
void SkillHelper::MakeRoomForABox()
{
    const int32_t pool = boxPoolRoom();
    m_boxCandidates.Reserve(pool);
    m_mixed.Reserve(pool);
    for (PoolRows* rows : {&m_boxCurrent, &m_boxPool}) {
        rows->SetCapacity(std::max(rows->Capacity(), pool));
    }
    for (List<int32_t>* drawn : {&m_boxWinning, &m_boxShown, &m_RandomSkill}) {
        drawn->SetCapacity(std::max(drawn->Capacity(), kMostBoxDraws));
    }
    if (m_recipes.Count() == 0) {
        m_recipes = SkillMix::All();
    }
}

void SkillHelper::OnGetBattleBox(int32_t boxType)
{
    // A box picked up as the battle ends would open over its result.
    const Shared<SkillPoolBattle> scene = battle();
    if (!scene || scene->hasEnded()) {
        return;
    }
    if (scene->curStatus() != BattleUIStatus::Normal) {
        // Each OpenSkillBox step has its box type in the second queue, in the same order. Add to,
        // take from and clear the two together, or a box would open with another one's type.
        m_BattleStatusQueue.Enqueue(BattleUIStatus::OpenSkillBox);
        m_BattleBoxQueue.Enqueue(boxType);
        return;
    }
    // Into the lists that the helper keeps: the box's window copies what it shows.
    if (!DrawBattleBox(m_boxPool, m_boxWinning, m_boxShown, boxType) || m_boxShown.Count() == 0) {
        return;
    }
    scene->Pause();
    scene->SetCurStatus(BattleUIStatus::OpenSkillBox);
    scene->ShowSkillBox(m_boxPool, m_boxWinning, m_boxShown);
}

// Serves one waiting step per call. The status must be back to Normal by then: otherwise OnLevelUp
// or OnGetBattleBox puts the step it was just given at the end of the queue again.
void SkillHelper::CheckBattleStatus()
{
    // Steps still queued when the battle ends are never served.
    const Shared<SkillPoolBattle> scene = battle();
    if (!scene || scene->hasEnded()) {
        return;
    }
    // Only when no step waits is the hero asked to check for a further level, so queued choices
    // come first.
    if (m_BattleStatusQueue.Count() == 0) {
        scene->SetStartUpLevel(0);
        if (SkillPoolHero* hero = scene->player()) {
            hero->CheckLevelUp();
        }
        return;
    }
    switch (m_BattleStatusQueue.Dequeue()) {
    case BattleUIStatus::RandomSkill:
        OnLevelUp();
        break;
    case BattleUIStatus::OpenSkillBox:
        if (m_BattleBoxQueue.Count() > 0) {
            OnGetBattleBox(m_BattleBoxQueue.Dequeue());
        }
        break;
    case BattleUIStatus::Normal:
        break;
    }
}

// Looks only in the base pool, so a group that was filtered out of it, such as another weapon's
// skill, is Unknown.
SkillUseType SkillHelper::GetUseType(int32_t group) const
{
    const Row<SkillRogueGroup> row = m_BaseSkillPool.GetValueOrDefault(group);
    return row ? KindOf(*row) : SkillUseType::Unknown;
}

// Gives the hero a picked group. One that GetUseType does not know is ignored. For a super skill
// the ingredients are settled first, and the kind is then reduced to the one under which the hero
// keeps it.
void SkillHelper::AddSkill(int32_t group)
{
    SkillUseType kind = GetUseType(group);
    if (kind == SkillUseType::Unknown) {
        return;
    }
    const Shared<SkillPoolBattle> scene = battle();
    SkillPoolHero* hero = scene ? scene->player() : nullptr;
    if (hero == nullptr) {
        return;
    }
    switch (kind) {
    case SkillUseType::SuperSkill: {
        // GetSkillMixTarget reads the snapshot, which may be older than the hero's present skills.
        RefreshOwnedSkills();
        Shared<ISkill> main;
        Shared<ISkill> sub;
        if (const Row<SkillMix> recipe = GetSkillMixTarget(group, main, sub)) {
            const int32_t weapon = hero->GetMainSkillGroupID();
            // The main weapon's skill is replaced and not deleted. If it is the main ingredient,
            // the replacement waits until the sub ingredient has been dealt with, because it ends
            // the method.
            const bool mainIsWeapon = recipe->MainSkillDel == 1 && recipe->MainSkillId == weapon;
            if (recipe->MainSkillDel == 1 && !mainIsWeapon) {
                hero->DelSkill(recipe->MainSkillId, false);
            }
            if (recipe->SubSkillDel == 1) {
                if (recipe->SubSkillId == weapon) {
                    // ReplaceMainWeaponSkill brings in the super skill itself, so the method
                    // returns without reaching AddSkill at the end.
                    hero->ReplaceMainWeaponSkill(group, true);
                    return;
                }
                hero->DelSkill(recipe->SubSkillId, false);
            }
            if (mainIsWeapon) {
                hero->ReplaceMainWeaponSkill(group, true);
                return;
            }
        }
        // Also reached when the recipe is not ready or neither deleted ingredient is the weapon:
        // the super skill is then added as a plain active one.
        kind = SkillUseType::Active;
        break;
    }
    case SkillUseType::MasterActive:
    case SkillUseType::PartnerActive:
        kind = SkillUseType::Active;
        break;
    case SkillUseType::MasterPassive:
    case SkillUseType::PartnerPassive:
        kind = SkillUseType::Passive;
        break;
    default:
        break;
    }
    hero->AddSkill(group, kind, 1, true);
}

// Uses a map of its own, so the snapshot that the draws read stays untouched. Super skills appear
// among the active groups and are counted once more in superSkillCount; pet skills are not
// recorded. The groups are appended to whatever `record` already holds.
void SkillHelper::RecordOwnedSkills(BattleResult::Record& record) const
{
    OwnedSkills owned;
    GetOwnerSkillsByType(SkillUseType::Active, owned);
    for (const auto& [group, skill] : owned) {
        record.skillGroups.Add(group);
    }
    GetOwnerSkillsByType(SkillUseType::Passive, owned);
    for (const auto& [group, skill] : owned) {
        record.passiveSkillGroups.Add(group);
    }
    record.superSkillCount = GetSuperSkillNum();
}

// Takes a skill for a super skill if a recipe produces its group, whatever kind its row has, and
// asks the hero directly instead of the snapshot.
int32_t SkillHelper::GetSuperSkillNum() const
{
    const Shared<SkillPoolBattle> scene = battle();
    const SkillPoolHero* hero = scene ? scene->player() : nullptr;
    if (hero == nullptr) {
        return 0;
    }
    auto all = OrvenKit::GlobalBuffer<Shared<ISkill>>::Get();
    hero->GetSkillList(all);
    int32_t count = 0;
    for (const Shared<ISkill>& skill : all) {
        count += SkillMix::GetSkillMixRecipeByGroup(skill->group()) ? 1 : 0;
    }
    return count;
}

// Copies the host's values onto the skill entity as they are now, so later changes to the host do
// not reach a missile already made. If either entity is gone, nothing is added.
void SkillHelper::SetSkillProps(Engine::EntityWorld& manager, Engine::Entity skillEntity, Engine::Entity hostEntity,
                                float damagePre)
{
    if (!manager.Exists(skillEntity) || !manager.Exists(hostEntity)) {
        return;
    }
    using Props = Engine::EntityBuffer<ECS::PropElementData>;
    // Read in place: a missile is made with each shot, and a copy of the host's buffer would be made with it.
    static const Props kNoProps;
    const Props* found = manager.Find<Props>(hostEntity);
    const Props& props = found ? *found : kNoProps;
    const auto read = [&props](UnitPropTypeIndex type) { return ECS::PropElementData::GetPropValue(props, type); };
    using enum UnitPropTypeIndex;
    ECS::SkillPropComponent snapshot;
    snapshot.atk = read(ATK);
    snapshot.hurtUp = read(HURT_UP);
    snapshot.critValue = read(CRIT);
    snapshot.crithurt = read(CRIT_HURT);
    snapshot.damagePre = damagePre;
    snapshot.monster_normal_hurt = read(MONSTER_TYPE_NORMAL_HURT);
    snapshot.monster_elite_hurt = read(MONSTER_TYPE_ELITE_HURT);
    snapshot.monster_master_hurt = read(MONSTER_TYPE_MASTER_HURT);
    snapshot.race_human_hurt = read(RACE_TYPE_HUMAN_HURT);
    snapshot.race_animal_hurt = read(RACE_TYPE_ANIMAL_HURT);
    snapshot.race_ghost_hurt = read(RACE_TYPE_GHOST_HURT);
    snapshot.race_corpse_hurt = read(RACE_TYPE_CORPSE_HURT);
    snapshot.race_machinery_hurt = read(RACE_TYPE_MACHINERY_HURT);
    snapshot.race_insect_hurt = read(RACE_TYPE_INSECT_HURT);
    snapshot.pvp_damage = read(PVP_DAMAGE);
    snapshot.host = hostEntity;
    // Comes after the last read through `props`, so no reference into the host's buffer is used
    // once the world has changed.
    manager.Add(skillEntity, snapshot);
}

// Searches the snapshot and not the hero, so the answer is as old as the last RefreshOwnedSkills;
// null means the group was not owned then.
Shared<ISkill> SkillHelper::GetOwnerSkilEntityByGroup(int32_t group) const
{
    for (const OwnedSkills* owned : {&m_ActiveSkills, &m_PassiveSkills, &m_PetSkills}) {
        if (const Shared<ISkill>* skill = owned->Find(group)) {
            return *skill;
        }
    }
    return nullptr;
}

} // namespace TansyGame
