/*
 * Adds up the bonuses that a player's role, equipment, talents, heads, collections, medal, leader,
 * partners and pets give. The calculators add to tables the caller passes in, so several can be
 * run over the same tables, and running one twice would count its bonuses again. Base figures go
 * to one table, while separate flat and percent figures, such as those of passive skills, are kept
 * in two others. A null source is treated as an empty one. Some missing rows are skipped and
 * others throw, and a throw leaves the tables with what was added before it.
 */
#include "game/features/growth/PropertyCalculator.h"

#include "engine/core/Errors.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/growth/PetData.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/CollectionMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/tables/CollectionTrammels.h"
#include "game/tables/EquipFortify.h"
#include "game/tables/EquipFortifyVibration.h"
#include "game/tables/Head.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/LeaderLevel.h"
#include "game/tables/LeaderTrammels.h"
#include "game/tables/Medal.h"
#include "game/tables/PartnerLevel.h"
#include "game/tables/PartnerStars.h"
#include "game/tables/PartnerTrammels.h"
#include "game/tables/PetsEffect.h"
#include "game/tables/Role.h"
#include "game/tables/RoleTalent.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/growth/Collection.h"
#include "game/tables/growth/Equip.h"
#include "game/tables/growth/LeaderSkill.h"
#include "game/tables/growth/PetsBreak.h"
#include "kit/base/logging/LogFile.h"

#include <stdexcept>

namespace TansyGame::PropertyCalculator {

using namespace OrvenKit;

namespace {

// Where the search for the lowest stage in GetEquipRefineProperty starts, and so also its ceiling:
// if the slots all stood at stage 12, the resonance row would still be that of stage 10.
constexpr int32_t kHighestRefineStage = 10;

/// The calculators' scratch, reused by every call.
struct Scratch {
    Properties finalProps;
    Properties finalPercents;
    Ids passiveSkill;
};

// Built on the first call and then shared by CalculateEquipQualityProperty and
// AddPassiveSkillProperty. Both write the same two property tables, so each has to copy its result
// out before the other runs, and two calls must not overlap.
Scratch& scratch()
{
    static Scratch s_scratch;
    return s_scratch;
}

void AddAll(Properties& to, const Properties& from)
{
    for (const auto& [id, value] : from) {
        AddProperty(to, id, value);
    }
}

// Works for a table class that has a static Get by id and a BaseProp which one of the AddProperty
// overloads accepts. An id without a row is passed over, and the remaining ids still count.
template <class Trammels>
void AddTrammels(const Ids* ids, Properties& target)
{
    if (ids == nullptr) {
        return;
    }
    for (const int32_t id : *ids) {
        if (const Row<Trammels> row = Trammels::Get(id)) {
            AddProperty(target, row->BaseProp);
        }
    }
}

} // namespace

void AddProperty(Properties& table, TArrayView<int32_t> pair)
{
    // An entry with fewer than two numbers adds nothing, so an empty cell is harmless. Numbers
    // after the second are ignored.
    if (pair.Length() >= 2) {
        AddProperty(table, pair[0], static_cast<float>(pair[1]));
    }
}

void AddProperty(Properties& table, int32_t id, float value)
{
    // Values for one id are summed and not replaced: 100 and then 50 leave 150. The calculators
    // rely on this to let several sources raise the same property.
    table.GetOrAdd(id) += value;
}

void AddProperty(Properties& table, TArrayView2D<int32_t> pairs)
{
    for (int32_t i = 0; i < pairs.Length(); ++i) {
        // Each row goes through the pair overload, so one that is too short is skipped without
        // stopping those after it.
        AddProperty(table, pairs[i]);
    }
}

void AddProperty(SkillLevels& map, int32_t id, int32_t value)
{
    map.GetOrAdd(id) += value;
}

void CalculateRoleProperty(int32_t roleId, Properties& table)
{
    const Row<DBConfig::Role> role = DBConfig::Role::Get(roleId);
    // An unknown role is only logged and leaves the table as it was. The caller gets no other sign
    // of it.
    if (!role) {
        ULogFile::sharedInstance().LogError("角色不存在！id = " + std::to_string(roleId));
        return;
    }
    AddProperty(table, role->Props);
}

void CalculateMasterTrammalsProperty(const Ids* ids, Properties& table)
{
    AddTrammels<DBConfig::LeaderTrammels>(ids, table);
}

void CalculateCollectionTrammalsProperty(const Ids* ids, Properties& table)
{
    AddTrammels<DBConfig::CollectionTrammels>(ids, table);
}

// Goes through the worn items once: base figures for the item's level go to the table, quality
// figures to the final tables, and the skills of items other than weapons to the active skills.
// Weapon skills are left to GetWeaponSkills, which takes just one of them.
void CalculateEquipProperty(Properties& table, SkillLevels& activeSkills, Ids& passiveSkills, Properties& finalFlat,
                            Properties& finalPercent, const List<EquipRecord>* equipList)
{
    if (equipList == nullptr) {
        return;
    }
    for (const EquipRecord& record : *equipList) {
        for (const DBConfig::PropertyValue& pair : DBConfig::Equip::GetBaseProperty(record.cfgId, record.level)) {
            AddProperty(table, pair[0], static_cast<float>(pair[1]));
        }
        // Has to stay above the check that follows, which leaves the loop round early for weapons
        // and for items without a skill; their quality bonuses would be lost below it.
        CalculateEquipQualityProperty(record.cfgId, finalFlat, finalPercent, passiveSkills);
        const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(record.cfgId);
        if (!equip || equip->Slot == kWeaponSlot || equip->Skill <= 0) {
            continue;
        }
        // The first item to bring a skill keeps it, at its own level. A second one, or a skill the
        // caller had already put in the map, is logged and changes nothing.
        if (!activeSkills.TryAdd(equip->Skill, equip->SkillLv)) {
            ULogFile::sharedInstance().LogError(kSharedSkillLine, equip->id, equip->Skill);
        }
    }
}

void CalculateEquipQualityProperty(int32_t equipId, Properties& finalFlat, Properties& finalPercent, Ids& passiveSkills)
{
    Scratch& s = scratch();
    DBConfig::Equip::GetQualityProperty(equipId, s.finalProps, s.finalPercents, s.passiveSkill);
    AddAll(finalFlat, s.finalProps);
    AddAll(finalPercent, s.finalPercents);
    passiveSkills.AddRange(s.passiveSkill);
}

// Picks the weapons by the Slot of the item's row, but orders them by the slot of the record,
// which is where the item is worn. The two numbers are not interchangeable.
List<Row<DBConfig::Equip>> GetEquipWeapons(const List<EquipRecord>& equipList)
{
    Dictionary<int32_t, Row<DBConfig::Equip>> bySlot;
    for (const EquipRecord& record : equipList) {
        const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(record.cfgId);
        if (equip && equip->Slot == kWeaponSlot) {
            bySlot.Set(record.slot, equip);
        }
    }
    List<Row<DBConfig::Equip>> weapons;
    // Walking the slot numbers makes the result independent of the order of the records: a weapon
    // in slot 2 listed before one in slot 1 still comes out second. A record with a slot outside 1
    // to kEquipSlots is dropped.
    for (int32_t slot = 1; slot <= kEquipSlots; ++slot) {
        if (const Row<DBConfig::Equip>* weapon = bySlot.Find(slot)) {
            weapons.Add(*weapon);
        }
    }
    return weapons;
}

void GetWeaponSkills(const List<EquipRecord>& equipList, SkillLevels& activeSkills)
{
    const List<Row<DBConfig::Equip>> weapons = GetEquipWeapons(equipList);
    if (weapons.Count() > 0) {
        // Only the weapon in the lowest slot gives its skill. The level is added to one already in
        // the map, so 2 and 3 make 5, whereas CalculateEquipProperty refuses a skill that is
        // present; the order of the two calls therefore matters when they share a map.
        AddProperty(activeSkills, weapons[0]->Skill, weapons[0]->SkillLv);
    }
}

// Adds the bonus of each refined slot, then one resonance bonus for the set, chosen by its lowest
// stage.
void GetEquipRefineProperty(Properties& table, const Dictionary<int32_t, int32_t>* refineLevels)
{
    if (refineLevels == nullptr) {
        return;
    }
    int32_t stage = kHighestRefineStage;
    for (const auto& [slot, level] : *refineLevels) {
        if (const Row<DBConfig::EquipFortify> row = DBConfig::EquipFortify::GetCurCfg(slot, level)) {
            AddProperty(table, row->BaseProp);
            // The weakest slot decides: stages 4, 6 and 3 give the resonance of stage 3. A single
            // slot at stage 0 means there is none.
            stage = std::min(stage, row->Stage);
        }
    }
    if (stage <= 0) {
        return;
    }
    const Row<DBConfig::EquipFortifyVibration> resonance = DBConfig::EquipFortifyVibration::Get(stage);
    if (!resonance) {
        // The slot bonuses are already in the table when this throws.
        throw std::runtime_error("no EquipFortifyVibration row for stage " + std::to_string(stage));
    }
    AddProperty(table, resonance->BaseProp);
}

void CalculateTalentProperty(int32_t leftTalentId, Properties& table)
{
    if (leftTalentId < 1) {
        return;
    }
    for (const Row<DBConfig::RoleTalent>& talent : DBConfig::RoleTalent::GetListByGroup(kLeftTalentBranch)) {
        // The argument is the furthest talent reached, and the branch counts up to and including
        // it: with 3, the talents 1, 2 and 3 add their figures and 4 does not. This needs ids that
        // grow along the branch.
        if (talent->id <= leftTalentId) {
            AddProperty(table, talent->TypePara);
        }
    }
}

void CalculateTalentSkillProperty(int32_t rightTalentId, Ids& passiveSkills, Properties& finalFlat,
                                  Properties& finalPercent)
{
    if (rightTalentId < 1) {
        return;
    }
    for (const Row<DBConfig::RoleTalent>& talent : DBConfig::RoleTalent::GetListByGroup(kRightTalentBranch)) {
        // On this branch TypePara holds a single passive skill group, not a property and a value
        // as on the left one. An entry of another length is passed over.
        if (talent->id <= rightTalentId && talent->TypePara.Length() == 1) {
            passiveSkills.Add(talent->TypePara[0]);
            AddPassiveSkillProperty(talent->TypePara[0], finalFlat, finalPercent);
        }
    }
}

void AddPassiveSkillProperty(int32_t group, Properties& finalFlat, Properties& finalPercent)
{
    // Checked before anything is added, so a missing group changes neither final table. Callers in
    // this namespace have already put the group in their passive list by then.
    if (!DBConfig::SkillPassive::Get(group)) {
        throw std::runtime_error("no SkillPassive row for group " + std::to_string(group));
    }
    Scratch& s = scratch();
    DBConfig::SkillPassive::GetProperty(group, s.finalProps, s.finalPercents);
    AddAll(finalFlat, s.finalProps);
    AddAll(finalPercent, s.finalPercents);
}

void CalculateHeadProperty(const List<int64_t>* headList, Properties& table, Ids& passiveSkills, Properties& finalFlat,
                           Properties& finalPercent)
{
    // A null list still goes through GetActiveHeads, as an empty one, so the result is whatever
    // that call reports for no heads.
    const Dictionary<int32_t, bool> owned = NetHead::GetActiveHeads(headList != nullptr ? *headList : List<int64_t>{});
    for (const auto& [id, isOwned] : owned) {
        if (isOwned) {
            AddProperty(table, DBConfig::Head::Get(id)->PopType1Para);
        }
    }
    CalculateHeadSkillProperty(owned, passiveSkills, finalFlat, finalPercent);
}

void CalculateHeadSkillProperty(const Dictionary<int32_t, bool>& headInfo, Ids& passiveSkills, Properties& finalFlat,
                                Properties& finalPercent)
{
    for (const auto& [id, isOwned] : headInfo) {
        const Row<DBConfig::Head> head = isOwned ? DBConfig::Head::Get(id) : nullptr;
        // The parameter counts only as a single number other than 0, which is then the passive
        // skill group to add. The group goes both to the list of passives and, as figures, to the
        // final tables.
        if (head && head->PopType2Para.Length() == 1 && head->PopType2Para[0] != 0) {
            passiveSkills.Add(head->PopType2Para[0]);
            AddPassiveSkillProperty(head->PopType2Para[0], finalFlat, finalPercent);
        }
    }
}

// Each evolution counts as often as it was made. BaseProp entries are [property, value], and
// AddProp entries are [property, flat, percent].
void CalculateMasterEvoluteProperty(const List<std::pair<int32_t, int32_t>>* evolutions, Properties& table,
                                    Properties& finalFlat, Properties& finalPercent)
{
    if (evolutions == nullptr) {
        return;
    }
    for (const auto& [cfgId, count] : *evolutions) {
        const Row<DBConfig::LeaderEvolution> evolution = DBConfig::LeaderEvolution::Get(cfgId);
        if (!evolution) {
            continue;
        }
        const auto times = static_cast<float>(count);
        for (int32_t i = 0; i < evolution->BaseProp.Length(); ++i) {
            const TArrayView<int32_t> pair = evolution->BaseProp[i];
            if (pair.Length() >= 2) {
                AddProperty(table, pair[0], static_cast<float>(pair[1]) * times);
            }
        }
        for (int32_t i = 0; i < evolution->AddProp.Length(); ++i) {
            const TArrayView<int32_t> triple = evolution->AddProp[i];
            if (triple.Length() >= 3) {
                // With the entry [7, 10, 2] and a count of 3, property 7 gains 30 in the flat
                // table and 6 in the percent table.
                AddProperty(finalFlat, triple[0], static_cast<float>(triple[1]) * times);
                AddProperty(finalPercent, triple[0], static_cast<float>(triple[2]) * times);
            }
        }
    }
}

// The lookup gets the caller's own tables and adds to them directly, without the scratch. While
// the collections' manager does not exist, the condition count passed is 0.
void CalculateCollectionProperty(const List<Shared<Msg::CollectionInfo>>* infos, Properties& table,
                                 Properties& finalFlat, Properties& finalPercent, Dictionary<int32_t, int32_t>& effects,
                                 Ids& passives)
{
    if (infos == nullptr) {
        return;
    }
    for (const Shared<Msg::CollectionInfo>& info : *infos) {
        // How far the player has come with the collection's condition, as the collections' manager keeps it.
        const int32_t conditions =
            NetCollection::valid() ? NetCollection::sharedInstance().GetCollectionCondCount(info->m_cfgId) : 0;
        DBConfig::Collection::GetProperty(info->m_cfgId, info->m_star, info->m_level, conditions, table, effects,
                                          finalFlat, finalPercent, passives);
    }
}

void CalculateMedalProperty(int32_t medalLevel, Properties& table, Properties& finalFlat, Properties& finalPercent)
{
    const Row<DBConfig::Medal> medal = DBConfig::Medal::Get(medalLevel);
    if (!medal) {
        return;
    }
    // One medal row covers the whole level, so lower levels are not added on top. The entries have
    // the layout of an evolution's AddProp, but are taken once.
    for (int32_t i = 0; i < medal->ChangeProp.Length(); ++i) {
        const TArrayView<int32_t> triple = medal->ChangeProp[i];
        if (triple.Length() >= 3) {
            AddProperty(finalFlat, triple[0], static_cast<float>(triple[1]));
            AddProperty(finalPercent, triple[0], static_cast<float>(triple[2]));
        }
    }
    AddProperty(table, medal->BaseProp);
}

void CalculateMasterProperty(const MasterData* master, Properties& table, Ids& buffs, Ids& effects, Ids& passives,
                             Properties& finalFlat, Properties& finalPercent)
{
    if (master == nullptr) {
        return;
    }
    // Without a row for the leader's level the skills are left out as well, not just the base
    // figures.
    const Row<DBConfig::LeaderLevel> level = DBConfig::LeaderLevel::Get(master->lv());
    if (!level) {
        return;
    }
    AddProperty(table, level->BaseProp);
    for (const int32_t pos : master->skills()) {
        const MasterData::Skill skill = master->GetSkillData(pos);
        // A position without skill data is looked up as level 0 and not skipped, so the table
        // needs a level 0 row for each position a leader can have; otherwise the throw below is
        // reached.
        const int32_t skillLv = skill ? skill->m_skillLv : 0;
        const Row<DBConfig::LeaderSkill> row = DBConfig::LeaderSkill::GetSkillByLvAndPos(master->id(), pos, skillLv);
        if (!row) {
            throw std::runtime_error("no LeaderSkill row for leader " + std::to_string(master->id()) + " at " +
                                     std::to_string(pos) + " level " + std::to_string(skillLv));
        }
        buffs.AddRange(row->AddBuff);
        effects.AddRange(row->AddEffect);
        for (const int32_t passive : row->AddPassive) {
            // A 0 holds a place in the row, and names no group.
            if (passive <= 0) {
                continue;
            }
            passives.Add(passive);
            AddPassiveSkillProperty(passive, finalFlat, finalPercent);
        }
    }
}

// Takes the rows the partner already holds, so its levels count as of its last Reset. Asking
// IsUnlocked may also store the unlock, once the campaign has come far enough.
void CalculatePartnerProperty(const Dictionary<int32_t, Shared<PartnerData>>* partners, Ids& effects, Properties& table)
{
    if (partners == nullptr) {
        return;
    }
    for (const auto& [id, partner] : *partners) {
        if (!partner || !partner->IsUnlocked()) {
            continue;
        }
        if (const Row<DBConfig::PartnerStars> star = partner->partnerStar()) {
            effects.AddRange(star->SkillEffect);
        }
        if (const Row<DBConfig::PartnerLevel> level = partner->partnerLevelCfg()) {
            AddProperty(table, level->BaseProp);
        }
    }
}

void CalulatePartnerTrammel(const Dictionary<int32_t, Shared<PartnerTrammalData>>* trammels, Properties& table)
{
    if (trammels == nullptr) {
        return;
    }
    for (const auto& [group, trammel] : *trammels) {
        if (trammel && trammel->active()) {
            // The row follows from the group and its level: group 3 at level 2 reads row 302. Only
            // that row counts, without those of the lower levels.
            if (const Row<DBConfig::PartnerTrammels> row = DBConfig::PartnerTrammels::Get(trammel->id())) {
                AddProperty(table, row->BaseProp);
            }
        }
    }
}

// Works in two tiers: an active pet gives its break percentage even when it stays at home, and one
// listed in fightPets also gives its level bonuses, skill and slot effects.
void CalculatePetProperty(const Dictionary<int32_t, Shared<PetData>>* pets, const Ids* fightPets, Properties& table,
                          Properties& finalFlat, Properties& finalPercent, SkillLevels& petSkills, Ids& effects,
                          Ids& buffs, Ids& passives)
{
    if (pets == nullptr) {
        return;
    }
    // The id lists may hold 0 as a filler, so only positive ids are taken: [0, 12, 0] adds just
    // 12.
    const auto addPositive = [](Ids& to, TArrayView<int32_t> ids) {
        for (const int32_t id : ids) {
            if (id > 0) {
                to.Add(id);
            }
        }
    };
    for (const auto& [id, pet] : *pets) {
        if (!pet || !pet->isActive()) {
            continue;
        }
        const Row<DBConfig::PetsBreak> breakRow = DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel());
        if (!breakRow || breakRow->AddProp.Length() < 3) {
            continue;
        }
        // Stands before the fight check so that pets outside the fight count too. The value is the
        // third number of AddProp, the same one PetData keeps as its break bonus.
        AddProperty(finalPercent, breakRow->AddProp[0], static_cast<float>(breakRow->AddProp[2]));
        // A null list means that no pet fights, so the loop goes on with break percentages only.
        if (fightPets == nullptr || !fightPets->Contains(pet->id())) {
            continue;
        }
        // These figures are kept by the pet itself and are there only after its Init. The break
        // row above is read from the table instead and does not depend on it.
        for (const auto& [property, value] : pet->GetlevelUpProps()) {
            AddProperty(table, property, static_cast<float>(value));
        }
        // Stricter than with equipment, where a shared skill is only logged. The map must not hold
        // a fighting pet's skill before the call, so it cannot be carried over from an earlier
        // one.
        if (!petSkills.TryAdd(breakRow->BaseSkill, breakRow->BaseSkillLv)) {
            throw std::runtime_error("two fighting pets give the skill " + std::to_string(breakRow->BaseSkill));
        }
        addPositive(effects, breakRow->AddEffect);
        for (const auto& [pos, slot] : pet->slots()) {
            const Row<DBConfig::PetsEffect> effect = DBConfig::PetsEffect::Get(slot->effectId());
            // A slot whose effect group and level match no row gives nothing, and the other slots
            // go on.
            if (!effect) {
                continue;
            }
            addPositive(buffs, effect->AddBuff);
            addPositive(effects, effect->AddEffect);
            addPositive(passives, effect->AddPassive);
            AddProperty(finalFlat, effect->AddProp);
        }
    }
}

} // namespace TansyGame::PropertyCalculator
