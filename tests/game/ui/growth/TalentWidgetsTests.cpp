/*
 * Checks the talent rows and the talent card in a small window built from the template below. The
 * fixture starts the game with that window, and Show sets the player's level and learned talents,
 * opens it and fills both rows. Each test then reads nodes by their path, taps a row's button to
 * bring up the card, and looks at what the unlock button sends or logs.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/TalentWire.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/tables/growth/RoleTalent.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "game/ui/widgets/growth/TalentWidgets.h"

namespace TansyGame {
namespace {

constexpr std::string_view kRows = R"(
use "ui"
local talents = require "talentcells"
template("UI/Window/Prefabs/TalentRows", box "TalentRows" {
    component "CommonBgWindow" {},
    column "Rows" {at = "top", pos = {0, -600}, size = {1000, 540}, spacing = 20, talents.row "Row1" {}, talents.row "Row2" {}},
    talents.card "Detail" {},
})
)";

/// The sample talents in two rows: talent 1 (level 1) beside 101 (level 2), then talent 2 (level 2) alone.
class TalentWidgetsTest : public Testing::BattleWindowTest {
protected:
    TalentWidgetsTest()
    {
        RestartWith({{"templates/talentrows.lua", std::string(kRows)}});
        Connect();
        NetPlayer::Create();
        NetTalent::Create();
        // The window borrows an existing id: giving it the template's name makes Open in Show
        // bring up these rows.
        WindowIDsStatic::SupermarketWindow()->SetName("TalentRows");
        // Each entry is a left talent, a right talent and a level. The null is the case in which
        // the second row shows no right side.
        rows = {{DBConfig::RoleTalent::Get(1), DBConfig::RoleTalent::Get(101), 1},
                {DBConfig::RoleTalent::Get(2), nullptr, 2}};
    }

    // A zero for left or right means that nothing is learned in that branch. The level and the
    // talents come before SetItemData, so that the rows are filled from the new state.
    void Show(int32_t level, int32_t left, int32_t right)
    {
        NetPlayer::sharedInstance().playerData().level = level;
        Receive(DevServer::Wire::G2U_RoleTalent{.list = {{.group = 1, .cfgId = left}, {.group = 2, .cfgId = right}}});
        Open(WindowIDsStatic::SupermarketWindow());
        for (int32_t i = 0; i < 2; ++i) {
            // Nodes count from 1 and rows from 0. The third argument is the index of the row with
            // the left branch's current talent: 0 for talent 1, -1 for none. It is 0 for any
            // learned left talent, and the last argument is fixed at -1, which fits the two calls
            // below.
            Node(fmt::format("TalentRows/Row{}", i + 1))
                ->GetComponent<TalentItem>()
                ->SetItemData(rows, i, left ? 0 : -1, -1);
        }
        Settle();
    }
    static bool CardShown() { return Node("TalentRows/Detail")->GetComponent<TalentDetail>()->isShown(); }

    std::vector<LevelTalentData> rows;
};

TEST_F(TalentWidgetsTest, OfferTheNextTalentOfABranchOnceItsLevelHasCome)
{
    Show(1, 0, 0);
    EXPECT_TRUE(Exists("TalentRows/Row1/LeftUp")) << "talent 1 can be unlocked";
    EXPECT_FALSE(Exists("TalentRows/Row1/RightUp")) << "101 waits for level 2";
    EXPECT_FALSE(Exists("TalentRows/Row2/Right")) << "the second row has no right talent";
    EXPECT_EQ(TextOf("TalentRows/Row1/LevelText"), "1");
    EXPECT_TRUE(Exists("TalentRows/Row1/Progress"));
    EXPECT_FALSE(Exists("TalentRows/Row2/Progress")) << "level 2 is not reached";

    Tap("TalentRows/Row1/BtnLeft");
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(TextOf("TalentRows/Detail/TalentName"), DBConfig::Language::GetString(3625401));
    EXPECT_TRUE(Exists("TalentRows/Detail/BtnUnlock"));
    Screenshot("talent_card");

    // The next talent of the right branch, but below its level: its card has no unlock button.
    Tap("TalentRows/Row1/BtnRight");
    EXPECT_FALSE(Exists("TalentRows/Detail/BtnUnlock"));
    EXPECT_FALSE(Exists("TalentRows/Detail/PropertyText")) << "a passive skill shows no property line";

    // Without the talent point, nothing is sent and the card goes away.
    Tap("TalentRows/Row1/BtnLeft");
    // This test receives no item list, so the point is missing although the card offers the
    // button.
    Tap("TalentRows/Detail/BtnUnlock");
    EXPECT_TRUE(TakeSent<DevServer::Wire::U2G_RoleTalentActive>().empty());
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(log.Take("[Tips]: Not enough materials"), 1);
}

TEST_F(TalentWidgetsTest, UnlockWithEnoughPointsAndGreyWhatIsNotUnlocked)
{
    // The item list comes first, so the unlock below finds the points that the test above lacked.
    Receive(DevServer::Wire::G2U_ItemList{.list = {{200002, 5}}});
    Show(2, 1, 0);
    EXPECT_FALSE(Exists("TalentRows/Row1/LeftUp")) << "talent 1 is learned";
    EXPECT_TRUE(Exists("TalentRows/Row2/LeftUp"));
    EXPECT_TRUE(Exists("TalentRows/Row1/UnlockBg"));
    EXPECT_TRUE(Exists("TalentRows/Row1/UnlockLine")) << "the first row holds the branch's current talent";
    // What the disc is drawn with: an enabled effect that left the colour as it was would grey nothing.
    const auto grey = [](std::string_view row) {
        const Ref<UIColorEffect> effect =
            Node(fmt::format("TalentRows/{}/BtnLeft/_disc", row))->GetComponent<UIColorEffect>();
        Engine::CanvasState drawn;
        effect->Modify(drawn);
        return effect->enabled() && drawn.tint.r < 0.9F;
    };
    EXPECT_FALSE(grey("Row1"));
    EXPECT_TRUE(grey("Row2"));

    Tap("TalentRows/Row2/BtnLeft");
    Tap("TalentRows/Detail/BtnUnlock");
    const auto sent = TakeSent<DevServer::Wire::U2G_RoleTalentActive>();
    // Stops the test when nothing was sent, since the next line reads the first element.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, 2);
    EXPECT_FALSE(CardShown());
}

} // namespace
} // namespace TansyGame
