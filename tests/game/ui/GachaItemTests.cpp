#include "devserver/wire/GachaWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/SideStageWire.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/player/NetItem.h"
#include "game/features/stages/NetStage.h"
#include "game/net/GameTime.h"
#include "game/tables/Gacha.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/shop/GachaItem.h"

#include <gmock/gmock.h>

namespace TansyGame {
namespace {

constexpr int32_t kNow = 1'700'000'000;

constexpr std::string_view kPanel = R"(
use "ui"
local shop = require "shopcells"
template("UI/Window/Prefabs/GachaPanel", box "GachaPanel" {
    component "CommonBgWindow" {},
    shop.gacha "Gacha" {at = "top", pos = {0, -100}},
})
template("UI/Window/Prefabs/PlainGachaPanel", box "PlainGachaPanel" {
    component "CommonBgWindow" {},
    shop.gacha "Plain" {at = "top", pos = {0, -100}, free = false},
})
)";

/// Gacha 5 draws once for one ticket 301 or 100 gems, ten times for ten tickets or 900 gems, and gives a free draw a
/// day. Gacha 6 draws once for one ticket only; gacha 7 too, with trial 1 that pays 50 gems once.
class GachaPanel : public Testing::BattleWindowTest {
protected:
    GachaPanel()
    {
        RestartWith(
            {{"templates/gachapanel.lua", std::string(kPanel)}},
            {{"Gacha", "id,name,des,limit_des,limit_tips1,count_1,count_2,adv_1,replace_1,replace_2,cost_1,cost_2,"
                       "trial_level\n"
                       "5,1000848,1000848,1000393,1000848,1,10,86400,301 1,301 10,202 100,202 900,\n"
                       "6,1000848,1000848,1000393,1000848,1,10,0,301 1,,,,\n"
                       "7,1000848,1000848,1000393,1000848,1,10,0,301 1,,,,1\n"},
             {"TrialMaps", "id,index,reward_item,reward_num\n1,1,202,50\n"},
             {"Item", "id,name,quality,icon\n301,,10,Item/ticket\n202,2000202,10,Item/gem\n"}});
        Connect();
        GameTime::SetServerTime(kNow);
        NetGacha::Create();
        NetStage::Create();
        WindowIDsStatic::SupermarketWindow()->SetName("GachaPanel");
        WindowIDsStatic::MailWindow()->SetName("PlainGachaPanel");
    }

    void Hold(int32_t tickets, int32_t gems)
    {
        Receive(DevServer::Wire::G2U_ItemList{.list = {{.cfgId = 301, .num = tickets}, {.cfgId = 202, .num = gems}}});
    }
    void LastFreeDraw(int32_t secondsAgo)
    {
        Receive(DevServer::Wire::G2U_GachaInfo{.infoList = {{.cfgId = 5, .singleFreeTime = kNow - secondsAgo}}});
    }
    /// Opens the panel with a button of its own for the free draw, or else the one without.
    Ref<GachaItem> Panel(std::string_view name = "Gacha")
    {
        if (!Exists(name)) {
            Open(name == "Gacha" ? WindowIDsStatic::SupermarketWindow() : WindowIDsStatic::MailWindow());
        }
        return Node(name)->GetComponent<GachaItem>();
    }
    std::vector<int32_t> Draws()
    {
        std::vector<int32_t> types;
        for (const auto& draw : TakeSent<DevServer::Wire::U2G_GachaLottery>()) {
            types.push_back(draw.type);
        }
        return types;
    }
};

TEST_F(GachaPanel, ATrialShowsItsRewardUntilTheRewardIsClaimed)
{
    for (const int32_t claimed : {0, 1}) {
        SCOPED_TRACE(claimed);
        Receive(DevServer::Wire::G2U_StageTrialInfo{.reward = {claimed}});
        Panel()->SetData(DBConfig::Gacha::Get(7), 0);
        Settle();
        EXPECT_TRUE(Exists("Gacha/TrialNode/BtnTrial"));
        EXPECT_EQ(Exists("Gacha/TrialNode/TrialReward"), claimed == 0);
        if (claimed == 0) {
            EXPECT_EQ(TextOf("Gacha/TrialNode/TrialReward/Num"), "x50");
        }
    }
}

TEST_F(GachaPanel, TenTicketsShowTheTenDrawAndFewerTheOneDraw)
{
    LastFreeDraw(10);
    for (const auto [tickets, ten] : {std::pair{10, true}, std::pair{9, false}}) {
        SCOPED_TRACE(tickets);
        Hold(tickets, 0);
        Panel()->SetData(DBConfig::Gacha::Get(5), 0);
        Settle();
        EXPECT_EQ(Exists("Gacha/Draws/_BtnBuyTen"), ten);
        EXPECT_EQ(Exists("Gacha/Draws/_BtnBuyOne"), !ten);
    }
}

TEST_F(GachaPanel, ABurnedFreeDrawCountsDownAndComesBackBoundToItsAdvert)
{
    LastFreeDraw(3600);
    Hold(0, 0);
    Panel()->SetData(DBConfig::Gacha::Get(5), 0);
    Settle();
    EXPECT_FALSE(Exists("Gacha/Draws/_BtnFree"));
    EXPECT_EQ(TextOf("Gacha/FreeCountDown/FreeCountDownTxt"), "Free in 23h 0m");

    // The free draw is back a whole day after the last one, to the second.
    for (const auto [secondsAgo, free] : {std::pair{86400, true}, std::pair{86399, false}}) {
        SCOPED_TRACE(secondsAgo);
        GameTime::SetServerTime(kNow);
        LastFreeDraw(secondsAgo);
        Panel()->SetData(DBConfig::Gacha::Get(5), 0);
        EXPECT_EQ(Exists("Gacha/Draws/_BtnFree"), free);
        EXPECT_EQ(Exists("Gacha/FreeCountDown"), !free);
    }
    EXPECT_EQ(TextOf("Gacha/FreeCountDown/FreeCountDownTxt"), "Free in 1s");

    // The cool-down ends a second before the day is over since the last draw.
    LastFreeDraw(86400 - 2);
    Panel()->SetData(DBConfig::Gacha::Get(5), 0);
    RunSeconds(1.05);
    EXPECT_FALSE(Exists("Gacha/Draws/_BtnFree"));
    GameTime::SetServerTime(kNow + 2);
    RunSeconds(1.05);
    ASSERT_TRUE(Exists("Gacha/Draws/_BtnFree"));
    Tap("Gacha/Draws/_BtnFree/BtnFree");
    RunFrames();
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "No advert is ready. Try again later.") << "the button asks for an advert";
}

TEST_F(GachaPanel, EachButtonPaysWithTicketsWhileThereAreEnoughAndElseWithItsCost)
{
    LastFreeDraw(10);
    Hold(3, 1000);
    Panel("Plain")->SetData(DBConfig::Gacha::Get(5), 0);
    Settle();
    // Three tickets are not ten: the ten draw is paid in gems, and says what they cost.
    EXPECT_EQ(TextOf("Plain/Draws/_BtnBuyTen/Cost"), "900");
    EXPECT_EQ(TextOf("Plain/Draws/_BtnBuyOne/Cost"), "3/1");
    Tap("Plain/Draws/_BtnBuyTen/BtnBuyTen");
    Tap("Plain/Draws/_BtnBuyOne/BtnBuyOne");
    EXPECT_EQ(Draws(), (std::vector<int32_t>{5, 1}));

    // Exactly ten tickets pay the ten draw.
    Hold(10, 1000);
    Panel("Plain")->SetData(DBConfig::Gacha::Get(5), 0);
    Settle();
    EXPECT_EQ(TextOf("Plain/Draws/_BtnBuyTen/Cost"), "10/10");
    Tap("Plain/Draws/_BtnBuyTen/BtnBuyTen");
    EXPECT_EQ(Draws(), (std::vector<int32_t>{4}));

    Hold(0, 0);
    Panel("Plain")->SetData(DBConfig::Gacha::Get(5), 0);
    Settle();
    EXPECT_EQ(TextOf("Plain/Draws/_BtnBuyOne/Cost"), "100") << "too few gems show the price alone";
    Tap("Plain/Draws/_BtnBuyOne/BtnBuyOne");
    Settle();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Not enough Diamonds") << "a price not held names what it lacks";

    // Without a button of its own, an available free draw takes the first button, and needs no advert.
    LastFreeDraw(86400);
    Panel("Plain")->SetData(DBConfig::Gacha::Get(5), 0);
    Settle();
    EXPECT_TRUE(Exists("Plain/Draws/_BtnBuyOne/BtnBuyOne/adv"));
    Tap("Plain/Draws/_BtnBuyOne/BtnBuyOne");
    EXPECT_EQ(Draws(), (std::vector<int32_t>{0}));
}

} // namespace
} // namespace TansyGame
