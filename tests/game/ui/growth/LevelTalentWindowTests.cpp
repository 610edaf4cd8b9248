/*
 * Checks the talent ladder from its table rows up to the open window. The fixture restarts with a
 * small RoleTalent table and connects before it creates the player and talent features. The first
 * test builds the rungs from the table alone; the others open the window, feed in talent messages,
 * let the window settle and read the unlocked indexes, the scroll position or the tips. Indexes
 * count rungs from the lowest, starting at 0, with -1 for a side that has nothing unlocked.
 */
#include "devserver/wire/TalentWire.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetPlayer.h"
#include "game/signals/RoleTalentSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/growth/RoleTalent.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/LevelTalentWindow.h"
#include "game/ui/widgets/LoopList.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// Property talents 1 to 3 at levels 1, 2 and 4; skill talents 11 and 12 at levels 2 and 4, 13 at level 2 as well; a
/// talent of another group (21) at level 6.
class LevelTalentWindowTest : public Testing::BattleWindowTest {
protected:
    LevelTalentWindowTest()
    {
        // The restart with the table comes first, so that the connection and both features are set
        // up on top of these rows.
        RestartWith(
            {}, {{"RoleTalent", "id,group,unlock_id,unlock_lv,cost_id,cost_num\n1,1,,1,201,1\n2,1,1,2,201,1\n"
                                "3,1,2,4,201,1\n11,2,,2,201,1\n12,2,11,4,201,1\n13,2,12,2,201,1\n21,3,,6,201,1\n"}});
        Connect();
        NetPlayer::Create();
        NetTalent::Create();
    }
    ~LevelTalentWindowTest() override
    {
        // Taken down in the reverse of the order of creation, talents before the player.
        NetTalent::Destroy();
        NetPlayer::Destroy();
    }
};

TEST_F(LevelTalentWindowTest, ARungForEachRowButTheSkillsWhichJoinTheRungOfTheirLevel)
{
    const std::vector<LevelTalentData> rungs = LevelTalentWindow::BuildRungs();
    struct Expected {
        int32_t left, right, level;
    };
    // The seven rows less the three skills make four rungs. Skills 11 and 13 both want level 2 and
    // the rung keeps 11, the first. Talent 21 belongs to neither side, so its rung is empty and
    // its level reads 0.
    const Expected expected[] = {{1, 0, 1}, {2, 11, 2}, {3, 12, 4}, {0, 0, 0}};
    ASSERT_EQ(rungs.size(), std::size(expected));
    for (size_t i = 0; i < rungs.size(); ++i) {
        SCOPED_TRACE(i);
        // A side without a talent is a null pointer, which is compared as id 0.
        EXPECT_EQ(rungs[i].Skill1 ? rungs[i].Skill1->id : 0, expected[i].left);
        EXPECT_EQ(rungs[i].Skill2 ? rungs[i].Skill2->id : 0, expected[i].right) << "the first of a level";
        EXPECT_EQ(rungs[i].Level, expected[i].level);
    }
}

TEST_F(LevelTalentWindowTest, TheUnlockedRungsAreFoundAtEveryShowAndRefresh)
{
    const Ref<LevelTalentWindow> window = Open(WindowIDsStatic::LevelTalentWindow()).As<LevelTalentWindow>();
    EXPECT_EQ(window->leftUnlockIndex(), -1) << "nothing unlocked";
    EXPECT_EQ(window->rightUnlockIndex(), -1);
    // The message names one talent for each group: property talent 2 is on the second rung, index
    // 1, and skill 12 is on the rung of level 4, index 2.
    Receive(Wire::G2U_RoleTalent{.list = {{.group = 1, .cfgId = 2}, {.group = 2, .cfgId = 12}}});
    Settle();
    EXPECT_EQ(window->leftUnlockIndex(), 1);
    EXPECT_EQ(window->rightUnlockIndex(), 2);
    Screenshot("talents");
}

TEST_F(LevelTalentWindowTest, TheLadderGoesToTheFirstRungStillToComeOnEitherSide)
{
    // Six rungs: property talents 1 to 6 at levels 1 to 6, skill talents 11, 12 and 13 at levels 1, 4 and 6. The
    // cells run from the top rung down, and the view stops two rungs above the first one still to come.
    RestartWith({}, {{"RoleTalent", "id,group,unlock_id,unlock_lv,cost_id,cost_num\n1,1,,1,201,1\n2,1,1,2,201,1\n"
                                    "3,1,2,3,201,1\n4,1,3,4,201,1\n5,1,4,5,201,1\n6,1,5,6,201,1\n"
                                    "11,2,,1,201,1\n12,2,11,4,201,1\n13,2,12,6,201,1\n"}});
    // The fixture's connection belongs to the run before the restart, so a new one is made.
    Connect();
    struct Case {
        std::string_view name;
        int32_t left, right;
        int32_t firstCell;
    };
    // The sides are judged together. With 4 and 13 the left side still lacks talent 5, so the
    // fifth rung is the first to come and cell 4 is expected. In the three cases that expect 3 it
    // is the sixth rung, missing on one side or on both. An id of 0 matches no row and stands for
    // nothing unlocked.
    const Case cases[] = {
        {"nothing unlocked: the top", 0, 0, 5},     {"the left side leads", 4, 13, 4},
        {"both at the fifth rung", 5, 12, 3},       {"only the right side is behind", 6, 12, 3},
        {"only the left side is behind", 5, 13, 3}, {"everything unlocked: the top", 6, 13, 5},
    };
    const Ref<LevelTalentWindow> window = Open(WindowIDsStatic::LevelTalentWindow()).As<LevelTalentWindow>();
    ASSERT_EQ(window->rungs().size(), 6U);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receive(Wire::G2U_RoleTalent{.list = {{.group = 1, .cfgId = c.left}, {.group = 2, .cfgId = c.right}}});
        Settle();
        // The window stays open through all the cases, so the scroll is asked for directly and
        // given half a second to arrive before the refresh.
        window->ScrollToCell();
        RunSeconds(0.5);
        // A refresh fills the ladder again from the rung it went to.
        Sig().RoleTalent.TalentRefresh.Raise();
        EXPECT_EQ(Get<LoopList>("LevelTalentWindow/ScrollList")->view()->firstIndex(), c.firstCell);
    }
}

TEST_F(LevelTalentWindowTest, ARefusedUnlockSaysWhyAndChangesNothing)
{
    const Ref<LevelTalentWindow> window = Open(WindowIDsStatic::LevelTalentWindow()).As<LevelTalentWindow>();
    Receive(Wire::G2U_RoleTalent{.list = {{.group = 1, .cfgId = 1}}});
    Settle();
    ASSERT_EQ(window->leftUnlockIndex(), 0);
    struct Case {
        int8_t result;
        std::string_view tip;
    };
    const Case cases[] = {
        {-1, "This talent does not exist."},
        {-2, "Your level is too low for this talent."},
        {-3, "Unlock the talent before it first."},
        {-4, "Not enough materials"},
        // Codes without a tip of their own.
        {-5, ""},
        {1, ""},
    };
    for (const Case& c : cases) {
        // Widened to int because an int8_t would be printed as a character.
        SCOPED_TRACE(int{c.result});
        Receive(Wire::G2U_RoleTalentActiveResult{.cfgId = 2, .result = c.result});
        Settle();
        // Take removes the lines it counts, so the tip expected is taken first and the bare prefix
        // below can only find others. An empty tip is skipped, as its search text would be that
        // bare prefix and would demand a tip where none may come.
        if (!c.tip.empty()) {
            EXPECT_EQ(log.Take("[Tips]: " + std::string(c.tip)), 1);
        }
        EXPECT_EQ(log.Take("[Tips]: "), 0) << "no other tip";
        EXPECT_EQ(window->leftUnlockIndex(), 0) << "the talent stays locked";
    }
    // With the result left at its default the unlock counts as a success: the left index moves
    // from 0 to 1, and no tip is given.
    Receive(Wire::G2U_RoleTalentActiveResult{.cfgId = 2});
    Settle();
    EXPECT_EQ(window->leftUnlockIndex(), 1);
    EXPECT_EQ(log.Take("[Tips]: "), 0);
}

} // namespace
} // namespace TansyGame
