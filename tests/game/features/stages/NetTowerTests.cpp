/*
 * Drives the tower manager with server messages and checks the next floor, the rewards, the counts
 * of climbs and sweeps, the tips for refusals and the paged ranking. The fixture loads the floors
 * and the ranking's size, creates the manager and records each end signal as a result with its
 * number of rewards. Rewards come from the floor table, while the ranking is put together from
 * pages that may arrive out of order.
 */
#include "devserver/wire/TowerWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/NetTower.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/TowerSignals.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Floors 1 to 3; floor 2 gives items 101 and 301, its second pair having no count. The ranking has 50 places, 20 to
/// a page.
class NetTowerTest : public ManagerTest {
protected:
    NetTowerTest()
    {
        // Fifty places at 20 to a page make three pages, the last with 10 entries.
        LoadTables({{"Global", "id,clint_value_1\nTowerRankNum,50\nTowerRankPageNum,20\n"},
                    {"TowerMaps", "id,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num\n1,0,0,0,0,0,0\n"
                                  "2,101,5,201,0,301,1\n3,0,0,0,0,0,0\n"}});
        NetTower::Create();
        // Tower ends arrive on the main stages' signal; the second number of each pair counts
        // reward entries, not item amounts.
        Sig().MainStage.StageMainEnd.Add(this,
                                         [this](int32_t result, const OrvenKit::List<Engine::Shared<Msg::Item>>& list) {
                                             ends.emplace_back(result, list.Count());
                                         });
    }
    ~NetTowerTest() override { NetTower::Destroy(); }

    static NetTower& tower() { return NetTower::sharedInstance(); }

    /// A page of `count` entries whose codes are page * 100 and on.
    void Page(uint8_t page, int32_t count, int32_t allNum = 50)
    {
        // Callers count pages from 1, so page 3 has codes from 300. The own place is 7 on every
        // page, while allNum is the size of the whole ranking, not of this page.
        Wire::G2U_TowerStageRank rank{.page = page, .allNum = allNum, .ownTop = 7};
        for (int32_t i = 0; i < count; ++i) {
            rank.rankList.push_back({.code = page * 100 + i});
        }
        Receive(rank);
    }

    std::vector<uint8_t> PagesSent()
    {
        // Taking the requests empties the queue, so each call shows only the pages asked for since
        // the last.
        std::vector<uint8_t> pages;
        for (const auto& request : TakeSent<Wire::U2G_TowerStageRank>()) {
            pages.push_back(request.page);
        }
        return pages;
    }

    std::vector<std::pair<int32_t, int32_t>> ends;
};

TEST_F(NetTowerTest, TheNextFloorStopsAtTheTop)
{
    struct Case {
        int32_t cleared, next;
    };
    // The next floor is the cleared one plus 1, held at the highest row: clearing 3 gives 3, not
    // 4.
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{3, 3}}) {
        SCOPED_TRACE(c.cleared);
        Receive(Wire::G2U_TowerInfo{c.cleared, 0, 0});
        EXPECT_EQ(tower().GetTowerChallengeId(), c.next);
    }
    const auto rewards = NetTower::GetTowerReward(2);
    // The pair without a count is skipped and leaves no hole, so item 301 moves up to index 1.
    ASSERT_EQ(rewards.Count(), 2);
    EXPECT_EQ(rewards[0]->m_cfgId, 101);
    EXPECT_EQ(rewards[1]->m_cfgId, 301);
}

TEST_F(NetTowerTest, AFloorsRewardsAreEachOfItsItemsInItsOwnCount)
{
    LoadTables({{"TowerMaps", "id,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num,item_4,item_4_num\n"
                              "2,101,5,201,30,202,1,205001,7\n"}});
    std::vector<std::pair<int32_t, int32_t>> listed;
    for (const auto& item : NetTower::GetTowerReward(2)) {
        listed.emplace_back(item->m_cfgId, item->m_num);
    }
    EXPECT_EQ(listed, (std::vector<std::pair<int32_t, int32_t>>{{101, 5}, {201, 30}, {202, 1}, {205001, 7}}));
}

TEST_F(NetTowerTest, AClearedFloorIsRecordedEvenWithoutARecordAndBringsItsRewards)
{
    // No G2U_TowerInfo comes first, so the record has to be made by the clear itself. The message
    // holds just the floor and the result; the two rewards of the last end are looked up in the
    // table.
    for (const int8_t result : {int8_t{-13}, int8_t{-1}, int8_t{1}}) {
        Receive(Wire::G2U_TowerStageEndResult{2, result});
    }
    EXPECT_EQ(ends, (std::vector<std::pair<int32_t, int32_t>>{{-13, 0}, {-1, 0}, {1, 2}}));
    EXPECT_EQ(log.Take(LoggedWords<Msg::TowerEndRefusal>(Msg::TowerEndRefusal::kCheating)), 1);
    EXPECT_EQ(tower().GetTowerInfo().m_id, 2);
    EXPECT_EQ(tower().GetTowerInfo().m_challengeCount, 0);

    Receive(Wire::G2U_TowerStageBeginResult{3, -3});
    Receive(Wire::G2U_TowerStageBeginResult{3, -1});
    Receive(Wire::G2U_TowerStageBeginResult{3, 0});
    EXPECT_EQ(log.Take(LoggedWords<Msg::TowerBeginRefusal>(Msg::TowerBeginRefusal::kWrongFloor)), 1);
    // Of the three begins only the accepted one uses up a climb, taking the count from 0 to 1.
    EXPECT_EQ(tower().GetTowerInfo().m_challengeCount, 1);

    int32_t sweeps = 0;
    Sig().Tower.SweepResult.Add(this, [&] { ++sweeps; });
    Receive(Wire::G2U_TowerSweepResult{-4});
    Receive(Wire::G2U_TowerSweepResult{0});
    EXPECT_EQ(tower().GetTowerInfo().m_sweepCount, 1);
    // A refused sweep neither counts nor raises the signal.
    EXPECT_EQ(sweeps, 1);
    EXPECT_EQ(log.Take(LoggedWords<Msg::TowerSweepRefusal>(Msg::TowerSweepRefusal::kBagFull)), 1);
}

TEST_F(NetTowerTest, ARefusedClimbOrSweepSaysWhyWhereItsRefusalHasWords)
{
    LoadTables({{"texts", "id,en\n1010223,No such floor\n1010224,Not the next\n1010225,No climbs left\n"
                          "1010226,Nothing to sweep\n1010227,Too few diamonds\n"}});
    ShownTips tips;
    struct Case {
        int8_t result;
        std::string_view tip;
    };
    for (const Case& c : {Case{-1, "No such floor"}, Case{-2, "Not the next"}, Case{-4, "No climbs left"}}) {
        SCOPED_TRACE(int32_t{c.result});
        Receive(Wire::G2U_TowerStageBeginResult{3, c.result});
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    // Refusal -4 of a sweep has no words for the player and is only logged, which the last check
    // takes. For a climb the same number does have a tip, so the two sets of codes must not be
    // mixed.
    for (const Case& c : {Case{-1, "Nothing to sweep"}, Case{-3, "Too few diamonds"}, Case{-4, ""}}) {
        SCOPED_TRACE(int32_t{c.result});
        Receive(Wire::G2U_TowerSweepResult{c.result});
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    EXPECT_EQ(log.Take(LoggedWords<Msg::TowerSweepRefusal>(Msg::TowerSweepRefusal::kBagFull)), 1);
}

TEST_F(NetTowerTest, RankingPagesAreAskedForUntilTheRankingIsWhole)
{
    EXPECT_EQ(tower().GetOwnRank(), 0) << "unranked until a page tells the place";
    // Page 4 is not sent, as 50 places end on page 3. Page 2 is left out to make the gap that the
    // next step needs.
    for (const int32_t page : {1, 3, 4}) {
        tower().RequestTowerStageRank(page);
    }
    EXPECT_EQ(PagesSent(), (std::vector<uint8_t>{1, 3}));

    Page(1, 20);
    // Thirty entries are now held, but the list stops at the missing page; showing the third
    // straight after the first would put its players 20 places too high.
    Page(3, 10);
    std::vector<int32_t> codes;
    for (const auto& entry : tower().GetTowerRank()) {
        codes.push_back(entry->m_code);
    }
    EXPECT_EQ(codes.size(), 20U) << "two pages held: the first and nothing of the third";
    EXPECT_EQ(tower().GetOwnRank(), 7);
    tower().Init();
    EXPECT_EQ(tower().GetOwnRank(), 7) << "a login keeps the place until the next page";

    // Filling the gap brings the count to 20 + 20 + 10 = 50 at once, so page 3 was kept all along,
    // and Init did not drop the pages.
    Page(2, 20);
    EXPECT_EQ(tower().GetTowerRank().Count(), 50);
    tower().RequestTowerStageRank(3);
    EXPECT_THAT(PagesSent(), testing::IsEmpty()) << "all 50 are here";
    // Forgets the pages, so the ranking is no longer whole and page 1 can be asked for again.
    tower().ClearRank();
    tower().RequestTowerStageRank(1);
    EXPECT_EQ(PagesSent(), std::vector<uint8_t>{1});
}

} // namespace
