/*
 * Tests the client's view of a pack event that runs in cycles: which cycle is on, which of its
 * days today is, and which days of a pack are claimed. Messages handed to Receive set the
 * manager's state, and the tests then move the server's clock and read the answers, because cycle
 * and day follow from the start time and the clock, not from further messages. Claims are held per
 * pack index as bits of a byte, day n in bit n - 1. The tests share one clock and one log with the
 * manager, so the clock is set before each question.
 */
#include "devserver/wire/FireExpansionWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/messages/FireExpansionMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/FireExpansion.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kDay = 86400;
/// 23:00 of a day, in UTC, which is the server's zone here.
constexpr int32_t kStart = 20000 * kDay + 23 * 3600;

/// Cycle 1 has packs 1 and 2 at indexes 1 and 3; it runs 3000 s and pauses 1000 s before cycle 2, whose pack is 3.
class NetFireExpansionTest : public ManagerTest {
protected:
    NetFireExpansionTest()
    {
        // Pack 2 has the index 3, so a lookup that mixes up ids and indexes gives wrong answers in
        // these tests.
        LoadSampleTables(
            {{"FireExpansion", "id,group,index,finishTime,nextTime,next_group\n1,1,1,3000,1000,2\n2,1,3,3000,1000,"
                               "2\n3,2,1,3000,1000,1\n"}});
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kStart);
        NetFireExpansion::Create();
        Sig().Activity.FireExpantionChange.Add(this, [this] { ++changes; });
    }
    ~NetFireExpansionTest() override { NetFireExpansion::Destroy(); }

    static NetFireExpansion& fire() { return NetFireExpansion::sharedInstance(); }

    // Taking empties the list, so each call counts only the begins sent since the call before it.
    int32_t BeginsSent() { return static_cast<int32_t>(TakeSent<Wire::U2G_FireExpansionBegin>().size()); }

    // Plays the server's answer to a claim: result 0 is success, the negative ones used below are
    // refusals. `days` is one day's number counted from 1, not a set of bits.
    void Claimed(int32_t cfgId, int8_t days, int8_t result = 0)
    {
        Receive(Wire::G2U_FireExpansionRewardResult{cfgId, days, result});
    }

    /// Whether each of days 1 to 3 of a pack can still be claimed.
    static std::vector<bool> OpenDays(int32_t cfgId)
    {
        // The day argument counts from 0 here, while Claimed counts from 1: 0 asks for day 1.
        return {fire().IsCanGetFireExpansion(cfgId, 0), fire().IsCanGetFireExpansion(cfgId, 1),
                fire().IsCanGetFireExpansion(cfgId, 2)};
    }

    int32_t changes = 0;
};

TEST_F(NetFireExpansionTest, WithoutAStateTheFirstCycleIsDueAndNothingCanBeClaimed)
{
    // With no state the group falls back to 1 and its two packs are listed, but the day is 0, so
    // today's claim (-1 asks for today) is refused.
    EXPECT_EQ(fire().GetFireExpansionGroup(), 1);
    EXPECT_EQ(fire().GetDay(), 0);
    EXPECT_FALSE(fire().IsCanGetFireExpansion(1, -1));
    EXPECT_EQ(fire().GetFireExpansionInfo(1), nullptr);
    EXPECT_EQ(fire().GetFireExpansions().Count(), 2);
    fire().ReqFireExpansionBegin();
    EXPECT_EQ(BeginsSent(), 1);
}

TEST_F(NetFireExpansionTest, ACycleRunsThenPausesThenTheNextIsBegun)
{
    // A cycle's length is counted on the server's clock, whatever the zone of its days.
    GameTime::SetTimeZone(8 * 3600);
    Receive(Wire::G2U_FireExpansionBegin{1, kStart});
    struct Case {
        int32_t elapsed, group, begins, packs;
    };
    // Cycle 1 ends at 3000 s and the next is due at 3000 + 1000 = 4000 s; between them the group
    // is 0 and no pack is listed. A begin is asked for from 3000 s on, even when group 2 already
    // shows, as the server has not begun it yet.
    for (const Case c :
         {Case{0, 1, 0, 2}, Case{2999, 1, 0, 2}, Case{3000, 0, 1, 0}, Case{3999, 0, 1, 0}, Case{4000, 2, 1, 1}}) {
        SCOPED_TRACE(c.elapsed);
        GameTime::SetServerTime(kStart + c.elapsed);
        log.Take(GameTime::kNextDayLine);
        EXPECT_EQ(fire().GetFireExpansionGroup(), c.group);
        EXPECT_EQ(fire().GetFireExpansions().Count(), c.packs);
        fire().ReqFireExpansionBegin();
        EXPECT_EQ(BeginsSent(), c.begins);
    }
    // The second cycle runs by its own row, which comes after the first's, and then leads back to the first.
    Receive(Wire::G2U_FireExpansionBegin{2, kStart});
    // The clock goes back here, since cycle 2 is given the same start. Row 3 names group 1 as its
    // next, so at 4000 s the first cycle is due again.
    for (const auto [elapsed, group] : {std::pair(2999, 2), {3999, 0}, {4000, 1}}) {
        GameTime::SetServerTime(kStart + elapsed);
        log.Take(GameTime::kNextDayLine);
        EXPECT_EQ(fire().GetFireExpansionGroup(), group) << elapsed;
    }
}

TEST_F(NetFireExpansionTest, DaysCountFromTheMidnightBeforeTheStart)
{
    Receive(Wire::G2U_FireExpansionBegin{1, kStart});
    struct Case {
        int32_t elapsed, day;
    };
    // The start is 23:00, so midnight is 3600 s away and day 1 lasts only an hour; day 3 begins
    // one full day after that midnight, not 48 hours after the start.
    for (const Case c : {Case{1, 1}, Case{3599, 1}, Case{3601, 2}, Case{3600 + kDay, 2}, Case{3601 + kDay, 3}}) {
        SCOPED_TRACE(c.elapsed);
        GameTime::SetServerTime(kStart + c.elapsed);
        log.Take(GameTime::kNextDayLine);
        EXPECT_EQ(fire().GetDay(), c.day);
    }
    // The caller names only the pack. The manager adds today's day number, which is 3 at the clock
    // the last case left.
    fire().ReqFireExpansionReward(2);
    const auto sent = TakeSent<Wire::U2G_FireExpansionReward>().at(0);
    EXPECT_EQ(sent.cfgId, 2);
    EXPECT_EQ(sent.days, 3);
}

// On day 2 of the cycle, today's claim is the record's bit 1.
TEST_F(NetFireExpansionTest, APackIsWhollyClaimedOnlyWithAllThreeDaysAndTodayIsTheCyclesDay)
{
    GameTime::SetServerTime(kStart + 3601);
    log.Take(GameTime::kNextDayLine);
    struct Case {
        int8_t days;
        bool whole, today;
    };
    // Only the low three bits decide whether a pack is whole, so 0b1111 counts as 0b111 does. With
    // 0b101 bit 1 is clear: today is open though days 1 and 3 are taken.
    for (const Case c : {Case{0b111, true, false}, Case{0b1111, true, false}, Case{0b110, false, false},
                         Case{0b101, false, true}, Case{0b011, false, false}, Case{0, false, true}}) {
        SCOPED_TRACE(int{c.days});
        Receive(Wire::G2U_FireExpansion{.gorup = 1, .time = kStart, .info = {{1, c.days}}});
        EXPECT_EQ(fire().IsGetFireExpansion(1), c.whole);
        EXPECT_EQ(fire().IsCanGetFireExpansion(1, -1), c.today);
    }
}

TEST_F(NetFireExpansionTest, AClaimSetsItsDayOnlyOnSuccess)
{
    // The record's 3 is an index, so it belongs to pack 2. Its bit 3 lies beyond the three days
    // and closes none of them.
    Receive(Wire::G2U_FireExpansion{.gorup = 1, .time = kStart, .info = {{3, 0b1000}}});
    struct Case {
        int32_t cfgId;
        int8_t days, result;
        std::vector<bool> pack1, pack2;
        int32_t changes;
    };
    // The cases build on each other. Day 2 turns pack 2's 0b1000 into 0b1010, which leaves days 1
    // and 3 open; pack 1 has no record until its first successful claim makes one. Refusals and
    // the unknown pack 99 leave both the bits and the count of signals alone.
    const Case cases[] = {
        {2, 2, 0, {true, true, true}, {true, false, true}, 1},
        {1, 1, -5, {true, true, true}, {true, false, true}, 1},
        {1, 1, -3, {true, true, true}, {true, false, true}, 1},
        {1, 3, 0, {true, true, false}, {true, false, true}, 2},
        {2, 1, 0, {true, true, false}, {false, false, true}, 3},
        {2, 3, 0, {true, true, false}, {false, false, false}, 4},
        {99, 1, 0, {true, true, false}, {false, false, false}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cfgId << " " << int{c.days} << " " << int{c.result});
        Claimed(c.cfgId, c.days, c.result);
        EXPECT_EQ(OpenDays(1), c.pack1);
        EXPECT_EQ(OpenDays(2), c.pack2);
        EXPECT_EQ(changes, c.changes);
    }
    EXPECT_TRUE(fire().IsGetFireExpansion(2)) << "a fourth bit does not matter";
    EXPECT_FALSE(fire().IsGetFireExpansion(1));
    EXPECT_FALSE(fire().IsCanGetFireExpansion(3, 0)) << "another cycle";
    EXPECT_EQ(log.Take("no pack 99"), 1);
    Claimed(1, 8);
    EXPECT_FALSE(fire().IsCanGetFireExpansion(1, 7)) << "the eighth day is the record's last bit";
    // Days 0 and 9 have no bit in the byte. The signal is raised for them all the same, so with
    // day 8 the count goes from 4 to 7.
    Claimed(2, 0);
    Claimed(2, 9);
    EXPECT_EQ(OpenDays(2), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(changes, 7) << "days past the record are told, and change nothing";
}

TEST_F(NetFireExpansionTest, TheNextCyclesPacksAreNotClaimedByTheLastCyclesRecords)
{
    // Pack 3 of cycle 2 has the index of pack 1 of cycle 1, whose days are all claimed.
    Receive(Wire::G2U_FireExpansion{.gorup = 1, .time = kStart, .info = {{1, 0b111}}});
    // 4000 s is the end of the pause, so group 2 is current although the records held are still
    // those of cycle 1. A record must match by cycle as well as by index, or pack 3 would pass for
    // claimed.
    GameTime::SetServerTime(kStart + 4000);
    log.Take(GameTime::kNextDayLine);
    ASSERT_EQ(fire().GetFireExpansionGroup(), 2);
    EXPECT_TRUE(fire().IsGetFireExpansion(1));
    EXPECT_FALSE(fire().IsGetFireExpansion(3));
    EXPECT_EQ(fire().GetFireExpansionInfo(3), nullptr);
}

TEST_F(NetFireExpansionTest, ARefusedClaimIsToldInThePlayersLanguage)
{
    Receive(Wire::G2U_FireExpansion{.gorup = 1, .time = kStart, .info = {}});
    ShownTips tips;
    struct Case {
        OrvenKit::Language language;
        int8_t result;
        std::vector<std::string> tips;
    };
    const Case cases[] = {
        {OrvenKit::Language::en, -1, {"There is no such pack."}},
        {OrvenKit::Language::en, -2, {"This pack is not of the current round."}},
        {OrvenKit::Language::en, -3, {}},
        {OrvenKit::Language::en, -4, {"Claimed already."}},
        {OrvenKit::Language::en, -5, {"That day has not come yet."}},
        {OrvenKit::Language::en, -6, {"The bag is full."}},
        {OrvenKit::Language::zh, -5, {"天数不到"}},
        {OrvenKit::Language::zh, -6, {"背包已满"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.result});
        // The language is set before the answer arrives, because the tip is worded then: -5 gives
        // English in one case and Chinese in another.
        DBConfig::Language::SetCurrent(c.language);
        Claimed(1, 1, c.result);
        EXPECT_EQ(tips.Take(), c.tips);
        EXPECT_EQ(OpenDays(1), (std::vector<bool>{true, true, true})) << "nothing is claimed";
    }
}

TEST_F(NetFireExpansionTest, ABeginDropsTheClaimsAndAClaimBeforeAnyStateIsOnlyLogged)
{
    // No record is made up for a claim that comes before any state, since its cycle and start are
    // unknown.
    Claimed(1, 1);
    EXPECT_EQ(log.Take("before G2U_FireExpansion"), 1);
    EXPECT_EQ(changes, 1) << "the window still hears of it";
    EXPECT_FALSE(fire().fireExpansion());

    Receive(Wire::G2U_FireExpansion{.gorup = 1, .time = kStart, .info = {{1, 0b111}}});
    EXPECT_TRUE(fire().IsGetFireExpansion(1));
    // A begin of the same cycle with a new start still clears the claims. It raises the signal
    // once, while the snapshot before it raises none, so the count goes from 1 to 2.
    Receive(Wire::G2U_FireExpansionBegin{1, kStart + 10});
    EXPECT_FALSE(fire().IsGetFireExpansion(1));
    EXPECT_EQ(changes, 2);
    fire().Init();
    EXPECT_FALSE(fire().fireExpansion());
}

} // namespace
