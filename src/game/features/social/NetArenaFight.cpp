/*
 * Builds the opponent of a challenge and leaves it in `m_curPlayer`. A robot is looked up by arena
 * level and place, and its row gives a ranking entry, a line-up, or fighting data taken from ready
 * totals. A player rival is computed instead: the `Add` helpers run the property calculator over
 * what the server sent, gather totals, percent and flat bonuses in one `RivalSums`, and
 * `WithBonuses` folds these together last. Both builders assign `m_curPlayer` as their final step,
 * so an early return leaves the earlier value in place.
 */
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PropertyCalculator.h"
#include "game/features/social/NetArena.h"
#include "game/messages/ArenaMessages.h"
#include "game/messages/CollectionMessages.h"
#include "game/messages/PetMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/messages/TalentMessages.h"
#include "game/tables/ArenaGroup.h"
#include "game/tables/Role.h"
#include "game/tables/growth/PartnerTrammels.h"
#include "game/tables/growth/PetsBreak.h"
#include "game/tables/social/ArenaRobot.h"
#include "game/tables/system/Language.h"

// The rival: a robot's rows, and the fighting data built when a challenge begins.

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;
using Properties = PropertyCalculator::Properties;

namespace {

constexpr int32_t kTableRoom = 5;
// The width of the mask after its cast to `uint64_t`; a larger bound would shift by 64 or more,
// which is undefined.
constexpr int32_t kBitsOfBonds = 64;
// Percent bonuses come in ten-thousandths: 2500 raises a total by a quarter, 10000 doubles it.
constexpr float kPercentUnit = 10000.0F;

} // namespace

// The level picks a group, and the first robot of that group whose range holds `top` is taken, so
// list order settles overlapping ranges. Both ends count: a range of 11 to 20 serves places 11 and
// 20, but not 21. The row is empty when the level has no group or no range fits, and callers must
// test for that.
Row<DBConfig::ArenaRobot> NetArena::GetRobotCfg(int32_t lv, int32_t top)
{
    const Row<DBConfig::ArenaGroup> group = DBConfig::ArenaGroup::Get(lv);
    if (!group) {
        return {};
    }
    for (const Row<DBConfig::ArenaRobot>& robot : DBConfig::ArenaRobot::GetListWithGroup(group->RobotGroup)) {
        if (robot->RankMin <= top && top <= robot->RankMax) {
            return robot;
        }
    }
    return {};
}

// Null when no robot covers the place; the ranking's handlers then skip that place.
Shared<Msg::ArenaTopInfo> NetArena::CreateRobotRankInfo(int32_t lv, uint16_t top)
{
    const Row<DBConfig::ArenaRobot> robot = GetRobotCfg(lv, top);
    if (!robot) {
        return nullptr;
    }
    auto info = Engine::MakeShared<Msg::ArenaTopInfo>();
    info->m_top = top;
    info->m_head = robot->RobotHead;
    info->m_headBox = robot->RobotFrame;
    info->m_fight = robot->RobotPower;
    info->m_medal = robot->RobotMedal;
    // The row refers to the name as a language entry, so it is turned into text here.
    info->m_name = DBConfig::Language::GetString(robot->RobotName);
    // The podium and the duel's opening stand the robot as the leader and the weapon that it fights with.
    info->m_roleLeader = robot->RobotLeader;
    info->m_equipCfgId = robot->RobotWeapon;
    return info;
}

Shared<Msg::ArenaDefendInfo> NetArena::CreateRobotFightInfo(int32_t lv, int32_t top)
{
    const Row<DBConfig::ArenaRobot> robot = GetRobotCfg(lv, top);
    if (!robot) {
        return nullptr;
    }
    auto info = Engine::MakeShared<Msg::ArenaDefendInfo>();
    info->m_roleLeader = robot->RobotLeader;
    info->m_pet = robot->RobotPet;
    info->m_support = robot->RobotSupport;
    // Lets the loop reach three separately named fields by index. The array is as long as
    // `MAX_FIGHT_PARTNER`; raising that constant needs another field here, or the loop would run
    // past the end.
    int32_t* partners[] = {&info->m_rolePartner1, &info->m_rolePartner2, &info->m_rolePartner3};
    for (int32_t i = 0; i < MAX_FIGHT_PARTNER && i < robot->RobotPartner.Length(); ++i) {
        // A place without a partner keeps the message's default and gaps are not closed: a row of
        // 12, 0, 15 fills the first and third fields. A row shorter than three leaves the
        // remaining fields alone.
        if (robot->RobotPartner[i] > 0) {
            *partners[i] = robot->RobotPartner[i];
        }
    }
    return info;
}

// The robot's version takes its properties as finished totals from the row, without the property
// calculator. Its partners and pet therefore add skills only, never properties.
void NetArena::CreateFightPlayer(int32_t top)
{
    const int32_t arenaLevel = level();
    const Row<DBConfig::ArenaRobot> robot = GetRobotCfg(arenaLevel, top);
    if (!robot) {
        return;
    }
    auto data = Engine::MakeShared<ArenaPlayerData>();
    for (const auto& prop : robot->RobotProp) {
        // Each entry must be a pair of property id and total, both above 0. The first entry of a
        // property wins: 1 with 500 followed by 1 with 900 leaves 500.
        if (prop.Length() == 2 && prop[0] > 0 && prop[1] > 0 && !data->baseProp.ContainsKey(prop[0])) {
            data->baseProp.Add(prop[0], static_cast<float>(prop[1]));
        }
    }
    // Not tested for null below: it could only be null if the lookup that has just succeeded with
    // the same level and place failed.
    const Shared<Msg::ArenaDefendInfo> lineUp = CreateRobotFightInfo(arenaLevel, top);
    const Shared<MasterData> leader = NetRole::CreateMaster(lineUp->m_roleLeader, true);
    if (!leader) {
        return;
    }
    data->masterRoleId = leader->roleCfg() ? leader->roleCfg()->id : 0;
    for (const int32_t id : {lineUp->m_rolePartner1, lineUp->m_rolePartner2, lineUp->m_rolePartner3}) {
        const Shared<PartnerData> partner = NetRole::CreateDefaultPartnerData(id);
        if (!partner) {
            continue;
        }
        // The arguments are level, change level and star, in the order `AddPartners` passes them,
        // so a robot's partner stands at level 1 with neither of the others.
        partner->Init(1, 0, 0);
        partner->Unlock();
        // The skill enters at level 1; when two partners share it, the first one's entry stays.
        if (!data->activeSkills.ContainsKey(partner->skillId2())) {
            data->activeSkills.Add(partner->skillId2(), 1);
        }
    }
    if (const Shared<PetData> pet = NetPet::CreateDefaultPet(lineUp->m_pet, false, 1, 0)) {
        if (const Row<DBConfig::PetsBreak> level = DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel())) {
            // Partners were added before the pet, so a skill that one of them already brought
            // keeps its level of 1, even if the pet's row has a higher one.
            if (!data->activeSkills.ContainsKey(level->BaseSkill)) {
                data->activeSkills.Add(level->BaseSkill, level->BaseSkillLv);
            }
        }
    }
    data->weaponId = robot->RobotWeapon;
    m_curPlayer = data;
}

namespace {

/// What a player rival's sources add up to: the totals, and the bonuses in percent and flat that apply last.
struct RivalSums {
    Properties totals = Properties(kTableRoom);
    // Both bonus tables stay apart from the totals until all sources are in, because a percentage
    // has to scale the whole sum and not just the part gathered so far.
    Properties flat = Properties(kTableRoom);
    Properties percent = Properties(kTableRoom);
};

// The role's properties are looked up by `data.masterRoleId`, so the caller must have set it
// before this call.
void AddLeader(const Msg::ArenaRivalFightInfo& info, MasterData& leader, ArenaPlayerData& data, RivalSums& sums)
{
    PropertyCalculator::CalculateRoleProperty(data.masterRoleId, sums.totals);
    PropertyCalculator::Ids bonds;
    // Bit n stands for the bond with id n + 1: a mask of 5, binary 101, gives bonds 1 and 3.
    for (int32_t bit = 0; bit < kBitsOfBonds; ++bit) {
        if (((static_cast<uint64_t>(info.m_leaderTrammels) >> bit) & 1U) != 0) {
            bonds.Add(bit + 1);
        }
    }
    PropertyCalculator::CalculateMasterTrammalsProperty(&bonds, sums.totals);
    PropertyCalculator::CalculateMasterProperty(&leader, sums.totals, data.buffs, data.effects, data.passiveSkills,
                                                sums.flat, sums.percent);
    // Repacks the server's records as pairs of id and count, the form in which the calculator
    // takes them.
    List<std::pair<int32_t, int32_t>> evolutions;
    for (const Shared<Msg::RoleLeaderEvolution>& evolution : info.m_leaderEvolution) {
        evolutions.Add({evolution->m_cfgId, evolution->m_num});
    }
    PropertyCalculator::CalculateMasterEvoluteProperty(&evolutions, sums.totals, sums.flat, sums.percent);
}

/// The weapon is the first piece at a weapon's place.
void AddEquipment(const Msg::ArenaRivalFightInfo& info, ArenaPlayerData& data, RivalSums& sums)
{
    if (info.m_equipList.Count() == 0) {
        return;
    }
    List<PropertyCalculator::EquipRecord> equips;
    for (const Shared<Msg::ArenaRivalFightEquip>& equip : info.m_equipList) {
        const bool weaponPlace = equip->m_pos == 1 || equip->m_pos == 7 || equip->m_pos == 8;
        // A `weaponId` of 0 means that none has been chosen yet. List order decides, not the
        // number of the place: a piece at 7 that comes before one at 1 becomes the weapon. A piece
        // with no id is passed over, leaving the choice to a later one.
        if (data.weaponId == 0 && weaponPlace && equip->m_cfgId > 0) {
            data.weaponId = equip->m_cfgId;
        }
        equips.Add({equip->m_cfgId, equip->m_pos, equip->m_level});
    }
    PropertyCalculator::CalculateEquipProperty(sums.totals, data.activeSkills, data.passiveSkills, sums.flat,
                                               sums.percent, &equips);
    PropertyCalculator::GetWeaponSkills(equips, data.activeSkills);
}

/// Talents, heads and collections.
void AddGrowth(const Msg::ArenaRivalFightInfo& info, ArenaPlayerData& data, RivalSums& sums)
{
    if (info.m_talent.Count() > 0) {
        // The talents split in two: the left ones feed the totals alone, while the right ones feed
        // the passive skills and both bonus tables.
        const auto [left, right] = NetTalent::GetTalentId(info.m_talent);
        PropertyCalculator::CalculateTalentProperty(left, sums.totals);
        PropertyCalculator::CalculateTalentSkillProperty(right, data.passiveSkills, sums.flat, sums.percent);
    }
    if (info.m_head.Count() > 0) {
        PropertyCalculator::CalculateHeadProperty(&info.m_head, sums.totals, data.passiveSkills, sums.flat,
                                                  sums.percent);
    }
    if (info.m_collection.Count() > 0) {
        Dictionary<int32_t, int32_t> collectionEffects;
        PropertyCalculator::CalculateCollectionProperty(&info.m_collection, sums.totals, sums.flat, sums.percent,
                                                        collectionEffects, data.passiveSkills);
    }
    if (info.m_collectionTrammels.Count() > 0) {
        PropertyCalculator::CalculateCollectionTrammalsProperty(&info.m_collectionTrammels, sums.totals);
    }
}

/// Every partner counts; those of the line-up also bring their second skill.
void AddPartners(const Msg::ArenaRivalFightInfo& info, ArenaPlayerData& data, RivalSums& sums)
{
    // Dereferenced without a test, as is the line-up in `AddPets`: `CreateFightPlayer` returns
    // before calling either when there is none.
    const Msg::ArenaDefendInfo& lineUp = *info.m_defendInfo;
    if (info.m_partner.Count() > 0) {
        Dictionary<int32_t, Shared<PartnerData>> partners(NetArena::MAX_FIGHT_PARTNER);
        for (const Shared<Msg::RolePartnerInfo>& record : info.m_partner) {
            const Shared<PartnerData> partner = NetRole::CreateDefaultPartnerData(record->m_cfgId);
            if (!partner) {
                continue;
            }
            partner->Init(record->m_lv, record->m_changeLv, record->m_star);
            partner->Unlock();
            partners.Set(record->m_cfgId, partner);
            // With a line-up of 11, 12 and 13, a record of partner 20 still goes to the calculator
            // below with the others, but brings no skill.
            const bool fights = record->m_cfgId == lineUp.m_rolePartner1 || record->m_cfgId == lineUp.m_rolePartner2 ||
                                record->m_cfgId == lineUp.m_rolePartner3;
            if (fights && !data.activeSkills.ContainsKey(partner->skillId2())) {
                data.activeSkills.Add(partner->skillId2(), 1);
            }
        }
        PropertyCalculator::CalculatePartnerProperty(&partners, data.effects, sums.totals);
    }
    Dictionary<int32_t, Shared<PartnerTrammalData>> partnerBonds;
    for (const int32_t id : info.m_partnerTrammels) {
        // The server sends ids of bond rows. Each becomes an active bond of the row's group,
        // raised to the row's level; an id without a row is skipped.
        if (const Row<DBConfig::PartnerTrammels> row = DBConfig::PartnerTrammels::Get(id)) {
            auto bond = Engine::MakeShared<PartnerTrammalData>(row->Group);
            bond->Active();
            bond->LevelUp(row->Level);
            partnerBonds.Set(id, bond);
        }
    }
    PropertyCalculator::CalulatePartnerTrammel(&partnerBonds, sums.totals);
}

// All the rival's pets that can be created go to the calculator, and the line-up's pet is named
// separately as the one that fights.
void AddPets(const Msg::ArenaRivalFightInfo& info, ArenaPlayerData& data, RivalSums& sums)
{
    if (info.m_petInfo.Count() == 0) {
        return;
    }
    Dictionary<int32_t, Shared<PetData>> pets;
    for (const Shared<Msg::PetInfo>& record : info.m_petInfo) {
        if (const Shared<PetData> pet =
                NetPet::CreateDefaultPet(record->m_cfgId, true, record->m_lv, record->m_breakLv)) {
            pets.Set(record->m_cfgId, pet);
        }
    }
    const PropertyCalculator::Ids fighting{info.m_defendInfo->m_pet};
    PropertyCalculator::CalculatePetProperty(&pets, &fighting, sums.totals, sums.flat, sums.percent, data.activeSkills,
                                             data.effects, data.buffs, data.passiveSkills);
}

/// Percentages first, then flat additions; neither makes a property that has no total.
Properties WithBonuses(RivalSums& sums)
{
    // The order matters: a total of 200 with 1500 percent and 30 flat becomes 230, then 260.
    // Adding the flat part first would give 264.5.
    for (const auto& [key, value] : sums.percent) {
        if (float* total = sums.totals.Find(key)) {
            *total = (value / kPercentUnit + 1.0F) * *total;
        }
    }
    for (const auto& [key, value] : sums.flat) {
        if (float* total = sums.totals.Find(key)) {
            *total = *total + value;
        }
    }
    // Moves the totals out, so `sums` must not be used after this call.
    return std::move(sums.totals);
}

} // namespace

// The player's version derives the properties from the rival's leader, equipment, growth, partners
// and pets. Without a line-up, or when the leader can't be created, it builds nothing.
void NetArena::CreateFightPlayer(const Msg::ArenaRivalFightInfo& info)
{
    // Called on the class rather than on one leader, and ahead of the leader's creation. A level
    // of 0 counts as 1.
    MasterData::SetCurLevel(info.m_leaderLv == 0 ? 1 : info.m_leaderLv, true);
    if (!info.m_defendInfo) {
        return;
    }
    // `info` is const, but the line-up behind its pointer is not: the default leader is written
    // into the message's own line-up, where other holders of it see it too.
    if (info.m_defendInfo->m_roleLeader == 0) {
        info.m_defendInfo->m_roleLeader = NetRole::GetDefaultMasterId();
    }
    const Shared<MasterData> leader = NetRole::CreateMaster(info.m_defendInfo->m_roleLeader, true);
    if (!leader) {
        return;
    }
    auto data = Engine::MakeShared<ArenaPlayerData>();
    data->masterRoleId = leader->roleCfg() ? leader->roleCfg()->id : 0;
    RivalSums sums;
    // The leader goes first and `WithBonuses` last. The helpers between them share
    // `data.activeSkills`, and `AddPartners` leaves a skill alone that the equipment has already
    // brought, so changing their order can change skill levels.
    AddLeader(info, *leader, *data, sums);
    AddEquipment(info, *data, sums);
    AddGrowth(info, *data, sums);
    AddPartners(info, *data, sums);
    AddPets(info, *data, sums);
    data->baseProp = WithBonuses(sums);
    m_curPlayer = data;
}

} // namespace TansyGame
