/*
 * Drives the quick-buy window for gold, the gold tree and the welfare shop as a player would, with
 * the server's side played by the test. Each test sets the state through received messages, such
 * as the purchases made and the diamonds held, then opens a window and reads its nodes by path. A
 * tap is judged by the messages the client sent and by the question or tip it raised. State goes
 * in before the window opens wherever the first drawing has to show it. Sent messages are taken
 * out as they are read, so some tests empty them just before the tap they measure.
 */
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/GoldTreeWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/StageWire.h"
#include "engine/platform/OnlineServices.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointSystem.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/tables/Gold.h"
#include "game/tables/Language.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/shops/GoldWindows.h"
#include "game/ui/shops/WelfareShop.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The content's packs of gold: 301 free once, then two adverts, then three for 10 diamonds, worth 30 periods of
/// patrol; 303 without a limit, 3 of a pack worth 150. Stage 1002, whose patrol gives 30 gold, is the furthest
/// finished.
class GoldWindows : public Testing::BattleWindowTest {
protected:
    // The stage report comes once the modules exist. It sets the patrol income of 30 that the
    // amounts of gold in these tests are multiplied from.
    GoldWindows()
    {
        NetStage::Create();
        NetShop::Create();
        NetGoldTree::Create();
        Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1002}});
    }
    // The modules go in the reverse order of their creation, so the next test starts with none of
    // their state.
    ~GoldWindows() override
    {
        NetGoldTree::Destroy();
        NetShop::Destroy();
        NetStage::Destroy();
    }

    // Reports the total bought of pack 301, not an addition: Bought(6) after Bought(5) means one
    // more purchase. The cast is needed because braces refuse to narrow an int32_t to uint16_t.
    void Bought(int32_t count)
    {
        Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 301, .buyCount = static_cast<uint16_t>(count)}}});
    }
    // Cells count from 1, and with the content's packs cell n holds pack 300 + n.
    static std::string Pack(int32_t n, std::string_view part)
    {
        return "QuickBuyGoldWindow/Packs/#" + std::to_string(n) + "/" + std::string(part);
    }
};

TEST_F(GoldWindows, APacksGoldFollowsTheFurthestStagesPatrol)
{
    EXPECT_EQ(GoldOfDrop(3503), 13500) << "15000 / 100 times 3 times 30";
    // 30 periods of 30 gold make 900. Drop 0 has no amount at all, which differs from an amount of
    // zero.
    EXPECT_EQ(GoldOfDrop(3501), 900);
    EXPECT_EQ(GoldOfDrop(0), std::nullopt);
}

TEST_F(GoldWindows, APackIsFreeThenForAdvertsThenPaidThenSoldOut)
{
    // The totals pick one case of each stage: 0 is the free one, 1 and 2 are for adverts, 3 to 5
    // are paid and 6 is sold out. At 1 both Free and AdvIcon show, since an advert's pack still
    // has no price.
    struct Case {
        int32_t bought;
        bool free, advert, price, lock;
    };
    // A sold-out pack keeps its price under the lock.
    for (const Case& c : {Case{0, true, false, false, false}, Case{1, true, true, false, false},
                          Case{3, false, false, true, false}, Case{6, false, false, true, true}}) {
        Bought(c.bought);
        Open(WindowIDsStatic::QuickBuyGoldWindow());
        RunSeconds(0.2);
        EXPECT_EQ(Exists(Pack(1, "Free")), c.free) << c.bought;
        EXPECT_EQ(Exists(Pack(1, "AdvIcon")), c.advert) << c.bought;
        EXPECT_EQ(Exists(Pack(1, "Price")), c.price) << c.bought;
        EXPECT_EQ(Exists(Pack(1, "Lock")), c.lock) << c.bought;
        // Pack 303 has no limit: never locked, it is always sold for its price.
        EXPECT_FALSE(Exists(Pack(3, "Lock")));
        EXPECT_EQ(TextOf(Pack(3, "Price")), "120");
        EXPECT_EQ(SpriteOf(Pack(3, "CostIcon")), "gem") << "the diamond's own icon";
        if (c.bought == 0) {
            EXPECT_EQ(TextOf(Pack(1, "GoldNum")), "900");
            EXPECT_EQ(TextOf(Pack(3, "GoldNum")), "13500");
            Screenshot("gold_packs");
            // A free purchase goes at once, with no price to check and nothing to confirm.
            Tap(Pack(1, "BtnBuy"));
            EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfoBuy>().size(), 1U);
            EXPECT_FALSE(Exists("ConfirmWindow"));
        }
        manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
        Settle();
    }
}

TEST_F(GoldWindows, APackSoldOutWhileItsCellStillShowsItsPriceAsksNothing)
{
    // Pack 301 has one paid purchase left as the window opens; the news of the last one comes without a purchase of
    // this window's, so the cell is not drawn again before the tap.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 200}}});
    // Five bought are one free, two for adverts and two paid. The 200 diamonds more than cover the
    // price of 10, so a lack of diamonds cannot be what keeps the tap silent.
    Bought(5);
    Open(WindowIDsStatic::QuickBuyGoldWindow());
    RunSeconds(0.2);
    ASSERT_FALSE(Exists(Pack(1, "Lock")));
    Bought(6);
    // Empties the purchases sent so far, so that the last check speaks of the tap alone.
    TakeSent<Wire::U2G_ShopGoodsInfoBuy>();
    Tap(Pack(1, "BtnBuy"));
    RunSeconds(0.5);
    EXPECT_FALSE(Exists("ConfirmWindow"));
    EXPECT_TRUE(TakeSent<Wire::U2G_ShopGoodsInfoBuy>().empty());
}

TEST_F(GoldWindows, ThePaidPacksQuestionNamesItsGoldAsTheLanguageWritesACount)
{
    // Pack 302, three purchases for 50 diamonds, worth 180 periods of a patrol of 30 gold: 5400. Chinese writes a count
    // against its unit, English with a space between them.
    struct English {
        // The language is global state. The destructor puts English back however the test ends, so
        // later tests that compare texts are not left in Chinese.
        ~English() { DBConfig::Language::SetCurrent(OrvenKit::Language::en); }
    } english;
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 200}}});
    struct Case {
        OrvenKit::Language language;
        const char* question;
    };
    for (const Case& c : {Case{OrvenKit::Language::en, "Pay 50 diamonds for 5400 Gold?"},
                          Case{OrvenKit::Language::zh, "是否花费50钻石购买5400金币？"}}) {
        // The language is set before the window opens, so everything it draws and asks is in that
        // language.
        DBConfig::Language::SetCurrent(c.language);
        Open(WindowIDsStatic::QuickBuyGoldWindow());
        RunSeconds(0.2);
        Tap(Pack(2, "BtnBuy"));
        RunSeconds(0.5);
        EXPECT_EQ(TextOf("ConfirmWindow/TipsContent"), c.question);
        Screenshot(c.language == OrvenKit::Language::en ? "gold_pack_question_en" : "gold_pack_question_zh");
        // Answering no buys nothing, so the second language meets the same pack at the same price.
        Tap("ConfirmWindow/BtnNo");
        manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
        Settle();
    }
}

/// A mediation with a video always ready.
struct ReadyVideos : Engine::Adverts {
    bool isAvailable() const override { return true; }
    bool IsRewardVideoReady(std::string_view) override { return true; }
};

TEST_F(GoldWindows, ATapTakesAnAdvertsPackAfterItsVideoAndAPaidOneOnlyWithItsPriceAndAYes)
{
    Engine::Adverts::Install(std::make_unique<ReadyVideos>());
    struct Case {
        // The total bought is reported for pack 300 + cell, and diamonds is the whole balance
        // held. Exactly 10 diamonds are enough for a price of 10, while 9 are refused with 1 still
        // needed.
        int32_t cell, bought, diamonds;
        bool video, question;
        std::string_view refusal; // empty: none
    };
    // Pack 301 is free once, then for two videos, then three times for 10 diamonds; pack 303 is 120 without a limit.
    for (const Case& c :
         {Case{1, 1, 0, true, false, ""}, Case{1, 2, 0, true, false, ""}, Case{1, 3, 10, false, true, ""},
          Case{1, 5, 9, false, false, "Diamonds still needed: 1"}, Case{3, 0, 120, false, true, ""}}) {
        SCOPED_TRACE(testing::Message() << "pack " << c.cell << ", " << c.bought << " bought");
        const int32_t pack = 300 + c.cell;
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = c.diamonds}}});
        Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = pack, .buyCount = static_cast<uint16_t>(c.bought)}}});
        Open(WindowIDsStatic::QuickBuyGoldWindow());
        RunSeconds(0.2);
        // Only what the tap sends may count below, so earlier purchases are dropped first.
        TakeSent<Wire::U2G_ShopGoodsInfoBuy>();
        Tap(Pack(c.cell, "BtnBuy"));
        RunSeconds(0.5);
        std::vector<Wire::U2G_AdBegin> begun;
        // Taking every packet at once lets one loop do two checks: no purchase has gone out yet,
        // and the adverts begun are collected. The purchase read further down can then only come
        // from the video's reward or from the yes.
        for (const DevServer::Packet& packet : TakeAllSent()) {
            EXPECT_FALSE(packet.Is<Wire::U2G_ShopGoodsInfoBuy>()) << "nothing is bought before the video or the yes";
            if (packet.Is<Wire::U2G_AdBegin>()) {
                begun.push_back(packet.As<Wire::U2G_AdBegin>());
            }
        }
        ASSERT_EQ(begun.size(), c.video ? 1U : 0U);
        EXPECT_EQ(Exists("ConfirmWindow"), c.question);
        if (c.video) {
            // The advert is begun under the id of the pack it pays for, 301 in both video cases.
            EXPECT_EQ(begun[0].id, pack);
            OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent reward;
            reward.type = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent::Type::RewardVideoReward;
            // No video plays here: the test raises the reward event itself, as the SDK would after
            // a watched video. The event is shared by all cases, hence the reset after it.
            OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(reward);
            OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Reset();
        }
        if (c.question) {
            Tap("ConfirmWindow/BtnYes");
        }
        const std::vector<Wire::U2G_ShopGoodsInfoBuy> sent = TakeSent<Wire::U2G_ShopGoodsInfoBuy>();
        // A fatal check, because sent[0] is read next and must exist. The advert, the paid pack
        // and the unlimited one all end in the same message with a count of 1.
        ASSERT_EQ(sent.size(), c.refusal.empty() ? 1U : 0U);
        if (c.refusal.empty()) {
            EXPECT_EQ(sent[0].cfgId, pack);
            EXPECT_EQ(sent[0].count, 1);
        } else {
            // A refusal may be told in the window on where to get diamonds or in a rolling tip;
            // the test reads whichever came up. The index -1 counts from the end, so it is the
            // latest tip.
            const bool toldWhereToGet = manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow());
            EXPECT_EQ(TextOf(toldWhereToGet ? "ResGetWayWindow/Tips" : "RollUpTipsWindow/#-1"), c.refusal);
            manager->Close(WindowIDsStatic::ResGetWayWindow());
        }
        manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
        RunSeconds(4);
    }
}

TEST_F(GoldWindows, APackTellsItsFirstPurchasesBonusAndWearsADiscountOfOneToNine)
{
    // Four packs of 100 gold a period, for 10 diamonds each.
    RestartWith({}, {{"Shop", "id,type,hide,order,drop,cost_num,cost_type,cost_value,discount,first_drop,first_des\n"
                              "311,2,1,1,3501,-1,202,10,1,500,1000658\n"
                              "312,2,1,2,3501,-1,202,10,9,0,1000658\n"
                              "313,2,1,3,3501,-1,202,10,10,0,0\n"
                              "314,2,1,4,3501,-1,202,10,0,0,0\n"}});
    // After the restart with new content the test connects again, creates the modules it uses
    // again and repeats the stage report, since the gold of drop 3501 depends on it.
    Connect();
    NetStage::Create();
    NetShop::Create();
    Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1002}});
    Open(WindowIDsStatic::QuickBuyGoldWindow());
    RunSeconds(0.2);
    struct Case {
        std::string_view bonus; // empty: none shown
        bool discount;
    };
    // Pack 311 has a first drop of 500 and a discount of 1, so it shows both. Pack 312 names a
    // bonus text but its first drop is 0, so only its discount of 9 shows. Discounts of 10 and 0
    // fall outside the range and show no badge.
    int32_t cell = 0;
    for (const Case c : {Case{"Win battle 500 first", true}, Case{"", true}, Case{"", false}, Case{"", false}}) {
        // The increment moves on to the next cell as well as labelling the trace, so cell must
        // start at 0 for the first pack to be #1.
        SCOPED_TRACE(++cell);
        EXPECT_EQ(Exists(Pack(cell, "TxtFirstAdd")), !c.bonus.empty());
        if (!c.bonus.empty()) {
            EXPECT_EQ(TextOf(Pack(cell, "TxtFirstAdd")), c.bonus);
        }
        EXPECT_EQ(Exists(Pack(cell, "DiscountObj")), c.discount);
        EXPECT_EQ(TextOf(Pack(cell, "Price")), "10");
        EXPECT_EQ(SpriteOf(Pack(cell, "CostIcon")), "gem");
    }
}

TEST_F(GoldWindows, TheTreeShowsThePriceOfTheNextShakeAndSaysWhyOneCannotBeHad)
{
    // With 10 diamonds: the first shake costs 10, the fifth 50.
    const struct {
        // The row is the one after the shakes made, held at the last: 0 made gives row 1, 4 gives
        // row 5, and 5 still gives row 5. At 4 made the price of 50 against 10 diamonds leaves 40
        // needed.
        uint8_t made;
        int32_t row;
        std::string_view left;
        bool priced;
        std::string_view refusal; // empty: the shake is asked for
    } cases[] = {{0, 1, "Left today: 5", true, ""},
                 {4, 5, "Left today: 1", true, "Diamonds still needed: 40"},
                 {5, 5, "Left today: 0", false, "No shakes are left today"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.made});
        Receive(Wire::G2U_ItemList{.list = {{202, 10}}});
        Receive(Wire::G2U_GoldInfo{.count = c.made});
        Open(WindowIDsStatic::GoldTreeWindow());
        // Even with all shakes used a row is returned, so a result here does not mean that a shake
        // can be had. The window tells that by the count left and by hiding the price.
        EXPECT_EQ(GoldTreeWindow::NextShake()->id, c.row);
        EXPECT_EQ(TextOf("GoldTreeWindow/CountDes"), c.left);
        if (c.priced) {
            // The expected price is read from the table row, so this checks that the window shows
            // the right row's cost.
            EXPECT_EQ(TextOf("GoldTreeWindow/CostCount"), std::to_string(DBConfig::Gold::Get(c.row)->CostValue));
        } else {
            EXPECT_FALSE(Exists("GoldTreeWindow/BtnBuy/Cost")) << "no price for a shake that cannot be had";
        }
        if (c.made == 0) {
            EXPECT_EQ(TextOf("GoldTreeWindow/RewardNum"), "x900");
            Screenshot("gold_tree");
        }
        if (!c.priced) {
            Screenshot("gold_tree_used_up");
        }
        // With 5 made the player is also short of diamonds, 10 against 50, yet the answer is that
        // no shakes are left: the daily limit is told ahead of the price.
        Tap("GoldTreeWindow/BtnBuy");
        const std::vector<Wire::U2G_GoldShake> sent = TakeSent<Wire::U2G_GoldShake>();
        if (c.refusal.empty()) {
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(sent[0].count, 1);
        } else {
            // A refused shake must stop in the client, so the server hears nothing of it.
            EXPECT_TRUE(sent.empty());
            const bool toldWhereToGet = manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow());
            EXPECT_EQ(TextOf(toldWhereToGet ? "ResGetWayWindow/Tips" : "RollUpTipsWindow/#-1"), c.refusal);
            manager->Close(WindowIDsStatic::ResGetWayWindow());
        }
        manager->Close(WindowIDsStatic::GoldTreeWindow());
        RunSeconds(4);
    }
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

/// The content's gift packs of the day: 401 free once then once for a video, 402 twice for a video.
class WelfareShops : public Testing::BattleWindowTest {
protected:
    WelfareShops() { NetShop::Create(); }
    ~WelfareShops() override { NetShop::Destroy(); }

    static std::string Pack(int32_t n, std::string_view part)
    {
        return "WelfareShop/Packs/#" + std::to_string(n) + "/" + std::string(part);
    }
};

TEST_F(WelfareShops, APackIsFreeThenForAVideoThenCoveredForTheDay)
{
    Open(WindowIDsStatic::WelfareShop());
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfo>().size(), 1U) << "the shop asks for the claims made";
    // Only pack 402 is in the report. Pack 401 is left out and counts as unclaimed, so it still
    // has both of its claims and asks for no video.
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 402, .buyCount = 2}}});
    Settle();
    EXPECT_EQ(TextOf("WelfareShop/Top/Value/Name"), "Today's gifts");
    EXPECT_FALSE(Exists("WelfareShop/MonthToggle")) << "without the month card";
    EXPECT_FALSE(Exists(Pack(1, "SceneObject/adv")));
    EXPECT_EQ(TextOf(Pack(1, "limmit")), "Left: 2");
    EXPECT_TRUE(Exists(Pack(2, "Block"))) << "both of its videos are watched";
    // The third item cell is hidden for this daily pack; the weekly pack at the end of the test
    // fills it in the same position.
    EXPECT_FALSE(Exists(Pack(1, "EquipItem3")));
    Screenshot("welfare");

    Tap(Pack(1, "SceneObject"));
    // With at(0), a missing message throws and fails the test, where an index would read past the
    // end.
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfoBuy>().at(0).cfgId, 401);
    // The result alone moves the pack on, with no new report of the goods: the claims left go from
    // 2 to 1 and the advert mark appears.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 401, .count = 1, .result = 0});
    Settle();
    EXPECT_TRUE(Exists(Pack(1, "SceneObject/adv"))) << "the second is for a video";
    EXPECT_EQ(TextOf(Pack(1, "limmit")), "Left: 1");

    Tap("WelfareShop/WeekToggle");
    EXPECT_EQ(TextOf("WelfareShop/Top/Value/Name"), "This week's gifts");
    EXPECT_TRUE(Exists(Pack(1, "EquipItem3")));
}

// The content's boxes open with 1, 3, 5, 7 and 14 days of top-ups.
TEST_F(WelfareShops, AnOpenBoxIsClaimedWithATapAndItsRedDotGoesOut)
{
    const auto box = [](int32_t n, std::string_view part) {
        return "WelfareShop/Boxes/#" + std::to_string(n) + "/" + std::string(part);
    };
    // Each box shows one mark of the three: the one of its state.
    const auto marks = [&box](int32_t n) {
        // Joins all the marks that show with spaces, so a box with two marks gives "Claim Waiting"
        // and one with none an empty string. Neither equals a single state, so the comparison also
        // proves that just one mark shows.
        std::string shown;
        for (const std::string_view mark : {"Claim", "Waiting", "Claimed"}) {
            if (Exists(box(n, mark))) {
                shown.append(shown.empty() ? "" : " ").append(mark);
            }
        }
        return shown;
    };
    // The badge system is set up before the shop opens and destroyed at the end, as it is a
    // singleton that would carry its state into other tests.
    RedPointSystem& badges = RedPointSystem::sharedInstance();
    badges.Init();
    Open(WindowIDsStatic::WelfareShop());
    // Three days open the boxes of day 1 and day 3. The lowest bit of the claimed mask stands for
    // box 1, so box 1 is claimed, box 2 can be claimed and boxes 3 to 5 wait.
    Receive(Wire::G2U_ShopGoodsInfo{.dayRechargeNum = 3, .dayRechargeReward = 0b1});
    // The badges are brought up to date before the red dots are read.
    DrainBadges();
    EXPECT_EQ(TextOf("WelfareShop/TopUp/Days"), "Days with a top-up: 3");
    EXPECT_EQ(TextOf(box(3, "Days")), "Day 5");
    const std::string_view before[] = {"Claimed", "Claim", "Waiting", "Waiting", "Waiting"};
    for (int32_t n = 1; n <= 5; ++n) {
        EXPECT_EQ(marks(n), before[n - 1]) << "box " << n;
    }
    EXPECT_TRUE(Exists(box(2, "RedPoint/RedPointObjs/News")));
    EXPECT_FALSE(Exists(box(3, "RedPoint/RedPointObjs/News")));
    EXPECT_TRUE(Exists(Pack(2, "RedPoint/RedPointObjs/News"))) << "a pack copied from the first lights too";

    // A shut box and a claimed one send nothing, and say why.
    Tap(box(3, "Days"));
    EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "The box opens once the days with a top-up reach 5");
    Tap(box(1, "Days"));
    EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "The box is claimed");
    EXPECT_EQ(log.Take("[Tips]: The box is claimed"), 1) << "told once";
    // Checked before box 2 is tapped, so that both refused taps are shown to have sent nothing.
    EXPECT_TRUE(TakeSent<Wire::U2G_ShopTotalReward>().empty());
    Tap(box(2, "Claim"));
    // The claim names the box by its place in the row, 2, and not by its day, 3.
    EXPECT_EQ(TakeSent<Wire::U2G_ShopTotalReward>().at(0).cfgId, 2);
    // The server's result is enough to turn the mark to claimed and put out the dot; the mask is
    // not sent again.
    Receive(Wire::G2U_ShopTotalRewardResult{.cfgId = 2, .result = 0});
    DrainBadges();
    EXPECT_EQ(marks(2), "Claimed");
    EXPECT_FALSE(Exists(box(2, "RedPoint/RedPointObjs/News")));
    RedPointSystem::Destroy();
}

} // namespace
} // namespace TansyGame
