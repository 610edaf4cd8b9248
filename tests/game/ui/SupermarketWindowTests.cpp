#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/net/GameTime.h"
#include "game/tables/MainMenu.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/shops/SupermarketWindow.h"
#include "support/game/Tables.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The content's chapter gifts: 311 opened by stage 1001, 312 by stage 1010. Four goods in the normal shop.
class Supermarket : public Testing::BattleWindowTest {
protected:
    Supermarket()
    {
        NetStage::Create();
        NetShop::Create();
    }
    ~Supermarket() override
    {
        NetShop::Destroy();
        NetStage::Destroy();
    }

    void OpenAt(int32_t finishedStage, std::vector<Wire::ShopGoodsInfo> bought = {})
    {
        Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = finishedStage}});
        Receive(Wire::G2U_ShopGoodsInfo{.normal = std::move(bought)});
        Open(WindowIDsStatic::SupermarketWindow());
        RunSeconds(0.2);
    }

    static Engine::Ref<SupermarketWindow> Shop()
    {
        return WindowIDsStatic::SupermarketWindow()->windowInstance().As<SupermarketWindow>();
    }

    static constexpr std::string_view kLeft = "SupermarketWindow/BtnLeft";
    static constexpr std::string_view kRight = "SupermarketWindow/BtnRight";
};

TEST_F(Supermarket, ChapterGiftsShowTheUnlockedUnboughtOnesOneAtATime)
{
    OpenAt(1010);
    EXPECT_TRUE(Exists("SupermarketWindow/Chapters"));
    EXPECT_FALSE(Exists(kLeft)) << "the first gift has nothing before it";
    EXPECT_TRUE(Exists(kRight));
    Screenshot("supermarket");
    Tap(kRight);
    EXPECT_TRUE(Exists(kLeft));
    EXPECT_FALSE(Exists(kRight)) << "the last gift has nothing after it";

    // Buying the first gift rebuilds the list from the one left.
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 311, .buyCount = 1}}});
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 311, .count = 1, .result = 0});
    Settle();
    EXPECT_EQ(Shop()->curSelectChapterIndex(), 0);
    EXPECT_FALSE(Exists(kLeft));
    EXPECT_FALSE(Exists(kRight));
}

TEST_F(Supermarket, TheChapterGiftsHideWhenNoneIsLeftToBuy)
{
    struct Case {
        int32_t stage;
        std::vector<Wire::ShopGoodsInfo> bought;
        const char* why;
    };
    for (const Case& c : {Case{1000, {}, "none unlocked"}, Case{1002, {{.cfgId = 311, .buyCount = 1}}, "all bought"}}) {
        OpenAt(c.stage, c.bought);
        EXPECT_FALSE(Exists("SupermarketWindow/Chapters")) << c.why;
        EXPECT_EQ(Shop()->curSelectChapterIndex(), -1) << c.why;
        manager->Close(WindowIDsStatic::SupermarketWindow());
        Settle();
    }
}

TEST_F(Supermarket, APastRefreshTimeAsksForTheShopEverySecondUntilItComes)
{
    OpenAt(1002);
    TakeSent<Wire::U2G_ShopGoodsInfo>();
    RunSeconds(1.2);
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfo>().size(), 1U) << "the first tick asks";
    // An answer that was lost is asked for again.
    RunSeconds(2);
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfo>().size(), 2U);
    // The answer's next refresh is 5 s away: nothing is asked until it has passed.
    const int32_t next = GameTime::GetServerTime(false) + 5;
    Receive(Wire::G2U_ShopGoodsInfo{.nextRandomRefreshTime = next});
    RunSeconds(4.1);
    EXPECT_TRUE(TakeSent<Wire::U2G_ShopGoodsInfo>().empty());
    RunSeconds(1);
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfo>().size(), 1U);
}

TEST_F(Supermarket, TheOffersCountDownToTheirRenewalOnTheServersClockSecondBySecond)
{
    // The player's zone is eight hours from the server's, which the countdown leaves out.
    GameTime::SetTimeZone(8 * 3600);
    const int32_t now = GameTime::GetServerTime(false);
    Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1002}});
    Receive(Wire::G2U_ShopGoodsInfo{.random = {{.cfgId = 701}}, .nextRandomRefreshTime = now + 2 * 3600 + 5 * 60 + 30});
    Open(WindowIDsStatic::SupermarketWindow());
    RunSeconds(0.2);
    constexpr std::string_view kCountDown = "SupermarketWindow/TimeCountDown";
    EXPECT_EQ(TextOf(kCountDown), "Renews in 2h 5m");
    RunSeconds(31);
    EXPECT_EQ(TextOf(kCountDown), "Renews in 2h 4m") << "31 s later";

    // A new state renews in a minute and a half: the count starts again from it, and stops at nothing.
    Receive(Wire::G2U_ShopGoodsInfo{.random = {{.cfgId = 701}},
                                    .nextRandomRefreshTime = GameTime::GetServerTime(false) + 90});
    EXPECT_EQ(TextOf(kCountDown), "Renews in 1m 30s");
    RunSeconds(31);
    EXPECT_EQ(TextOf(kCountDown), "Renews in 59s");
    RunSeconds(62);
    EXPECT_EQ(TextOf(kCountDown), "Renews in 0s");
    GameTime::SetTimeZone(0);
}

TEST_F(Supermarket, TheNormalShopIsAsTallAsItsRowsOfThree)
{
    EXPECT_EQ(SupermarketWindow::ShopSectionHeight(7, 440, 20), 3 * 20 + 3 * 440 + 250);
    EXPECT_EQ(SupermarketWindow::ShopSectionHeight(3, 440, 20), 20 + 440 + 250);
    EXPECT_EQ(SupermarketWindow::ShopSectionHeight(0, 440, 20), 250);

    OpenAt(1002);
    EXPECT_TRUE(Exists("SupermarketWindow/NormalGoods/#4/Item"));
    EXPECT_FALSE(Exists("SupermarketWindow/NormalGoods/#5"));
}

TEST_F(Supermarket, ACardNamesWhatItSellsAndCountsOnlyWhatHasALimit)
{
    // Energy and lodestones, three a day, are named after the one item that each sells; ore is sold without a limit.
    OpenAt(1002, {{.cfgId = 903, .buyCount = 1}});
    struct Case {
        int32_t card;
        std::string_view name, count;
    };
    for (const Case& c :
         {Case{1, "Energy", "7 left today"}, Case{2, "Forge ore", ""}, Case{3, "Lodestone", "2 left today"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOf(fmt::format("SupermarketWindow/NormalGoods/#{}/ItemName", c.card)), c.name);
        EXPECT_EQ(TextOf(fmt::format("SupermarketWindow/NormalGoods/#{}/txtCount", c.card)), c.count);
    }
}

TEST_F(Supermarket, TheRandomOffersComeByIdAndStayUntilNewOnesCome)
{
    // Diamonds, gold and energy, whatever the order in which the server lists them.
    Testing::LoadSampleTables({{"ShopRandom", "id,free_num,ad_num,cost_num,cost_type,cost_value,item,item_num\n"
                                              "701,1,0,0,0,0,202,5\n702,0,0,-1,201,20,201,500\n"
                                              "703,0,0,2,202,10,102,5\n"}});
    Receive(Wire::G2U_ShopGoodsInfo{.random = {{.cfgId = 703}, {.cfgId = 701}, {.cfgId = 702}}});
    Open(WindowIDsStatic::SupermarketWindow());
    RunSeconds(0.2);
    EXPECT_FALSE(Exists("SupermarketWindow/RandomGoods/#1")) << "not before the campaign's record";
    manager->Close(WindowIDsStatic::SupermarketWindow());
    Settle();

    OpenAt(1002);
    EXPECT_FALSE(Exists("SupermarketWindow/RandomGoods/#1")) << "the shop's state came without offers";
    const auto names = [] {
        std::vector<std::string> shown;
        for (int32_t i = 1; Exists(fmt::format("SupermarketWindow/RandomGoods/#{}", i)); ++i) {
            shown.push_back(TextOf(fmt::format("SupermarketWindow/RandomGoods/#{}/ItemName", i)));
        }
        return shown;
    };
    Receive(Wire::G2U_ShopGoodsInfo{.random = {{.cfgId = 703}, {.cfgId = 701}, {.cfgId = 702}}});
    RunSeconds(0.2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Diamonds", "Gold", "Energy"}));
    Receive(Wire::G2U_ShopGoodsInfo{.random = {{.cfgId = 703}, {.cfgId = 702}}});
    RunSeconds(0.2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Gold", "Energy"}));
    // A state without offers keeps the ones shown.
    Receive(Wire::G2U_ShopGoodsInfo{});
    RunSeconds(0.2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Gold", "Energy"}));
}

/// With the cards, whose advert-skipping changes how the gold packs offer themselves.
class SupermarketGold : public Supermarket {
protected:
    SupermarketGold()
    {
        NetPlayer::Create();
        NetActivityManager::Create();
    }
    ~SupermarketGold() override
    {
        NetActivityManager::Destroy();
        NetPlayer::Destroy();
    }
    static bool AdvertShown(int32_t pack)
    {
        return Exists(fmt::format("SupermarketWindow/GoldGoods/#{}/AdvIcon", pack));
    }
};

TEST_F(SupermarketGold, APurchaseOfGoldShowsTheWholeGoldListAnew)
{
    // Pack 301 is free once, then twice for adverts; 302 is paid; 901 is of the normal shop.
    OpenAt(1002, {{.cfgId = 301, .buyCount = 1}});
    EXPECT_TRUE(AdvertShown(1));
    Receive(Wire::G2U_MonthlyCardInfo{.list = {{.id = 2, .endTime = 2'000'000'000}}});
    Settle();
    ASSERT_TRUE(AdvertShown(1)) << "a pack changes with the cards only as the list is shown again";

    struct Case {
        int32_t bought;
        bool advert;
    };
    // The normal shop's goods and a row that is none of the shop's leave the gold list as it was.
    for (const Case& c : {Case{901, true}, Case{999, true}, Case{302, false}}) {
        Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = c.bought, .count = 1});
        RunSeconds(0.2);
        EXPECT_EQ(AdvertShown(1), c.advert) << c.bought;
    }
    EXPECT_TRUE(Exists("SupermarketWindow/GoldGoods/#1/Free"));

    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 301, .count = 2});
    RunSeconds(0.2);
    EXPECT_FALSE(Exists("SupermarketWindow/GoldGoods/#1/Free")) << "its free and advert takes are used";
    EXPECT_TRUE(Exists("SupermarketWindow/GoldGoods/#1/Price"));
}

} // namespace
} // namespace TansyGame

#include "engine/ui/controls/InputField.h"
#include "game/tables/economy/Shop.h"
#include "game/ui/shops/ResBuyWindow.h"

namespace TansyGame {
namespace {

/// Goods 901 of the content gives 10 energy a purchase, for 30 diamonds; the player holds none.
class ResBuy : public Supermarket {
protected:
    void OpenFor(int32_t need, int32_t left)
    {
        Open(WindowIDsStatic::ResBuyWindow(), DBConfig::Shop::Get(901), need, left);
    }
    static Engine::Ref<ResBuyWindow> Dialog()
    {
        return WindowIDsStatic::ResBuyWindow()->windowInstance().As<ResBuyWindow>();
    }
    void Close()
    {
        manager->Close(WindowIDsStatic::ResBuyWindow());
        Settle();
    }
};

TEST_F(ResBuy, ProposesThePurchasesThatMakeUpTheShortfall)
{
    struct Case {
        int32_t need, left, proposed;
        const char* price;
    };
    // Without a limit the count is still a count, and the price never goes below one purchase.
    // A need of exactly two purchases' worth takes two, and one unit more than none takes a whole purchase.
    for (const Case& c : {Case{25, 5, 3, "90"}, Case{25, 2, 2, "60"}, Case{0, 5, 1, "30"}, Case{25, -1, 3, "90"},
                          Case{0, -1, 1, "30"}, Case{20, 5, 2, "60"}, Case{1, 5, 1, "30"}}) {
        OpenFor(c.need, c.left);
        EXPECT_EQ(Dialog()->buyCount(), c.proposed) << c.need << " " << c.left;
        EXPECT_EQ(TextOf("ResBuyWindow/Cost/CostCount"), c.price) << c.need << " " << c.left;
        Close();
    }
}

TEST_F(ResBuy, TheTipNamesThePurchasesProposedAndTheTapBuysThatMany)
{
    struct Case {
        int32_t need, left, held;
        std::string_view tip;
        int32_t sent;
    };
    // 25 energy lacking is three purchases of 10, or the two that are left; with 5 held, the 20 lacking are two.
    for (const Case& c :
         {Case{25, 5, 0, "Buy 3 × Energy to have enough", 3}, Case{25, 2, 0, "Buy 2 × Energy to have enough", 2},
          Case{25, 5, 5, "Buy 2 × Energy to have enough", 2}}) {
        SCOPED_TRACE(testing::Message() << c.left << " left, " << c.held << " held");
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 1000}, {.cfgId = 102, .num = c.held}}});
        OpenFor(c.need, c.left);
        EXPECT_EQ(TextOf("ResBuyWindow/Tips"), c.tip);
        Tap("ResBuyWindow/BtnBuy");
        const auto sent = TakeSent<Wire::U2G_ShopGoodsInfoBuy>();
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0].cfgId, 901);
        EXPECT_EQ(sent[0].count, c.sent);
        Close();
    }
}

TEST_F(ResBuy, ATapThatTheDiamondsCannotPayForSendsNothingAndSaysHowManyAreLacking)
{
    // The 25 energy lacking are three purchases: 90 diamonds, though one purchase alone costs 30.
    for (const int32_t diamonds : {89, 90}) {
        SCOPED_TRACE(diamonds);
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = diamonds}}});
        OpenFor(25, 5);
        Tap("ResBuyWindow/BtnBuy");
        const auto sent = TakeSent<Wire::U2G_ShopGoodsInfoBuy>();
        if (diamonds < 90) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(TextOf("ResGetWayWindow/Ribbon/Title"), "Not enough Diamonds");
            EXPECT_EQ(TextOf("ResGetWayWindow/Tips"), "Diamonds still needed: 1");
            manager->Close(WindowIDsStatic::ResGetWayWindow());
        } else {
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(sent[0].count, 3);
            EXPECT_FALSE(Exists("ResGetWayWindow"));
        }
        Close();
    }
}

TEST_F(ResBuy, TheButtonsAndTheTypedCountStayWithinThePurchasesLeft)
{
    OpenFor(0, 15);
    struct Step {
        const char* what;
        int32_t expected;
    };
    const auto type = [](const char* text) {
        Node("ResBuyWindow/InputBuyItemCount")->GetComponent<Engine::InputField>()->SetText(text);
    };
    for (const Step& s :
         {Step{"BtnAdd10", 11}, Step{"BtnSub10", 1}, Step{"BtnSub", 1}, Step{"BtnAdd10", 11}, Step{"BtnAdd", 12},
          Step{"BtnSub10", 2}, Step{"BtnSub10", 1}, Step{"BtnMax", 15}, Step{"BtnAdd", 15}}) {
        Tap(std::string("ResBuyWindow/") + s.what);
        EXPECT_EQ(Dialog()->buyCount(), s.expected) << s.what;
        EXPECT_EQ(TextOf("ResBuyWindow/InputBuyItemCount"), std::to_string(s.expected)) << "the field shows the count";
    }
    type("8");
    Tap("ResBuyWindow/BtnAdd10");
    EXPECT_EQ(Dialog()->buyCount(), 15) << "plus 10 from 8 stops at the 15 left";
    type("0");
    EXPECT_EQ(Dialog()->buyCount(), 1);
    type("99");
    EXPECT_EQ(Dialog()->buyCount(), 15);
    type("abc");
    EXPECT_EQ(Dialog()->buyCount(), 15);
    EXPECT_EQ(TextOf("ResBuyWindow/TxtRemainingCount"), "Left after this purchase: 0");
    Screenshot("res_buy");

    // Any purchase that succeeds closes the dialog, another goods' too.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 301, .count = 1, .result = 0});
    Settle();
    EXPECT_FALSE(Exists("ResBuyWindow"));
}

TEST_F(Supermarket, TheDrawsMenuOpensThePageOnItsDraws)
{
    Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1001}});
    Open(WindowIDsStatic::SupermarketWindow());
    RunSeconds(1);
    EXPECT_THROW(Tap("SupermarketWindow/NormalGacha1/BtnHelp"), std::exception) << "the draws are the last section";
    manager->Close(WindowIDsStatic::SupermarketWindow());
    Settle();

    Open(WindowIDsStatic::SupermarketWindow(), DBConfig::MainMenu::Get(200010));
    RunSeconds(1);
    Tap("SupermarketWindow/NormalGacha1/BtnHelp");
    Settle();
    EXPECT_EQ(TextOf("GachaProbabilityWindow/Ribbon/Title"), "Forge draw");
    manager->Close(WindowIDsStatic::GachaProbabilityWindow());
    manager->Close(WindowIDsStatic::SupermarketWindow());
    Settle();

    // Opened again from anywhere else, the page starts at its top.
    Open(WindowIDsStatic::SupermarketWindow());
    RunSeconds(1);
    EXPECT_THROW(Tap("SupermarketWindow/NormalGacha1/BtnHelp"), std::exception);
}

} // namespace
} // namespace TansyGame
