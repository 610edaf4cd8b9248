/*
 * Decides whether the growth features have something to claim, unlock or improve: collections,
 * heads, leaders, partners, pets and the medal. A checker typically unwraps the object bound to
 * the badge and hands it to a per-item test, or walks the items until one test answers 1. The
 * tests combine ownership, the existence of a next level and the cost held. Which row carries the
 * price differs: collections, pets, leader levels and partner levels read the current row, while
 * partner stars, leader skills and the medal read the next one.
 */
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointChecks.h"
#include "game/messages/CollectionMessages.h"
#include "game/messages/MedalMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/tables/Collection.h"
#include "game/tables/CollectionLv.h"
#include "game/tables/CollectionStar.h"
#include "game/tables/CollectionTrammels.h"
#include "game/tables/Cond.h"
#include "game/tables/Global.h"
#include "game/tables/Head.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/LeaderLevel.h"
#include "game/tables/LeaderSkill.h"
#include "game/tables/LeaderTrammels.h"
#include "game/tables/Medal.h"
#include "game/tables/PartnerChange.h"
#include "game/tables/PartnerLevel.h"
#include "game/tables/PartnerStars.h"
#include "game/tables/PartnerTrammels.h"
#include "game/tables/Pets.h"
#include "game/tables/PetsBreak.h"
#include "game/tables/PetsGacha.h"
#include "game/tables/PetsLv.h"
#include "game/tables/PetsSlot.h"
#include "game/tables/PetsSlotLv.h"
#include "game/tools/CommonUtils.h"

#include <algorithm>

namespace TansyGame::RedPointChecks {

namespace {

// Spacing of the ids in the partner challenge table: a partner's rows begin at its id times this,
// plus 1.
constexpr int32_t kRowsOfPartner = 1000;
// An unbound badge tries positions 0 to 2.
constexpr int32_t kFightPositions = 3;
// A medal row has three condition columns, so task indexes run from 0 to 2.
constexpr int32_t kMedalTasks = 3;

bool RedPointChecksGrowthAffordable(int32_t item, int32_t count)
{
    return CommonUtils::CheckResEnough(item, count, false);
}

/// A cost whose item is below 1 is none.
bool AffordableWhenNamed(int32_t item, int32_t count)
{
    return item < 1 || RedPointChecksGrowthAffordable(item, count);
}

// For rows with the columns CostId1 and CostId2. An item id of 0 still goes to the resource check,
// whereas NamedCostsAffordable counts it as met.
template <class CostRow>
bool BothCostsAffordable(const CostRow& row)
{
    return RedPointChecksGrowthAffordable(row.CostId1, row.CostNum1) &&
           RedPointChecksGrowthAffordable(row.CostId2, row.CostNum2);
}

// Either cost may be left out by an item below 1; a row with both left out is free and passes.
template <class CostRow>
bool NamedCostsAffordable(const CostRow& row)
{
    return AffordableWhenNamed(row.CostItem, row.CostItemNum) && AffordableWhenNamed(row.CostItem2, row.CostItemNum2);
}

// Null for a collection the player does not own. CheckOneCollectionUpStar needs a row, so its
// callers test ownership first or walk the owned collections.
Row<DBConfig::CollectionStar> CurrentStar(int32_t collection)
{
    const NetCollection::Info owned = NetCollection::sharedInstance().GetCollectionInfo(collection);
    return owned ? DBConfig::Collection::GetStarCfg(collection, owned->m_star) : nullptr;
}

bool Owned(int32_t collection)
{
    return NetCollection::sharedInstance().GetCollectionInfo(collection) != nullptr;
}

/// Walks every partner, or tests the bound one.
template <class Test>
int32_t EachPartner(const SValue& para, Test test)
{
    // An empty pointer in the binding answers 0 here and does not fall through to the walk over
    // the partners.
    if (const auto partner = Bound<Engine::Shared<PartnerData>>(para)) {
        return *partner ? test(**partner) : 0;
    }
    for (const auto& [id, partner] : NetRole::sharedInstance().partners()) {
        if (test(*partner) == 1) {
            return 1;
        }
    }
    return 0;
}

/// The bound pet; else the pet open in the pet window; else each pet.
template <class Test>
int32_t EachPet(const SValue& para, Test test)
{
    // The pointer is passed on as it is, so a test given to this helper has to accept null.
    if (const auto pet = Bound<Engine::Shared<PetData>>(para)) {
        return test(pet->get());
    }
    NetPet& pets = NetPet::sharedInstance();
    // The open pet narrows an unbound check to itself: if it fails the test the answer is 0, even
    // when another pet would pass.
    if (pets.selectedPetData) {
        return test(pets.selectedPetData.get());
    }
    for (const auto& [id, pet] : pets.pets()) {
        if (test(pet.get()) == 1) {
            return 1;
        }
    }
    return 0;
}

/// The bound slot; else the bound pet's slots; else those of the pet open in the pet window, or of each pet.
template <class SlotTest>
int32_t EachSlot(const SValue& para, SlotTest test)
{
    // The same badge may be bound to a slot or to a pet, so the slot type is tried first and a pet
    // is left for EachPet.
    if (const auto slot = Bound<Engine::Shared<PetSlotData>>(para)) {
        return *slot ? test(**slot) : 0;
    }
    // Turns the slot test into a pet test, which lets EachPet choose the pets to look at. A null
    // pet has no slots and answers 0.
    const auto slotsOf = [&](const PetData* pet) {
        if (!pet) {
            return 0;
        }
        for (const auto& [pos, slot] : pet->slots()) {
            if (test(*slot) == 1) {
                return 1;
            }
        }
        return 0;
    };
    return EachPet(para, slotsOf);
}

// The test receives an id and looks the row up itself, so a bound id without a row has to be
// handled there; CheckOnePetFactoryUnlock answers 0 for it.
template <class Test>
int32_t EachFactoryLine(const SValue& para, Test test)
{
    if (const std::optional<int32_t> id = BoundNumber(para)) {
        return test(*id);
    }
    for (const int32_t id : DBConfig::PetsGacha::GetKeys()) {
        if (test(id) == 1) {
            return 1;
        }
    }
    return 0;
}

// Answers 0 while there is no medal info, so the callers then aim at level 1 if the table goes
// that far.
int32_t MedalLevel()
{
    const Engine::Shared<Msg::G2U_MedalInfo>& medal = NetMedal::sharedInstance().medalInfo();
    return medal ? medal->m_level : 0;
}

// Takes the level of the last key, which relies on the table listing its medals in rising order.
// An empty table gives 0.
int32_t TopMedalLevel()
{
    const auto keys = DBConfig::Medal::GetKeys();
    return keys.Count() > 0 ? DBConfig::Medal::Get(keys[keys.Count() - 1])->Level : 0;
}

} // namespace

// Collections.

int32_t CheckOneCollectionUpLevel(Row<DBConfig::Collection> row)
{
    const NetCollection& collections = NetCollection::sharedInstance();
    const NetCollection::Info owned = row ? collections.GetCollectionInfo(row->id) : nullptr;
    // With a maximum of 30, a collection at level 29 goes on to the cost test and one at level 30
    // answers 0.
    if (!owned || owned->m_level >= collections.GetMaxLv(row->id)) {
        return 0;
    }
    // The price of a step stands on the row it starts from: going from level 5 to 6 is paid by row
    // 5 of the collection's level group.
    return BothCostsAffordable(*DBConfig::Collection::GetLevelCfg(row->GroupLv, owned->m_level)) ? 1 : 0;
}

int32_t CheckCollectionUpLevel(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Collection>>(para)) {
        return CheckOneCollectionUpLevel(*row);
    }
    // Walking the owned collections is enough, since the test answers 0 for one that is not owned.
    // An owned id without a table row is passed over.
    for (const auto& [id, owned] : NetCollection::sharedInstance().GetCollectionInfos()) {
        const Row<DBConfig::Collection> row = DBConfig::Collection::Get(id);
        if (row && CheckOneCollectionUpLevel(row) == 1) {
            return 1;
        }
    }
    return 0;
}

// Takes the row of the star held now, which must not be null; its GroupId is the collection's id.
// At MaxStar there is no further star, so the cost is not looked at.
int32_t CheckOneCollectionUpStar(Row<DBConfig::CollectionStar> starRow)
{
    const Row<DBConfig::Collection> collection = DBConfig::Collection::Get(starRow->GroupId);
    if (!collection || starRow->Star >= collection->MaxStar) {
        return 0;
    }
    const int32_t have = NetItem::sharedInstance().GetItemNumByID(starRow->CostId1);
    if (have >= starRow->CostNum1) {
        return 1;
    }
    // The replacement item covers the shortfall one for one: with 10 needed and 7 held, 3 of it
    // are enough.
    return RedPointChecksGrowthAffordable(starRow->ReplaceId, starRow->CostNum1 - have) ? 1 : 0;
}

int32_t CheckCollectionUpStar(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Collection>>(para)) {
        // Ownership is tested before CurrentStar, which gives null for a collection that is not
        // owned.
        return *row && Owned((*row)->id) ? CheckOneCollectionUpStar(CurrentStar((*row)->id)) : 0;
    }
    for (const auto& [id, owned] : NetCollection::sharedInstance().GetCollectionInfos()) {
        if (CheckOneCollectionUpStar(CurrentStar(id)) == 1) {
            return 1;
        }
    }
    return 0;
}

// Activation is for collections the player lacks, so an owned one answers 0 whatever is held. The
// level and star checks cover the opposite case.
int32_t CheckOneCollectionActive(Row<DBConfig::Collection> row)
{
    return row && !Owned(row->id) && RedPointChecksGrowthAffordable(row->ActivateItem, row->ActivateNum) ? 1 : 0;
}

int32_t CheckCollectionActive(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Collection>>(para)) {
        return CheckOneCollectionActive(*row);
    }
    for (const Row<DBConfig::Collection> row : DBConfig::Collection::All()) {
        if (CheckOneCollectionActive(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOneCollection(Row<DBConfig::Collection> row)
{
    if (CheckOneCollectionActive(row) == 1) {
        return 1;
    }
    // A collection that is not owned can light by activation alone, so it stops here. The star and
    // level tests below rely on an owned one.
    if (!row || !Owned(row->id)) {
        return 0;
    }
    return CheckOneCollectionUpStar(CurrentStar(row->id)) == 1 || CheckOneCollectionUpLevel(row) == 1 ? 1 : 0;
}

int32_t CheckCollection(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Collection>>(para)) {
        return CheckOneCollection(*row);
    }
    for (const Row<DBConfig::Collection> row : DBConfig::Collection::All()) {
        if (CheckOneCollection(row) == 1) {
            return 1;
        }
    }
    return 0;
}

// The result is a count and can be above 1, so a caller has to test for more than 0 and not for
// exactly 1.
int32_t CheckCollectionPropertyChange(const SValue& /*para*/)
{
    return NetCollection::sharedInstance().GetCollectionCondValueChanged().Count();
}

// Null answers 0, which keeps the badge dark both for an empty binding and for a group without
// data.
int32_t CheckOneCollectionTrammal(const CollectionTrammalData* set)
{
    return set && (set->CheckActive() || set->CheckLevelUp()) ? 1 : 0;
}

int32_t CheckCollectionTrammal(const SValue& para)
{
    if (const auto set = Bound<Engine::Shared<CollectionTrammalData>>(para)) {
        return CheckOneCollectionTrammal(set->get());
    }
    NetCollection& collections = NetCollection::sharedInstance();
    for (const int32_t group : DBConfig::CollectionTrammels::GetAllGroup()) {
        if (CheckOneCollectionTrammal(collections.GetCollectionTrammalData(group).get()) == 1) {
            return 1;
        }
    }
    return 0;
}

// Heads.

int32_t CheckNewHead(const SValue& para)
{
    const NetHead::Owned& fresh = NetHead::sharedInstance().newHeads();
    if (fresh.Count() == 0) {
        return 0;
    }
    if (const std::optional<int32_t> id = BoundNumber(para)) {
        return fresh.ContainsKey(*id) ? 1 : 0;
    }
    for (const auto& [id, isNew] : fresh) {
        if (isNew) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckHeadOrFrame(const SValue& para)
{
    const NetHead::Owned& fresh = NetHead::sharedInstance().newHeads();
    // The bound number is a type from the head table here, not a head's id as in CheckNewHead.
    const std::optional<int32_t> type = BoundNumber(para);
    if (!type) {
        return fresh.Count() > 0 ? 1 : 0;
    }
    for (const auto& [id, isNew] : fresh) {
        if (DBConfig::Head::Get(id)->Type == *type) {
            return 1;
        }
    }
    return 0;
}

// Leaders.

int32_t CheckMasterUpLevel(const SValue& /*para*/)
{
    const int32_t level = MasterData::curLv();
    const Row<DBConfig::LeaderLevel> row = DBConfig::LeaderLevel::Get(level);
    // The next row shows that a level remains, while the price is on the current one: at level 10,
    // row 11 must exist and the costs of row 10 must be held.
    return DBConfig::LeaderLevel::Get(level + 1) && row && NamedCostsAffordable(*row) ? 1 : 0;
}

int32_t CheckMasterOneSkillUpLevel(Row<DBConfig::LeaderSkill> row)
{
    if (!row) {
        return 0;
    }
    const Engine::Shared<MasterData> leader = NetRole::sharedInstance().GetFightMaster();
    // The row has to belong to the leader now in the fight. A skill of another leader answers 0
    // even when its level and cost are met.
    return leader && row->LeaderMainid == leader->id() && leader->lv() >= row->Unlocklv &&
                   RedPointChecksGrowthAffordable(row->CostItem, row->CostItemNum)
               ? 1
               : 0;
}

// Looks up the row one level above each learned skill: a skill at level 4 tests row 5, and a skill
// at its top level finds no row and is skipped. The row still has to pass the fighting-leader test
// in CheckMasterOneSkillUpLevel.
int32_t CheckOneMasterSkillUp(const MasterData& master)
{
    for (const int32_t pos : master.skills()) {
        const MasterData::Skill skill = master.GetSkillData(pos);
        if (!skill) {
            continue;
        }
        const Row<DBConfig::LeaderSkill> row =
            DBConfig::LeaderSkill::GetSkillByLvAndPos(master.id(), pos, skill->m_skillLv + 1);
        if (row && CheckMasterOneSkillUpLevel(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckMasterSkillUpLevel(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::LeaderSkill>>(para)) {
        return CheckMasterOneSkillUpLevel(*row);
    }
    const Engine::Shared<MasterData> leader = NetRole::sharedInstance().GetFightMaster();
    return leader ? CheckOneMasterSkillUp(*leader) : 0;
}

int32_t CheckMasterRedPoint(const SValue& para)
{
    // With nothing bound this stays dark, whereas CheckMasterSkillUpLevel falls back on the
    // fighting leader.
    const auto leader = Bound<Engine::Shared<MasterData>>(para);
    return leader && *leader ? CheckOneMasterSkillUp(**leader) : 0;
}

int32_t CheckMasterEvolveItem(const SValue& /*para*/)
{
    const NetRole& roles = NetRole::sharedInstance();
    for (const Row<DBConfig::LeaderEvolution> row : DBConfig::LeaderEvolution::All()) {
        // Holding the item is not enough, since its uses are limited: with a maximum of 5, four
        // uses still light the badge and five do not.
        if (CommonUtils::GetItemNum(row->CostItem) > 0 &&
            roles.GetUsedLeaderEvolutionNum(row->id) < NetRole::GetLeaderEvolutionMaxNum(row->MaxNumType)) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckMasterOneTrammal(Row<DBConfig::LeaderTrammels> row)
{
    return row && NetRole::sharedInstance().CheckMasterTrammalCanBeActive(row->id) ? 1 : 0;
}

int32_t CheckMasterTrammal(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::LeaderTrammels>>(para)) {
        return CheckMasterOneTrammal(*row);
    }
    for (const Row<DBConfig::LeaderTrammels> row : DBConfig::LeaderTrammels::All()) {
        if (CheckMasterOneTrammal(row) == 1) {
            return 1;
        }
    }
    return 0;
}

// Partners.

int32_t CheckOnePartnerUpLevel(PartnerData& partner)
{
    const Row<DBConfig::PartnerLevel> current = partner.partnerLevelCfg();
    if (!partner.IsUnlocked() || !current) {
        return 0;
    }
    // Level rows are chained by id, so the next level is the current row's id plus 1.
    const Row<DBConfig::PartnerLevel> next = DBConfig::PartnerLevel::Get(current->id + 1);
    // The next row can demand a higher star: if it asks for star 3, a partner at star 2 stays dark
    // however much is held. The cost itself is read from the current row.
    return next && partner.starLv() >= next->StarLevel && NamedCostsAffordable(*current) ? 1 : 0;
}

int32_t CheckOnePartnerUpStar(PartnerData& partner)
{
    if (!partner.IsUnlocked()) {
        return 0;
    }
    // Here the price is on the row of the star being bought: a partner at star 2 pays what row 3
    // asks. At the top star no such row exists and the answer is 0.
    const Row<DBConfig::PartnerStars> next = DBConfig::PartnerStars::GetWithLevel(partner.id(), partner.starLv() + 1);
    return next && NamedCostsAffordable(*next) ? 1 : 0;
}

int32_t CheckOnePartnerChallenge(PartnerData& partner)
{
    if (!partner.IsUnlocked()) {
        return 0;
    }
    const Row<DBConfig::PartnerChange> passed = partner.partnerChallenge();
    // Before any challenge is passed, partner 12 starts at 12 * 1000 + 1 = 12001; once 12004 is
    // passed, the next is 12005. An id without a row ends the chain.
    const int32_t nextId = passed ? passed->id + 1 : partner.id() * kRowsOfPartner + 1;
    const Row<DBConfig::PartnerChange> next = DBConfig::PartnerChange::Get(nextId);
    return next && partner.level() >= next->Unlocklv ? 1 : 0;
}

int32_t CheckPartnerUpLevel(const SValue& para)
{
    return EachPartner(para, CheckOnePartnerUpLevel);
}

int32_t CheckPartnerUpStar(const SValue& para)
{
    return EachPartner(para, CheckOnePartnerUpStar);
}

int32_t CheckPartnerChallenge(const SValue& para)
{
    return EachPartner(para, CheckOnePartnerChallenge);
}

int32_t CheckPartnerHeadRed(const SValue& para)
{
    const auto partner = Bound<Engine::Shared<PartnerData>>(para);
    // This dot belongs to one partner's head, so without a partner it answers 0 instead of walking
    // them all.
    if (!partner || !*partner) {
        return 0;
    }
    PartnerData& bound = **partner;
    return CheckOnePartnerUpLevel(bound) == 1 || CheckOnePartnerUpStar(bound) == 1 ||
                   CheckOnePartnerChallenge(bound) == 1
               ? 1
               : 0;
}

int32_t CheckPartnerTrammalActive(const SValue& para)
{
    if (const auto set = Bound<Engine::Shared<PartnerTrammalData>>(para)) {
        // An empty bound pointer answers 0 and does not go on to the groups below.
        return *set && (*set)->CheckActive() ? 1 : 0;
    }
    NetRole& roles = NetRole::sharedInstance();
    for (const int32_t group : DBConfig::PartnerTrammels::GetAllGroup()) {
        const Engine::Shared<PartnerTrammalData> set = roles.GetTrammalData(group);
        if (set && set->CheckActive()) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckPartnerTrammalUpLevel(const SValue& para)
{
    if (const auto set = Bound<Engine::Shared<PartnerTrammalData>>(para)) {
        return *set && (*set)->CheckLevelUp() ? 1 : 0;
    }
    NetRole& roles = NetRole::sharedInstance();
    for (const int32_t group : DBConfig::PartnerTrammels::GetAllGroup()) {
        const Engine::Shared<PartnerTrammalData> set = roles.GetTrammalData(group);
        if (set && set->CheckLevelUp()) {
            return 1;
        }
    }
    return 0;
}

// Pets.

int32_t CheckPetOnePos(int32_t pos)
{
    NetPet& pets = NetPet::sharedInstance();
    const OrvenKit::List<int32_t>& fight = pets.fightPets();
    // A list of three or more entries counts as full, whichever position is asked about.
    if (fight.Count() > 2) {
        return 0;
    }
    // The range is tested first, so the unlock query gets a position that the limit table has.
    if (pos < 0 || pos >= DBConfig::Global::GetPetFightLimit().Length() || !NetPet::CheckPetFightPosUnlock(pos)) {
        return 0;
    }
    // A position past the end of the list, or one holding 0 or less, is empty. With the list [7,
    // 0], position 0 is taken while 1 and 2 go on.
    if (pos < fight.Count() && fight[pos] > 0) {
        return 0;
    }
    // An empty position matters when there is a pet to fill it, which has to be both active and
    // free.
    for (const auto& [id, pet] : pets.pets()) {
        if (pet->isActive() && pets.IsFree(pet->id())) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckPetIntoBattle(const SValue& para)
{
    if (const std::optional<int32_t> pos = BoundNumber(para)) {
        return CheckPetOnePos(*pos);
    }
    for (int32_t pos = 0; pos < kFightPositions; ++pos) {
        if (CheckPetOnePos(pos) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOnePetUnlock(const PetData* pet)
{
    return pet && !pet->isActive() && pet->cfg() &&
                   RedPointChecksGrowthAffordable(pet->cfg()->ActivateItem, pet->cfg()->ActivateNum)
               ? 1
               : 0;
}

// Does not go through EachPet, so the pet open in the pet window does not narrow it: unbound, it
// walks the pet ids of the table.
int32_t CheckPetActive(const SValue& para)
{
    if (const auto pet = Bound<Engine::Shared<PetData>>(para)) {
        return CheckOnePetUnlock(pet->get());
    }
    NetPet& pets = NetPet::sharedInstance();
    for (const int32_t id : DBConfig::Pets::GetKeys()) {
        if (CheckOnePetUnlock(pets.GetPet(id).get()) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOnePetUpLevel(const PetData* pet)
{
    if (!pet || !pet->isActive()) {
        return 0;
    }
    const int32_t group = pet->cfg()->GroupLv;
    // Without a row for the next level the pet is at the top of its level group.
    if (!DBConfig::PetsLv::GetByGroupIdAndLv(group, pet->level() + 1)) {
        return 0;
    }
    // At the cap of its break level the pet must break first.
    const Row<DBConfig::PetsBreak> breakRow = DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel());
    // With a MaxLv of 20, a pet at level 20 answers 0 here, and from that same level
    // CheckOnePetBreak can light instead.
    if (breakRow && pet->level() == breakRow->MaxLv) {
        return 0;
    }
    // The costs are those of the level the pet leaves, not of the one it reaches.
    const Row<DBConfig::PetsLv> level = DBConfig::PetsLv::GetByGroupIdAndLv(group, pet->level());
    return level && BothCostsAffordable(*level) ? 1 : 0;
}

int32_t CheckPetUpLevel(const SValue& para)
{
    return EachPet(para, CheckOnePetUpLevel);
}

int32_t CheckOnePetBreak(const PetData* pet)
{
    // The row of the next break level is needed as proof that another break exists; the level cap
    // and the costs come from the current one.
    if (!pet || !pet->isActive() || !DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel() + 1)) {
        return 0;
    }
    const Row<DBConfig::PetsBreak> current = DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel());
    return current && pet->level() >= current->MaxLv && BothCostsAffordable(*current) ? 1 : 0;
}

int32_t CheckPetBreak(const SValue& para)
{
    return EachPet(para, CheckOnePetBreak);
}

int32_t CheckPetSkillOneSlotUnlock(const PetSlotData& slot)
{
    const Row<DBConfig::PetsSlot> cfg = slot.cfg();
    const Engine::Shared<PetData> pet = NetPet::sharedInstance().GetPet(slot.petId());
    // The slot must be open and still without an effect. CheckPetOneSkillSlotUpLevel asks for an
    // effect group above 0, so one slot cannot pass both tests.
    return cfg && pet && pet->IsSlotUnlocked(slot.pos()) && slot.effectGroupId() < 1 &&
                   RedPointChecksGrowthAffordable(cfg->FristItem, cfg->FristNum)
               ? 1
               : 0;
}

int32_t CheckOnePetSkillSlotUnlock(const PetData& pet)
{
    for (const auto& [pos, slot] : pet.slots()) {
        if (CheckPetSkillOneSlotUnlock(*slot) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOnePetSkillSlotsUnlock(const SValue& para)
{
    return EachSlot(para, CheckPetSkillOneSlotUnlock);
}

int32_t CheckPetOneSkillSlotUpLevel(const PetSlotData& slot)
{
    const Row<DBConfig::PetsSlot> cfg = slot.cfg();
    const Engine::Shared<PetData> pet = NetPet::sharedInstance().GetPet(slot.petId());
    if (slot.effectGroupId() <= 0 || !cfg || !pet || !pet->IsSlotUnlocked(slot.pos())) {
        return 0;
    }
    // The next effect level needs a row, but the price is read from the current one: at level 3,
    // row 4 must exist and row 3 must be affordable.
    if (!DBConfig::PetsSlot::GetLevelCfg(cfg->id, slot.effectlv() + 1)) {
        return 0;
    }
    const Row<DBConfig::PetsSlotLv> current = DBConfig::PetsSlot::GetLevelCfg(cfg->id, slot.effectlv());
    return current && BothCostsAffordable(*current) ? 1 : 0;
}

int32_t CheckOnePetSkillSlotUpLevel(const PetData& pet)
{
    for (const auto& [pos, slot] : pet.slots()) {
        if (CheckPetOneSkillSlotUpLevel(*slot) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckPetSkillUpLevel(const SValue& para)
{
    return EachSlot(para, CheckPetOneSkillSlotUpLevel);
}

int32_t CheckPetHead(const SValue& para)
{
    // Five checks share one binding, and a bound pet narrows them all to itself. With nothing
    // bound, four of them look at the pet open in the window if there is one, while CheckPetActive
    // walks the table.
    return CheckPetUpLevel(para) == 1 || CheckPetActive(para) == 1 || CheckPetBreak(para) == 1 ||
                   CheckOnePetSkillSlotsUnlock(para) == 1 || CheckPetSkillUpLevel(para) == 1
               ? 1
               : 0;
}

int32_t CheckOnePetFactoryUnlock(int32_t id)
{
    const Row<DBConfig::PetsGacha> line = DBConfig::PetsGacha::Get(id);
    if (!line) {
        return 0;
    }
    // A line that lists cards is decided by them alone: one card with time left opens it, and the
    // player's level does not count. A line without cards opens at UnlockLv.
    if (line->UnlockCard.Length() > 0) {
        const NetActivityManager& activities = NetActivityManager::sharedInstance();
        for (const int32_t card : line->UnlockCard) {
            if (activities.GetMonthCardLeftTime(card) > 0) {
                return 1;
            }
        }
        return 0;
    }
    return NetPlayer::sharedInstance().playerData().level >= line->UnlockLv ? 1 : 0;
}

int32_t CheckOnePetFactoryCanUse(int32_t id)
{
    if (CheckOnePetFactoryUnlock(id) != 1) {
        return 0;
    }
    const Engine::Shared<PetGachaData> state = NetPet::sharedInstance().GetGachaData(id);
    // An end time of 0 or less marks an idle line that can be started. CheckOnePetFactoryCanGet
    // needs it above 0, so a line does not qualify for both at once.
    return state && state->cfg() && state->endTime() <= 0 &&
                   RedPointChecksGrowthAffordable(state->cfg()->CostItem, state->cfg()->CostNum)
               ? 1
               : 0;
}

int32_t CheckOnePetFactoryCanGet(int32_t id)
{
    if (CheckOnePetFactoryUnlock(id) != 1) {
        return 0;
    }
    const Engine::Shared<PetGachaData> state = NetPet::sharedInstance().GetGachaData(id);
    // The line was started and its time has come down to 0. While the time is still above 0,
    // neither this test nor CheckOnePetFactoryCanUse passes.
    return state && state->cfg() && state->endTime() > 0 && state->time() <= 0 ? 1 : 0;
}

int32_t CheckPetFactoryGacha(const SValue& para)
{
    return EachFactoryLine(para, CheckOnePetFactoryCanUse);
}

int32_t CheckPetFactoryCanReceive(const SValue& para)
{
    return EachFactoryLine(para, CheckOnePetFactoryCanGet);
}

// The medal.

int32_t CheckMedalOneTaskReward(int32_t index)
{
    const int32_t progress = NetMedal::sharedInstance().GetProgress(index);
    // A claimed task holds the marker kClaimed in place of a count, so it is ruled out before the
    // progress is compared with a target.
    if (progress == NetMedal::kClaimed) {
        return 0;
    }
    const int32_t level = MedalLevel();
    // The cap keeps the target inside the table. With a top level of 10, level 9 aims at 10; level
    // 10 also gets 10, which equals its own level and so leaves no next row.
    const int32_t target = std::min(TopMedalLevel(), level + 1);
    const Row<DBConfig::Medal> next = level == target ? nullptr : DBConfig::Medal::Get(target);
    // The index is checked here because it selects from the three entries of condIds below.
    if (!next || index < 0 || index >= kMedalTasks) {
        return 0;
    }
    // The tasks are those of the next medal level, not of the one held, and index 0 is Cond1Id.
    const int32_t condIds[kMedalTasks] = {next->Cond1Id, next->Cond2Id, next->Cond3Id};
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condIds[index]);
    // Reaching the count is enough: with a Count of 20, a progress of 20 lights the badge and 19
    // does not.
    return cond && progress >= cond->Count ? 1 : 0;
}

int32_t CheckMedalTaskReward(const SValue& para)
{
    if (const std::optional<int32_t> index = BoundNumber(para)) {
        return CheckMedalOneTaskReward(*index);
    }
    for (int32_t index = 0; index < kMedalTasks; ++index) {
        if (CheckMedalOneTaskReward(index) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckMedalCanUpLevel(const SValue& /*para*/)
{
    const int32_t level = MedalLevel();
    const int32_t top = TopMedalLevel();
    if (level == top) {
        return 0;
    }
    const NetMedal& medal = NetMedal::sharedInstance();
    // The tasks must all be claimed, not merely completed. One that is finished but unclaimed
    // keeps this badge dark and is the case of CheckMedalTaskReward.
    for (int32_t index = 0; index < kMedalTasks; ++index) {
        if (medal.GetProgress(index) != NetMedal::kClaimed) {
            return 0;
        }
    }
    // The price of a medal level is on the row being reached, so level 4 pays what row 5 asks.
    const Row<DBConfig::Medal> next = DBConfig::Medal::Get(std::min(top, level + 1));
    return RedPointChecksGrowthAffordable(next->CostItem, next->CostItemNum) ? 1 : 0;
}

} // namespace TansyGame::RedPointChecks
