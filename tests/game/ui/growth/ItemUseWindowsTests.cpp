#include "devserver/wire/ItemWire.h"
#include "engine/ui/controls/InputField.h"
#include "game/features/player/NetPlayer.h"
#include "game/tables/Item.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/ItemUseWindows.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kBox = 207001;
constexpr int32_t kOre = 206001;

/// The sample's forge box, which opens into 500 gold and 3 forge ore, and the ore, which is not used.
class ItemUseWindows : public Testing::BattleWindowTest {
protected:
    ItemUseWindows() { NetPlayer::Create(); }
    ~ItemUseWindows() override { NetPlayer::Destroy(); }

    void Hold(int32_t boxes)
    {
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = kBox, .num = boxes}, {.cfgId = kOre, .num = 4}}});
    }
    static Ref<InputField> CountField() { return Node("ItemBoxUseWindow/Count")->GetComponent<InputField>(); }
};

TEST_F(ItemUseWindows, ABoxFromTheBagShowsWhatItHoldsAndUsesTheCountChosen)
{
    Hold(5);
    CommonUtils::ShowItemInfo(DBConfig::Item::Get(kBox), true);
    Settle();
    EXPECT_EQ(TextOf("ItemBoxUseWindow/ItemName"), "Forge box");
    EXPECT_EQ(TextOf("ItemBoxUseWindow/ItemList/#1/Num"), "500");
    EXPECT_EQ(TextOf("ItemBoxUseWindow/ItemList/#2/Num"), "3");
    EXPECT_TRUE(Exists("ItemBoxUseWindow/SelectNumNode"));

    struct Case {
        std::string_view typed, shown;
    };
    // Above what is held, letters, and a number too long for a count.
    for (const Case& c :
         {Case{"3", "3"}, Case{"9", "5"}, Case{"ab", "5"}, Case{"99999999999999999999", "5"}, Case{"0", "0"}}) {
        SCOPED_TRACE(c.typed);
        CountField()->SetText(c.typed);
        EXPECT_EQ(CountField()->text(), c.shown);
    }
    Tap("ItemBoxUseWindow/BtnUse");
    EXPECT_TRUE(TakeSent<Wire::U2G_UseItem>().empty()) << "a count of 0";
    Tap("ItemBoxUseWindow/BtnLess");
    EXPECT_EQ(CountField()->text(), "0") << "not below 1 by the button either";
    Tap("ItemBoxUseWindow/BtnAdd");
    Tap("ItemBoxUseWindow/BtnAdd");
    Tap("ItemBoxUseWindow/BtnUse");
    const std::vector<Wire::U2G_UseItem> sent = TakeSent<Wire::U2G_UseItem>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, kBox);
    EXPECT_EQ(sent[0].num, 2);
    Screenshot("box");

    // Success is the change of the items for the use.
    Receive(Wire::G2U_ItemChange{.changeList = {{.cfgId = kBox, .num = 3}}, .reason = 7});
    Settle();
    EXPECT_FALSE(Exists("ItemBoxUseWindow"));
}

TEST_F(ItemUseWindows, OutsideTheBagAnItemIsOnlyShown)
{
    Hold(5);
    CommonUtils::ShowItemInfo(DBConfig::Item::Get(kBox), false);
    Settle();
    EXPECT_TRUE(Exists("ItemBoxUseWindow/UseNode")) << "a box can be used";
    EXPECT_FALSE(Exists("ItemBoxUseWindow/SelectNumNode")) << "but the count is chosen in the bag";

    CommonUtils::ShowItemInfo(DBConfig::Item::Get(kOre), true);
    Settle();
    EXPECT_EQ(TextOf("ItemUseBaseWindow/OwnNum"), "4");
    EXPECT_FALSE(Exists("ItemUseBaseWindow/UseNode"));
    Tap("ItemUseBaseWindow/BtnGo");
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "There is no way to get it yet");
}

} // namespace
} // namespace TansyGame
