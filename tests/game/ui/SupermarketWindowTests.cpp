#include "devserver/wire/ShopWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/stages/NetStage.h"
#include "game/tables/MainMenu.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/shops/SupermarketWindow.h"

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

TEST_F(Supermarket, APastRefreshTimeAsksForTheShopOnce)
{
    OpenAt(1002);
    TakeSent<Wire::U2G_ShopGoodsInfo>();
    RunSeconds(1.2);
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfo>().size(), 1U) << "the first tick asks";
    // A reply whose refresh time is past already is not asked for again every second.
    Receive(Wire::G2U_ShopGoodsInfo{.nextRandomRefreshTime = 1});
    RunSeconds(3.2);
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfo>().size(), 1U);
    RunSeconds(3.2);
    EXPECT_TRUE(TakeSent<Wire::U2G_ShopGoodsInfo>().empty());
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
    for (const Case& c : {Case{25, 5, 3, "90"}, Case{25, 2, 2, "60"}, Case{0, 5, 1, "30"}, Case{25, -1, 3, "90"},
                          Case{0, -1, 1, "30"}}) {
        OpenFor(c.need, c.left);
        EXPECT_EQ(Dialog()->buyCount(), c.proposed) << c.need << " " << c.left;
        EXPECT_EQ(TextOf("ResBuyWindow/Cost/CostCount"), c.price) << c.need << " " << c.left;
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
    for (const Step& s : {Step{"BtnAdd10", 11}, Step{"BtnSub10", 1}, Step{"BtnSub", 1}, Step{"BtnAdd10", 11},
                          Step{"BtnAdd", 12}, Step{"BtnSub10", 2}, Step{"BtnMax", 15}, Step{"BtnAdd", 15}}) {
        Tap(std::string("ResBuyWindow/") + s.what);
        EXPECT_EQ(Dialog()->buyCount(), s.expected) << s.what;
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
    EXPECT_EQ(TextOf("ResBuyWindow/TxtRemainingCount"), "Purchases left: 0");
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
}

} // namespace
} // namespace TansyGame
