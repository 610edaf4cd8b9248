#include "devserver/game/features/Items.h"
#include "devserver/game/features/Leaders.h"
#include "devserver/wire/GachaWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/GachaMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/signals/GachaSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kTicket = 208001;
constexpr int32_t kShard = 2201;
constexpr int32_t kForge = 1;
constexpr int32_t kStar = 2;

/// The gacha manager against the development server, on the sample's tables: the forge draw takes a ticket or 100
/// diamonds, ten tickets or 900, and here yields gold or ore; the star draw yields only its rarest pool, the rogue,
/// who comes as ten shards once owned.
class GachaServerTest : public ManagerTest {
protected:
    GachaServerTest()
    {
        LoadSampleTables(
            {{"GachaPond", "id,group_id,count\n1,101,1\n2,102,1\n3,201,0\n4,202,0\n5,203,1\n"},
             {"GachaAward", "id,group_id,type_id,type_num,show_vfx_type\n1001,101,201,500,0\n"
                            "1002,102,206001,1,1\n2001,201,201,1,0\n2003,202,201,1,0\n2005,203,2404,1,1\n"}});
        NetPlayer::Create();
        NetItem::Create();
        NetGacha::Create();
        LogIn();
        Sig().Gacha.GachaSuccess.Add(this, [this](const Msg::G2U_GachaLotterySuccess& msg) {
            awards = static_cast<int32_t>(msg.m_awardList.Count());
        });
        Sig().Gacha.GachaFailed.Add(this, [this](int32_t) { ++refusals; });
    }
    ~GachaServerTest() override
    {
        NetGacha::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }
    void Give(std::vector<Wire::Item> items)
    {
        OnServer([&items](DevServer::Player& player) { DevServer::Give(player, items, DevServer::kNoItemReason); });
        Exchange();
    }

    int32_t awards = 0;
    int32_t refusals = 0;
};

TEST_F(GachaServerTest, ADrawPaysATicketElseItsPriceAndCountsInItsGroup)
{
    struct Case {
        std::string_view name;
        int8_t type;
        int32_t tickets, diamonds;
        int32_t awards, ticketsLeft, diamondsLeft;
    };
    const Case cases[] = {
        {"one for a ticket", 1, 1, 100, 1, 0, 100},
        {"one for diamonds, without a ticket", 1, 0, 100, 1, 0, 0},
        {"one for its price", 2, 1, 100, 1, 1, 0},
        {"ten for ten tickets", 4, 10, 0, 10, 0, 0},
        {"ten for diamonds", 5, 10, 900, 10, 10, 0},
        {"ten, short", 5, 0, 899, 0, 0, 899},
        {"a free draw that the gacha has not", 0, 0, 0, 0, 0, 0},
    };
    int32_t drawn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnServer([](DevServer::Player& player) {
            DevServer::Pay(
                player, {{kTicket, DevServer::Held(player, kTicket)}, {kDiamonds, DevServer::Held(player, kDiamonds)}},
                DevServer::kNoItemReason);
        });
        Give({{kTicket, c.tickets}, {kDiamonds, c.diamonds}});
        awards = 0;
        const int32_t refused = refusals;
        NetGacha::sharedInstance().RequestGachaLottery(kForge, c.type);
        Exchange();
        log.Clear();
        EXPECT_EQ(awards, c.awards);
        EXPECT_EQ(refusals - refused, c.awards == 0 ? 1 : 0);
        EXPECT_EQ(Held(kTicket), c.ticketsLeft);
        EXPECT_EQ(Held(kDiamonds), c.diamondsLeft);
        drawn += c.awards;
        EXPECT_EQ(NetGacha::sharedInstance().GetGachaCountByCfgId(1), drawn);
    }
    LogIn();
    EXPECT_EQ(NetGacha::sharedInstance().GetGachaCountByCfgId(1), drawn) << "kept, and told at the login";
}

TEST_F(GachaServerTest, ALeaderDrawnTwiceComesTheSecondTimeAsWhatItBreaksDownInto)
{
    Give({{kDiamonds, 600}});
    NetGacha::sharedInstance().RequestGachaLottery(kStar, 2);
    Exchange();
    bool isObtained = false;
    OnServer([&isObtained](DevServer::Player& player) {
        isObtained = player.State<DevServer::Leaders>().obtained.contains(4);
    });
    EXPECT_TRUE(isObtained);
    EXPECT_EQ(Held(kShard), 0);
    NetGacha::sharedInstance().RequestGachaLottery(kStar, 2);
    Exchange();
    EXPECT_EQ(Held(kShard), 10);
    EXPECT_EQ(Held(kDiamonds), 0);
}

TEST_F(GachaServerTest, EachAwardIsPaidInItsCountAndAFreeDrawWaitsItsHour)
{
    // Every award of the forge draw is 500 gold, and its single draw is free once an hour. The draw's own window shows
    // the awards: the window of the gains does not open.
    LoadSampleTables(
        {{"Gacha", "id,count_1,count_2,replace_1,replace_2,cost_1,cost_2,count_group,count_limt,pond_show,adv_1\n"
                   "1,1,10,208001 1,208001 10,202 100,202 900,1,500,101 102,3600\n"},
         {"GachaAward", "id,group_id,type_id,type_num,show_vfx_type\n1001,101,201,500,0\n1002,102,201,500,0\n"}});
    Give({{kTicket, 10}});
    struct Case {
        std::string_view name;
        int8_t type;
        int32_t later;
        int32_t awards, gold;
    };
    const Case cases[] = {
        {"a free one", 0, 0, 1, 500},
        {"a free one again at once", 0, 0, 0, 500},
        {"ten for ten tickets", 4, 0, 10, 500 + 5000},
        {"a free one a second short of the hour", 0, 3599, 0, 5500},
        {"a free one at the hour", 0, 1, 1, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(c.later);
        awards = 0;
        windows().opened.clear();
        NetGacha::sharedInstance().RequestGachaLottery(kForge, c.type);
        Exchange();
        log.Clear();
        EXPECT_EQ(awards, c.awards);
        EXPECT_EQ(Held(kGold), c.gold);
        EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0);
    }
    EXPECT_EQ(Held(kTicket), 0);
}

TEST_F(GachaServerTest, ALoginAndAnAskTellWhenEachFreeDrawWasTakenAndTheDrawsOfEachGroup)
{
    // Each draw's single draw is free once an hour, its ten once in two: the forge's both are taken, the star's single.
    LoadSampleTables(
        {{"Gacha", "id,count_1,count_2,replace_1,replace_2,cost_1,cost_2,count_group,count_limt,pond_show,adv_1,adv_2\n"
                   "1,1,10,208001 1,208001 10,202 100,202 900,1,500,101 102,3600,7200\n"
                   "2,1,10,208002 1,208002 10,202 300,202 2700,2,500,201 202 203,3600,7200\n"}});
    int32_t now = 0;
    OnServer([&now](DevServer::Player& player) { now = player.now(); });
    NetGacha::sharedInstance().RequestGachaLottery(kForge, 0);
    Exchange();
    Engine::Clock::Advance(10);
    NetGacha::sharedInstance().RequestGachaLottery(kForge, 3);
    Exchange();
    ASSERT_EQ(awards, 10);
    NetGacha::sharedInstance().RequestGachaLottery(2, 0);
    Exchange();
    ASSERT_EQ(awards, 1);
    using Told =
        std::pair<std::vector<std::tuple<int32_t, int32_t, int32_t>>, std::vector<std::pair<int32_t, int32_t>>>;
    std::vector<Told> told;
    NetMessageReg replies;
    replies.Bind([&told](const Msg::G2U_GachaInfo& info) {
        Told each;
        for (const auto& gacha : info.m_infoList) {
            each.first.emplace_back(gacha->m_cfgId, gacha->m_singleFreeTime, gacha->m_moreFreeTime);
        }
        for (const auto& group : info.m_groupList) {
            each.second.emplace_back(group->m_group, group->m_count);
        }
        told.push_back(each);
    });
    LogIn();
    NetGacha::sharedInstance().RequestGachaInfo();
    Exchange();
    const Told expected{{{kForge, now, now + 10}, {2, now + 10, 0}}, {{1, 11}, {2, 1}}};
    EXPECT_EQ(told, (std::vector<Told>{expected, expected}));
}

TEST_F(GachaServerTest, APoolWhoseRowsWeighNothingIsNeverDrawn)
{
    // The star draw's pools 201 and 202, of a gold each, weigh 0, and 203 holds its one award, the rogue (2404): ten
    // draws bring the rogue, who joins, and nine times what the rogue drawn again breaks down into, 10 tokens.
    Give({{kDiamonds, 2700}});
    EXPECT_EQ(Gained([] { NetGacha::sharedInstance().RequestGachaLottery(2, 5); }),
              (std::map<int32_t, int32_t>{{kDiamonds, -2700}, {2201, 9 * 10}}));
    EXPECT_EQ(awards, 10);
}

// Each refusal of a draw is said in the words of its own reason, a draw short of its tickets naming them.
TEST_F(GachaServerTest, EachRefusalOfADrawIsSaidForItsReason)
{
    // The forge draw, free once an hour and drawn eleven times at most.
    LoadSampleTables(
        {{"Gacha", "id,count_1,count_2,replace_1,replace_2,cost_1,cost_2,count_group,count_limt,pond_show,adv_1\n"
                   "1,1,10,208001 1,208001 10,202 100,202 900,1,11,101 102,3600\n"},
         {"GachaAward", "id,group_id,type_id,type_num,show_vfx_type\n1001,101,201,500,0\n1002,102,201,500,0\n"}});
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    const auto draw = [](int32_t gacha, int8_t type) {
        return [gacha, type] { NetGacha::sharedInstance().RequestGachaLottery(gacha, type); };
    };
    using Case = TipCase;
    const Case cases[] = {
        {"no such gacha", draw(9, 1), "There is no such draw"},
        {"ten free, which it has not", draw(kForge, 3), "This draw cannot be made"},
        {"a seventh kind of draw", draw(kForge, 6), "This draw cannot be made"},
        {"a kind below the first", draw(kForge, -1), "This draw cannot be made"},
        {"one for a ticket, without one", draw(kForge, 1), "Not enough Forge ticket"},
        {"ten for diamonds, without them", draw(kForge, 5), "Not enough Forge ticket"},
        {"the free one", draw(kForge, 0), ""},
        {"the free one again", draw(kForge, 0), "The free draw is not ready yet"},
        {"ten for tickets",
         [this] {
             Give({{kTicket, 20}});
             NetGacha::sharedInstance().RequestGachaLottery(kForge, 4);
         },
         ""},
        {"ten more, past the eleven", draw(kForge, 4), "No draws are left"},
    };
    ShownTips tips;
    AskEachForItsTip(cases, tips);
    EXPECT_EQ(Held(kTicket), 10);
}

TEST_F(GachaServerTest, ADrawWithNoRoomForItsAwardsOrOfNoneIsRefusedAndTakesNothing)
{
    // Every award of the forge draw is 500 gold, which the currencies' tab, holding the tickets alone, has no room
    // for; draw 3 makes no single draw.
    LoadSampleTables(
        {{"Gacha", "id,count_1,count_2,replace_1,replace_2,cost_1,cost_2,count_group,count_limt,pond_show\n"
                   "1,1,10,208001 1,208001 10,202 100,202 900,1,500,101 102\n3,0,10,208001 1,208001 10,,,3,500,101\n"},
         {"GachaAward", "id,group_id,type_id,type_num,show_vfx_type\n1001,101,201,500,0\n1002,102,201,500,0\n"},
         {"ItemBag", "id,name,showUI,maxCell\n1,0,0,1\n2,3953002,1,\n3,3953003,1,\n"}});
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    Give({{kTicket, 2}});
    const auto draw = [](int32_t gacha, int8_t type) {
        return [gacha, type] { NetGacha::sharedInstance().RequestGachaLottery(gacha, type); };
    };
    const TipCase cases[] = {
        {"one for a ticket, its gold without room", draw(kForge, 1), "The bag is full"},
        {"one of a draw that makes none", draw(3, 1), "This draw cannot be made"},
    };
    ShownTips tips;
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Gained(c.ask), (std::map<int32_t, int32_t>{}));
        log.Clear();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    EXPECT_EQ(awards, 0);
}

// A draw's price and its awards are the gacha's changes of the bag, which the draw's own window shows: neither opens
// the window of gains.
TEST_F(GachaServerTest, EveryChangeOfTheBagThatADrawMakesIsTheGachas)
{
    Give({{kTicket, 1}, {kDiamonds, 900}});
    ChangeReasons reasons;
    windows().opened.clear();
    NetGacha::sharedInstance().RequestGachaLottery(kForge, 1);
    NetGacha::sharedInstance().RequestGachaLottery(kForge, 5);
    Exchange();
    const std::vector<ChangeReasons::Reason> heard = reasons.Take();
    EXPECT_GE(heard.size(), 4U) << "each draw's price and its awards";
    EXPECT_THAT(heard, testing::Each(Msg::ItemChangeType::Gacha));
    EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0);
    EXPECT_EQ(Held(kDiamonds), 0);
}

} // namespace
