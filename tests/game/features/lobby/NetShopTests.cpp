/*
 * Feeds server messages to the shop manager and checks the records it keeps, the requests it sends
 * and the words it shows or logs on a refusal. Receive plays the server, TakeSent hands over what
 * the game sent, and the records are read back through the shared instance. The fixture loads
 * small tables, creates the shop before each test and destroys it afterwards, so each test builds
 * its own records.
 */
#include "devserver/wire/ShopWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetShop.h"
#include "game/messages/ShopMessages.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Random goods 5 is free once and then twice for adverts. Free reward 1 comes back every day, 2 does not.
class NetShopTest : public ManagerTest {
protected:
    NetShopTest()
    {
        LoadTables({{"ShopRandom", "id,free_num,ad_num\n5,1,2\n"},
                    {"FreeItem", "id,refresh\n1,1\n2,0\n"},
                    {"texts", "id,en\n1010054,Sold out\n"}});
        NetShop::Create();
    }
    ~NetShopTest() override { NetShop::Destroy(); }

    static NetShop& shop() { return NetShop::sharedInstance(); }
};

TEST_F(NetShopTest, ThePurchaseCountIsKeptWithinTheSetting)
{
    struct Case {
        const char* most;
        int32_t asked, sent;
    };
    // A setting of 0 leaves the ceiling at 999, so 5000 goes out as 999, and a request for 0 is
    // raised to 1. With 20 set, 30 is cut to 20 and 7 passes unchanged.
    for (const Case& c : {Case{"0", 5000, 999}, Case{"0", 0, 1}, Case{"20", 30, 20}, Case{"20", 7, 7}}) {
        SCOPED_TRACE(testing::Message() << c.most << " " << c.asked);
        LoadTables({{"Global", std::string("id,clint_value_1\nShopMaxbuy,") + c.most + "\n"}});
        shop().RequestShopGoodsInfoBuy(3, c.asked);
        EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfoBuy>().at(0).count, c.sent);
    }
}

TEST_F(NetShopTest, PurchasesCountOnlyOnSuccess)
{
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{3, 2, 0}}, .random = {{8, 1, 0}}, .nextRandomRefreshTime = 500});
    EXPECT_EQ(shop().randomShopRefreshTime(), 500);
    EXPECT_EQ(shop().GetShopGoodsInfo(8)->m_buyCount, 1) << "found in the random shop";

    // The refused 4 must not be added: goods 3 start at 2 and end at 6 after the one success,
    // where counting both would give 10.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{3, 4, -2});
    EXPECT_EQ(log.Take("Sold out"), 1);
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{3, 4, 0});
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{9, 6, 0});
    EXPECT_EQ(shop().GetShopGoodsInfo(3)->m_buyCount, 6);
    EXPECT_EQ(shop().GetShopGoodsInfo(9)->m_buyCount, 6) << "a first purchase makes the record";

    struct Case {
        int32_t count;
        bool timed;
    };
    // With free_num 1 and ad_num 2, the second of the three purchases is the one that stamps a
    // time: the first is the free one and the third uses up the last advert.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.count);
        Receive(Wire::G2U_ShopGoodsInfoRandomBuyResult{5, 0});
        const auto record = shop().randomShopGoodsInfos()[5];
        EXPECT_EQ(record->m_buyCount, c.count);
        EXPECT_EQ(record->m_time != 0, c.timed);
        // Cleared by hand so that the stamp of the second purchase is not taken for one made by
        // the third.
        record->m_time = 0;
    }
    // A login's reset forgets the last account's purchases before the new account's snapshot comes.
    shop().Init();
    EXPECT_FALSE(shop().GetShopGoodsInfo(3));
    EXPECT_FALSE(shop().GetShopGoodsInfo(8));
}

TEST_F(NetShopTest, ARefusedRandomPurchaseIsToldInThePlayersLanguage)
{
    // The fixture's texts table has a single row, so the sample tables are loaded for the
    // sentences expected below.
    LoadSampleTables();
    ShownTips tips;
    using enum OrvenKit::Language;
    for (const auto [language, result, tip] : {
             std::tuple{en, -1, "There are no such goods."},
             std::tuple{en, -2, "The activity is over"},
             std::tuple{en, -3, "You cannot afford it."},
             std::tuple{en, -4, "Sold out."},
             std::tuple{en, -5, "Watch the video first"},
             std::tuple{en, -6, "The bag is full."},
             std::tuple{zh, -3, "货币不足"},
         }) {
        SCOPED_TRACE(result);
        DBConfig::Language::SetCurrent(language);
        Receive(Wire::G2U_ShopGoodsInfoRandomBuyResult{5, static_cast<int8_t>(result)});
        EXPECT_THAT(tips.Take(), testing::ElementsAre(tip));
        EXPECT_EQ(log.Take(tip), 1);
    }
    Receive(Wire::G2U_ShopGoodsInfoRandomBuyResult{5, -7});
    EXPECT_THAT(tips.Take(), testing::IsEmpty()) << "a code without words";
}

TEST_F(NetShopTest, FreeRewardsCountByKindAndTheDailyOnesComeBack)
{
    // Each row gives the id, then the free count, then the advert count. The results below give
    // the type, the id and the outcome.
    Receive(Wire::G2U_FreeReward{.list = {{1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}}});
    Receive(Wire::G2U_FreeRewardResult{2, 1, 0});
    Receive(Wire::G2U_FreeRewardResult{0, 2, 0});
    Receive(Wire::G2U_FreeRewardResult{0, 1, -1});
    EXPECT_EQ(log.Take("G2U_FreeRewardResult result:-1,cfgId:1"), 1);
    EXPECT_EQ(shop().GetFreeRewardInfo(1)->m_adCount, 1) << "type 2 is an advert";
    EXPECT_EQ(shop().GetFreeRewardInfo(1)->m_freeCount, 1);
    EXPECT_EQ(shop().GetFreeRewardInfo(2)->m_freeCount, 2);

    // The day's turn asks the server for the shop again and clears reward 1 at once, without
    // waiting for the answer.
    Sig().Main.TheNextDay.Raise();
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfo>().size(), 1U);
    EXPECT_EQ(shop().GetFreeRewardInfo(1)->m_freeCount + shop().GetFreeRewardInfo(1)->m_adCount, 0);
    EXPECT_EQ(shop().GetFreeRewardInfo(2)->m_freeCount, 2);
    EXPECT_EQ(shop().GetFreeRewardInfo(3)->m_freeCount, 1) << "one that the tables no longer hold is left as it is";
    // A login's reset forgets the last account's claims, of every kind, before the new account's list comes.
    shop().Init();
    EXPECT_FALSE(shop().GetFreeRewardInfo(2));
}

TEST_F(NetShopTest, ARefusedChoiceIsForgotten)
{
    // With no choice stored for goods 4 there is nothing to send, so the request is dropped.
    shop().RequestOptionalItemSelect(4);
    EXPECT_TRUE(TakeSent<Wire::U2G_OptionalItemSelect>().empty());
    shop().SetOptinalItem(4, 11, 12);
    shop().RequestOptionalItemSelect(4);
    const auto sent = TakeSent<Wire::U2G_OptionalItemSelect>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].optional2Drop, 12);

    Receive(Wire::G2U_OptionalItemSelectResult{4, 0});
    EXPECT_TRUE(shop().GetOptionalItemSelectInfo(4)) << "kept after a success";
    // The refusal removes the stored choice, so the request after it sends nothing until a new
    // choice is set.
    Receive(Wire::G2U_OptionalItemSelectResult{4, -1});
    EXPECT_EQ(log.Take("OnOptionalItemSelectResult:cfgId:4,result:-1"), 1);
    EXPECT_FALSE(shop().GetOptionalItemSelectInfo(4));
    shop().RequestOptionalItemSelect(4);
    EXPECT_TRUE(TakeSent<Wire::U2G_OptionalItemSelect>().empty());
}

} // namespace
