#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CollectionWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PetWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/RoleWire.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/TalentWire.h"
#include "devserver/wire/TowerWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/features/stages/NetTower.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/net/GameTime.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Pieces 70, 71 and 72 are worn at levels 5, 3 and 9, with qualities 2, 4 and 3; piece 73, of level 12, is in the
/// bag.
class TaskCondCheckerTest : public ManagerTest {
protected:
    TaskCondCheckerTest()
    {
        LoadTables(
            {{"Global", "id,clint_value_2\nNameLength,2 16\n"},
             {"Item", "id,bag_type,quality\n5001,2,2\n5002,2,4\n5003,2,3\n"},
             {"Equip", "id,slot_use\n5001,1\n5002,2\n5003,3\n"},
             {"EquipFortifyVibration", "id\n10\n"},
             {"Cond", "id,type,value_1,value_2\n"
                      "1,2,0,0\n2,25,0,0\n3,28,3,0\n4,28,5,0\n5,29,0,0\n6,7,0,0\n7,30,1003,0\n8,5,0,0\n9,99,0,0\n"}});
        NetItem::Create();
        NetPlayer::Create();
        NetStage::Create();
    }
    ~TaskCondCheckerTest() override
    {
        NetStage::Destroy();
        NetPlayer::Destroy();
        NetItem::Destroy();
    }
};

TEST_F(TaskCondCheckerTest, ProgressIsMeasuredFromWhatThePlayerHasAndWears)
{
    Receive(Wire::G2U_ItemList{.equipList = {{70, 5001, 5}, {71, 5002, 3}, {72, 5003, 9}, {73, 5001, 12}}});
    Receive(Wire::G2U_PlayerData{.data = {.level = 7}, .equipList = {{1, 70}, {2, 71}, {3, 72}}});
    struct Case {
        int32_t cond, progress;
    };
    const Case cases[] = {
        {0, 0},  {404, 0}, // no row
        {1, 7},            // the level
        {2, 3},            // the lowest worn level
        {3, 2},  {4, 0},   // worn pieces of at least that quality
        {5, 17},           // the worn levels added up
        {6, 12},           // the highest level of any piece
        {7, 0},            // no stage finished yet
        {8, 0},  {9, 0},   // not measured here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskCondChecker::GetTaskProgress(c.cond), c.progress) << c.cond;
    }
    EXPECT_EQ(TaskCondChecker::GetTaskProgress(30, 1003, 0), 0);
    Receive(Wire::G2U_PlayerData{.data = {.level = 7}});
    EXPECT_EQ(TaskCondChecker::GetTaskProgress(2), 0) << "nothing worn";
}

/// Talents 101 to 103 are the left branch, 201 to 203 the right; 102 and 202 are learned. Pet 7 is at level 5 and
/// break 2, with its two slots' effects at levels 4 and none yet (which counts as 1); pet 8 at level 3 and break 0,
/// without slots. Of the pet draws, the player of level 7 has opened the one of level 7, not the one of level 8, nor
/// the one that month card 5, not held, opens.
TEST_F(TaskCondCheckerTest, TalentsAndPetsAreMeasuredUpToWhatIsLearnedAndReached)
{
    LoadTables({{"RoleTalent", "id,group\n101,1\n102,1\n103,1\n201,2\n202,2\n203,2\n"},
                {"Pets", "id,slot_max,group_lv\n7,2,3\n8,0,3\n9,0,3\n"},
                {"PetsSlot", "id,order,pets_id\n71,1,7\n72,2,7\n"},
                {"PetsGacha", "id,unlock_lv,unlock_card\n1,7,\n2,8,\n3,1,5\n"}});
    Receive(Wire::G2U_PlayerData{.data = {.level = 7}});
    NetActivityManager::Create();
    NetTalent::Create();
    NetMedal::Create();
    NetPet::Create();
    Receive(Wire::G2U_RoleTalent{.list = {{1, 102}, {2, 202}}});
    Receive(Wire::G2U_PetInfo{.info = {{7, 5, 2, {{1, 0, 4}, {2, 0, 0}}}, {8, 3, 0, {}}}});
    struct Case {
        TaskCond type;
        int32_t para, progress;
    };
    const Case cases[] = {
        {TaskCond::UnlockTalent, 0, 4},
        {TaskCond::UnlockTalentByGroup, kLeftTalentBranch, 2},
        {TaskCond::UnlockTalentByGroup, kRightTalentBranch, 2},
        {TaskCond::PetLevelById, 7, 5},
        {TaskCond::PetBreakById, 7, 2},
        {TaskCond::PetLevelById, 8, 3},
        {TaskCond::PetBreakById, 9, 0},
        {TaskCond::PetCountByLv, 3, 2},
        {TaskCond::PetCountByLv, 4, 1},
        {TaskCond::PetCountByBreak, 2, 1},
        {TaskCond::PetCountByBreak, 3, 0},
        {TaskCond::PetGachaUnlockCount, 0, 1},
        {TaskCond::PetSkillLevelById, 7, 5},
        {TaskCond::PetSkillLevelById, 8, 0},
        {TaskCond::PetSkillLevelById, 9, 0},
        {TaskCond::ActivePetCount, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskCondChecker::GetTaskProgress(static_cast<int32_t>(c.type), c.para, 0), c.progress)
            << static_cast<int32_t>(c.type) << " " << c.para;
    }

    // A pet met but not yet activated is no active pet.
    NetPet::sharedInstance().GetPet(9);
    EXPECT_EQ(TaskCondChecker::GetTaskProgress(static_cast<int32_t>(TaskCond::ActivePetCount), 0, 0), 2);
    // The draw that a month card opens counts while the card has time left, whatever the level.
    GameTime::SetServerTime(1'700'000'000);
    for (const auto& [end, unlocked] : {std::pair(1'700'000'001, 2), std::pair(1'700'000'000, 1)}) {
        Receive(Wire::G2U_MonthlyCardInfo{.list = {{4, 1'700'000'100}, {5, end}}});
        EXPECT_EQ(TaskCondChecker::GetTaskProgress(static_cast<int32_t>(TaskCond::PetGachaUnlockCount), 0, 0), unlocked)
            << end;
    }
    NetPet::Destroy();
    NetMedal::Destroy();
    NetTalent::Destroy();
    NetActivityManager::Destroy();
}

/// Leaders 1 (owned from the start) and 2 (to be obtained) are held at the shared level 12, with skills of levels 2 and
/// 3, and 4; leader 3, to be obtained, is not. Partners 11 (owned from the start) and 12 (to be obtained) are held at
/// levels 4 and 6, stars 3 and 1, challenges won 2 of 3 and 0; partner 13 comes after a stage not yet finished.
/// Collections 1 and 2 are at levels 3 and 4, stars 2 and 1. Challenge stages 1, 2 and 4 are of chapter 1 and 3 of
/// chapter 2; 1, 3 and 4 are finished. The tower is climbed to floor 9.
TEST_F(TaskCondCheckerTest, LeadersPartnersCollectionsChallengesAndTheTowerAreMeasuredFromWhatIsHeld)
{
    LoadTables({{"LeaderMain", "id,type\n1,0\n2,1\n3,1\n"},
                {"LeaderSkill", "id,index,leader_mainid,level\n11000,1,1,0\n12000,2,1,0\n21000,1,2,0\n31000,1,3,0\n"},
                {"PartnerMain", "id,type,value\n11,0,0\n12,2,0\n13,1,5\n"},
                {"PartnerChange", "id,change_lv,partner_mainid\n11001,1,11\n11002,2,11\n11003,3,11\n"},
                {"Collection", "id\n1\n2\n"},
                {"ChallengeMaps", "id,group_id\n1,1\n2,1\n3,2\n4,1\n"}});
    NetRole::Create();
    NetCollection::Create();
    NetStageChallenge::Create();
    NetTower::Create();
    const auto progress = [](TaskCond type, int32_t para) {
        return TaskCondChecker::GetTaskProgress(static_cast<int32_t>(type), para, 0);
    };
    EXPECT_EQ(progress(TaskCond::TowerLayer, 0), 0) << "before the tower is told";
    EXPECT_EQ(progress(TaskCond::CollectionActive, 0), 0);

    Receive(Wire::G2U_RoleLeaderInfo{.leaderLv = 12, .list = {{1, {{1, 2}, {2, 3}}}, {2, {{1, 4}}}}});
    NetRole::sharedInstance().GetMaster(3);
    Receive(Wire::G2U_RolePartnerInfo{.list = {{11, 4, 2, 3}, {12, 6, 0, 1}}});
    NetRole::sharedInstance().GetPartnerData(13);
    Receive(Wire::G2U_CollectionInfo{.list = {{1, 3, 2, 0}, {2, 4, 1, 0}}});
    Receive(Wire::G2U_StageChallengeInfo{.finished = {0b1101}});
    Receive(Wire::G2U_TowerInfo{.id = 9});
    struct Case {
        TaskCond type;
        int32_t para, progress;
    };
    const Case cases[] = {
        {TaskCond::ActiveMasterById, 1, 1},
        {TaskCond::ActiveMasterById, 2, 1},
        {TaskCond::ActiveMasterById, 3, 0},
        {TaskCond::ActiveMasterById, 404, 0},
        {TaskCond::ActiveMasterCount, 0, 1}, // those to be obtained alone
        {TaskCond::MasterLevel, 0, 12},
        {TaskCond::MasterCountBySkillTotalLevel, 5, 1},
        {TaskCond::MasterCountBySkillTotalLevel, 4, 2},
        {TaskCond::MasterCountBySkillTotalLevel, 6, 0},
        {TaskCond::MasterCountBySkillTotalLevel, 0, 2}, // not the leader still to be obtained
        {TaskCond::PartnerActiveById, 11, 1},
        {TaskCond::PartnerActiveById, 12, 1},
        {TaskCond::PartnerActiveById, 13, 0},
        {TaskCond::PartnerActiveById, 404, 0},
        {TaskCond::ActiviePartnerCount, 0, 1}, // those to be obtained alone
        {TaskCond::PartnerCountByLv, 6, 1},
        {TaskCond::PartnerCountByLv, 4, 2},
        {TaskCond::PartnerCountByLv, 7, 0},
        {TaskCond::PartnerCountByStar, 3, 1},
        {TaskCond::PartnerCountByStar, 1, 2},
        {TaskCond::PartnerCountByStar, 4, 0},
        {TaskCond::PartnerCountByChallenge, 2, 1},
        {TaskCond::PartnerCountByChallenge, 3, 0},
        {TaskCond::CollectionActive, 0, 2},
        {TaskCond::CollectionUpLevel, 0, 7},
        {TaskCond::CollectionUpStar, 0, 3},
        {TaskCond::ChallengeStage, 1, 2},
        {TaskCond::ChallengeStage, 2, 1},
        {TaskCond::ChallengeStage, 3, 0},
        {TaskCond::TowerLayer, 0, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progress(c.type, c.para), c.progress) << static_cast<int32_t>(c.type) << " " << c.para;
    }
    NetTower::Destroy();
    NetStageChallenge::Destroy();
    NetCollection::Destroy();
    NetRole::Destroy();
}

} // namespace
