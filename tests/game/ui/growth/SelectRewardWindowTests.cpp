/*
 * Checks the window where a player picks one reward for each position of a pack. A position stands
 * for a filled column of the OptionalItem row, and tapping it lists the options of that column's
 * group. Picks stay in the window until BtnOk stores them in NetShop under the pack's id, and a
 * later opening reads them from there.
 */
#include "game/features/lobby/NetShop.h"
#include "game/tables/OptionalItem.h"
#include "game/ui/UI.h"
#include "game/ui/growth/SelectRewardWindow.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

/// Pack 1 chooses from group 5 and then group 6; pack 2 names only its second column, group 6.
class SelectRewardWindowTest : public Testing::WindowTest {
protected:
    SelectRewardWindowTest()
    {
        // Group 5 has two options and group 6 has three, so the presence of #3 tells which group
        // is listed.
        RestartWith({}, {{"OptionalItem", "id,optional_drop1,optional_drop2\n1,5,6\n2,0,6\n"},
                         {"OptionalDrop", "id,group,object_id,object_num\n"
                                          "51,5,201,100\n52,5,202,10\n61,6,201,300\n62,6,202,30\n63,6,201,900\n"}});
        NetShop::Create();
    }
};

TEST_F(SelectRewardWindowTest, ChooseForEachPositionAndStoreTheChoice)
{
    Open(WindowIDsStatic::SelectRewardWindow(), DBConfig::OptionalItem::Get(1));
    EXPECT_TRUE(Exists("SelectRewardWindow/Positions/#2"));
    EXPECT_TRUE(Exists("SelectRewardWindow/Positions/#1/Null")) << "nothing is chosen yet";
    EXPECT_FALSE(Exists("SelectRewardWindow/Positions/#1/item"));
    EXPECT_EQ(TextOf("SelectRewardWindow/ItemDesc"), "Tap a reward to choose it.");
    // The first position is active on opening, so its group is listed without a tap.
    EXPECT_TRUE(Exists("SelectRewardWindow/Options/#2"));
    EXPECT_FALSE(Exists("SelectRewardWindow/Options/#3")) << "group 5 has two options";

    Tap("SelectRewardWindow/Options/#2");
    // A tap on an option fills the active position, here the first.
    EXPECT_TRUE(Exists("SelectRewardWindow/Positions/#1/item"));
    EXPECT_FALSE(Exists("SelectRewardWindow/Positions/#1/Null"));
    EXPECT_TRUE(Exists("SelectRewardWindow/Options/#2/Select"));
    EXPECT_EQ(TextOf("SelectRewardWindow/ItemDesc"), "A rare currency.") << "what the diamonds chosen are";
    Tap("SelectRewardWindow/Positions/#2");
    // Changing position refills the options and takes the description from that position's own
    // pick.
    EXPECT_TRUE(Exists("SelectRewardWindow/Options/#3")) << "group 6 has three";
    EXPECT_EQ(TextOf("SelectRewardWindow/ItemDesc"), "Tap a reward to choose it.") << "nothing chosen here yet";
    Tap("SelectRewardWindow/Options/#3");
    EXPECT_EQ(TextOf("SelectRewardWindow/ItemDesc"), "Spent on most upgrades.");
    Screenshot("select_reward");

    // Back on the first position, its choice is still marked.
    Tap("SelectRewardWindow/Positions/#1");
    EXPECT_TRUE(Exists("SelectRewardWindow/Options/#2/Select"));
    EXPECT_FALSE(Exists("SelectRewardWindow/Options/#1/Select"));
    EXPECT_EQ(TextOf("SelectRewardWindow/ItemDesc"), "A rare currency.");

    Tap("SelectRewardWindow/BtnOk");
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::SelectRewardWindow()));
    const OptionalItemSelectData* stored = NetShop::sharedInstance().GetOptionalItemSelectInfo(1);
    ASSERT_NE(stored, nullptr);
    // What is stored is the OptionalDrop id, neither the item nor the place in the list: the
    // second option of group 5 is 52 and the third of group 6 is 63.
    EXPECT_EQ(stored->optional1Drop, 52);
    EXPECT_EQ(stored->optional2Drop, 63);

    // The next opening starts from the stored choice.
    Open(WindowIDsStatic::SelectRewardWindow(), DBConfig::OptionalItem::Get(1));
    EXPECT_TRUE(Exists("SelectRewardWindow/Positions/#2/item"));
    EXPECT_EQ(TextOf("SelectRewardWindow/ItemDesc"), "A rare currency.") << "the first position's choice";
}

TEST_F(SelectRewardWindowTest, OfferTheSecondColumnsGroupWhenOnlyItIsFilled)
{
    Open(WindowIDsStatic::SelectRewardWindow(), DBConfig::OptionalItem::Get(2));
    // The first column of pack 2 is 0, so it gets no position and the second column moves up to
    // #1.
    EXPECT_FALSE(Exists("SelectRewardWindow/Positions/#2")) << "one position";
    EXPECT_TRUE(Exists("SelectRewardWindow/Options/#3")) << "the options of group 6, not of a group 0";

    // Confirming with nothing chosen stores nothing chosen, and closes.
    Tap("SelectRewardWindow/BtnOk");
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::SelectRewardWindow()));
    const OptionalItemSelectData* stored = NetShop::sharedInstance().GetOptionalItemSelectInfo(2);
    // An entry exists even though nothing was picked; it holds zeros, which differs from a pack
    // never confirmed in having a record at all.
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->optional1Drop, 0);
    EXPECT_EQ(stored->optional2Drop, 0);

    // Its pick is kept as the second column's, where the pack's buy button and the server look for it.
    Open(WindowIDsStatic::SelectRewardWindow(), DBConfig::OptionalItem::Get(2));
    Tap("SelectRewardWindow/Options/#2");
    Tap("SelectRewardWindow/BtnOk");
    stored = NetShop::sharedInstance().GetOptionalItemSelectInfo(2);
    // The pick was made in position #1 but belongs to the second column: option #2 of group 6 is
    // 62, and the first value stays 0.
    EXPECT_EQ(std::pair(stored->optional1Drop, stored->optional2Drop), std::pair(0, 62));
    Open(WindowIDsStatic::SelectRewardWindow(), DBConfig::OptionalItem::Get(2));
    // The way back must undo the same shift, from the second column to the first position.
    EXPECT_TRUE(Exists("SelectRewardWindow/Positions/#1/item")) << "and shown again in its position";
}

} // namespace
} // namespace TansyGame
