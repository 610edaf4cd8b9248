/*
 * Tests how the client keeps gacha state: the free-draw times of each gacha and a draw count
 * shared by each count group. A snapshot replaces everything held, a successful draw updates one
 * gacha and its group and is passed on by signal, and a refusal only shows a tip. Requests are
 * checked by the message they send.
 */
#include "devserver/wire/GachaWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetGacha.h"
#include "game/messages/GachaMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/GachaSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kNow = 1'700'000'000;

/// Gachas 1 and 2 count in group 4, gacha 3 in group 200; gacha 1 is paid for with item 3001 in place.
class NetGachaTest : public ManagerTest {
protected:
    NetGachaTest()
    {
        // The tip for too few items is built through three tables: gacha 1 names item 3001, whose
        // name is text 7001, "Scrolls".
        LoadTables({{"Gacha", "id,count_group,replace_1\n1,4,3001 5\n2,4,\n3,200,\n"},
                    {"Item", "id,name\n3001,7001\n"},
                    {"texts", "id,en\n1010024,Not open\n1010026,Too few {0}\n7001,Scrolls\n"}});
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
        NetGacha::Create();
        Sig().Gacha.GachaSuccess.Add(this,
                                     [this](const Msg::G2U_GachaLotterySuccess& msg) { draws.push_back(msg.m_cfgId); });
    }
    ~NetGachaTest() override { NetGacha::Destroy(); }

    static NetGacha& gacha() { return NetGacha::sharedInstance(); }

    std::vector<int32_t> draws;
};

TEST_F(NetGachaTest, ADrawSetsTheTimeOfItsFreeKindAndTheCountOfItsGroup)
{
    struct Case {
        int32_t cfgId;
        int8_t type;
        int32_t count, single, more;
    };
    // The message's count replaces the group's, so 11 follows 10 and is not added to it. Gachas 1
    // and 2 write to the same count, and despite its name GetGachaCountByCfgId takes the group,
    // here 4.
    for (const Case c : {Case{1, 0, 10, kNow, 0}, Case{1, 1, 11, kNow, 0}, Case{2, 3, 37, 0, kNow}}) {
        SCOPED_TRACE(int{c.type});
        Receive(Wire::G2U_GachaLotterySuccess{c.cfgId, c.type, {7, 8}, c.count});
        EXPECT_EQ(gacha().GetGachaInfo(c.cfgId).m_singleFreeTime, c.single);
        EXPECT_EQ(gacha().GetGachaInfo(c.cfgId).m_moreFreeTime, c.more);
        EXPECT_EQ(gacha().GetGachaCountByCfgId(4), c.count);
    }
    EXPECT_EQ(draws, (std::vector<int32_t>{1, 1, 2}));
}

TEST_F(NetGachaTest, AGroupAbove127IsOneGroupWhicheverWayItsByteIsRead)
{
    // As a signed byte 200 becomes -56. Both forms must lead to the same entry, because the
    // message and the table give the group in different types.
    Receive(Wire::G2U_GachaInfo{{{1, 5, 6}}, {{static_cast<int8_t>(200), 9}}});
    EXPECT_EQ(gacha().GetGachaCountByCfgId(200), 9);
    EXPECT_EQ(gacha().GetGachaGroupInfo(static_cast<int8_t>(200)).m_count, 9);
    Receive(Wire::G2U_GachaLotterySuccess{3, 2, {}, 12});
    EXPECT_EQ(gacha().GetGachaCountByCfgId(200), 12);
    EXPECT_EQ(gacha().GetGachaInfo(1).m_singleFreeTime, 5);

    // A login's reset forgets the last account's draws before the new account's snapshot comes.
    gacha().Init();
    EXPECT_EQ(gacha().GetGachaCountByCfgId(200), 0);
    EXPECT_EQ(gacha().GetGachaInfo(1).m_singleFreeTime, 0);

    Receive(Wire::G2U_GachaInfo{{{1, 5, 6}}, {{static_cast<int8_t>(200), 9}}});
    // An empty snapshot clears the count and the times, which shows that a snapshot is not merged
    // into what is held.
    Receive(Wire::G2U_GachaInfo{});
    EXPECT_EQ(gacha().GetGachaCountByCfgId(200), 0);
    EXPECT_EQ(gacha().GetGachaInfo(1).m_singleFreeTime, 0);
}

TEST_F(NetGachaTest, RefusalsShowTheirTipsAndChangeNothing)
{
    for (const int8_t result : {int8_t{-2}, int8_t{-4}, int8_t{-7}}) {
        Receive(Wire::G2U_GachaLotteryFaield{1, result});
    }
    // Gacha 2 has no item in place and gacha 9 no row, so neither has a name to put into {0} and
    // no tip is shown for them.
    Receive(Wire::G2U_GachaLotteryFaield{2, -4});
    Receive(Wire::G2U_GachaLotteryFaield{9, -4});
    EXPECT_EQ(log.Take("Not open"), 1);
    EXPECT_EQ(log.Take("Too few Scrolls"), 1) << "only gacha 1 names an item in place, and gacha 9 has no row";
    EXPECT_EQ(gacha().GetGachaCountByCfgId(4), 0);
    EXPECT_TRUE(draws.empty());

    gacha().RequestGachaLottery(2, 4);
    const auto sent = TakeSent<Wire::U2G_GachaLottery>().at(0);
    EXPECT_EQ(sent.cfgId, 2);
    EXPECT_EQ(sent.type, 4);
}

} // namespace
