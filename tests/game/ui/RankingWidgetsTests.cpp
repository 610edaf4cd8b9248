/*
 * Fills the ranking rows of several game modes with prepared messages and table rows, and reads
 * back the texts, pictures and visible nodes. The base fixture restarts the game with small tables
 * and two Lua templates, creates the singletons and opens the first window of rows; the derived
 * one opens the second over it. A test fetches a row's component by its path, hands it data and
 * lets the window settle where needed before it looks. Rows are filled repeatedly within a test,
 * so something left from an earlier filling can show up in a later check.
 */
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/GuildWire.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/ArenaMessages.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/CompetitionMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/tables/ArenaRank.h"
#include "game/tables/Competition.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/arena/ArenaWidgets.h"
#include "game/ui/widgets/modes/RankItems.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

// A row's name here is part of its node path in the tests, as in "Rows/BossRush/Scroe", and "as"
// names the component that Get<> fetches. The track option gives CompetitionRankItem1 the course
// its marker moves on, and chest = false leaves the tower's row without the chest that Preview
// taps on the other two.
constexpr std::string_view kRows = R"(
use "ui"
local ranks = require "rankcells"
template("UI/Window/Prefabs/RankRows", box "RankRows" {
    component "CommonBgWindow" {},
    column "Rows" {
        size = {900, 1600}, at = "top", pos = {0, -100}, spacing = 10,
        ranks.arenaRival "Rival" {},
        ranks.row "BossRush" {as = "BossRushRankItem"},
        ranks.row "Track" {as = "CompetitionRankItem1", track = true},
        ranks.competition "Competition" {},
        ranks.arenaReward "Reward" {},
        ranks.arenaRecord "Record" {},
        ranks.arenaPlace "Place" {},
    },
})
template("UI/Window/Prefabs/ModeRanks", box "ModeRanks" {
    component "CommonBgWindow" {},
    column "Rows" {
        size = {900, 700}, at = "top", pos = {0, -300}, spacing = 10,
        ranks.row "Guild" {as = "BossRushGuildRankItem"},
        ranks.row "War" {as = "CommonRankItem"},
        ranks.row "Tower" {as = "TowerRankItem", chest = false},
    },
})
)";

/// Competition 5 ranks stages; ArenaRank 2, 4 and 3 are the second, the third and the fifth place alone, 7 the places
/// 51 to 100 and 8 the places 50 to 60. Arena level 1 holds 50.
/// The war game's group 1 rewards its first and fourth places (drops 61 and 62), the guilds' ranking its first (63).
class RankingWidgets : public Testing::BattleWindowTest {
protected:
    RankingWidgets()
    {
        // The tables and templates have to be in place before the window opens, since the rows are
        // built from them.
        RestartWith({{"templates/rankrows.lua", std::string(kRows)}},
                    {{"Competition", "id,competitiontype,group,cometition_dec\n5,350,1,0\n6,101,1,0\n"},
                     {"MainMaps", "id,maps_title\n12,1000848\n"},
                     {"ArenaRank", "id,rank_min,rank_max,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num,"
                                   "item_4,item_4_num\n2,2,2,201,1,0,0,0,0,0,0\n3,5,5,201,1,0,0,0,0,0,0\n"
                                   "4,3,3,201,1,0,0,0,0,0,0\n7,51,100,201,10,202,0,203,3,204,4\n"
                                   "8,50,60,201,1,0,0,0,0,0,0\n"},
                     {"ArenaGroup", "id,group_num\n1,50\n"},
                     {"Item", "id,quality,icon\n201,10,Item/gold\n202,10,Item/gem\n203,10,Item/key\n204,10,Item/egg\n"},
                     {"WarGameRank", "id,group_id,rank,drop\n101,1,1,61\n104,1,4,62\n"},
                     {"BossRushGuild", "id,drop\n1,63\n"},
                     {"Drop", "id,show\n61,201 5\n62,202 7\n63,203 9; 204 1\n"}});
        Connect();
        NetPlayer::Create();
        // Code 42 marks a row as the player's own: such a row takes the background rank_2, where
        // the rows of other codes take rank_6.
        NetPlayer::sharedInstance().playerData().code = 42;
        NetCompetition::Create();
        NetArena::Create();
        // Borrows an existing window id. Under its new name it loads the template
        // "UI/Window/Prefabs/RankRows" from kRows, so the rows open the way a window of the game
        // does.
        WindowIDsStatic::SupermarketWindow()->SetName("RankRows");
        Open(WindowIDsStatic::SupermarketWindow());
    }
    ~RankingWidgets() override
    {
        NetArena::Destroy();
        NetCompetition::Destroy();
    }
};

TEST_F(RankingWidgets, AScoreIsShortenedAndThePodiumHasItsBadgesAndChests)
{
    const Ref<BossRushRankItem> row = Get<BossRushRankItem>("Rows/BossRush");
    struct Case {
        int64_t score;
        int32_t rank;
        std::string_view shown, chest;
        bool badge;
    };
    // 99999 stays whole, while larger scores are shortened to one decimal at most: 150500 is
    // 150.5K, 200000 drops the empty decimal, and 123456789 rounds from 123.46 to 123.5M. Places 4
    // and 40 share the chest CompetitionBox_4 and have no badge.
    const Case cases[] = {
        {99999, 1, "99999", "CompetitionBox_1", true},
        {150500, 3, "150.5K", "CompetitionBox_3", true},
        {200000, 4, "200K", "CompetitionBox_4", false},
        {123456789, 40, "123.5M", "CompetitionBox_4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Msg::BossRushUserRank player;
        player.m_code = 7;
        player.m_score = c.score;
        row->SetRankData(1, player, c.rank);
        Settle();
        EXPECT_EQ(TextOf("Rows/BossRush/Scroe"), c.shown);
        EXPECT_EQ(SpriteOf("Rows/BossRush/BtnReward/BoxIcon"), c.chest);
        EXPECT_EQ(Exists("Rows/BossRush/RankIcon"), c.badge);
        EXPECT_EQ(TextOf("Rows/BossRush/PlayerName"), "Player 7") << "a player without a name";
        EXPECT_EQ(SpriteOf("Rows/BossRush/RankBg"), "rank_6");
    }
    Msg::BossRushUserRank own;
    own.m_code = 42;
    own.m_name = "Wren";
    row->SetRankData(1, own, 2);
    EXPECT_EQ(SpriteOf("Rows/BossRush/RankBg"), "rank_2");
    EXPECT_EQ(TextOf("Rows/BossRush/PlayerName"), "Wren");

    // A name of spaces is none; the chest previews the place's reward of the row's own boss, the third's here.
    Msg::BossRushUserRank blank;
    blank.m_code = 9;
    blank.m_name = "  ";
    row->SetRankData(3, blank, 2);
    Settle();
    EXPECT_EQ(TextOf("Rows/BossRush/PlayerName"), "Player 9");
    Tap("Rows/BossRush/BtnReward");
    EXPECT_TRUE(Exists("RewardPreviewWindow"));
}

TEST_F(RankingWidgets, ACompetitionRowPreviewsItsBracketAndShowsTheStageReached)
{
    // A bracket is the first place, the last place and the drop. Place 30 lies in 11 to 50 and
    // gets 502; place 60 lies in neither, and the 0 it gets means no reward, which hides the
    // button further down.
    const std::vector<std::vector<int32_t>> brackets = {{1, 10, 501}, {11, 50, 502}};
    const TArrayView2D<int32_t> rewards(brackets);
    EXPECT_EQ(CompetitionRankItem::GetRewardDrop(30, rewards), 502);
    EXPECT_EQ(CompetitionRankItem::GetRewardDrop(60, rewards), 0);

    const Ref<CompetitionRankItem> row = Get<CompetitionRankItem>("Rows/Competition");
    Msg::CompetitionRankInfo entry;
    entry.m_code = 7;
    entry.m_value = 12;
    // The competition decides how the value 12 is read. For competition 5 it is a stage, shown by
    // the title of MainMaps row 12; for competition 6 it is a plain number with the star beside
    // it.
    row->SetRankData(DBConfig::Competition::Get(5), &entry, 30, rewards);
    Settle();
    EXPECT_TRUE(Exists("Rows/Competition/RankInfo/BtnReward"));
    EXPECT_FALSE(Exists("Rows/Competition/RankInfo/StarObj")) << "a competition of stages";
    EXPECT_EQ(TextOf("Rows/Competition/RankInfo/Scroe"), "Stage Wanderer");

    row->SetRankData(DBConfig::Competition::Get(6), &entry, 50, rewards);
    Settle();
    EXPECT_TRUE(Exists("Rows/Competition/RankInfo/BtnReward")) << "the last bracket's last place";
    row->SetRankData(DBConfig::Competition::Get(6), &entry, 60, rewards);
    Settle();
    EXPECT_FALSE(Exists("Rows/Competition/RankInfo/BtnReward")) << "beyond the last bracket";
    EXPECT_TRUE(Exists("Rows/Competition/RankInfo/StarObj"));
    EXPECT_EQ(TextOf("Rows/Competition/RankInfo/Scroe"), "12");

    // A null entry is valid input: the row switches to its Null node and hides RankInfo as a
    // whole, whatever the calls before had filled in.
    row->SetRankData(DBConfig::Competition::Get(6), nullptr, 0, rewards);
    Settle();
    EXPECT_TRUE(Exists("Rows/Competition/Null"));
    EXPECT_FALSE(Exists("Rows/Competition/RankInfo"));
}

TEST_F(RankingWidgets, TheTracksMarkerStandsInProportionToTheBestScoreAndAtTheStartForAllZeros)
{
    // The share is value / best, so 5 of 10 gives 0.5. With a best of 0 that division has no
    // usable result; the share is 0 then, and the marker stands at the start.
    EXPECT_EQ(CompetitionRankItem1::TrackShare(5, 10), 0.5F);
    EXPECT_EQ(CompetitionRankItem1::TrackShare(0, 0), 0.0F);
    const Ref<CompetitionRankItem1> row = Get<CompetitionRankItem1>("Rows/Track");
    const float startX = Node("Rows/Track/_track/Start")->position().x;
    const float endX = Node("Rows/Track/_track/End")->position().x;
    struct Case {
        int32_t value, best;
        float x;
    };
    for (const Case& c : {Case{5, 10, (startX + endX) / 2}, Case{0, 0, startX}, Case{10, 10, endX}}) {
        SCOPED_TRACE(c.value);
        Msg::CompetitionRankInfo entry;
        entry.m_value = c.value;
        row->SetRankData(entry, 5, c.best);
        // The marker is read 0.3 seconds after the data came in, so it has to have arrived by
        // then.
        RunSeconds(0.3);
        EXPECT_NEAR(Node("Rows/Track/_track/Role")->position().x, c.x, 0.01F);
        EXPECT_EQ(TextOf("Rows/Track/Rank"), "") << "no number from the fourth place on";
    }
}

TEST_F(RankingWidgets, ASeasonRewardRowNamesItsPlacesAndListsItsItems)
{
    const Ref<ArenaRankRewardComponent> row = Get<ArenaRankRewardComponent>("Rows/Reward");
    row->ShowUI(DBConfig::ArenaRank::Get(7));
    Settle();
    EXPECT_EQ(TextOf("Rows/Reward/rank_num"), "51-100") << "no group is known yet";
    // Row 7 names four items with the counts 10, 0, 3 and 4. The one with 0 gets no place in the
    // list, which therefore ends at #3.
    EXPECT_TRUE(Exists("Rows/Reward/items/#3"));
    EXPECT_FALSE(Exists("Rows/Reward/items/#4")) << "item 2 has no count";

    // Level 1 leads to ArenaGroup row 1 with its 50 places. Row 7 starts at 51, beyond them, and
    // becomes "50+"; row 8 starts at 50, which still counts as within, and keeps "50-60". Before
    // this message there was no size to compare with, so row 7 showed its plain bounds.
    Receive(DevServer::Wire::G2U_ArenaBaseInfo{.info = {.level = 1}});
    row->ShowUI(DBConfig::ArenaRank::Get(7));
    EXPECT_EQ(TextOf("Rows/Reward/rank_num"), "50+");
    row->ShowUI(DBConfig::ArenaRank::Get(8));
    EXPECT_EQ(TextOf("Rows/Reward/rank_num"), "50-60") << "a band that starts within the level's places";

    row->ShowUI(DBConfig::ArenaRank::Get(2));
    Settle();
    EXPECT_EQ(TextOf("Rows/Reward/rank_num"), "2");
    EXPECT_EQ(SpriteOf("Rows/Reward/rank_bg"), "rank2");
    // The picture goes by the place and not by the row's id: id 4 is the third place and gets
    // rank3, while id 3 is the fifth place and gets none. A band of a single place, such as 5 to
    // 5, is written as one number.
    row->ShowUI(DBConfig::ArenaRank::Get(4));
    Settle();
    EXPECT_EQ(SpriteOf("Rows/Reward/rank_bg"), "rank3");
    row->ShowUI(DBConfig::ArenaRank::Get(3));
    Settle();
    EXPECT_EQ(TextOf("Rows/Reward/rank_num"), "5");
    EXPECT_FALSE(Exists("Rows/Reward/rank_bg"));
}

TEST_F(RankingWidgets, AHistoryEntryTellsARiseAFallOrAPlaceKept)
{
    const Ref<ArenaRecordsConponent> row = Get<ArenaRecordsConponent>("Rows/Record");
    struct Case {
        int16_t before, after;
        bool up, down;
        std::string_view type;
    };
    // A smaller number is the better place, so 10 to 5 is a rise and 5 to 9 a fall. Equal places
    // show neither arrow.
    for (const Case& c : {Case{10, 10, false, false, "<color=#ffcc33>Rank kept</color>"},
                          Case{10, 5, true, false, "<color=#00ff00>Rank up</color>"},
                          Case{5, 9, false, true, "<color=#ff0000>Rank down</color>"}}) {
        SCOPED_TRACE(c.after);
        Msg::ArenaChallengeHistory record;
        record.m_beginTop = c.before;
        record.m_endTop = c.after;
        record.m_code = 9;
        row->ShowUI(record);
        EXPECT_EQ(Exists("Rows/Record/up"), c.up);
        EXPECT_EQ(Exists("Rows/Record/down"), c.down);
        // Read from the component itself, so that the color tags are compared along with the
        // words.
        EXPECT_EQ(Node("Rows/Record/type")->GetComponent<UIText>()->text(), c.type);
        EXPECT_EQ(TextOf("Rows/Record/rank_num_before"), fmt::format("Was {}", c.before));
        EXPECT_EQ(TextOf("Rows/Record/rank_num_after"), fmt::format("Now {}", c.after));
    }
}

TEST_F(RankingWidgets, OnlyTheFirstThreeFilledPlacesOfTheArenaStandOnThePodium)
{
    const Ref<ArenaRankComponent> place = Get<ArenaRankComponent>("Rows/Place");
    // A place counts as filled when somebody holds it, by a code other than 0 or by a name, and
    // top is at most 3. So code 0 with the name "Grand Champion" fills place 1, code 0 without a
    // name does not, and code 5 on place 4 does not either.
    struct Case {
        int32_t code;
        std::string_view name;
        uint16_t top;
        bool filled;
    };
    // An empty place, or one off the podium, loads no hero even when asked to; a robot of the ladder holds its place
    // under its name.
    for (const Case& c : {Case{5, "", 2, true}, Case{5, "", 3, true}, Case{0, "", 1, false}, Case{5, "", 4, false},
                          Case{0, "Grand Champion", 1, true}, Case{0, "Arena Knight", 4, false}}) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.top);
        Msg::ArenaTopInfo entry;
        entry.m_code = c.code;
        entry.m_name = std::string(c.name);
        entry.m_top = c.top;
        entry.m_fight = 1200;
        place->ShowUI(entry, "arena_rank2", !c.filled);
        Settle();
        EXPECT_EQ(Exists("Rows/Place/rank_top_node"), c.filled);
        EXPECT_EQ(Exists("Rows/Place/rank_empty_node"), !c.filled);
        EXPECT_EQ(Exists("Rows/Place/medal_icon"), c.filled) << "no medal yet shows the first";
        if (c.filled && c.code == 0) {
            EXPECT_EQ(TextOf("Rows/Place/rank_top_node/name"), c.name);
            EXPECT_EQ(TextOf("Rows/Place/rank_top_node/fight_num"), "1200");
        }
    }
    EXPECT_EQ(SpriteOf("Rows/Place/bg"), "arena_rank2");
    Msg::ArenaTopInfo second;
    second.m_code = 5;
    second.m_top = 2;
    place->ShowUI(second, "arena_rank2", false);
    Settle();
    EXPECT_EQ(SpriteOf("Rows/Place/rank_top_node/rank_bg"), "rank2");
    EXPECT_EQ(TextOf("Rows/Place/rank_top_node/name"), "Player 5");
    // Without an entry the place empties itself, even though a player stood on it a moment ago.
    place->ShowUI();
    EXPECT_FALSE(Exists("Rows/Place/rank_top_node"));
}

TEST_F(RankingWidgets, APodiumPlaceStandsItsLeaderHoldingItsWeaponAndTheDefaultsForNone)
{
    // The heroes come from the pools. Each hand is drawn with its hero's own picture, unlike the models' own.
    SceneObjectPool::sharedInstance();
    // Leader 1 draws on row 101 and leader 3 on row 103. Model hero_101 has the wizard's body but
    // its row the rogue's hand, and hero_103 the ranger's body but the wizard's hand, so a hand
    // that kept the model's own picture would be noticed. Row 102 has no model, which is why
    // leader 2 leaves the place bare.
    Testing::LoadSampleTables({{"Role", "id,role_show_res,role_show_hand\n101,UI/Model/hero_101,Portrait/rogue\n102,,\n"
                                        "103,UI/Model/hero_103,Portrait/wizard\n"}});
    const Ref<ArenaRankComponent> place = Get<ArenaRankComponent>("Rows/Place");
    const Ref<Transform> body = Node("Rows/Place/rank_top_node/bodyNode");
    struct Case {
        int32_t leader, weapon;
        std::string_view hero, hand;
    };
    // Leader 0 is the one who fights by default, the wanderer (1); weapon 0 is the wand of "NoWeaponDefault". A
    // weapon without a row, or a leader without a model, is left out.
    for (const Case& c : {Case{0, 0, "wizard", "rogue"}, Case{3, 0, "ranger", "wizard"},
                          Case{3, 10101, "ranger", "wizard"}, Case{1, 99999, "wizard", ""}, Case{2, 0, "", ""}}) {
        SCOPED_TRACE(testing::Message() << c.leader << " " << c.weapon);
        Msg::ArenaTopInfo entry;
        entry.m_code = 5;
        entry.m_top = 1;
        entry.m_roleLeader = c.leader;
        entry.m_equipCfgId = c.weapon;
        place->ShowUI(entry, "arena_rank1", true);
        Settle();
        // The same place is filled again for each case, so a second child would be a hero left
        // over from the case before. The assertion also ends the test before child(0) is asked of
        // an empty node.
        ASSERT_EQ(body->childCount(), c.hero.empty() ? 0 : 1) << "the last hero was given back";
        if (c.hero.empty()) {
            continue;
        }
        // The name of the spawned hero is part of the path to its nodes, so it is asked of the
        // object instead of being written down here. The weapon in its hand is reached in the same
        // way.
        const std::string hero = "Rows/Place/rank_top_node/bodyNode/" + body->child(0)->sceneObject()->name();
        EXPECT_EQ(SpriteOf(hero + "/Body"), c.hero);
        const Ref<Transform> hand = Node(hero + "/slot/hand");
        ASSERT_EQ(hand->childCount(), c.hand.empty() ? 0 : 1);
        if (!c.hand.empty()) {
            const std::string weapon = hero + "/slot/hand/" + hand->child(0)->sceneObject()->name();
            EXPECT_EQ(SpriteOf(weapon + "/Weapon"), "wand");
            EXPECT_EQ(SpriteOf(weapon + "/_root/slots/slot_hand/_hand"), c.hand);
        }
    }
    // A robot of the ladder stands on its place as its own leader, as a player does.
    Msg::ArenaTopInfo robot;
    robot.m_name = "Grand Champion";
    robot.m_top = 2;
    robot.m_roleLeader = 3;
    place->ShowUI(robot, "arena_rank2", true);
    Settle();
    ASSERT_EQ(body->childCount(), 1);
    EXPECT_EQ(SpriteOf("Rows/Place/rank_top_node/bodyNode/" + body->child(0)->sceneObject()->name() + "/Body"),
              "ranger");
    // Emptying the place has to take the hero away too, and not just hide the node around it.
    place->ShowUI();
    EXPECT_EQ(body->childCount(), 0);
}

TEST_F(RankingWidgets, ARivalShowsItsDefenceAndAsksForItsFightPage)
{
    auto rival = MakeShared<Msg::ArenaRivalInfo>();
    rival->m_topInfo = MakeShared<Msg::ArenaTopInfo>();
    rival->m_topInfo->m_code = 8;
    rival->m_topInfo->m_top = 12;
    rival->m_topInfo->m_fight = 3400;
    rival->m_defendInfo = MakeShared<Msg::ArenaDefendInfo>();
    // Set by the callback when the button is tapped. Comparing it with rival further down shows
    // that the row hands on the very entry it was given.
    Shared<Msg::ArenaRivalInfo> asked;
    Get<ArenaFightPlayerComponent>("Rows/Rival")
        ->ShowUI(
            ArenaFightPlayerComponent::Challenge([&asked](const Shared<Msg::ArenaRivalInfo>& shown) { asked = shown; }),
            rival);
    Settle();
    EXPECT_EQ(TextOf("Rows/Rival/rank_num"), "12");
    EXPECT_EQ(TextOf("Rows/Rival/fight_num"), "3400");
    // A fresh ArenaDefendInfo names no partner and no pet, so their icons are missing. The leader
    // differs: for it, 0 stands for a default and still gives a picture.
    EXPECT_FALSE(Exists("Rows/Rival/partner1_icon"));
    EXPECT_FALSE(Exists("Rows/Rival/pet_icon"));
    ASSERT_TRUE(Exists("Rows/Rival/master_icon")) << "leader 0 is the one who fights by default";
    EXPECT_EQ(SpriteOf("Rows/Rival/master_icon"), "wizard");
    Tap("Rows/Rival/challenge_Btn");
    EXPECT_EQ(asked, rival);

    // The same rival is changed in place and shown again to redraw the row. The challenge is empty
    // from here on, as the button is not tapped any more.
    rival->m_defendInfo->m_roleLeader = 3;
    Get<ArenaFightPlayerComponent>("Rows/Rival")->ShowUI(ArenaFightPlayerComponent::Challenge(), rival);
    Settle();
    EXPECT_EQ(SpriteOf("Rows/Rival/master_icon"), "ranger");
    rival->m_defendInfo->m_roleLeader = 99;
    Get<ArenaFightPlayerComponent>("Rows/Rival")->ShowUI(ArenaFightPlayerComponent::Challenge(), rival);
    Settle();
    EXPECT_FALSE(Exists("Rows/Rival/master_icon")) << "a leader without a row";

    // Each partner's place shows its own, by the partner's role.
    rival->m_defendInfo->m_rolePartner1 = 1;
    rival->m_defendInfo->m_rolePartner2 = 2;
    rival->m_defendInfo->m_rolePartner3 = 3;
    // Partners have pictures of their own for the same numbers: 3 was the ranger as a leader but
    // is the owl as a partner. The leader is still 99 here, so a leader without a row does not
    // keep the partners from showing.
    Get<ArenaFightPlayerComponent>("Rows/Rival")->ShowUI(ArenaFightPlayerComponent::Challenge(), rival);
    Settle();
    EXPECT_EQ(SpriteOf("Rows/Rival/partner1_icon"), "ranger");
    EXPECT_EQ(SpriteOf("Rows/Rival/partner2_icon"), "rogue");
    EXPECT_EQ(SpriteOf("Rows/Rival/partner3_icon"), "owl");
}

/// The rows of the guilds', the war game's and the tower's rankings, in a window over the others.
class ModeRankRows : public RankingWidgets {
protected:
    ModeRankRows()
    {
        // The base class has already restarted the game with both templates and opened the first
        // window. That window stays open, so this one borrows another id.
        NetGuild::Create();
        WindowIDsStatic::ResBuyWindow()->SetName("ModeRanks");
        Open(WindowIDsStatic::ResBuyWindow());
    }
    ~ModeRankRows() override { NetGuild::Destroy(); }

    /// Taps the row's chest, and says how many items its preview shows, closing it.
    int32_t Preview(std::string_view row)
    {
        Tap(fmt::format("ModeRanks/Rows/{}/BtnReward", row));
        int32_t items = 0;
        // Counts up from #1 until a child is missing. If the tap opens no preview, the first look
        // already fails and the answer is 0, so a place without a reward needs no handling of its
        // own.
        while (Exists(fmt::format("RewardPreviewWindow/PopBg/#{}", items + 1))) {
            ++items;
        }
        manager->Close(WindowIDsStatic::RewardPreviewWindow());
        Settle();
        return items;
    }
};

TEST_F(ModeRankRows, AGuildRowShowsItsEmblemItsNameAsGivenAndItsPlacesReward)
{
    // Makes 77 the player's guild. The row of guild 77 then takes the background rank_2, and that
    // of guild 78 takes rank_6.
    Receive(DevServer::Wire::G2U_GuildInfo{.code = 77});
    const Ref<BossRushGuildRankItem> row = Get<BossRushGuildRankItem>("ModeRanks/Rows/Guild");
    Msg::BossRushGuildRank guild;
    guild.m_guildCode = 77;
    guild.m_icon = 2;
    guild.m_score = 150500;
    row->SetRankData(guild, 1);
    Settle();
    EXPECT_EQ(TextOf("ModeRanks/Rows/Guild/PlayerName"), "") << "a guild without a name is not given one";
    EXPECT_EQ(SpriteOf("ModeRanks/Rows/Guild/HeadIcon"), "emblem_2");
    EXPECT_EQ(TextOf("ModeRanks/Rows/Guild/Scroe"), "150.5K");
    EXPECT_EQ(SpriteOf("ModeRanks/Rows/Guild/RankBg"), "rank_2") << "the player's guild";
    EXPECT_EQ(SpriteOf("ModeRanks/Rows/Guild/RankIcon"), "rank1");
    // BossRushGuild row 1 leads to drop 63, whose "203 9; 204 1" lists two items. The table has no
    // row 2, so the second place below previews nothing.
    EXPECT_EQ(Preview("Guild"), 2);

    guild.m_guildCode = 78;
    guild.m_name = "Reedmarsh";
    row->SetRankData(guild, 2);
    Settle();
    EXPECT_EQ(TextOf("ModeRanks/Rows/Guild/PlayerName"), "Reedmarsh");
    EXPECT_EQ(SpriteOf("ModeRanks/Rows/Guild/RankBg"), "rank_6");
    EXPECT_EQ(Preview("Guild"), 0) << "the second place has no reward";
}

TEST_F(ModeRankRows, AWarGameRowCountsWavesAndPreviewsTheRewardOfItsGroupsPlace)
{
    const Ref<CommonRankItem> row = Get<CommonRankItem>("ModeRanks/Rows/War");
    struct Case {
        int32_t rank, group, code;
        std::string_view name, shownName, background;
        int32_t items;
        // One wave reads as one; any other count as waves.
        int32_t waves;
        std::string_view counts;
    };
    // The reward is found by group and place together: in group 1, place 1 leads to drop 61 and
    // place 4 to drop 62, with one item each. Place 2 has no row there, and group 2 has none at
    // all, so both count 0. A soldier without a name is called by the code, as "Player 7", or
    // "Wanderer" when the code is 0 as well.
    const Case cases[] = {
        {1, 1, 42, "Wren", "Wren", "rank_2", 1, 41, "Waves"},
        {4, 1, 7, "", "Player 7", "rank_6", 1, 1, "Wave"},
        {2, 1, 7, "", "Player 7", "rank_6", 0, 2, "Waves"},
        {1, 2, 0, "", "Wanderer", "rank_6", 0, 0, "Waves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.rank << " of group " << c.group);
        Msg::WarUserRank soldier;
        soldier.m_code = c.code;
        soldier.m_name = std::string(c.name);
        soldier.m_wave = c.waves;
        row->SetWarGameRankInfo(soldier, c.rank, c.group);
        Settle();
        EXPECT_EQ(TextOf("ModeRanks/Rows/War/Scroe"), std::to_string(c.waves));
        EXPECT_EQ(TextOf("ModeRanks/Rows/War/ScroeDes"), c.counts);
        EXPECT_EQ(TextOf("ModeRanks/Rows/War/PlayerName"), c.shownName);
        EXPECT_EQ(SpriteOf("ModeRanks/Rows/War/RankBg"), c.background);
        EXPECT_EQ(TextOf("ModeRanks/Rows/War/Rank"), std::to_string(c.rank));
        // The badge joins the number on the podium and does not replace it: the place is written
        // out for the first as well as for the fourth.
        EXPECT_EQ(Exists("ModeRanks/Rows/War/RankIcon"), c.rank <= 3);
        EXPECT_EQ(Preview("War"), c.items);
    }
}

TEST_F(ModeRankRows, ATowerRowShowsTheFloorWholeAndBadgesOnlyThePodium)
{
    const Ref<TowerRankItem> row = Get<TowerRankItem>("ModeRanks/Rows/Tower");
    struct Case {
        int32_t rank, code;
        std::string_view badge, background;
    };
    for (const Case& c : {Case{3, 42, "rank3", "rank_2"}, Case{4, 7, "", "rank_6"}}) {
        SCOPED_TRACE(c.rank);
        Msg::TowerRankInfo climber;
        climber.m_code = c.code;
        // The same number reads 150.5K as a score in the guild's row, so a floor that went through
        // that shortening would show here.
        climber.m_value = 150500;
        row->SetRankData(climber, c.rank);
        Settle();
        EXPECT_EQ(TextOf("ModeRanks/Rows/Tower/Scroe"), "150500") << "never shortened";
        EXPECT_EQ(TextOf("ModeRanks/Rows/Tower/Rank"), std::to_string(c.rank));
        EXPECT_EQ(Exists("ModeRanks/Rows/Tower/RankIcon"), !c.badge.empty());
        if (!c.badge.empty()) {
            EXPECT_EQ(SpriteOf("ModeRanks/Rows/Tower/RankIcon"), c.badge);
        }
        EXPECT_EQ(SpriteOf("ModeRanks/Rows/Tower/RankBg"), c.background);
    }
    // One floor takes the word of one; none, as many, take the word of many.
    for (const auto& [floors, word] : {std::pair{1, "Floor"}, std::pair{0, "Floors"}, std::pair{2, "Floors"}}) {
        Msg::TowerRankInfo climber;
        climber.m_value = floors;
        row->SetRankData(climber, 5);
        Settle();
        EXPECT_EQ(TextOf("ModeRanks/Rows/Tower/ScroeDes"), word) << floors;
    }
}

} // namespace
} // namespace TansyGame
