#include "devserver/wire/GachaWire.h"
#include "devserver/wire/ItemWire.h"
#include "game/features/activities/NetGacha.h"
#include "game/messages/GachaMessages.h"
#include "game/tools/GameSetting.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/GachaWindows.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kTicket = 208001;

/// Gacha 1 takes a ticket or 100 diamonds, and ten tickets or 900; gacha 3 has only prices, gacha 4 only tickets.
/// Neither has a box here, so awards come out at once. Awards 11 and 12 are common gold, 13 a prize of ore; pool 9 has
/// no awards.
class GachaWindowTest : public Testing::BattleWindowTest {
protected:
    GachaWindowTest()
    {
        RestartWith(
            {}, {{"Gacha",
                  "id,name,box_effect,count_1,count_2,replace_1,replace_2,cost_1,cost_2,pond_show,pond_name,pond_des\n"
                  "1,3632201,,1,10,208001 1,208001 10,202 100,202 900,1 2 9,"
                  "3632231 3632232 3632233,3632241 3632242 3632243\n"
                  "3,3632202,,1,10,,,202 300,202 2700,1 2,3632231,3632241\n"
                  "4,3632201,,1,10,208001 1,208001 10,,,1,3632231,3632241\n"},
                 {"GachaAward", "id,group_id,type_id,type_num,show_vfx_type\n11,1,201,500,0\n12,1,201,100,0\n"
                                "13,2,206001,3,1\n"}});
        Connect();
        NetGacha::Create();
        Receive(Wire::G2U_ItemList{.list = {{kTicket, 1}, {202, 1000}}});
    }
    ~GachaWindowTest() override { NetGacha::Destroy(); }

    void Show(int32_t gacha, std::vector<int32_t> awards)
    {
        auto result = Engine::MakeShared<Msg::G2U_GachaLotterySuccess>();
        result->m_cfgId = gacha;
        for (const int32_t award : awards) {
            result->m_awardList.Add(award);
        }
        WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::GachaWindow(), {SValue::Ctor(*result)});
        Settle();
    }
    static bool CloseWorks() { return Node("GachaWindow/BtnClose")->GetComponent<Button>()->interactable(); }
    /// The entries shown: the list keeps the others, hidden.
    static int32_t Entries()
    {
        int32_t shown = 0;
        while (Exists(fmt::format("GachaWindow/ItemList/#{}", shown + 1))) {
            ++shown;
        }
        return shown;
    }
};

TEST_F(GachaWindowTest, WithoutABoxTheFirstAwardComesAloneAndTheNextPressShowsAll)
{
    Show(1, {11, 12, 11, 13});
    RunSeconds(2);
    const auto window = WindowIDsStatic::GachaWindow()->windowInstance().As<GachaWindow>();
    EXPECT_EQ(window->shownCount(), 1);
    EXPECT_TRUE(Exists("GachaWindow/BtnSkip"));
    EXPECT_TRUE(Exists("GachaWindow/CloseTips"));
    EXPECT_EQ(TextOf("GachaWindow/ItemList/#1/EquipItem/itemName"), "Gold");
    EXPECT_FALSE(Exists("GachaWindow/BuyBtnList"));
    Tap("GachaWindow/BtnClose");
    RunSeconds(2);
    EXPECT_EQ(window->shownCount(), 4);
    EXPECT_TRUE(Exists("GachaWindow/BuyBtnList"));
    EXPECT_FALSE(Exists("GachaWindow/BtnSkip"));
    EXPECT_FALSE(Exists("GachaWindow/CloseTips"));
    EXPECT_TRUE(CloseWorks());
    Screenshot("gacha_all");

    // The ten draws cost diamonds now: the one ticket is too few.
    EXPECT_EQ(TextOf("GachaWindow/BtnBuy10/Cost/CostCount"), "900");
    Tap("GachaWindow/BtnBuy10");
    const std::vector<Wire::U2G_GachaLottery> sent = TakeSent<Wire::U2G_GachaLottery>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].type, 5);
    EXPECT_FALSE(CloseWorks());
    // A refusal gives the way out back.
    Receive(Wire::G2U_GachaLotteryFaield{.cfgId = 1, .result = -5});
    EXPECT_TRUE(CloseWorks());
    Tap("GachaWindow/BtnClose");
    Settle();
    EXPECT_FALSE(Exists("GachaWindow"));
}

TEST_F(GachaWindowTest, TheSkipSettingShowsEveryAwardAtOnceWithoutTheBox)
{
    GameSetting::Save("_SKIP_GACHA_ANIMA1", 1);
    Show(1, {11, 13, 12});
    RunSeconds(1);
    EXPECT_FALSE(Exists("GachaWindow/EffectNode/#1")) << "no box is loaded";
    EXPECT_EQ(Entries(), 3);
    // Each entry is the award drawn, in the order drawn, at its own count.
    EXPECT_EQ(TextOf("GachaWindow/ItemList/#1/EquipItem/Num"), "500");
    EXPECT_EQ(TextOf("GachaWindow/ItemList/#3/EquipItem/Num"), "100");
    EXPECT_FALSE(Exists("GachaWindow/BtnSkip"));
    EXPECT_EQ(TextOf("GachaWindow/ItemList/#1/EquipItem/itemName"), "") << "common awards only sound";
    EXPECT_TRUE(Exists("GachaWindow/BuyBtnList"));
    EXPECT_TRUE(Exists("GachaWindow/BtnBuy1")) << "a ticket is held";

    // A draw again arrives as new properties and starts over.
    Tap("GachaWindow/BtnBuy1");
    EXPECT_EQ(TakeSent<Wire::U2G_GachaLottery>().at(0).type, 1);
    Show(1, {12});
    RunSeconds(1);
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(TextOf("GachaWindow/ItemList/#1/EquipItem/Num"), "100") << "this draw's award, not the last one's";
    EXPECT_TRUE(CloseWorks());
    GameSetting::Save("_SKIP_GACHA_ANIMA1", 0);
}

TEST_F(GachaWindowTest, AnEmptyDrawAndAGachaWithoutTicketsStillLetThePlayerOut)
{
    Show(3, {});
    RunSeconds(1);
    EXPECT_TRUE(CloseWorks());
    EXPECT_FALSE(Exists("GachaWindow/BtnBuy1")) << "no ticket of its own, so no one draw";
    EXPECT_FALSE(Exists("GachaWindow/BtnBuy10"));
    Tap("GachaWindow/BtnClose");
    Settle();
    EXPECT_FALSE(Exists("GachaWindow"));
}

TEST_F(GachaWindowTest, TicketsTooFewForADrawWithoutAPriceSayWhichAndLeave)
{
    Show(4, {});
    RunSeconds(1);
    // The one ticket held is too few for the ten, which have no price in diamonds to fall back on.
    Tap("GachaWindow/BtnBuy10");
    EXPECT_TRUE(TakeSent<Wire::U2G_GachaLottery>().empty());
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Not enough Forge ticket");
    Settle();
    EXPECT_FALSE(Exists("GachaWindow")) << "off to where tickets are had";
}

TEST_F(GachaWindowTest, ThePoolsListTheirAwardsAfterAHeader)
{
    Open(WindowIDsStatic::GachaProbabilityWindow(), 1);
    RunSeconds(1);
    EXPECT_EQ(TextOf("GachaProbabilityWindow/Ribbon/Title"), "Forge draw");
    EXPECT_EQ(TextOf("GachaProbabilityWindow/RewardTypeList/#2/Titletop/QualityName"), "Rare");
    EXPECT_EQ(TextOf("GachaProbabilityWindow/RewardTypeList/#1/Items/#3/Num"), "100");
    EXPECT_FALSE(Exists("GachaProbabilityWindow/RewardTypeList/#1/Items/#4"));
    EXPECT_TRUE(Exists("GachaProbabilityWindow/RewardTypeList/#3/Items/#1")) << "the header of an empty pool";
    EXPECT_FALSE(Exists("GachaProbabilityWindow/RewardTypeList/#3/Items/#2"));
}

} // namespace
} // namespace TansyGame
