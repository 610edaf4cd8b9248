/*
 * Plays the window of choice packs from end to end with taps and hand-fed server messages,
 * checking both the nodes drawn and the requests sent. The fixture makes the item and shop
 * singletons before any window opens. The single test then goes through one pack's picks, purchase
 * and sold-out state, and through the free reward of another.
 */
#include "devserver/wire/ShopWire.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The sample's packs of choice: the adventurer's (1), bought once, with an option of group 7101 and one of 7102 to
/// pick; and the day's treat (2), the free reward 1.
class SelectRewardShopWindowTest : public Testing::BattleWindowTest {
protected:
    SelectRewardShopWindowTest()
    {
        NetItem::Create();
        NetShop::Create();
    }
};

constexpr std::string_view kPack = "SelectRewardShopWindow/Packs/#1/";
constexpr std::string_view kTreat = "SelectRewardShopWindow/Packs/#2/";

// Joins a cell's path, which ends in a slash, with the name of a part inside it: kTreat and
// "Free/BtnFree" give ".../Packs/#2/Free/BtnFree".
std::string At(std::string_view cell, std::string_view part)
{
    return std::string(cell) + std::string(part);
}

TEST_F(SelectRewardShopWindowTest, APackIsBoughtOnceItsPicksAreMadeAndAFreeOneIsClaimedWithItsStrip)
{
    Open(WindowIDsStatic::SelectRewardShopWindow());
    ASSERT_EQ(TakeSent<Wire::U2G_OptionalItem>().size(), 1U) << "the window asks how often each pack was had";
    EXPECT_EQ(TextOf(At(kPack, "BuyCount")), "Left: 1");
    EXPECT_FALSE(Exists(At(kPack, "BtnGot"))) << "the last one is still to be had";
    EXPECT_FALSE(Exists(At(kPack, "Free")));
    EXPECT_FALSE(Exists(At(kTreat, "BtnBuy"))) << "a free pack is claimed, not bought";
    EXPECT_EQ(TextOf(At(kTreat, "Free/TxtCount")), "Left: 1");

    // Without its picks, the buy button asks for them, and sends nothing.
    Tap(At(kPack, "BtnBuy"));
    EXPECT_TRUE(Exists("SelectRewardWindow"));
    // The first option fills the first position; the second position is then chosen and given its
    // second option. In groups 7101 and 7102 these are 71011 and 71022, the two drops expected in
    // the request below.
    Tap("SelectRewardWindow/Options/#1");
    Tap("SelectRewardWindow/Positions/#2");
    Tap("SelectRewardWindow/Options/#2");
    Tap("SelectRewardWindow/BtnOk");
    EXPECT_TRUE(TakeSent<Wire::U2G_OptionalItemSelect>().empty());
    EXPECT_FALSE(Exists(At(kPack, "ItemList/#2/Add"))) << "the picks shown in the pack";

    Tap(At(kPack, "BtnBuy"));
    const auto sent = TakeSent<Wire::U2G_OptionalItemSelect>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(std::tuple(sent[0].cfgId, sent[0].optional1Drop, sent[0].optional2Drop), std::tuple(1, 71011, 71022));
    // The new count brings "Left: 1" down to 0, and the result closes the request. Both arrive
    // before the window is looked at again.
    Receive(Wire::G2U_OptionalItem{.list = {{.cfgId = 1, .count = 1}}});
    Receive(Wire::G2U_OptionalItemSelectResult{.cfgId = 1, .result = 0});
    Settle();
    EXPECT_EQ(TextOf(At(kPack, "BuyCount")), "Left: 0");
    EXPECT_TRUE(Exists(At(kPack, "BtnGot")));
    Tap(At(kPack, "BtnBuy"));
    EXPECT_TRUE(TakeSent<Wire::U2G_OptionalItemSelect>().empty()) << "sold out";
    EXPECT_TRUE(Exists("RollUpTipsWindow/=Sold out"));

    Tap(At(kTreat, "Free/BtnFree"));
    const auto claims = TakeSent<Wire::U2G_FreeReward>();
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(std::pair(claims[0].type, claims[0].cfgId), std::pair(int8_t{0}, 1));
    Receive(Wire::G2U_FreeRewardResult{.type = 0, .cfgId = 1, .result = 0});
    Settle();
    EXPECT_TRUE(Exists(At(kTreat, "Free/BtnAdv"))) << "the video is next";
}

} // namespace
} // namespace TansyGame
