/*
 * Plays server answers straight into the talent and medal managers and checks the state, signals
 * and log lines that follow. The fixture loads its small tables first, then creates both managers,
 * then listens to their refresh signals, so a test can tell a silent change from an announced one.
 * Each test calls Receive with a hand-built message and reads the managers' getters. Both managers
 * are singletons, made and destroyed around each test, so nothing learned in one test reaches the
 * next.
 */
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/TalentWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetTalent.h"
#include "game/messages/MedalMessages.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/MedalSignals.h"
#include "game/signals/RoleTalentSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <string_view>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;

namespace {

/// Talents 101 and 102 are on the left branch, 201 on the right. Medal levels 1 to 3.
class NetTalentTest : public ManagerTest {
protected:
    NetTalentTest()
    {
        LoadTables({{"RoleTalent", "id,group\n101,1\n102,1\n201,2\n"},
                    {"Medal", "id,level\n1,1\n2,2\n3,3\n"},
                    {"texts", "id,en\n1010087,Locked\n1010260,Not yet\n"}});
        NetTalent::Create();
        NetMedal::Create();
        Sig().RoleTalent.TalentRefresh.Add(this, [this] {
            ++refreshes;
            // Read inside the signal because the id stands only while the refresh is told: a learn
            // of 101 is seen here as 101, but CurUnlockCid is 0 again once Receive has returned.
            unlocking.push_back(talents().CurUnlockCid);
        });
        Sig().Medal.MedalRefresh.Add(this, [this] { ++medalRefreshes; });
    }
    ~NetTalentTest() override
    {
        NetMedal::Destroy();
        NetTalent::Destroy();
    }

    static NetTalent& talents() { return NetTalent::sharedInstance(); }
    static NetMedal& medal() { return NetMedal::sharedInstance(); }

    int refreshes = 0;
    std::vector<int32_t> unlocking;
    int medalRefreshes = 0;
};

TEST_F(NetTalentTest, TheRowsGroupPicksTheBranchAndTheLastOfEachWins)
{
    // The number sent beside each id disagrees with the table on purpose: 101 comes with 2 but is
    // of group 1. The table decides, so 101 and then 102 go left and 201 goes right, while 999,
    // which has no row, changes neither.
    Receive(Wire::G2U_RoleTalent{.list = {{2, 101}, {1, 201}, {2, 102}, {1, 999}}});
    EXPECT_EQ(talents().CurLeftTalentId(), 102);
    EXPECT_EQ(talents().CurRighTalentId(), 201);
    EXPECT_EQ(talents().GetUnlockTalentIdByGroup(1), 102);
    // No row has group 7, yet the answer is the right branch's talent rather than 0.
    EXPECT_EQ(talents().GetUnlockTalentIdByGroup(7), 201);

    Receive(Wire::G2U_RoleTalent{});
    EXPECT_EQ(talents().CurLeftTalentId(), 0);
    EXPECT_EQ(talents().CurRighTalentId(), 0);
    EXPECT_EQ(refreshes, 2) << "an empty list is told too";

    // A login's reset forgets the last account's branches before the new account's list comes.
    Receive(Wire::G2U_RoleTalent{.list = {{2, 101}, {1, 201}}});
    talents().Init();
    EXPECT_EQ(talents().CurLeftTalentId(), 0);
    EXPECT_EQ(talents().CurRighTalentId(), 0);
}

TEST_F(NetTalentTest, ALearnMovesItsBranchOnlyOnSuccess)
{
    talents().ReqRoleTalentActive(101);
    EXPECT_EQ(TakeSent<Wire::U2G_RoleTalentActive>().at(0).cfgId, 101);

    // Result -1 has a tip, whose text is found in the log beside the code's own line; -9 has none
    // and leaves just the code's line. Neither moves a branch or raises the signal.
    Receive(Wire::G2U_RoleTalentActiveResult{101, -1});
    EXPECT_EQ(log.Take("Locked"), 1);
    Receive(Wire::G2U_RoleTalentActiveResult{101, -9});
    for (const std::string_view line : {"OnRoleTalentActiveResult:-1", "OnRoleTalentActiveResult:-9"}) {
        EXPECT_EQ(log.Take(line), 1) << "each refusal's code is logged, one without a tip too";
    }
    EXPECT_EQ(talents().CurLeftTalentId(), 0);
    EXPECT_EQ(refreshes, 0);

    Receive(Wire::G2U_RoleTalentActiveResult{101, 0});
    Receive(Wire::G2U_RoleTalentActiveResult{201, 0});
    EXPECT_EQ(talents().CurLeftTalentId(), 101);
    EXPECT_EQ(talents().CurRighTalentId(), 201);
    EXPECT_THAT(unlocking, ElementsAre(101, 201));
    EXPECT_EQ(talents().CurUnlockCid, 0);
}

TEST_F(NetTalentTest, TheMedalClimbsToItsHighestLevel)
{
    // With no medal the pair is 0 and 1. At level 3, the table's last, both numbers are 3, since
    // there is no level 4 to go to.
    EXPECT_EQ(medal().GetLevel(), std::make_pair(0, 1));
    Receive(Wire::G2U_MedalUpLvResult{-2});
    EXPECT_EQ(log.Count("Not yet"), 0) << "shown, not logged";
    EXPECT_FALSE(medal().medalInfo());

    // A success names no level, so the manager counts from what it holds: from no medal to level 1
    // here.
    Receive(Wire::G2U_MedalUpLvResult{0});
    ASSERT_TRUE(medal().medalInfo());
    EXPECT_EQ(medal().medalInfo()->m_level, 1);

    Receive(Wire::G2U_MedalInfo{.level = 3, .cond1 = 4, .cond2 = 0, .cond3 = -1});
    EXPECT_EQ(medal().GetLevel(), std::make_pair(3, 3));
    EXPECT_THAT(medal().taskCondProgress(), ElementsAre(4, 0, -1));
    EXPECT_EQ(medal().GetProgress(0), 4);
    EXPECT_EQ(medal().GetProgress(2), Msg::kClaimedProgress);
}

TEST_F(NetTalentTest, AConditionRewardMarksItsEntryClaimed)
{
    Receive(Wire::G2U_MedalInfo{.level = 1, .cond1 = 2, .cond2 = 3, .cond3 = 4});
    // A changed count is stored without MedalRefresh, and so are the full medal info before it and
    // the refusal after it; hence the 0 refreshes below.
    Receive(Wire::G2U_MedalCond2Change{9});
    Receive(Wire::G2U_MedalCondRewardResult{1, -1});
    EXPECT_THAT(medal().taskCondProgress(), ElementsAre(2, 9, 4));
    EXPECT_EQ(medalRefreshes, 0);

    // The reward's type counts from 1 and the progress list from 0, so type 2 marks index 1. Type
    // 4 marks nothing but still raises the signal, which makes two refreshes.
    Receive(Wire::G2U_MedalCondRewardResult{2, 0});
    Receive(Wire::G2U_MedalCondRewardResult{4, 0});
    EXPECT_THAT(medal().taskCondProgress(), ElementsAre(2, -1, 4)) << "type 4 names no condition";
    EXPECT_EQ(medalRefreshes, 2);
    Receive(Wire::G2U_MedalCondRewardResult{3, 0});
    EXPECT_THAT(medal().taskCondProgress(), ElementsAre(2, -1, -1)) << "type 3 names the last";
    Receive(Wire::G2U_MedalCondRewardResult{1, 0});
    EXPECT_THAT(medal().taskCondProgress(), ElementsAre(-1, -1, -1)) << "type 1 names the first";

    // Climbing a level starts the conditions over, claimed ones included: from three times -1 to
    // three times 0.
    Receive(Wire::G2U_MedalUpLvResult{0});
    EXPECT_EQ(medal().medalInfo()->m_level, 2);
    EXPECT_THAT(medal().taskCondProgress(), ElementsAre(0, 0, 0));
    // Gives the first count a value other than 0, so that the zeros after Init prove a reset.
    Receive(Wire::G2U_MedalCond1Change{7});
    medal().Init();
    EXPECT_FALSE(medal().medalInfo());
    EXPECT_THAT(medal().taskCondProgress(), ElementsAre(0, 0, 0)) << "a new login has counted nothing yet";
}

} // namespace
