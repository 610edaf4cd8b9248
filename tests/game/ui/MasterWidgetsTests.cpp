/*
 * Checks the leader, skill, bond, medal and evolution widgets one by one inside a window built for
 * the purpose, against small tables whose numbers the expectations are worked out from. Each test
 * first brings in state, through server messages or the player data, then hands the widget its
 * data and reads the resulting nodes. Widgets are given their data again after a state change, and
 * Settle usually runs before nodes are checked. Where a tap opens another window, an empty probe
 * window stands in for it, so its presence alone proves the tap's effect.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/RoleWire.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/RoleMessages.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/Medal.h"
#include "game/tables/system/Language.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/growth/MasterWidgets.h"

namespace TansyGame {
namespace {

using DevServer::Wire::G2U_RoleLeaderInfo;

// The names given here are the paths that the tests use, such as "Cells/Skills/Skill/btn", so
// renaming a cell breaks the lookups. Both probes hold nothing but a background.
constexpr std::string_view kCells = R"(
use "ui"
local masters = require "mastercells"
template("UI/Window/Prefabs/MasterCells", box "MasterCells" {
    component "CommonBgWindow" {},
    column "Cells" {
        size = {960, 1700}, at = "top", pos = {0, -60}, spacing = 20,
        masters.evolveItem "Evolve" {},
        row "Skills" {size = {940, 220}, masters.skill "Skill" {}, masters.skill "Skill0" {}},
        masters.skillLine "Line" {},
        masters.bond "Bond" {},
        row "Medals" {size = {940, 520}, spacing = 20, masters.medal "Zero" {}, masters.medal "First" {}},
    },
})
template("UI/Window/Prefabs/SkillProbe", box "SkillProbe" {component "CommonBgWindow" {}})
template("UI/Window/Prefabs/PreviewProbe", box "PreviewProbe" {component "CommonBgWindow" {}})
)";

/// Leader 1 is owned from the start, 2 to 4 are to be obtained; bond 5 joins all four and gives critical chance.
/// Slot 1 of leader 2 has levels 0 to 2, level 2 at leader level 10. Evolution item 1 may be fed 5 times below
/// level 10 and 8 times from there.
class MasterWidgets : public Testing::BattleWindowTest {
protected:
    MasterWidgets()
    {
        // In property lists a semicolon separates entries. An entry of two numbers is a property
        // and its amount; one of three is a property, a flat amount and a share in hundredths of a
        // percent, so "107 0 250" reads as critical chance +2.5%.
        RestartWith(
            {{"templates/mastercells.lua", std::string(kCells)}},
            {{"LeaderMain", "id,type,defaultbattle,role_id\n1,0,1,101\n2,1,0,101\n3,1,0,101\n4,1,0,101\n"},
             {"LeaderSkill", "id,leader_mainid,index,level,unlocklv,skill_active,name,des\n"
                             "21000,2,1,0,1,0,2003001,2003002\n21001,2,1,1,1,1,2003001,2003002\n"
                             "21002,2,1,2,10,1,2003001,2003002\n"},
             {"LeaderTrammels", "id,name,base_prop,leader1_mainid,leader2_mainid,leader3_mainid,leader4_mainid\n"
                                "5,2003001,107 250,1,2,3,4\n"},
             {"LeaderEvolution", "id,cost_item,cost_itemNum,MaxNum_type,base_prop\n1,101,1,1,103 10;102 50\n"},
             {"LeaderEvolutionNum", "id,type,level_min,level_max,max_num\n1,1,1,9,5\n2,1,10,99,8\n"},
             {"Medal",
              "id,name,level,stars,bg,base_prop,change_prop\n1,2003003,1,3,Item/gem,103 5,107 0 250;103 30 0\n"}});
        Connect();
        NetPlayer::Create();
        // Below 10, so the evolution item starts under its lower cap of 5.
        NetPlayer::sharedInstance().playerData().level = 3;
        NetRole::Create();
        // Renaming the window ids makes them load the prefabs from the template above: opening the
        // supermarket window brings up the cells, and the two skill windows become the probes.
        // This has to come before the Open below.
        WindowIDsStatic::SupermarketWindow()->SetName("MasterCells");
        WindowIDsStatic::MasterSkillLevelUpWindow()->SetName("SkillProbe");
        WindowIDsStatic::MasterSkillPreviewWindow()->SetName("PreviewProbe");
        Open(WindowIDsStatic::SupermarketWindow());
    }
    ~MasterWidgets() override { NetRole::Destroy(); }

    /// The leaders owned besides the first, all at this level.
    void Own(std::vector<int32_t> leaders, uint16_t level = 5, int64_t bonds = 0)
    {
        // Activated bonds travel as bits, with bond n at bit n - 1. The default of 0 means that
        // none is active.
        G2U_RoleLeaderInfo info{.leaderLv = level, .trammels = bonds};
        for (const int32_t id : leaders) {
            info.list.push_back({.cfgId = id});
        }
        Receive(info);
    }
    // Sets only the slot and level; the leader is passed to the widget separately.
    static Shared<Msg::RoleLeaderSkill> Skill(int8_t pos, uint16_t lv)
    {
        auto skill = MakeShared<Msg::RoleLeaderSkill>();
        skill->m_skillPos = pos;
        skill->m_skillLv = lv;
        return skill;
    }
};

TEST_F(MasterWidgets, AMedalCardShowsItsBaseAndChangeLinesAndTheZeroCardShowsNothingGained)
{
    // A flat amount other than zero wins over the share: {107, 0, 250} gives 250 / 100 = 2.5%, but
    // {107, 30, 250} gives +30. With the zero flag the line always reads +0%, and an entry that is
    // not three numbers long gives an empty string.
    EXPECT_EQ(MedalInfoItem::GetPropertyString(std::vector<int32_t>{107, 0, 250}, false), "Critical chance+2.5%");
    EXPECT_EQ(MedalInfoItem::GetPropertyString(std::vector<int32_t>{107, 30, 250}, false), "Critical chance+30");
    EXPECT_EQ(MedalInfoItem::GetPropertyString(std::vector<int32_t>{107, 30, 250}, true), "Critical chance+0%");
    EXPECT_EQ(MedalInfoItem::GetPropertyString(std::vector<int32_t>{107, 30}, false), "");
    EXPECT_EQ(MedalInfoItem::GetPrecentPropertyString(std::vector<int32_t>{103, 5}, true), "Attack+0");

    // The same medal fills both cards, so every difference comes from the flag. The base line is
    // listed first and the change lines follow, which makes "103 30 0" the third line.
    Get<MedalInfoItem>("Cells/Medals/First")->SetData(DBConfig::Medal::Get(1), false);
    Get<MedalInfoItem>("Cells/Medals/Zero")->SetData(DBConfig::Medal::Get(1), true);
    Settle();
    EXPECT_EQ(TextOf("Cells/Medals/First/name"), "Duellist");
    EXPECT_EQ(TextOf("Cells/Medals/First/propList/#1"), "Attack+5");
    EXPECT_EQ(TextOf("Cells/Medals/First/propList/#2"), "Critical chance+2.5%");
    EXPECT_EQ(TextOf("Cells/Medals/First/propList/#3"), "Attack+30");
    // The medal has three stars, so the third exists; the zero card has not even a first.
    EXPECT_TRUE(Exists("Cells/Medals/First/starList/#3"));
    EXPECT_EQ(TextOf("Cells/Medals/Zero/name"), "No medal yet");
    EXPECT_EQ(TextOf("Cells/Medals/Zero/level"), "0");
    EXPECT_EQ(TextOf("Cells/Medals/Zero/propList/#3"), "Attack+0%");
    EXPECT_FALSE(Exists("Cells/Medals/Zero/starList/#1"));
}

TEST_F(MasterWidgets, ABondCountsItsOwnedMembersAndOffersActivationOnlyWhenAllAreOwned)
{
    EXPECT_EQ(MasterTrammalGroupComponent::GetCountStr(3, 4), "<color=#ff0000>3</color>/4");
    const Ref<MasterTrammalGroupComponent> bond = Get<MasterTrammalGroupComponent>("Cells/Bond");
    // Leader 1 is owned already, so these two make three of the four members and leave leader 4
    // locked.
    Own({2, 3});
    bond->ShowUI(5, nullptr);
    Settle();
    EXPECT_EQ(bond->GetActiveProgress(), std::make_pair(3, 4));
    // The text is read from the component itself and compared with its colour tag, since the red
    // marks a count that is still short.
    EXPECT_EQ(Node("Cells/Bond/title")->GetComponent<UIText>()->text(), "Wanderer <color=#ff0000>3</color>/4");
    EXPECT_EQ(TextOf("Cells/Bond/prop"), "Critical chance+2.5%");
    EXPECT_FALSE(Exists("Cells/Bond/activeBtn"));
    EXPECT_TRUE(Exists("Cells/Bond/members/#4/lock_node"));

    // All four are owned but the bond's bit is still 0, the one state in which the button is
    // offered.
    Own({2, 3, 4});
    bond->ShowUI(5, nullptr);
    Settle();
    Tap("Cells/Bond/activeBtn");
    ASSERT_EQ(TakeSent<DevServer::Wire::U2G_RoleLeaderTrammels>().size(), 1U);

    // Bit 4 stands for bond 5. Once it is set, the count leaves the title and the activated label
    // replaces the button.
    Own({2, 3, 4}, 5, int64_t{1} << 4);
    bond->ShowUI(5, nullptr);
    Settle();
    EXPECT_EQ(TextOf("Cells/Bond/title"), "Wanderer");
    EXPECT_EQ(TextOf("Cells/Bond/activated"), "Activated");
    EXPECT_FALSE(Exists("Cells/Bond/activeBtn"));
}

TEST_F(MasterWidgets, ASkillOpensItsLevelUpForAnOwnedLeaderAndElseItsPreview)
{
    // Only leader 1 is owned now, so the skill of leader 2 can merely be previewed.
    Own({});
    Get<MasterSkillComponent>("Cells/Skills/Skill")->SetData(Skill(1, 0), 2);
    Settle();
    EXPECT_FALSE(Exists("Cells/Skills/Skill/btn/level")) << "level 0 shows no level";
    Tap("Cells/Skills/Skill/btn");
    EXPECT_TRUE(Exists("PreviewProbe"));
    manager->Close(WindowIDsStatic::MasterSkillPreviewWindow());

    Own({2});
    Get<MasterSkillComponent>("Cells/Skills/Skill")->SetData(Skill(1, 1), 2);
    Settle();
    EXPECT_EQ(TextOf("Cells/Skills/Skill/btn/level"), "Lv.1");
    Tap("Cells/Skills/Skill/btn");
    EXPECT_TRUE(Exists("SkillProbe"));
}

TEST_F(MasterWidgets, ASkillLineWaitsForTheLeaderLevelAndShowsItsTop)
{
    const Ref<MasterSkillInfo> line = Get<MasterSkillInfo>("Cells/Line");
    struct Case {
        uint16_t leaderLevel, skillLevel;
        bool locked, button, top;
    };
    // Level 2 of the skill needs leader level 10. At leader level 5 the line is locked, at 10 it
    // offers the button, and at skill level 2 there is no further row, so it shows the top.
    // Exactly one of the three nodes exists in each case.
    for (const Case& c :
         {Case{5, 1, true, false, false}, Case{10, 1, false, true, false}, Case{10, 2, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "leader " << c.leaderLevel << ", skill " << c.skillLevel);
        Own({2}, c.leaderLevel);
        line->SetData(Skill(1, static_cast<uint16_t>(c.skillLevel)), 2);
        Settle();
        EXPECT_EQ(Exists("Cells/Line/lockNode"), c.locked);
        EXPECT_EQ(Exists("Cells/Line/levelUpBtn"), c.button);
        EXPECT_EQ(Exists("Cells/Line/maxNode"), c.top);
        if (c.button) {
            Tap("Cells/Line/levelUpBtn");
            EXPECT_TRUE(Exists("SkillProbe")) << "the button opens the skill's level-up";
            manager->Close(WindowIDsStatic::MasterSkillLevelUpWindow());
            Settle();
        }
    }
    // Goes back to the locked state, since the last case left the leader at level 10.
    Own({2}, 5);
    // The 10 in both texts comes from the unlock level of the skill's next row. English comes
    // last, so the screenshot is taken in it.
    for (const auto& [language, lock] : {std::pair{OrvenKit::Language::zh, "队长10级解锁"},
                                         std::pair{OrvenKit::Language::en, "Opens at leader level 10"}}) {
        DBConfig::Language::SetCurrent(language);
        // The line is filled again after the switch so that its text is built in the new language.
        line->SetData(Skill(1, 1), 2);
        EXPECT_EQ(TextOf("Cells/Line/lockNode/lockText"), lock);
    }
    Settle();
    Screenshot("skill_line_locked");
}

TEST_F(MasterWidgets, AnEvolutionItemShowsWhatWasFedAgainstTheCapOfThePlayersLevel)
{
    // The two lists use different ids: the stock is counted under the item's id, 101, while the
    // amount fed is kept under the evolution row's id, 1.
    Receive(DevServer::Wire::G2U_ItemList{.list = {{.cfgId = 101, .num = 7}}});
    Receive(DevServer::Wire::G2U_RoleLeaderEvolution{.list = {{.cfgId = 1, .num = 2}}});
    Get<MasterEvolveItemComponent>("Cells/Evolve")->SetItemData(DBConfig::LeaderEvolution::Get(1));
    Settle();
    // The cap comes from the row whose range holds the player's level: 3 lies in 1 to 9, which
    // gives 5. The note names 10 because the next range starts there.
    EXPECT_EQ(TextOf("Cells/Evolve/limit"), "Fed: 2/5");
    EXPECT_EQ(TextOf("Cells/Evolve/owned"), "Owned: 7");
    EXPECT_EQ(TextOf("Cells/Evolve/limitNote"), "The limit rises at level 10");
    EXPECT_EQ(TextOf("Cells/Evolve/propList/#2"), "Max HP+50");
    Screenshot("master_widgets");

    // The level is written straight into the player data, so the widget has to be given its data
    // again. Level 12 falls in 10 to 99 with a cap of 8, and no higher range is left to announce.
    NetPlayer::sharedInstance().playerData().level = 12;
    Get<MasterEvolveItemComponent>("Cells/Evolve")->SetItemData(DBConfig::LeaderEvolution::Get(1));
    EXPECT_EQ(TextOf("Cells/Evolve/limit"), "Fed: 2/8");
    EXPECT_EQ(TextOf("Cells/Evolve/limitNote"), "") << "the cap rises no more";
}

} // namespace
} // namespace TansyGame
