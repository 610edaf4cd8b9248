#include "devserver/game/features/Shop.h"
#include "devserver/wire/GoldTreeWire.h"
#include "devserver/wire/ShopWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/GoldTreeMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/Send.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;

/// The packs of gold and the gold tree on the development server, on the sample's tables, for a new player whose
/// furthest stage is the first, with a patrol of 20 gold, and who holds 100 diamonds.
class ShopServerTest : public ManagerTest {
protected:
    explicit ShopServerTest(const InlineTables& tables = {})
    {
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetShop::Create();
        NetGoldTree::Create();
        LogIn();
        GiveOnServer(kDiamonds, 100);
    }
    ~ShopServerTest() override
    {
        NetGoldTree::Destroy();
        NetShop::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static int32_t Held(int32_t id) { return NetItem::sharedInstance().GetItemNumByID(id); }
    static int32_t Bought(int32_t id)
    {
        const auto record = NetShop::sharedInstance().GetShopGoodsInfo(id);
        return record ? record->m_buyCount : 0;
    }
};

TEST_F(ShopServerTest, APackIsFreeOnceThenTwiceForAdvertsThenThreeTimesPaidThenSoldOut)
{
    struct Case {
        int32_t bought, gold, diamonds;
    };
    // Pack 301 is worth 30 periods of the first stage's patrol, of 20 gold; its paid ones cost 10 diamonds.
    for (const Case& c : {Case{1, 600, 100}, Case{2, 1200, 100}, Case{3, 1800, 100}, Case{4, 2400, 90},
                          Case{5, 3000, 80}, Case{6, 3600, 70}, Case{6, 3600, 70}}) {
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(301, 1);
        Exchange();
        EXPECT_EQ(Bought(301), c.bought);
        EXPECT_EQ(Held(kGold), c.gold);
        EXPECT_EQ(Held(kDiamonds), c.diamonds);
    }
    LogIn();
    EXPECT_EQ(Bought(301), 6) << "kept for the day";
}

TEST_F(ShopServerTest, EveryRefusedPurchaseIsToldInThePlayersLanguage)
{
    ShownTips tips;
    struct Case {
        OrvenKit::Language language;
        int32_t goods, count;
        std::string_view tip;
    };
    const OrvenKit::Language en = OrvenKit::Language::en;
    // In turn, with 100 diamonds: the day's gift 601 is free once and has no other, and 903 costs 60 diamonds.
    const Case cases[] = {
        {en, 999, 1, "There are no such goods."},
        {en, 601, 2, "You cannot buy that many."},
        {en, 903, 2, "You cannot afford it."},
        {en, 601, 1, ""},
        {en, 601, 1, "Sold out."},
        {OrvenKit::Language::zh, 601, 1, "已售罄"},
        {OrvenKit::Language::zh, 999, 1, "商品不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " x" << c.count << ": " << c.tip);
        DBConfig::Language::SetCurrent(c.language);
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(c.goods, c.count);
        Exchange();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    // Everything the sample sells fits in a new bag, so the answer to a full one is played here.
    DBConfig::Language::SetCurrent(en);
    Receive(DevServer::Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 903, .count = 1, .result = -5});
    EXPECT_THAT(tips.Take(), testing::ElementsAre("The bag is full."));
}

TEST_F(ShopServerTest, GoodsThatNeedAPlaceTheBagLacksAreRefusedAndNothingIsCounted)
{
    ShownTips tips;
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // The currencies' tab holds one kind, the player's diamonds; pack 301 and offer 1 are free gold.
    const std::string oneCurrency = "id,name,showUI,maxCell\n1,0,0,1";
    LoadSampleTables({{"ItemBag", oneCurrency}});
    NetShop::sharedInstance().RequestShopGoodsInfoBuy(301, 1);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("The bag is full."));
    EXPECT_EQ(Bought(301), 0);
    LoadSampleTables({{"ItemBag", oneCurrency},
                      {"ShopRandom", "id,item,item_num,free_num,ad_num,cost_num,cost_type,cost_value,weight\n"
                                     "1,201,100,1,1,1,202,30,10\n"}});
    Engine::Clock::Advance(12 * 3600);
    LogIn();
    NetShop::sharedInstance().RequestShopGoodsInfoRandomBuy(1);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("The bag is full."));
    EXPECT_EQ(Bought(1), 0);
    EXPECT_EQ(Held(kGold), 0);

    // The top-up box of three days holds 5,000 gold, and the day's free treat 500 gold and 5 energy.
    LoadSampleTables({{"ItemBag", oneCurrency}});
    OnServer([](DevServer::Player& player) { DevServer::SetTopUpDays(player, 3); });
    NetShop& shop = NetShop::sharedInstance();
    shop.RequestShopTotalReward(2);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("The bag is full."));
    EXPECT_EQ(shop.dayRechargeReward(), 0);
    shop.RequestFreeReward(0, 1);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("The bag is full."));
    EXPECT_EQ(Held(kGold), 0);
    LoadSampleTables();
    shop.RequestShopTotalReward(2);
    shop.RequestFreeReward(0, 1);
    Exchange();
    EXPECT_EQ(Held(kGold), 5000 + 500) << "each claimed once the bag has room";
}

TEST_F(ShopServerTest, APaidPurchaseCostsItsPriceInItsCurrencyTimesTheCountUpToItsLimit)
{
    ShownTips tips;
    struct Case {
        int32_t goods, count, gold, diamonds, bought, goldLeft, diamondsLeft;
        std::string_view tip;
    };
    // 903 is sold three times for 60 diamonds, each a lodestone; 902 is sold without a limit for 5000 gold, each ten
    // forge ore.
    const Case cases[] = {
        {903, 1, 0, 59, 0, 0, 59, "You cannot afford it."},
        {903, 1, 10, 60, 1, 10, 0, ""},
        {903, 2, 0, 119, 1, 0, 119, "You cannot afford it."},
        {903, 3, 1000, 1000, 1, 1000, 1000, "You cannot buy that many."},
        {903, 2, 0, 130, 3, 0, 10, ""},
        {903, 1, 0, 60, 3, 0, 60, "Sold out."},
        {902, 1, 4999, 1000, 0, 4999, 1000, "You cannot afford it."},
        {902, 1, 5001, 0, 1, 1, 0, ""},
    };
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " x" << c.count << " with " << c.gold << " gold and "
                                        << c.diamonds << " diamonds");
        HoldOnServer(kGold, c.gold);
        HoldOnServer(kDiamonds, c.diamonds);
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(c.goods, c.count);
        Exchange();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        LogIn();
        EXPECT_EQ(Bought(c.goods), c.bought);
        EXPECT_EQ(std::pair(Held(kGold), Held(kDiamonds)), std::pair(c.goldLeft, c.diamondsLeft));
    }
}

// The client asks for no more than the bound and takes what is free or for an advert one at a time: these are the
// server's own refusals, asked for as another client might.
TEST_F(ShopServerTest, APurchaseIsOfAtMostTheShopsBoundAndAFreeOrAdvertOneIsOfOne)
{
    struct Case {
        int32_t goods, count, bought;
        std::string_view what;
    };
    // Pack 301 is free once, then twice for adverts, then three times for 10 diamonds; 902 is sold without a limit for
    // 5000 gold, at most 99 at once.
    const Case cases[] = {
        {301, 2, 0, "two free at once"},     {301, 1, 1, "the free one"}, {301, 2, 1, "two for adverts at once"},
        {301, 1, 2, "an advert's"},          {301, 1, 3, "an advert's"},  {301, 3, 6, "the three paid at once"},
        {902, 100, 0, "one past the bound"}, {902, 99, 99, "the bound"},
    };
    HoldOnServer(kGold, 100 * 5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " x" << c.count << ": " << c.what);
        Send<Msg::U2G_ShopGoodsInfoBuy>({.cfgId = c.goods, .count = c.count});
        Exchange();
        EXPECT_EQ(Bought(c.goods), c.bought);
    }
}

TEST_F(ShopServerTest, GoodsBoughtSeveralAtOnceGiveTheirDropAsManyTimes)
{
    struct Case {
        int32_t goods, count, currency, price, item, held;
    };
    // 903 is a lodestone for 60 diamonds, 902 ten forge ore for 5000 gold, and the gold pack 302, for 50 diamonds,
    // three purses of 60 periods of the first stage's patrol, of 20 gold.
    const Case cases[] = {
        {903, 2, kDiamonds, 2 * 60, 206002, 2},
        {902, 3, kGold, 3 * 5000, 206001, 3 * 10},
        {302, 2, kDiamonds, 2 * 50, kGold, 2 * 3 * 60 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " x" << c.count);
        HoldOnServer(c.currency, c.price);
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(c.goods, c.count);
        Exchange();
        EXPECT_EQ(Bought(c.goods), c.count);
        EXPECT_EQ(Held(c.item), c.held);
    }
}

TEST_F(ShopServerTest, AGoldPackIsWorthItsPeriodsOfThePatrolOfTheFurthestStageFinished)
{
    struct Case {
        int32_t won, gold;
    };
    // The gold pack 302 holds three purses of 60 periods. A period of the first stage's patrol is 20 gold, which is
    // also what a player who has finished none is paid by, and of the second's 30.
    const Case cases[] = {{0, 3 * 60 * 20}, {1001, 3 * 60 * 20}, {1002, 3 * 60 * 30}};
    NetStage& stages = NetStage::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        if (c.won != 0) {
            stages.SetSelectedMapId(c.won);
            stages.RequestMainStageBegin();
            Exchange();
            stages.RequestMainStageEnd(c.won, 30, 1, {});
            Exchange();
        }
        HoldOnServer(kDiamonds, 50);
        const int32_t before = Held(kGold);
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(302, 1);
        Exchange();
        EXPECT_EQ(Held(kGold) - before, c.gold);
    }
}

/// The sample's shops where the first stage's patrol yields 1 gold a period and the purse of pack 301 is worth one
/// period: the pack is worth a single gold.
class ShopOfAPackOfOneGold : public ShopServerTest {
protected:
    ShopOfAPackOfOneGold() : ShopServerTest(WithAPackOfOneGold()) {}

    static InlineTables WithAPackOfOneGold()
    {
        InlineTables tables = SampleTables({"MainMaps", "Item/gold"});
        Replace(tables.at("MainMaps"), "\n1001,1,2001001,5,0,1,20,", "\n1001,1,2001001,5,0,1,1,");
        Replace(tables.at("Item/gold"), "\n206101,3700511,3700514,Item/purse,0,20,0,3000",
                "\n206101,3700511,3700514,Item/purse,0,20,0,100");
        return tables;
    }

    static void Replace(std::string& csv, std::string_view from, std::string_view to)
    {
        const size_t at = csv.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        csv.replace(at, from.size(), to);
    }
};

TEST_F(ShopOfAPackOfOneGold, AGoldPackWorthASingleGoldPaysThatGoldAndNotItsPurse)
{
    EXPECT_EQ(Gained([] { NetShop::sharedInstance().RequestShopGoodsInfoBuy(301, 1); }),
              (std::map<int32_t, int32_t>{{kGold, 1}}));
}

TEST_F(ShopServerTest, TheWelfarePacksStartAgainAtTheTurnOfTheirDayWeekAndMonth)
{
    struct Case {
        double wait;
        int32_t day, week, month;
        std::string_view when;
    };
    constexpr int32_t kDay = 24 * 3600;
    // 401 is the day's pack, 501 the week's and 601 the month's, each free once; a pack found not bought is bought
    // again. The driven clock starts on Wednesday 10 June 2026 at noon; the windows count the week to Monday and the
    // month to its first.
    const Case cases[] = {
        {kDay / 2 - 1, 1, 1, 1, "a second to Thursday"},
        {1, 0, 1, 1, "Thursday"},
        {4 * kDay - 1, 0, 1, 1, "a second to Monday"},
        {1, 0, 0, 1, "Monday 15 June"},
        {16 * kDay - 1, 0, 0, 1, "a second to July, on a Tuesday"},
        {1, 0, 1, 0, "Wednesday 1 July"},
    };
    const auto buyWhatIsNotBought = [this] {
        for (const int32_t pack : {401, 501, 601}) {
            if (Bought(pack) == 0) {
                NetShop::sharedInstance().RequestShopGoodsInfoBuy(pack, 1);
            }
        }
        Exchange();
    };
    buyWhatIsNotBought();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        LogIn();
        EXPECT_EQ(std::tuple(Bought(401), Bought(501), Bought(601)), std::tuple(c.day, c.week, c.month));
        buyWhatIsNotBought();
    }
}

TEST_F(ShopServerTest, TheRandomShopOffersThreeGoodsOfTheDayAndDrawsAgainAtMidnight)
{
    const auto untilRefresh = [this] {
        int32_t now = 0;
        OnServer([&](DevServer::Player& player) { now = player.now(); });
        return NetShop::sharedInstance().randomShopRefreshTime() - now;
    };
    const auto offers = [] {
        std::set<int32_t> ids;
        for (const auto& [id, offer] : NetShop::sharedInstance().randomShopGoodsInfos()) {
            ids.insert(id);
        }
        return ids;
    };
    // The sample's six: 706 waits for level 5, and 703 and 704 are never offered together. The clock starts at noon.
    const std::set<int32_t> first = offers();
    EXPECT_EQ(first.size(), 3U);
    EXPECT_FALSE(first.contains(706));
    EXPECT_FALSE(first.contains(703) && first.contains(704));
    EXPECT_EQ(untilRefresh(), 12 * 3600);
    const int32_t bought = *first.begin();
    NetShop::sharedInstance().RequestShopGoodsInfoRandomBuy(bought);
    Exchange();
    ASSERT_EQ(Bought(bought), 1) << "free, or paid from the 100 diamonds or the gold of the free pack";

    Engine::Clock::Advance(12 * 3600 - 1);
    NetShop::sharedInstance().RequestShopGoodsInfo();
    Exchange();
    EXPECT_EQ(offers(), first) << "a second to midnight";
    EXPECT_EQ(Bought(bought), 1);

    // The next day's draw, from two goods that a new player can have and one that it can't.
    LoadSampleTables(
        {{"ShopRandom", "id,item,item_num,free_num,ad_num,cost_num,cost_type,cost_value,weight,min_lv\n"
                        "1,201,100,1,1,1,202,30,10,0\n2,201,5,0,0,-1,201,50,10,0\n3,202,5,1,0,0,0,0,10,5\n"}});
    Engine::Clock::Advance(1);
    NetShop::sharedInstance().RequestShopGoodsInfo();
    Exchange();
    EXPECT_EQ(offers(), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(untilRefresh(), 24 * 3600);
}

TEST_F(ShopServerTest, ARandomOfferIsFreeThenForItsAdvertThenPaidUntilSoldOut)
{
    ShownTips tips;
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // Offer 1 gives 100 gold: free once, once for an advert, once for 30 diamonds. Offer 2 gives 5 gold for 50 gold
    // without a limit, to spend the gold with. Goods 3 is not on offer. Offer 4 gives 7 gold for 10 of item 1, which
    // the player does not hold.
    LoadSampleTables({{"ShopRandom", "id,item,item_num,free_num,ad_num,cost_num,cost_type,cost_value,weight\n"
                                     "1,201,100,1,1,1,202,30,10\n2,201,5,0,0,-1,201,50,10\n3,202,5,1,0,0,0,0,0\n"
                                     "4,201,7,0,0,-1,1,10,10\n"}});
    Engine::Clock::Advance(12 * 3600);
    LogIn();
    struct Case {
        int32_t goods;
        bool advertBegun;
        int32_t bought, gold, diamonds;
        std::string_view tip;
    };
    const Case cases[] = {
        {1, false, 1, 100, 100, ""},
        {1, false, 1, 100, 100, "Watch the video first"},
        {1, true, 2, 200, 100, ""},
        {1, false, 3, 300, 70, ""},
        {1, false, 3, 300, 70, "Sold out."},
        {3, false, 0, 300, 70, "The activity is over"},
        {99, false, 0, 300, 70, "There are no such goods."},
        {4, false, 0, 300, 70, "You cannot afford it."},
        {2, false, 1, 255, 70, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " to " << c.bought << ": " << c.tip);
        if (c.advertBegun) {
            Send<Msg::U2G_AdBegin>({.type = Msg::AdvType::RandmonShop, .id = c.goods});
        }
        NetShop::sharedInstance().RequestShopGoodsInfoRandomBuy(c.goods);
        Exchange();
        EXPECT_EQ(Bought(c.goods), c.bought);
        EXPECT_EQ(std::pair(Held(kGold), Held(kDiamonds)), std::pair(c.gold, c.diamonds));
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    // Five more at 45 gold each leave 30, short of a sixth.
    for (int32_t i = 0; i < 6; ++i) {
        NetShop::sharedInstance().RequestShopGoodsInfoRandomBuy(2);
    }
    Exchange();
    EXPECT_EQ(Held(kGold), 30);
    EXPECT_EQ(Bought(2), 6);
    EXPECT_EQ(tips.Take(), ShownTips::Only("You cannot afford it."));
    LogIn();
    EXPECT_EQ(Bought(1), 3) << "kept for the day";
}

TEST_F(ShopServerTest, ARandomOffersAdvertTimesTheCoolDownOfTheNext)
{
    // Offer 1 gives 100 gold: free once, then twice for an advert.
    LoadSampleTables({{"ShopRandom", "id,item,item_num,free_num,ad_num,cost_num,cost_type,cost_value,weight\n"
                                     "1,201,100,1,2,0,0,0,10\n"}});
    Engine::Clock::Advance(12 * 3600);
    LogIn();
    NetShop::sharedInstance().RequestShopGoodsInfoRandomBuy(1);
    Exchange();
    Engine::Clock::Advance(30);
    Send<Msg::U2G_AdBegin>({.type = Msg::AdvType::RandmonShop, .id = 1});
    NetShop::sharedInstance().RequestShopGoodsInfoRandomBuy(1);
    Exchange();
    int32_t watched = 0;
    OnServer([&watched](DevServer::Player& player) { watched = player.now(); });
    Engine::Clock::Advance(30);
    LogIn();
    const auto offer = NetShop::sharedInstance().randomShopGoodsInfos().Find(1);
    ASSERT_TRUE(offer);
    EXPECT_EQ((*offer)->m_buyCount, 2);
    EXPECT_EQ((*offer)->m_time, watched);
}

TEST_F(ShopServerTest, EachShakeOfTheTreeCostsItsOwnRow)
{
    NetGoldTree& tree = NetGoldTree::sharedInstance();
    for (const int32_t left : {90, 70, 40, 0}) {
        tree.RequestGoldShake();
        Exchange();
        EXPECT_EQ(Held(kDiamonds), left);
    }
    EXPECT_EQ(tree.goldTreeInfo().m_count, 4);
    // A pouch, worth 30 periods of a patrol of 20 gold, a sack, worth 60, three pouches and two sacks.
    EXPECT_EQ(Held(kGold), 20 * (30 + 60 + 3 * 30 + 2 * 60));
    tree.RequestGoldShake();
    Exchange();
    EXPECT_EQ(tree.goldTreeInfo().m_count, 4) << "the fifth costs 50 diamonds";
}

TEST_F(ShopServerTest, TheTreesShakesArePricedExactlyAndCountedUntilTheDayTurns)
{
    NetGoldTree& tree = NetGoldTree::sharedInstance();
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_GoldShakeResult& reply) { results.push_back(reply.m_result); });
    using Refusal = Msg::GoldShakeRefusal;
    struct Case {
        double wait;
        int32_t diamonds, shake, count, left;
        std::string_view what;
        int32_t result = 0;
    };
    // The driven clock starts at noon. Shakes 1 to 5 cost 10, 20, 30, 40 and 50 diamonds; there is no sixth.
    const Case cases[] = {
        {0, 9, 1, 0, 9, "one short of the first", Refusal::kTooLittleCurrency},
        {0, 10, 1, 1, 0, "the first paid exactly"},
        {0, 100, 1, 1, 100, "the first asked again", Refusal::kNotTheNextShake},
        {0, 19, 2, 1, 19, "one short of the second", Refusal::kTooLittleCurrency},
        {0, 100, 3, 1, 100, "the third asked before the second", Refusal::kNotTheNextShake},
        {12 * 3600 - 1, 20, 2, 2, 0, "the second at a second to midnight"},
        {1, 20, 3, 0, 20, "the day turned: the third is out of turn", Refusal::kNotTheNextShake},
        {0, 10, 1, 1, 0, "the day turned: the first again"},
        {0, 20, 2, 2, 0, ""},
        {0, 30, 3, 3, 0, ""},
        {0, 40, 4, 4, 0, ""},
        {0, 50, 5, 5, 0, "the fifth, the day's last"},
        {0, 1000, 6, 5, 1000, "no sixth", Refusal::kNoShakeLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Clock::Advance(c.wait);
        HoldOnServer(kDiamonds, c.diamonds);
        // The shake asked for is the one after the count that the client holds.
        Receive(DevServer::Wire::G2U_GoldInfo{.count = static_cast<uint8_t>(c.shake - 1)});
        results.clear();
        tree.RequestGoldShake();
        Exchange();
        EXPECT_EQ(results, std::vector<int32_t>{c.result}) << "refused for its reason";
        LogIn();
        EXPECT_EQ(tree.goldTreeInfo().m_count, c.count);
        EXPECT_EQ(Held(kDiamonds), c.left);
    }
    replies.Dispose();
}

TEST_F(ShopServerTest, ATopUpBoxOpensWithItsDaysAndIsClaimedOnce)
{
    LoadSampleTables({{"ShopTotal", "id,days,item_id,item_num\n1,1,202,5\n2,3,201,100\n"}});
    NetShop& shop = NetShop::sharedInstance();
    std::vector<std::pair<int32_t, int8_t>> answers;
    const Engine::Subscription heard = Sig().Shop.ShopTotalRewardResult.Subscribe(
        [&](const Msg::G2U_ShopTotalRewardResult& msg) { answers.emplace_back(msg.m_cfgId, msg.m_result); });
    struct Case {
        int32_t days, box, mask, diamonds;
    };
    // Nothing was topped up yet; then two days: the first box opens, once, and the second needs three; box 9 is none.
    // The third day opens the second.
    for (const Case& c : {Case{0, 1, 0, 100}, Case{2, 1, 1, 105}, Case{2, 1, 1, 105}, Case{2, 2, 1, 105},
                          Case{2, 9, 1, 105}, Case{3, 2, 0b11, 105}}) {
        OnServer([&c](DevServer::Player& player) { DevServer::SetTopUpDays(player, c.days); });
        shop.RequestShopTotalReward(c.box);
        Exchange();
        EXPECT_EQ(std::pair(shop.dayRechargeReward(), Held(kDiamonds)), std::pair(c.mask, c.diamonds))
            << c.days << " days, box " << c.box;
    }
    EXPECT_EQ(answers, (std::vector<std::pair<int32_t, int8_t>>{{1, 0}, {2, 0}}));
    LogIn();
    EXPECT_EQ(std::pair(shop.dayRechargeNum(), shop.dayRechargeReward()), std::pair(3, 0b11)) << "kept by the server";
}

TEST_F(ShopServerTest, APackOfChoiceIsHadWithAnOptionOfEachOfItsGroupsAsOftenAsItsRowAllows)
{
    ShownTips tips;
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    NetShop& shop = NetShop::sharedInstance();
    struct Case {
        int32_t pack, pick1, pick2;
        /// Pack 1's count after.
        int32_t bought, diamonds, ore;
        std::string_view tip;
        /// A pick that no group of the pack offers is a fault of the game's, which no player's tap makes: logged.
        bool fault = false;
    };
    // Pack 1, had once, holds 30 diamonds, 3000 gold (71011) or 10 forge ore (71012), and 3 partner manuals (71021) or
    // 50 diamonds (71022). Pack 2 is the free one, had by claiming its free reward.
    const Case cases[] = {
        {2, 0, 0, 0, 100, 0, "There are no such goods."},
        {1, 71021, 71022, 0, 100, 0, "", true},
        {1, 71012, 0, 0, 100, 0, "", true},
        {1, 71012, 71022, 1, 180, 10, ""},
        {1, 71011, 71021, 1, 180, 10, "Sold out."},
        {99, 0, 0, 1, 180, 10, "There are no such goods."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack " << c.pack << " with " << c.pick1 << " and " << c.pick2);
        shop.SetOptinalItem(c.pack, c.pick1, c.pick2);
        shop.RequestOptionalItemSelect(c.pack);
        Exchange();
        const auto record = shop.GetOptionalItemInfo(1);
        EXPECT_EQ(record ? record->m_count : 0, c.bought);
        EXPECT_EQ(std::pair(Held(kDiamonds), Held(206001)), std::pair(c.diamonds, c.ore));
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        EXPECT_EQ(log.Take("OnOptionalItemSelectResult:cfgId:1,result:-3"), c.fault ? 1 : 0);
    }
    LogIn();
    EXPECT_EQ(shop.GetOptionalItemInfo(1)->m_count, 1) << "kept by the server";
}

TEST_F(ShopServerTest, APackGivesEachOfItsOwnItemsInItsCountBesideItsPicks)
{
    // The adventurer's pack of the sample with a second item of its own: 700 gold beside its 30 diamonds.
    LoadSampleTables({{"OptionalItem", "id,cost_num,cost_value,item1,num1,item2,num2,name,optional_drop1,"
                                       "optional_drop2,type\n1,1,0,202,30,201,700,3700559,7101,7102,0\n"}});
    NetShop& shop = NetShop::sharedInstance();
    shop.SetOptinalItem(1, 71012, 71022);
    shop.RequestOptionalItemSelect(1);
    Exchange();
    EXPECT_EQ(Held(kDiamonds), 100 + 30 + 50) << "its own 30 and the pick's 50";
    EXPECT_EQ(Held(kGold), 700);
    EXPECT_EQ(Held(206001), 10) << "the other pick's ore";
}

TEST_F(ShopServerTest, APackOfOneGroupIsHadWithThatGroupsPickAlone)
{
    // The adventurer's pack with its first group alone: 30 diamonds, and 3000 gold (71011) or 10 forge ore (71012).
    LoadSampleTables({{"OptionalItem", "id,cost_num,cost_value,item1,num1,item2,num2,name,optional_drop1,"
                                       "optional_drop2,type\n1,1,0,202,30,,,3700559,7101,,0\n"}});
    NetShop& shop = NetShop::sharedInstance();
    shop.SetOptinalItem(1, 71012, 0);
    EXPECT_EQ(Gained([&shop] { shop.RequestOptionalItemSelect(1); }),
              (std::map<int32_t, int32_t>{{kDiamonds, 30}, {206001, 10}}));
    EXPECT_EQ(shop.GetOptionalItemInfo(1)->m_count, 1);
}

TEST_F(ShopServerTest, AFreeRewardsAdvertClaimTimesTheCoolDownOfTheNext)
{
    // Reward 1 is free once, then once for an advert.
    NetShop& shop = NetShop::sharedInstance();
    shop.RequestFreeReward(0, 1);
    Exchange();
    Engine::Clock::Advance(30);
    Send<Msg::U2G_AdBegin>({.type = Msg::AdvType::FreeReward, .id = 1});
    shop.RequestFreeReward(1, 1);
    Exchange();
    int32_t watched = 0;
    OnServer([&watched](DevServer::Player& player) { watched = player.now(); });
    Engine::Clock::Advance(30);
    LogIn();
    ASSERT_TRUE(shop.GetFreeRewardInfo(1));
    EXPECT_EQ(shop.GetFreeRewardInfo(1)->m_lastAdTime, watched);
}

TEST_F(ShopServerTest, AFreeRewardIsClaimedFreeThenForItsAdvertsAndAfreshEachDay)
{
    ShownTips tips;
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    NetShop& shop = NetShop::sharedInstance();
    const auto claims = [&shop] {
        const auto record = shop.GetFreeRewardInfo(1);
        return record ? std::pair<int32_t, int32_t>(record->m_freeCount, record->m_adCount) : std::pair(0, 0);
    };
    struct Case {
        int32_t type, reward;
        bool advertBegun;
        int32_t freeClaims, advertClaims, gold;
        std::string_view tip;
    };
    // Reward 1 gives 500 gold and 5 energy, once free and once for an advert, each day.
    const Case cases[] = {
        {0, 1, false, 1, 0, 500, ""},
        {0, 1, false, 1, 0, 500, "Claimed as often as it can be"},
        {1, 1, false, 1, 0, 500, "Watch the video first"},
        {1, 1, true, 1, 1, 1000, ""},
        {1, 1, true, 1, 1, 1000, "Claimed as often as it can be"},
        {0, 9, false, 1, 1, 1000, "No such gift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reward " << c.reward << " of type " << c.type << ": " << c.tip);
        if (c.advertBegun) {
            Send<Msg::U2G_AdBegin>({.type = Msg::AdvType::FreeReward, .id = c.reward});
        }
        shop.RequestFreeReward(c.type, c.reward);
        Exchange();
        EXPECT_EQ(claims(), std::pair(c.freeClaims, c.advertClaims));
        EXPECT_EQ(Held(kGold), c.gold);
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    LogIn();
    EXPECT_EQ(claims(), std::pair(1, 1)) << "kept by the server";
    Engine::Clock::Advance(24 * 3600);
    LogIn();
    EXPECT_EQ(claims(), std::pair(0, 0)) << "the next day";
    shop.RequestFreeReward(0, 1);
    Exchange();
    EXPECT_EQ(std::pair(claims(), Held(kGold)), std::pair(std::pair(1, 0), 1500));
}

} // namespace

TEST_F(ShopServerTest, AChapterGiftIsNotSoldBeforeItsStageIsFinished)
{
    // Gift 311 opens with stage 1001 and 312 with stage 1010, and the new player has finished none.
    for (const int32_t gift : {311, 312}) {
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(gift, 1);
        Exchange();
        EXPECT_EQ(Bought(gift), 0) << gift;
        EXPECT_EQ(Held(kDiamonds), 100) << gift;
    }
}

TEST_F(ShopServerTest, AChapterGiftIsSoldFromTheFinishOfItsStage)
{
    // Gift 311 opens with stage 1001 and holds 30 diamonds for 60; 312 waits for stage 1010.
    PlayStage(1001);
    for (const auto [gift, bought] : {std::pair{311, 1}, std::pair{312, 0}}) {
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(gift, 1);
        Exchange();
        EXPECT_EQ(Bought(gift), bought) << gift;
    }
    EXPECT_EQ(Held(kDiamonds), 100 - 60 + 30);
}
