#include "devserver/wire/TalentWire.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetPlayer.h"
#include "game/tables/growth/RoleTalent.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/LevelTalentWindow.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// Property talents 1 to 3 at levels 1, 2 and 4; skill talents 11 and 12 at levels 2 and 4, 13 at level 2 as well; a
/// talent of another group (21) at level 6.
class LevelTalentWindowTest : public Testing::BattleWindowTest {
protected:
    LevelTalentWindowTest()
    {
        RestartWith(
            {}, {{"RoleTalent", "id,group,unlock_id,unlock_lv,cost_id,cost_num\n1,1,,1,201,1\n2,1,1,2,201,1\n"
                                "3,1,2,4,201,1\n11,2,,2,201,1\n12,2,11,4,201,1\n13,2,12,2,201,1\n21,3,,6,201,1\n"}});
        Connect();
        NetPlayer::Create();
        NetTalent::Create();
    }
    ~LevelTalentWindowTest() override
    {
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
    const Expected expected[] = {{1, 0, 1}, {2, 11, 2}, {3, 12, 4}, {0, 0, 0}};
    ASSERT_EQ(rungs.size(), std::size(expected));
    for (size_t i = 0; i < rungs.size(); ++i) {
        SCOPED_TRACE(i);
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
    Receive(Wire::G2U_RoleTalent{.list = {{.group = 1, .cfgId = 2}, {.group = 2, .cfgId = 12}}});
    Settle();
    EXPECT_EQ(window->leftUnlockIndex(), 1);
    EXPECT_EQ(window->rightUnlockIndex(), 2);
    Screenshot("talents");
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
        SCOPED_TRACE(int{c.result});
        Receive(Wire::G2U_RoleTalentActiveResult{.cfgId = 2, .result = c.result});
        Settle();
        if (!c.tip.empty()) {
            EXPECT_EQ(log.Take("[Tips]: " + std::string(c.tip)), 1);
        }
        EXPECT_EQ(log.Take("[Tips]: "), 0) << "no other tip";
        EXPECT_EQ(window->leftUnlockIndex(), 0) << "the talent stays locked";
    }
    Receive(Wire::G2U_RoleTalentActiveResult{.cfgId = 2});
    Settle();
    EXPECT_EQ(window->leftUnlockIndex(), 1);
    EXPECT_EQ(log.Take("[Tips]: "), 0);
}

} // namespace
} // namespace TansyGame
