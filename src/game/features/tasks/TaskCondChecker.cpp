/*
 * Measures how far the player has come towards a task condition, using only state the client
 * already holds. A condition id is resolved to its table row, and the row's type then picks one
 * measuring method, which receives the row's first value when it needs a threshold, a group or an
 * id. The result has no common unit: depending on the type it is a level, a sum, a count, an id or
 * a plain 1 or 0, so it only means something next to the target of the same row. Nothing is cached
 * or changed here, so each call reads the shared managers afresh.
 */
#include "game/features/tasks/TaskCondChecker.h"

#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/features/stages/NetTower.h"
#include "game/messages/CollectionMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/messages/StageMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/tables/ChallengeMaps.h"
#include "game/tables/Cond.h"
#include "game/tables/Item.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/PetsGacha.h"
#include "game/tables/RoleTalent.h"

#include <algorithm>
#include <climits>

namespace TansyGame {

using namespace OrvenKit;

namespace {

// Passed for the condition that has no group of its own. A ByGroup condition whose first value is
// -1 takes the same path.
constexpr int32_t kBothBranches = -1;

// Walks a keyed collection of pointers and hands the predicate the object itself, not the pointer.
// Every entry must therefore be non-null, as there is no check before the dereference.
template <class Collection, class Predicate>
int32_t CountOf(const Collection& collection, Predicate&& passes)
{
    int32_t count = 0;
    for (const auto& [key, value] : collection) {
        if (passes(*value)) {
            ++count;
        }
    }
    return count;
}

/// The worn pieces that the bag knows, by slot.
template <class Visit>
void ForEachWorn(Visit&& visit)
{
    // The slot entry supplies only the id; the piece passed on comes from NetItem. Empty slots and
    // ids that NetItem does not find are skipped, so visitors never see a null but also cannot
    // tell that a slot was left out.
    const NetItem& items = NetItem::sharedInstance();
    for (const auto& [slot, worn] : NetPlayer::sharedInstance().GetEquipDic()) {
        if (!worn) {
            continue;
        }
        if (const Shared<Msg::Equip> equip = items.GetEquip(worn->m_id)) {
            visit(*equip);
        }
    }
}

} // namespace

int32_t TaskCondChecker::GetTaskProgress(int32_t condId)
{
    if (condId == 0) {
        return 0;
    }
    const Row<DBConfig::Cond> row = DBConfig::Cond::Get(condId);
    return row ? GetTaskProgress(row->Type, row->Value1, row->Value2) : 0;
}

int32_t TaskCondChecker::GetTaskProgress(int32_t condType, int32_t para1, int32_t para2)
{
    // The cast accepts any number, because the enum has a fixed underlying type. A value without a
    // case falls to the default and reads as no progress.
    switch (static_cast<TaskCond>(condType)) {
    case TaskCond::PlayerLv:
        return GetPlayerLv();
    case TaskCond::EquipMaxLv:
        return GetEquipMaxLv();
    case TaskCond::UnlockTalent:
        return GetUnlockTalentCount(kBothBranches);
    case TaskCond::UnlockTalentByGroup:
        return GetUnlockTalentCount(para1);
    case TaskCond::EquipSlotsLv:
        return GetEquipSlotsLv();
    // The answer is how many worn pieces reach the quality in para1, not the best quality itself.
    case TaskCond::EquipMaxQuality:
        return GetEquipSlotsQuality(para1, para2);
    case TaskCond::EquipAllLevel:
        return GetEquipAllLevel();
    case TaskCond::MainMapFinish:
        return GetMainMapFinish(para1);
    case TaskCond::ChallengeStage:
        return GetChallengeStage(para1);
    case TaskCond::CollectionActive:
        return GetCollectionActiveCount();
    case TaskCond::CollectionUpLevel:
        return GetCollectionAllLevel();
    case TaskCond::CollectionUpStar:
        return GetCollectionAllStar();
    case TaskCond::ActiveMasterById:
        return GetMasterActive(para1);
    case TaskCond::ActiveMasterCount:
        return GetActiveMasterCount();
    case TaskCond::MasterLevel:
        return GetMasterLv(para1);
    case TaskCond::MasterCountBySkillTotalLevel:
        return GetMasterCountBySkillLv(para1);
    case TaskCond::PartnerActiveById:
        return GetPartnerActiveById(para1);
    case TaskCond::ActiviePartnerCount:
        return GetPartnerActiveCount();
    case TaskCond::PartnerCountByLv:
        return GetPartnerCountByLv(para1);
    case TaskCond::PartnerCountByStar:
        return GetPartnerCountByStar(para1);
    case TaskCond::PartnerCountByChallenge:
        return GetPartnerCountByChallenge(para1);
    case TaskCond::ActivePetCount:
        return GetPetActiveCount();
    case TaskCond::PetCountByLv:
        return GetPetCountByLv(para1);
    case TaskCond::PetCountByBreak:
        return GetPetCountByBreak(para1);
    case TaskCond::PetLevelById:
        return GetPetLevelById(para1);
    case TaskCond::PetBreakById:
        return GetPetBreakLvById(para1);
    case TaskCond::PetSkillLevelById:
        return GetPetSkillLevelById(para1);
    case TaskCond::PetGachaUnlockCount:
        return GetPetGachaUnlockCount();
    case TaskCond::TowerLayer:
        return GetTowerLayer();
    default:
        return 0;
    }
}

int32_t TaskCondChecker::GetPlayerLv()
{
    return NetPlayer::sharedInstance().playerData().level;
}

int32_t TaskCondChecker::GetEquipMaxLv()
{
    // Looks at all the equipment NetItem holds, worn or not, unlike the slot methods below.
    // Starting from 0 makes an empty bag give 0.
    int32_t highest = 0;
    for (const auto& [id, equip] : NetItem::sharedInstance().GetEquipsDic()) {
        highest = std::max<int32_t>(highest, equip->m_level);
    }
    return highest;
}

int32_t TaskCondChecker::GetUnlockTalentCount(int32_t group)
{
    const NetTalent& talents = NetTalent::sharedInstance();
    int32_t count = 0;
    // A branch is learned in order of id, so a row counts when its id is not above the branch's
    // current one. With left rows 101 to 105 and right rows 201 to 205, current ids 103 and 202
    // give 3 + 2 = 5. Rows of any other group add nothing.
    if (group == kBothBranches) {
        for (const int32_t key : DBConfig::RoleTalent::GetKeys()) {
            const Row<DBConfig::RoleTalent> row = DBConfig::RoleTalent::Get(key);
            if ((row->Group == kLeftTalentBranch && row->id <= talents.CurLeftTalentId()) ||
                (row->Group == kRightTalentBranch && row->id <= talents.CurRighTalentId())) {
                ++count;
            }
        }
        return count;
    }
    // The same comparison for one group: the latest learned id is fetched once, and the rows up to
    // and including it are counted.
    const int32_t learned = talents.GetUnlockTalentIdByGroup(group);
    for (const Row<DBConfig::RoleTalent> row : DBConfig::RoleTalent::GetListByGroup(group)) {
        if (row->id <= learned) {
            ++count;
        }
    }
    return count;
}

int32_t TaskCondChecker::GetEquipSlotsLv()
{
    // INT32_MAX marks that no piece was visited and is turned into 0 at the end. Worn levels 12, 9
    // and 15 give 9. An empty slot does not pull the result down to 0, since it is never visited.
    int32_t lowest = INT32_MAX;
    ForEachWorn([&](const Msg::Equip& equip) { lowest = std::min<int32_t>(lowest, equip.m_level); });
    return lowest == INT32_MAX ? 0 : lowest;
}

int32_t TaskCondChecker::GetEquipSlotsQuality(int32_t quality, int32_t /*unused*/)
{
    int32_t count = 0;
    ForEachWorn([&](const Msg::Equip& equip) {
        const Row<DBConfig::Item> item = DBConfig::Item::Get(equip.m_cfgId);
        // The quality belongs to the item's table row, not to the piece, so a piece whose row is
        // missing is not counted.
        if (item && item->Quality >= quality) {
            ++count;
        }
    });
    return count;
}

int32_t TaskCondChecker::GetEquipAllLevel()
{
    int32_t sum = 0;
    ForEachWorn([&](const Msg::Equip& equip) { sum += equip.m_level; });
    return sum;
}

int32_t TaskCondChecker::GetMainMapFinish(int32_t stageId)
{
    const auto& info = NetStage::sharedInstance().stageMainInfo();
    // Compares ids instead of looking the stage up, which relies on main stage ids rising in the
    // order of play. With 1005 as the latest finished stage, 1003 gives 1 and 1006 gives 0.
    // Without stage info the answer is 0.
    return info && info->m_nowFinishStageId >= stageId ? 1 : 0;
}

int32_t TaskCondChecker::GetChallengeStage(int32_t group)
{
    const NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    int32_t count = 0;
    for (const Row<DBConfig::ChallengeMaps> row : DBConfig::ChallengeMaps::All()) {
        if (row->GroupId == group && challenges.IsFinished(row->id)) {
            ++count;
        }
    }
    return count;
}

int32_t TaskCondChecker::GetCollectionActiveCount()
{
    // Having an entry is enough to count; neither level nor star is looked at.
    return NetCollection::sharedInstance().GetCollectionInfos().Count();
}

int32_t TaskCondChecker::GetCollectionAllLevel()
{
    int32_t sum = 0;
    for (const auto& [id, info] : NetCollection::sharedInstance().GetCollectionInfos()) {
        sum += info->m_level;
    }
    return sum;
}

int32_t TaskCondChecker::GetCollectionAllStar()
{
    int32_t sum = 0;
    for (const auto& [id, info] : NetCollection::sharedInstance().GetCollectionInfos()) {
        sum += info->m_star;
    }
    return sum;
}

int32_t TaskCondChecker::GetMasterActive(int32_t id)
{
    const Shared<MasterData> master = NetRole::sharedInstance().GetMaster(id);
    // Only the unlock state matters here. GetActiveMasterCount also asks for a configured Type of
    // at least 1, so a master can give 1 here and still be missing from that count.
    return master && master->IsUnlock() ? 1 : 0;
}

int32_t TaskCondChecker::GetActiveMasterCount()
{
    return CountOf(NetRole::sharedInstance().masters(), [](const MasterData& master) {
        return master.IsUnlock() && master.leaderCfg() && master.leaderCfg()->Type >= 1;
    });
}

int32_t TaskCondChecker::GetMasterLv(int32_t /*unused*/)
{
    // The level is a static value shared by all masters, which is why the id in the condition
    // makes no difference.
    return MasterData::curLv();
}

int32_t TaskCondChecker::GetMasterCountBySkillLv(int32_t total)
{
    return CountOf(NetRole::sharedInstance().masters(), [total](const MasterData& master) {
        if (!master.IsUnlock()) {
            return false;
        }
        // The threshold applies to each master's skills added together. Skill levels 5, 4 and 3
        // make 12, so that master counts for a total of 12 but not for 13.
        int32_t sum = 0;
        for (const auto& [pos, skill] : master.skillData()) {
            sum += skill->m_skillLv;
        }
        return sum >= total;
    });
}

int32_t TaskCondChecker::GetPartnerActiveById(int32_t id)
{
    const Shared<PartnerData> partner = NetRole::sharedInstance().GetPartnerData(id);
    return partner && partner->IsUnlocked() ? 1 : 0;
}

int32_t TaskCondChecker::GetPartnerActiveCount()
{
    return CountOf(NetRole::sharedInstance().partners(), [](PartnerData& partner) {
        // The configuration is tested before its Type is read, so a partner without one is left
        // out.
        return partner.IsUnlocked() && partner.partnerMainCfg() && partner.partnerMainCfg()->Type != 0;
    });
}

int32_t TaskCondChecker::GetPartnerCountByLv(int32_t level)
{
    // Unlocking is not tested in this count or in the star and challenge counts below: the value
    // alone decides, and a threshold of 0 also takes in partners still at 0.
    return CountOf(NetRole::sharedInstance().partners(), [level](const PartnerData& p) { return p.level() >= level; });
}

int32_t TaskCondChecker::GetPartnerCountByStar(int32_t star)
{
    return CountOf(NetRole::sharedInstance().partners(), [star](const PartnerData& p) { return p.starLv() >= star; });
}

int32_t TaskCondChecker::GetPartnerCountByChallenge(int32_t challenge)
{
    return CountOf(NetRole::sharedInstance().partners(),
                   [challenge](const PartnerData& p) { return p.challengeLv() >= challenge; });
}

int32_t TaskCondChecker::GetPetActiveCount()
{
    return CountOf(NetPet::sharedInstance().pets(), [](const PetData& pet) { return pet.isActive(); });
}

int32_t TaskCondChecker::GetPetCountByLv(int32_t level)
{
    return CountOf(NetPet::sharedInstance().pets(), [level](const PetData& pet) { return pet.level() >= level; });
}

int32_t TaskCondChecker::GetPetCountByBreak(int32_t breakLevel)
{
    return CountOf(NetPet::sharedInstance().pets(),
                   [breakLevel](const PetData& pet) { return pet.breakLevel() >= breakLevel; });
}

int32_t TaskCondChecker::GetPetLevelById(int32_t id)
{
    // Find gives a pointer to the stored handle, so there are two things to test: the id may be
    // absent, and the handle itself may be empty. Both give 0.
    const Shared<PetData>* pet = NetPet::sharedInstance().pets().Find(id);
    return pet && *pet ? (*pet)->level() : 0;
}

int32_t TaskCondChecker::GetPetBreakLvById(int32_t id)
{
    const Shared<PetData>* pet = NetPet::sharedInstance().pets().Find(id);
    return pet && *pet ? (*pet)->breakLevel() : 0;
}

int32_t TaskCondChecker::GetPetSkillLevelById(int32_t id)
{
    const Shared<PetData>* pet = NetPet::sharedInstance().pets().Find(id);
    if (!pet || !*pet) {
        return 0;
    }
    // Adds the effective level of each slot, so the progress is a total over the pet's skills and
    // not the level of one of them.
    int32_t sum = 0;
    for (const auto& [pos, slot] : (*pet)->slots()) {
        sum += slot->effectlv();
    }
    return sum;
}

int32_t TaskCondChecker::GetPetGachaUnlockCount()
{
    NetPet& pets = NetPet::sharedInstance();
    const int32_t level = GetPlayerLv();
    int32_t count = 0;
    for (const int32_t key : DBConfig::PetsGacha::GetKeys()) {
        const Shared<PetGachaData> gacha = pets.GetGachaData(key);
        const Row<DBConfig::PetsGacha> cfg = gacha ? gacha->cfg() : nullptr;
        if (!cfg) {
            continue;
        }
        // The two ways to unlock exclude each other. Without cards the player's level decides:
        // with UnlockLv 20, level 20 counts and 19 does not. Once cards are listed the level is
        // ignored, and one card with time left is enough; several active cards still add only 1.
        if (cfg->UnlockCard.empty()) {
            count += level >= cfg->UnlockLv ? 1 : 0;
        } else if (std::ranges::any_of(cfg->UnlockCard, [](int32_t card) {
                       return NetActivityManager::sharedInstance().GetMonthCardLeftTime(card) > 0;
                   })) {
            ++count;
        }
    }
    return count;
}

int32_t TaskCondChecker::GetTowerLayer()
{
    // The id in the tower info is used as the progress directly, so the condition's target must be
    // on the same scale as those ids.
    return NetTower::sharedInstance().GetTowerInfo().m_id;
}

} // namespace TansyGame
