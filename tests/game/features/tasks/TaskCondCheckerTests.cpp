#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PetWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/TalentWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "support/game/Tables.h"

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
/// break 2, pet 8 at level 3 and break 0. Of the pet draws, the player of level 7 has opened the one of level 7, not
/// the one of level 8, nor the one that month card 5, not held, opens.
TEST_F(TaskCondCheckerTest, TalentsAndPetsAreMeasuredUpToWhatIsLearnedAndReached)
{
    LoadTables({{"RoleTalent", "id,group\n101,1\n102,1\n103,1\n201,2\n202,2\n203,2\n"},
                {"Pets", "id,slot_max,group_lv\n7,0,3\n8,0,3\n"},
                {"PetsGacha", "id,unlock_lv,unlock_card\n1,7,\n2,8,\n3,1,5\n"}});
    Receive(Wire::G2U_PlayerData{.data = {.level = 7}});
    NetActivityManager::Create();
    NetTalent::Create();
    NetMedal::Create();
    NetPet::Create();
    Receive(Wire::G2U_RoleTalent{.list = {{1, 102}, {2, 202}}});
    Receive(Wire::G2U_PetInfo{.info = {{7, 5, 2, {}}, {8, 3, 0, {}}}});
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskCondChecker::GetTaskProgress(static_cast<int32_t>(c.type), c.para, 0), c.progress)
            << static_cast<int32_t>(c.type) << " " << c.para;
    }
    NetPet::Destroy();
    NetMedal::Destroy();
    NetTalent::Destroy();
    NetActivityManager::Destroy();
}

} // namespace
