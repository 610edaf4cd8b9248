/*
 * Checks the cells that sell goods in the shop: the supermarket's, the random shop's, an
 * activity's gifts, a chapter's gift and the month card's strip. The fixture loads small tables
 * and a window holding one cell of each kind, then fixes the server's clock. Tests give a cell its
 * data directly or through server messages, tap it, and compare what it shows with what was sent.
 * Most cases turn on how many takes were already had, since that number picks between free, advert
 * and paid takes. Advert waits are counted from the time of the last advert against the server's
 * clock.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/ShopWire.h"
#include "engine/platform/OnlineServices.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityShop.h"
#include "game/tables/Shop.h"
#include "game/tables/system/Language.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/shop/ShopGoodsItems.h"

namespace TansyGame {
namespace {

// The server's time at the start of each test. Times of earlier adverts are written as distances
// from it, so that the waits come out the same on any day.
constexpr int32_t kNow = 1'700'000'000;

// Holds one cell of each kind under fixed paths, and a bare window used in place of the real
// purchase window, where the tests need to know just whether it was opened.
constexpr std::string_view kCells = R"(
use "ui"
local shop = require "shopcells"
template("UI/Window/Prefabs/ShopCells", box "ShopCells" {
    component "CommonBgWindow" {},
    column "Cells" {
        size = {1000, 1300}, at = "top", pos = {0, -100},
        row "Goods" {
            size = {1000, 460},
            shop.goods "Normal" {},
            shop.goods "Random" {random = true},
            shop.activityGoods "Gift" {},
        },
        shop.chapter "Chapter" {},
        shop.monthCard "MonthCard" {},
    },
})
template("UI/Window/Prefabs/ResBuyProbe", box "ResBuyProbe" {component "CommonBgWindow" {}})
)";

/// Goods 1 is free once, then twice for an advert an hour apart, then three times for 50 gold. Goods 2 has no limit.
/// Random goods 7 has no limit; 9 is had once, for an advert; 8 once for 30 diamonds; 10 once for an advert an hour
/// after the last one; 11 once free, though it has a price.
/// Goods 4 is only free once, goods 5 only twice for an advert.
/// The activity's gift 31 is free once and twice for adverts; gift 32 waits for gift 31 to be bought.
class ShopGoodsItems : public Testing::BattleWindowTest {
protected:
    ShopGoodsItems()
    {
        // The number of takes is the sum of free_num, ad_num and cost_num: goods 1 has 1 + 2 + 3 =
        // 6. A cost_num of -1 means no limit. The refresh value picks the wording of the count, 3
        // giving "this month" and 0 "today".
        RestartWith({{"templates/shopcells.lua", std::string(kCells)}},
                    {{"Shop", "id,type,free_num,ad_num,ad_CD,cost_num,cost_type,cost_value,drop,refresh,hide\n"
                              "1,2,1,2,3600,3,201,50,9,3,1\n2,2,0,0,0,-1,201,70,9,0,1\n3,2,0,2,0,5,201,5,9,0,1\n"
                              "4,2,1,0,0,0,201,0,9,0,1\n5,2,0,2,0,0,201,0,9,0,1\n"},
                     {"ShopRandom", "id,free_num,ad_num,ad_CD,cost_num,cost_type,cost_value,item,item_num\n"
                                    "7,0,0,0,-1,201,20,201,5\n9,0,1,0,0,201,20,201,5\n"
                                    "8,0,0,0,1,202,30,201,5\n10,0,1,3600,0,201,20,201,5\n11,1,0,0,0,202,30,201,5\n"},
                     {"Drop", "id,show\n9,201 100\n"},
                     {"Activity", "id,start_type\n60,1\n"},
                     {"ActivityShop", "id,activity_id,free_num,ad_num,cost_num,drop,unlock_value\n"
                                      "31,60,1,2,1,9,0\n32,60,1,0,0,9,31\n"}});
        Connect();
        GameTime::SetServerTime(kNow);
        NetPlayer::Create();
        NetShop::Create();
        NetActivityManager::Create();
        // Both ids are pointed at the test's templates before anything opens them, so that the
        // supermarket shows these cells and a purchase opens the bare window.
        WindowIDsStatic::SupermarketWindow()->SetName("ShopCells");
        WindowIDsStatic::ResBuyWindow()->SetName("ResBuyProbe");
        Open(WindowIDsStatic::SupermarketWindow());
    }
    // The activities' purchases are kept in this singleton, so it ends with the fixture and the
    // next test starts with no gifts bought.
    ~ShopGoodsItems() override { NetActivityManager::Destroy(); }

    // Builds the record of a goods without going through NetShop. A lastAdvert left at 0 lies so
    // far in the past that a wait of an hour is long over.
    static Shared<Msg::ShopGoodsInfo> Goods(int32_t id, uint16_t bought, int32_t lastAdvert = 0)
    {
        auto goods = MakeShared<Msg::ShopGoodsInfo>();
        goods->m_cfgId = id;
        goods->m_buyCount = bought;
        goods->m_time = lastAdvert;
        return goods;
    }
};

TEST_F(ShopGoodsItems, TheSupermarketsGoodsGoFromFreeToAdvertsToPaidThenSellOut)
{
    const Ref<NormalShopGoodsItem> cell = Get<NormalShopGoodsItem>("Cells/Goods/Normal");
    struct Case {
        int32_t goods;
        uint16_t bought;
        e_ShopgoodsState state;
        bool soldOut;
        std::string_view count;
    };
    // The count shown is the sum of all takes less those bought. Goods 3 has 2 adverts and 5 paid
    // takes, so 2 bought leave 5 and 7 leave none.
    const Case cases[] = {
        {1, 0, e_ShopgoodsState::Free, false, "6 left this month"},
        {1, 1, e_ShopgoodsState::Adv, false, "5 left this month"},
        // The paid takes are counted after the free and the advert ones.
        {1, 3, e_ShopgoodsState::CostBuy, false, "3 left this month"},
        {1, 6, e_ShopgoodsState::CostBuy, true, "0 left this month"},
        {3, 2, e_ShopgoodsState::CostBuy, false, "5 left today"},
        {3, 7, e_ShopgoodsState::CostBuy, true, "0 left today"},
        // Without paid takes, a goods sold out stays in the way it was last had, under the cover.
        {4, 1, e_ShopgoodsState::Free, true, "0 left today"},
        {5, 2, e_ShopgoodsState::Adv, true, "0 left today"},
        // Without a limit the goods is bought for its price for ever, and has no count to show.
        {2, 40, e_ShopgoodsState::CostBuy, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " " << c.bought);
        const Shared<Msg::ShopGoodsInfo> goods = Goods(c.goods, c.bought);
        // The state is asked of the static rule as well as read from the cell, so a failure tells
        // whether the rule or the drawing went wrong.
        EXPECT_EQ(NormalShopGoodsItem::GetShopGoodsState(*goods, DBConfig::Shop::Get(c.goods)), c.state);
        cell->SetData(goods);
        Settle();
        // Being sold out is not a state of its own: the cover lies over whichever button the state
        // has chosen.
        EXPECT_EQ(Exists("Cells/Goods/Normal/Locked"), c.soldOut);
        EXPECT_EQ(Exists("Cells/Goods/Normal/BtnBuy/CostText"), c.state == e_ShopgoodsState::CostBuy);
        EXPECT_EQ(Exists("Cells/Goods/Normal/BtnBuy/FreeGroup/AdvIcon"), c.state == e_ShopgoodsState::Adv);
        EXPECT_EQ(TextOf("Cells/Goods/Normal/txtCount"), c.count);
    }
    // The last case leaves goods 2 in the cell, with its price of 70. A case added after it would
    // change what is read here.
    EXPECT_EQ(TextOf("Cells/Goods/Normal/BtnBuy/CostText"), "70");
}

TEST_F(ShopGoodsItems, AGoodsWithPaidTakesLeftOpensTheBuyWindow)
{
    const Ref<NormalShopGoodsItem> cell = Get<NormalShopGoodsItem>("Cells/Goods/Normal");
    // Free, advert and paid takes are counted together: three bought leaves the three paid ones, five the last.
    // A goods without a limit always has one more.
    struct Case {
        int32_t goods;
        uint16_t bought;
    };
    for (const Case& c : {Case{1, 3}, Case{1, 5}, Case{2, 40}}) {
        SCOPED_TRACE(testing::Message() << c.goods << " " << c.bought);
        // The count goes in as a server message and the cell gets the record from NetShop, so the
        // tap and the shop work from the same number.
        Receive(DevServer::Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = c.goods, .buyCount = c.bought}}});
        cell->SetData(NetShop::sharedInstance().GetShopGoodsInfo(c.goods));
        Settle();
        Tap("Cells/Goods/Normal/BtnBuy");
        EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::ResBuyWindow()));
        // Closed in each round, so that finding it open in the next one can be due to that round's
        // tap alone.
        manager->Close(WindowIDsStatic::ResBuyWindow());
        Settle();
    }
}

/// A mediation with a video always ready.
struct ReadyVideos : Engine::Adverts {
    // Says yes to both questions without playing anything. The reward for a video has to be raised
    // by the test itself, which lets it look at the moment between the start and the payment.
    bool isAvailable() const override { return true; }
    bool IsRewardVideoReady(std::string_view) override { return true; }
};

TEST_F(ShopGoodsItems, AFreeOrAnAdvertsTakeIsTakenAtOnceWithoutThePurchaseWindowOrItsPrice)
{
    Engine::Adverts::Install(std::make_unique<ReadyVideos>());
    const Ref<NormalShopGoodsItem> cell = Get<NormalShopGoodsItem>("Cells/Goods/Normal");
    // The player holds no gold at all, which the paid takes would want.
    Receive(DevServer::Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 1, .buyCount = 0}}});
    cell->SetData(NetShop::sharedInstance().GetShopGoodsInfo(1));
    Settle();
    Tap("Cells/Goods/Normal/BtnBuy");
    // Asks for the window's instance, not whether it is open, so even one opened and hidden again
    // would be noticed.
    EXPECT_FALSE(WindowIDsStatic::ResBuyWindow()->windowInstance());
    const auto free = TakeSent<DevServer::Wire::U2G_ShopGoodsInfoBuy>();
    ASSERT_EQ(free.size(), 1U);
    EXPECT_EQ(free[0].cfgId, 1);
    EXPECT_EQ(free[0].count, 1);

    // The advert's take, its cool-down long over, waits for the video to pay.
    Receive(DevServer::Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 1, .buyCount = 1, .time = kNow - 7200}}});
    cell->SetData(NetShop::sharedInstance().GetShopGoodsInfo(1));
    Settle();
    Tap("Cells/Goods/Normal/BtnBuy");
    EXPECT_FALSE(WindowIDsStatic::ResBuyWindow()->windowInstance());
    const auto begun = TakeSent<DevServer::Wire::U2G_AdBegin>();
    ASSERT_EQ(begun.size(), 1U);
    EXPECT_EQ(begun[0].type, 0) << "an advert of the shop";
    EXPECT_EQ(begun[0].id, 1);
    EXPECT_TRUE(TakeSent<DevServer::Wire::U2G_ShopGoodsInfoBuy>().empty()) << "not before the video pays";
    // Stands for the end of the video. The purchase is sent on this event and not on the tap, so a
    // player who leaves the video early gets nothing.
    OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent reward;
    reward.type = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent::Type::RewardVideoReward;
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(reward);
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Reset();
    const auto watched = TakeSent<DevServer::Wire::U2G_ShopGoodsInfoBuy>();
    ASSERT_EQ(watched.size(), 1U);
    EXPECT_EQ(watched[0].count, 1);

    // Inside its cool-down, the advert's take says so.
    Receive(DevServer::Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 1, .buyCount = 2, .time = kNow - 60}}});
    cell->SetData(NetShop::sharedInstance().GetShopGoodsInfo(1));
    Settle();
    Tap("Cells/Goods/Normal/BtnBuy");
    EXPECT_FALSE(WindowIDsStatic::ResBuyWindow()->windowInstance());
    EXPECT_TRUE(TakeSent<DevServer::Wire::U2G_AdBegin>().empty());
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), DBConfig::Language::GetString(1010163));

    // A random goods' advert take with no wait plays its own video.
    Get<RandomShopGoodsItem>("Cells/Goods/Random")->SetData(Goods(9, 0));
    Settle();
    Tap("Cells/Goods/Random/BtnBuy");
    const auto random = TakeSent<DevServer::Wire::U2G_AdBegin>();
    ASSERT_EQ(random.size(), 1U);
    EXPECT_EQ(random[0].type, 5) << "an advert of the random shop";
    EXPECT_EQ(random[0].id, 9);
}

TEST_F(ShopGoodsItems, AnAdvertsWaitCountsDownInMinutesAndSeconds)
{
    const Ref<NormalShopGoodsItem> cell = Get<NormalShopGoodsItem>("Cells/Goods/Normal");
    struct Case {
        int32_t secondsAgo;
        std::string_view shown;
    };
    // A wait is written as every other countdown: its two largest units.
    for (const Case& c : {Case{3600 - 75, "1m 15s"}, Case{-100, "1h 1m"}, Case{3600, "Free"}}) {
        SCOPED_TRACE(c.secondsAgo);
        cell->SetData(Goods(1, 1, kNow - c.secondsAgo));
        Settle();
        EXPECT_EQ(TextOf("Cells/Goods/Normal/BtnBuy/FreeGroup/FreeText"), c.shown);
    }
    // The clock has moved on while the cases ran, so it is set again before the seconds are
    // counted.
    GameTime::SetServerTime(kNow);
    cell->SetData(Goods(1, 1, kNow - (3600 - 75)));
    // The extra 0.05 carries the run just past the second tick: 75 seconds become 73, with no
    // doubt about which side of the tick is read.
    RunSeconds(2.05);
    EXPECT_EQ(TextOf("Cells/Goods/Normal/BtnBuy/FreeGroup/FreeText"), "1m 13s");

    // The advert is offered again as its wait reaches 0 s, rather than a wait of nothing.
    GameTime::SetServerTime(kNow);
    // Two seconds are left here. After one the cell shows "1s", and after the other it goes
    // straight to "Free" without passing through "0s".
    cell->SetData(Goods(1, 1, kNow - (3600 - 2)));
    RunSeconds(1.05);
    EXPECT_EQ(TextOf("Cells/Goods/Normal/BtnBuy/FreeGroup/FreeText"), "1s");
    RunSeconds(1);
    EXPECT_EQ(TextOf("Cells/Goods/Normal/BtnBuy/FreeGroup/FreeText"), "Free");
}

TEST_F(ShopGoodsItems, ARandomGoodsWithoutALimitIsStillBoughtForItsPrice)
{
    const Ref<RandomShopGoodsItem> cell = Get<RandomShopGoodsItem>("Cells/Goods/Random");
    Receive(DevServer::Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = 100}}});
    // Twelve takes are already had, but a cost_num of -1 never runs out, so the cell stays
    // uncovered with its price of 20.
    cell->SetData(Goods(7, 12));
    Settle();
    EXPECT_FALSE(Exists("Cells/Goods/Random/Locked"));
    EXPECT_EQ(TextOf("Cells/Goods/Random/BtnBuy/CostText"), "20");
    // Gold is spent at the tap, with no question first; for goods priced in diamonds the request
    // waits for a yes.
    Tap("Cells/Goods/Random/BtnBuy");
    ASSERT_EQ(TakeSent<DevServer::Wire::U2G_ShopGoodsInfoRandomBuy>().size(), 1U);
}

TEST_F(ShopGoodsItems, ARandomGoodsAsksBeforeItsDiamondsAreSpentAndSaysWhyATakeCannotBeHad)
{
    Engine::Adverts::Install(std::make_unique<ReadyVideos>());
    const Ref<RandomShopGoodsItem> cell = Get<RandomShopGoodsItem>("Cells/Goods/Random");
    struct Case {
        int32_t goods, diamonds, lastAdvert;
        std::string_view question, tip; // empty: none
        bool sent;
    };
    // Goods 8 costs 30 diamonds: 30 lead to the question, 29 to a message that 1 is missing. Goods
    // 10 had its advert 60 seconds ago and must wait an hour. Goods 11 is sent with no diamonds at
    // all, because its free take comes before its price.
    const Case cases[] = {
        {8, 30, 0, "Pay 30 diamonds for Gold?", "", true},
        {8, 29, 0, "", "Diamonds still needed: 1", false},
        {10, 0, kNow - 60, "", "The advert is not ready yet.", false},
        {11, 0, 0, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " with " << c.diamonds << " diamonds");
        Receive(DevServer::Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = c.diamonds}}});
        cell->SetData(Goods(c.goods, 0, c.lastAdvert));
        Settle();
        Tap("Cells/Goods/Random/BtnBuy");
        RunSeconds(0.5);
        EXPECT_EQ(Exists("ConfirmWindow"), !c.question.empty());
        if (!c.question.empty()) {
            EXPECT_EQ(TextOf("ConfirmWindow/TipsContent"), c.question);
            EXPECT_TRUE(TakeSent<DevServer::Wire::U2G_ShopGoodsInfoRandomBuy>().empty()) << "not before the yes";
            Tap("ConfirmWindow/BtnYes");
        }
        std::vector<DevServer::Wire::U2G_ShopGoodsInfoRandomBuy> sent;
        // Everything sent is gone through at once, so a video started in place of the purchase
        // would be caught as well.
        for (const DevServer::Packet& packet : TakeAllSent()) {
            EXPECT_FALSE(packet.Is<DevServer::Wire::U2G_AdBegin>()) << "no video is played";
            if (packet.Is<DevServer::Wire::U2G_ShopGoodsInfoRandomBuy>()) {
                sent.push_back(packet.As<DevServer::Wire::U2G_ShopGoodsInfoRandomBuy>());
            }
        }
        ASSERT_EQ(sent.size(), c.sent ? 1U : 0U);
        if (c.sent) {
            EXPECT_EQ(sent[0].cfgId, c.goods);
            // A refusal answers it, so that the next request is not held back behind it.
            Receive(DevServer::Wire::G2U_ShopGoodsInfoRandomBuyResult{.cfgId = c.goods, .result = -2});
        }
        if (!c.tip.empty()) {
            // Missing diamonds and a waiting advert may be told in different places, so the text
            // is read from whichever window came up.
            const bool toldWhereToGet = manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow());
            EXPECT_EQ(TextOf(toldWhereToGet ? "ResGetWayWindow/Tips" : "RollUpTipsWindow/#-1"), c.tip);
            manager->Close(WindowIDsStatic::ResGetWayWindow());
        }
        // Gives the tips time to roll away, so that the next case does not read this one's
        // message.
        RunSeconds(4);
    }

    // The answer to a purchase draws again the cell of its own goods alone.
    cell->SetData(Goods(8, 0));
    Settle();
    // This cell shows goods 8, so an answer about goods 7 must leave it as it is. The answer about
    // 8 covers it with no new count from the server, its single take being used up.
    Receive(DevServer::Wire::G2U_ShopGoodsInfoRandomBuyResult{.cfgId = 7});
    Settle();
    EXPECT_EQ(TextOf("Cells/Goods/Random/BtnBuy/CostText"), "30");
    EXPECT_FALSE(Exists("Cells/Goods/Random/Locked"));
    Receive(DevServer::Wire::G2U_ShopGoodsInfoRandomBuyResult{.cfgId = 8});
    Settle();
    EXPECT_TRUE(Exists("Cells/Goods/Random/Locked")) << "its one take is had";
}

TEST_F(ShopGoodsItems, AnActivityGiftTakesItsFreeThenItsAdvertTakesAndWaitsForTheGiftBeforeIt)
{
    const Ref<ActivityShopItem> cell = Get<ActivityShopItem>("Cells/Goods/Gift");
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(60);
    // Here the count covers the takes of the present kind alone, not all that remain. With 1
    // bought, gift 31 still has two adverts and a paid take, yet the cell says "2 left".
    struct Case {
        uint8_t bought;
        std::string_view shown, count;
    };
    // One free take, two for a video, one for a price.
    const Case cases[] = {
        {0, "BtnFree", "1 left"}, {1, "BtnAdv", "2 left"}, {3, "BtnCost", "1 left"}, {4, "BtnReceived", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.bought});
        // Forgets the purchases of the case before, so that each count starts from a clean
        // activity.
        NetActivityManager::sharedInstance().Init();
        Receive(
            DevServer::Wire::G2U_ActivityShopInfo{.type = 1, .id = 60, .list = {{.cfgId = 31, .buyCount = c.bought}}});
        cell->SetData(activity, DBConfig::ActivityShop::Get(31));
        Settle();
        for (const std::string_view button : {"BtnFree", "BtnAdv", "BtnCost", "BtnReceived"}) {
            EXPECT_EQ(Exists(fmt::format("Cells/Goods/Gift/{}", button)), button == c.shown) << button;
        }
        EXPECT_EQ(TextOf("Cells/Goods/Gift/TxtCount"), c.count);
        EXPECT_FALSE(Exists("Cells/Goods/Gift/Lock"));
    }
    // With the purchases forgotten, gift 31 counts as never bought. Gift 32 names it in
    // unlock_value and so stays locked.
    NetActivityManager::sharedInstance().Init();
    cell->SetData(activity, DBConfig::ActivityShop::Get(32));
    Settle();
    EXPECT_TRUE(Exists("Cells/Goods/Gift/Lock")) << "gift 31 was never bought";
    Tap("Cells/Goods/Gift/Lock");
    RunFrames();
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Unlock the one before it first.");
    // The tip is also written to the log, where a second copy would show that one tap was answered
    // twice.
    EXPECT_EQ(log.Take("[Tips]: Unlock the one before it first."), 1) << "told once";
}

TEST_F(ShopGoodsItems, AChapterGiftIsSoldOnceAndTheMonthCardStripFollowsTheCard)
{
    const Ref<ChapterItem> chapter = Get<ChapterItem>("Cells/Chapter");
    // This cell is given the table's row and no record, so how often the goods was bought has to
    // come from NetShop.
    chapter->SetData(DBConfig::Shop::Get(3));
    Settle();
    EXPECT_TRUE(Exists("Cells/Chapter/BtnBuy/Cost"));
    EXPECT_EQ(TextOf("Cells/Chapter/BtnBuy/Price"), "");
    // It costs 5 gold: with 4 nothing is asked and the player is led to where gold is bought.
    for (const int32_t gold : {4, 5}) {
        SCOPED_TRACE(gold);
        // Exactly the price is enough: 5 gold send the purchase, while 4 send nothing and open the
        // window that sells gold.
        Receive(DevServer::Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = gold}}});
        Tap("Cells/Chapter/BtnBuy");
        EXPECT_EQ(TakeSent<DevServer::Wire::U2G_ShopGoodsInfoBuy>().size(), gold < 5 ? 0U : 1U);
        EXPECT_EQ(Exists("QuickBuyGoldWindow"), gold < 5);
        manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
        Settle();
    }
    // One purchase is enough to mark a chapter's gift as bought, although row 3 would allow a
    // supermarket cell seven takes.
    Receive(DevServer::Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 3, .buyCount = 1}}});
    chapter->SetData(DBConfig::Shop::Get(3));
    Settle();
    EXPECT_FALSE(Exists("Cells/Chapter/BtnBuy/Cost"));
    EXPECT_EQ(TextOf("Cells/Chapter/BtnBuy/Price"), "Bought");

    EXPECT_TRUE(Exists("Cells/MonthCard/BtnBuyMonthCard"));
    EXPECT_FALSE(Exists("Cells/MonthCard/BuyedTipsObj"));
    // The card ends 100 seconds from now, so it is running. The strip is given no data by the
    // test: it has to change by itself when the message arrives.
    Receive(DevServer::Wire::G2U_MonthlyCardInfo{{{.id = 2, .endTime = kNow + 100}}});
    Settle();
    EXPECT_FALSE(Exists("Cells/MonthCard/BtnBuyMonthCard")) << "the strip follows the card as it is bought";
    EXPECT_TRUE(Exists("Cells/MonthCard/BuyedTipsObj"));
}

} // namespace
} // namespace TansyGame
