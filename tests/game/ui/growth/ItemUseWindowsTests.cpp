/*
 * Feeds item counts in as server messages, opens the item windows through ShowItemInfo and works
 * them by node path, checking the texts, the nodes present and the requests taken from what was
 * sent. Which window opens depends on the item's row, and for a box the flag given to ShowItemInfo
 * decides whether a count can be chosen. One fixture supplies the held amounts; a second, derived
 * from it, adds shorthands for the options of a choice chest. The items have to be received before
 * a window is worked, because the held count bounds what can be chosen.
 */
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
constexpr int32_t kMeat = 205001;

/// The sample's forge box, which opens into 500 gold and 3 forge ore, and the ore, which is not used.
class ItemUseWindows : public Testing::BattleWindowTest {
protected:
    ItemUseWindows() { NetPlayer::Create(); }
    ~ItemUseWindows() override { NetPlayer::Destroy(); }

    // The ore comes along at 4 whatever number of boxes is asked for, and the OwnNum check relies
    // on that 4.
    void Hold(int32_t boxes)
    {
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = kBox, .num = boxes}, {.cfgId = kOre, .num = 4}}});
    }
    // Looks the field up afresh at each call and dereferences the node it finds, so the box window
    // has to be open.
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

    // The cases type into one open window with 5 boxes held, so "9" is cut to 5 while "0" is kept
    // as typed. "0" has to stay last, because the tap on BtnUse after the loop needs a count of 0.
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
    EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "Choose how many to use first");
    Tap("ItemBoxUseWindow/BtnLess");
    EXPECT_EQ(CountField()->text(), "0") << "not below 1 by the button either";
    // Two taps from 0 give the count of 2 that the request must carry.
    Tap("ItemBoxUseWindow/BtnAdd");
    Tap("ItemBoxUseWindow/BtnAdd");
    Tap("ItemBoxUseWindow/BtnUse");
    const std::vector<Wire::U2G_UseItem> sent = TakeSent<Wire::U2G_UseItem>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, kBox);
    EXPECT_EQ(sent[0].num, 2);
    Screenshot("box");
    Tap("ItemBoxUseWindow/BtnMax");
    Tap("ItemBoxUseWindow/BtnAdd");
    EXPECT_EQ(CountField()->text(), "5") << "not above what is held by the button either";

    // Success is the change of the items for the use.
    Receive(Wire::G2U_ItemChange{.changeList = {{.cfgId = kBox, .num = 3}}, .reason = 7});
    // The change leaves 3 boxes, the 5 held less the 2 used, and the window closes on it without a
    // separate answer to the request.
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

    // The ore is shown with the flag set to true and still gets no UseNode, so the flag alone does
    // not make an item usable.
    CommonUtils::ShowItemInfo(DBConfig::Item::Get(kOre), true);
    Settle();
    EXPECT_EQ(TextOf("ItemUseBaseWindow/OwnNum"), "4");
    EXPECT_FALSE(Exists("ItemUseBaseWindow/UseNode"));
    Tap("ItemUseBaseWindow/BtnGo");
    Settle();
    ASSERT_TRUE(manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow())) << "the ore's Go lists where ore is had";
    // Both windows are closed so that the meat is shown in a newly opened one and the next tap on
    // BtnGo belongs to the meat.
    manager->Close(WindowIDsStatic::ResGetWayWindow());
    manager->Close(WindowIDsStatic::ItemUseBaseWindow());
    Settle();

    // The leaders' meat lists no way to get it.
    CommonUtils::ShowItemInfo(DBConfig::Item::Get(kMeat), true);
    Settle();
    Tap("ItemUseBaseWindow/BtnGo");
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "There is no way to get it yet");
    EXPECT_EQ(log.Take("[Tips]: There is no way to get it yet"), 1) << "told once";
}

TEST_F(ItemUseWindows, AnItemThatLeadsToItsFeatureIsUsedThereWithoutACount)
{
    // A box of the bag that is opened where its feature is, not here.
    Testing::LoadSampleTables(
        {{"Item",
          fmt::format("id,name,des,icon,bag_type,quality,use_type,use_jump\n{},2000101,2000111,Item/exp,1,10,1,9\n",
                      kBox)}});
    Hold(5);
    // The row is fetched after the tables were replaced, so it is the one with use_jump filled in.
    // With it the same id opens ItemUseBaseWindow, where the sample's row opened ItemBoxUseWindow.
    CommonUtils::ShowItemInfo(DBConfig::Item::Get(kBox), true);
    Settle();
    EXPECT_TRUE(Exists("ItemUseBaseWindow/UseNode"));
    EXPECT_FALSE(Exists("ItemUseBaseWindow/SelectNumNode"));
}

/// The sample's choice chest, whose options are 1000 gold (70011), 5 forge ore (70012) and 2 manuals (70013).
class ChoiceChestWindow : public ItemUseWindows {
protected:
    static constexpr int32_t kChest = 207002;

    // Sends the ore along with the chests because the ore is also one of the options, whose
    // OptionOwned text is checked against the 4.
    void Open(int32_t chests)
    {
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = kChest, .num = chests}, {.cfgId = kOre, .num = 4}}});
        CommonUtils::ShowItemInfo(DBConfig::Item::Get(kChest), true);
        Settle();
    }
    // Options are counted from 1: Option(2, "OptionName") gives
    // "SelectMoreItemWindow/ItemList/#2/OptionName".
    static std::string Option(int32_t index, std::string_view child)
    {
        return fmt::format("SelectMoreItemWindow/ItemList/#{}/{}", index, child);
    }
    // Returns the field's text unparsed, so callers compare with strings such as "0", and the
    // window must be open.
    static std::string Count(int32_t index)
    {
        return Node(Option(index, "OptionCount"))->GetComponent<InputField>()->text();
    }
};

TEST_F(ChoiceChestWindow, PicksShareTheChestsHeldAndOnlyCountedOptionsAreSent)
{
    Open(3);
    EXPECT_EQ(TextOf(Option(2, "OptionName")), "Forge ore");
    EXPECT_EQ(TextOf(Option(2, "OptionItem/Num")), "5") << "what one pick gives";
    EXPECT_EQ(TextOf(Option(3, "OptionItem/Num")), "2");
    EXPECT_EQ(TextOf(Option(2, "OptionOwned")), "4");
    EXPECT_EQ(TextOf("SelectMoreItemWindow/OwnNum"), "3");
    Tap("SelectMoreItemWindow/BtnUse");
    EXPECT_TRUE(TakeSent<Wire::U2G_ItemSelect>().empty()) << "nothing picked";
    EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "Choose what the chests give first");

    // With 3 chests, option 1 takes 2. Adding ten to option 3 then gives only the 1 that is left,
    // and the maximum for option 2 is 3 - 2 - 1 = 0.
    Tap(Option(1, "OptionAdd"));
    Tap(Option(1, "OptionAdd"));
    Tap(Option(3, "OptionAdd10"));
    EXPECT_EQ(Count(3), "1") << "one chest is left for it";
    Tap(Option(2, "OptionMax"));
    EXPECT_EQ(Count(2), "0");
    Node(Option(2, "OptionCount"))->GetComponent<InputField>()->SetText("7");
    EXPECT_EQ(Count(2), "0") << "typed counts are held to what is left too";
    EXPECT_EQ(TextOf("SelectMoreItemWindow/OwnNum"), "0");
    // Taking one back frees a chest and adding takes it again, so the picks end as they were, 2, 0
    // and 1, and prove that a freed chest can be used.
    Tap(Option(3, "OptionLess"));
    Tap(Option(3, "OptionAdd"));

    Tap("SelectMoreItemWindow/BtnUse");
    const std::vector<Wire::U2G_ItemSelect> sent = TakeSent<Wire::U2G_ItemSelect>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, kChest);
    // Stops the test when the size is wrong, since the lines below index both entries.
    ASSERT_EQ(sent[0].list.size(), 2U) << "the option at 0 is left out";
    EXPECT_EQ(sent[0].list[0].optionalCfgId, 70011);
    EXPECT_EQ(sent[0].list[0].num, 2);
    EXPECT_EQ(sent[0].list[1].optionalCfgId, 70013);
    EXPECT_EQ(sent[0].list[1].num, 1);

    // Closed without a use, it opens again from nothing.
    manager->Close(WindowIDsStatic::SelectMoreItemWindow());
    Settle();
    CommonUtils::ShowItemInfo(DBConfig::Item::Get(kChest), true);
    Settle();
    // No answer to the request was received, so 3 chests are still held and only the picks were
    // dropped.
    EXPECT_EQ(Count(1), "0");
    EXPECT_EQ(TextOf("SelectMoreItemWindow/OwnNum"), "3");
}

TEST_F(ChoiceChestWindow, ChestsSpentElsewhereLeaveNoOptionBelowNought)
{
    Open(3);
    Tap(Option(1, "OptionAdd"));
    // The limit is the 3 held less what the other options took, here 0. Were the option's own pick
    // subtracted as well, the maximum would come out as 2.
    Tap(Option(1, "OptionMax"));
    EXPECT_EQ(Count(1), "3") << "an option's own picks are not taken from what it may have";
    // One chest is now held against 3 picked, which leaves 1 - 3 = -2 for option 2. Each of the
    // three buttons has to hold that at 0.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = kChest, .num = 1}, {.cfgId = kOre, .num = 4}}});
    for (const std::string_view button : {"OptionMax", "OptionAdd10", "OptionAdd"}) {
        Tap(Option(2, button));
        EXPECT_EQ(Count(2), "0") << button;
    }
}

} // namespace
} // namespace TansyGame
