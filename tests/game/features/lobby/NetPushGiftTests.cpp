/*
 * Checks when the push gift manager proposes an offer, which offers count as on show and how long
 * they stay so. TryPushGift weighs an offer's row, condition, group, cool-down, pushes and the
 * room left, then sends a proposal; the offer is on show only once the server's success result
 * arrives, which the tests feed in through Shown. Records come from these results, from a snapshot
 * and from condition counts, and they are shared by all the checks. Server time is set by hand, so
 * each test moves it before asking again.
 */
#include "devserver/wire/PushGiftWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/PushGiftMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using Msg::GiftState;

namespace {

constexpr int32_t kStart = 1'000'000;
constexpr int32_t kHour = 3600;

/// Offers 1 and 2 share group 1, 3 and 4 have groups of their own; each is on show for 2 hours and cools down for 5.
/// Offer 4 needs condition 9 (a count of 3); offer 5 is never proposed.
class NetPushGiftTest : public ManagerTest {
protected:
    NetPushGiftTest()
    {
        // At most two offers are on show at once, by PushMaxNum. Row "1,2,1,5,3," reads as offer
        // 1, shown for 2 hours, in group 1, cooling down for 5 hours, with 3 pushes and no
        // condition. Offer 6 is like offer 3 but in a group of its own.
        LoadTables({{"Global", "id,clint_value_1\nPushMaxNum,2\n"},
                    {"Cond", "id,type,count\n9,40,3\n"},
                    {"Push", "id,duration,group_id,push_cd,push_count,push_cond\n1,2,1,5,3,\n2,2,1,5,3,\n"
                             "3,2,3,5,3,\n4,2,4,5,3,9\n5,2,5,5,0,\n6,2,6,5,3,\n"}});
        GameTime::SetServerTime(kStart);
        NetPushGift::Create();
    }
    ~NetPushGiftTest() override { NetPushGift::Destroy(); }

    static NetPushGift& gifts() { return NetPushGift::sharedInstance(); }
    // Plays the server's success answer, which starts the offer's show at the current server time;
    // it needs no proposal before it.
    void Shown(int32_t id) { Receive(Wire::G2U_PushGiftResult{id, static_cast<int8_t>(GiftState::PushSuccess)}); }
    // Takes the requests sent since the last call, so each check sees only new ones. A state of 1
    // is a proposal, and -1 tells the server that the offer was held back.
    std::vector<int8_t> SentStates()
    {
        std::vector<int8_t> states;
        for (const auto& sent : TakeSent<Wire::U2G_PushGift>()) {
            states.push_back(sent.state);
        }
        return states;
    }
};

TEST_F(NetPushGiftTest, AnOfferIsProposedWhileThereIsRoomAndNoneOfItsGroupIsOnShow)
{
    EXPECT_FALSE(gifts().TryPushGift(5)) << "never proposed";
    EXPECT_FALSE(gifts().TryPushGift(4)) << "its condition is not met";
    EXPECT_FALSE(gifts().TryPushGift(404)) << "no such offer";
    EXPECT_TRUE(SentStates().empty());
    // A record of an offer that the tables no longer hold is on show for no group.
    Receive(Wire::G2U_PushGiftInfo{.list = {{404, 1, kStart, 1, {}}}});
    EXPECT_TRUE(gifts().TryPushGift(1));
    EXPECT_EQ(SentStates(), std::vector<int8_t>{1});
    Shown(1);
    EXPECT_EQ(gifts().GetGiftInfo(1)->m_count, 1);
    EXPECT_EQ(windows().opened, std::vector<std::string>{"PushGiftWindow"}) << "the offer on show pops up";

    // Being held back by its group is reported to the server with -1 and starts offer 2's own
    // cool-down, so three hours later it is still refused, though offer 1 has ended, and this time
    // nothing is sent.
    EXPECT_FALSE(gifts().TryPushGift(2)) << "offer 1 of its group is on show";
    EXPECT_EQ(SentStates(), std::vector<int8_t>{-1});
    GameTime::SetServerTime(kStart + 3 * kHour);
    EXPECT_FALSE(gifts().TryPushGift(2)) << "within the cool-down of its refusal";
    EXPECT_TRUE(SentStates().empty());

    EXPECT_TRUE(gifts().TryPushGift(3));
    Shown(3);
    EXPECT_TRUE(gifts().TryPushGift(6)) << "offer 1 ended after 2 hours";
    Shown(6);
    GameTime::SetServerTime(kStart + 3 * kHour + 10);
    EXPECT_FALSE(gifts().TryPushGift(1)) << "two are on show";
    // The two requests are the proposals of offers 3 and 6; the attempt at offer 1 sent nothing.
    EXPECT_TRUE(SentStates().size() == 2U);
}

/// An offer that a lacking item brings up waits for that item to run short; the lobby's look proposes the others.
TEST_F(NetPushGiftTest, TheLobbysLookProposesOnlyTheOffersThatNoLackingItemBringsUp)
{
    // Offer 7 names an item in itme_lack and has room, a free group and no condition, so that item
    // alone keeps it out of the proposals.
    LoadTables(
        {{"Global", "id,clint_value_1\nPushMaxNum,2\n"},
         {"Push", "id,duration,group_id,push_cd,push_count,push_cond,itme_lack\n3,2,3,5,3,,\n7,2,7,5,3,,501\n"}});
    EXPECT_TRUE(gifts().TryPushOffers());
    std::vector<int32_t> proposed;
    for (const auto& sent : TakeSent<Wire::U2G_PushGift>()) {
        proposed.push_back(sent.cfgId);
    }
    EXPECT_EQ(proposed, std::vector<int32_t>{3});
}

TEST_F(NetPushGiftTest, AnOfferWaitsOutItsWholeCoolDownAndForRoomOnShow)
{
    EXPECT_TRUE(gifts().TryPushGift(3));
    Shown(3);
    // Five hours after the push is still within the cool-down; one second more ends it.
    GameTime::SetServerTime(kStart + 5 * kHour);
    EXPECT_FALSE(gifts().TryPushGift(3)) << "the cool-down's last second";
    GameTime::SetServerTime(kStart + 5 * kHour + 1);
    EXPECT_TRUE(gifts().TryPushGift(3));
    Shown(3);
    EXPECT_TRUE(gifts().TryPushGift(6));
    Shown(6);
    // Offer 1 was never pushed here and its group is free, so only the lack of room refuses it.
    // Such a refusal sends nothing, which leaves the three proposals below.
    EXPECT_FALSE(gifts().TryPushGift(1)) << "two are on show, as many as the setting allows";
    EXPECT_EQ(SentStates(), (std::vector<int8_t>{1, 1, 1}));
}

TEST_F(NetPushGiftTest, AnOfferIsOnShowUpToItsLastPushAndNotPastIt)
{
    // Each entry gives the offer, its state, the time of its push, the number of pushes so far and
    // its condition counts. Both offers allow three pushes, so a count of 3 is still on show and a
    // count of 4 is not.
    Receive(Wire::G2U_PushGiftInfo{.list = {{3, 1, kStart, 3, {}}, {6, 1, kStart, 4, {}}}});
    const auto valid = gifts().GetAllValidGift();
    ASSERT_EQ(valid.Count(), 1);
    EXPECT_EQ(valid[0]->m_cfgId, 3) << "its third push of three";
}

TEST_F(NetPushGiftTest, OnlyAnOfferPushedWithSuccessIsOnShow)
{
    // All five were pushed at the current time, so none is left out for having ended. Offer 5 has
    // a push_count of 0, which sets no limit here, and its nine pushes do not remove it.
    Receive(Wire::G2U_PushGiftInfo{.list = {{1, -1, kStart, 1, {}},
                                            {3, 1, kStart, 1, {}},
                                            {6, 2, kStart, 1, {}},
                                            {404, 1, kStart, 1, {}},
                                            {5, 1, kStart, 9, {}}}});
    const auto valid = gifts().GetAllValidGift();
    ASSERT_EQ(valid.Count(), 2);
    EXPECT_EQ(valid[0]->m_cfgId, 3) << "neither the refused one, nor the one bought, nor one without its row";
    EXPECT_EQ(valid[1]->m_cfgId, 5) << "an offer that the client never proposes has no last push";
}

TEST_F(NetPushGiftTest, AnOfferIsProposedNoMoreOnceItsPushesAreSpent)
{
    struct Case {
        int32_t pushes;
        bool proposed;
    };
    for (const Case& c : {Case{2, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.pushes);
        // A snapshot does not replace a record already held, so without this reset the later cases
        // would still run on the first count of 2.
        gifts().Init();
        // Its last show ended long ago, past its cool-down.
        Receive(Wire::G2U_PushGiftInfo{.list = {{3, 1, kStart - 10 * kHour, c.pushes, {}}}});
        EXPECT_EQ(gifts().TryPushGift(3), c.proposed) << "three pushes in all";
    }
    // An offer of a negative count of pushes has no last one.
    LoadTables({{"Push", "id,duration,group_id,push_cd,push_count,push_cond\n7,2,7,5,-1,\n"}});
    // A push_count of -1 lets the offer be proposed even after 50 pushes, unlike 0, which keeps it
    // from being proposed at all.
    gifts().Init();
    Receive(Wire::G2U_PushGiftInfo{.list = {{7, 1, kStart - 10 * kHour, 50, {}}}});
    EXPECT_TRUE(gifts().TryPushGift(7));
}

/// The lobby holds back what it has to present while an offer is being pushed; a refused one lets it look again.
TEST_F(NetPushGiftTest, AnOfferThatTheServerRefusesLetsTheLobbyLookForWhatOpened)
{
    UnlockManager::Create();
    UnlockManager::sharedInstance().UI_Init = true;
    int32_t looks = 0;
    // Only a mask being shown counts as a look; hiding it adds nothing.
    Sig().Main.ShowMask.Add(this, [&looks](bool isShow) { looks += isShow ? 1 : 0; });
    Receive(Wire::G2U_PushGiftResult{3, static_cast<int8_t>(GiftState::PushFailed)});
    EXPECT_EQ(looks, 1);
    Shown(6);
    EXPECT_EQ(looks, 1) << "an offer on show pops up instead";
    UnlockManager::Destroy();
}

TEST_F(NetPushGiftTest, TheTimeLeftIsThatOfTheFirstToEnd)
{
    // Offer 3 runs from kStart to 2 hours after it, offer 6 from 1 hour to 3 hours after it. At
    // 120 seconds before the second hour the nearer end is offer 3's, so 120 is returned and not
    // 3720.
    Shown(3);
    GameTime::SetServerTime(kStart + kHour);
    Shown(6);
    GameTime::SetServerTime(kStart + 2 * kHour - 120);
    EXPECT_EQ(gifts().GetPushTime(), 120);
    EXPECT_EQ(gifts().GetAllValidGift().Count(), 2);
    // The end itself is already outside the show, so offer 3 is gone at exactly two hours and
    // offer 6 has one hour left.
    GameTime::SetServerTime(kStart + 2 * kHour);
    EXPECT_EQ(gifts().GetAllValidGift().Count(), 1) << "offer 3 has ended";
    EXPECT_EQ(gifts().GetPushTime(), kHour);
    // Buying takes the offer off show at once, without waiting for an answer, and with none on
    // show the time left is 0.
    gifts().BuyGift(6);
    EXPECT_EQ(gifts().GetPushTime(), 0);

    // The first to end, wherever it stands among the offers.
    gifts().Init();
    // Offer 6 is listed first but ends an hour later, so taking the first entry's time would give
    // 3720.
    Receive(Wire::G2U_PushGiftInfo{.list = {{6, 1, kStart + kHour, 1, {}}, {3, 1, kStart, 1, {}}}});
    GameTime::SetServerTime(kStart + 2 * kHour - 120);
    EXPECT_EQ(gifts().GetPushTime(), 120);
}

TEST_F(NetPushGiftTest, TheServersProgressOrTheSnapshotDoesNotReplaceWhatIsHeld)
{
    // Condition 9 needs a count of 3. The counts 2 and then 1 would reach it if they were added
    // up, so the second check fails only when each message sets the count.
    Receive(Wire::G2U_PushCondChange{4, {9, 2}});
    EXPECT_FALSE(gifts().CheckPushCond(4, 9));
    Receive(Wire::G2U_PushCondChange{4, {9, 1}});
    EXPECT_FALSE(gifts().CheckPushCond(4, 9)) << "the server's count is the count, not one to add";
    Receive(Wire::G2U_PushCondChange{4, {9, 3}});
    EXPECT_TRUE(gifts().CheckPushCond(4, 9));
    EXPECT_EQ(gifts().GetGiftInfo(4)->m_cond.Count(), 1) << "the entry is updated, not added";
    EXPECT_FALSE(gifts().CheckPushCond(4, 77)) << "no Cond row";
    EXPECT_TRUE(gifts().TryPushGift(4));

    // The push result makes a record of offer 2 with one push. The snapshot's nine pushes for it
    // are ignored, while offer 3, not held yet, is taken from it.
    Shown(2);
    Receive(Wire::G2U_PushGiftInfo{.list = {{2, 0, 0, 9, {}}, {3, 1, kStart, 1, {}}}});
    EXPECT_EQ(gifts().GetGiftInfo(2)->m_count, 1) << "the push result's record stays";
    EXPECT_EQ(gifts().GetGiftInfo(3)->m_count, 1);
}

// A push starts its offer's conditions again: what the server counted before it is spent.
TEST_F(NetPushGiftTest, APushSpendsTheCountsOfItsConditions)
{
    Receive(Wire::G2U_PushCondChange{4, {9, 3}});
    ASSERT_TRUE(gifts().CheckPushCond(4, 9));
    // The successful push resets the count of 3, so the condition has to be met afresh before
    // offer 4 can be proposed again.
    Shown(4);
    EXPECT_FALSE(gifts().CheckPushCond(4, 9));
}

// Without a count of the server's, a condition is what the player has now.
TEST_F(NetPushGiftTest, AConditionTheServerHasNotCountedIsWhatThePlayerHas)
{
    // No count is received for offer 4, so the condition falls back to the player's level: 4 falls
    // short of the 5 needed, and 5 meets it.
    LoadTables({{"Cond", "id,type,count\n9,2,5\n"}, {"Push", "id,duration,push_count,push_cond\n4,2,3,9\n"}});
    NetPlayer::Create();
    for (const int32_t level : {4, 5}) {
        SCOPED_TRACE(level);
        NetPlayer::sharedInstance().playerData().level = level;
        EXPECT_EQ(gifts().CheckPushCond(4, 9), level >= 5);
    }
    NetPlayer::Destroy();
}

// The lobby's look proposes every offer that has room, not only the first.
TEST_F(NetPushGiftTest, TheLobbysLookProposesEveryOfferThatHasRoom)
{
    LoadTables({{"Global", "id,clint_value_1\nPushMaxNum,2\n"},
                {"Push", "id,duration,group_id,push_cd,push_count,push_cond\n3,2,3,5,3,\n6,2,6,5,3,\n"}});
    // Neither offer is on show until the server answers, and the two just fit the limit of 2, so
    // one look sends both.
    EXPECT_TRUE(gifts().TryPushOffers());
    EXPECT_EQ(SentStates(), (std::vector<int8_t>{1, 1}));
}

} // namespace
