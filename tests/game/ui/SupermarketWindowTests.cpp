#include "devserver/wire/ShopWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/stages/NetStage.h"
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
