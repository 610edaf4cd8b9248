/*
 * Drives the leader window and the windows opened from it: skills, skill reset, medal and the ones
 * that offer missing materials. A test sets the state with server messages, mostly through Lead
 * and item lists, opens the window, taps nodes and then checks both what is shown and what was
 * sent. A request changes nothing by itself; the tests play the server and send the result that
 * moves the window on. The tests about medals and badges create those features themselves and
 * destroy them at their end, after the fixture has set up the player and the leaders.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/RoleWire.h"
#include "engine/core/Clock.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Slider.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/MasterWindow.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "support/game/Tables.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kGold = 201;

/// The sample's leaders: the wanderer (1) and the ranger (3) are everybody's, the arena's duellist (2) and the rogue
/// (4) are not had. Level L costs 100L gold, and every fifth is a breakthrough that costs 20 diamonds as well; the
/// table ends at 20.
class MasterWindows : public Testing::BattleWindowTest {
protected:
    MasterWindows()
    {
        SceneObjectPool::sharedInstance();
        NetPlayer::Create();
        NetRole::Create();
    }
    ~MasterWindows() override
    {
        // The leaders go before the player, the reverse of their creation.
        NetRole::Destroy();
        NetPlayer::Destroy();
    }

    /// Skill levels by position for the wanderer.
    void Lead(int32_t level, int32_t fighting = 0, std::vector<uint16_t> skills = {0, 0})
    {
        // Both skill levels are read by index without a check, so a caller has to pass at least
        // two. Only leaders 1 and 3 are put in the list, which is what makes 2 and 4 not had. With
        // fighting left at 0 the wanderer still counts as the one who fights.
        Wire::G2U_RoleLeaderInfo info{.leaderLv = static_cast<uint16_t>(level), .setLeaderId = fighting};
        info.list.push_back(
            {.cfgId = 1, .skill = {{.skillPos = 1, .skillLv = skills[0]}, {.skillPos = 2, .skillLv = skills[1]}}});
        info.list.push_back({.cfgId = 3, .skill = {{.skillPos = 1, .skillLv = 0}, {.skillPos = 2, .skillLv = 0}}});
        Receive(info);
    }
    // Asks for the order directly from the static function, so the window need not be open.
    static std::vector<int32_t> Listed()
    {
        std::vector<int32_t> ids;
        for (const Shared<MasterData>& master : MasterWindow::OrderedMasters()) {
            ids.push_back(master->id());
        }
        return ids;
    }
};

TEST_F(MasterWindows, TheFightingLeaderSwapsPlacesWithTheFirstAndTheRestFollowTheLatestFollowed)
{
    Lead(1);
    EXPECT_THAT(Listed(), testing::ElementsAre(1, 3, 2, 4)) << "the ones had first, in the table's order";

    // Followed: the ranger, and a second later the rogue. The wanderer, who fights, trades places with the rogue.
    NetRole::sharedInstance().FollowMaster(3, true);
    // Puts a second between the two follows, so that their times differ and the rogue is plainly
    // the latest.
    RunSeconds(1);
    NetRole::sharedInstance().FollowMaster(4, true);
    // The followed come first, the latest leading: 4, 3, then 1 and 2. The wanderer fights and
    // swaps with the first, the rogue, which gives 1, 3, 4, 2.
    EXPECT_THAT(Listed(), testing::ElementsAre(1, 3, 4, 2));

    Open(WindowIDsStatic::MasterWindow());
    EXPECT_EQ(TextOf("MasterWindow/master_name"), "Wanderer") << "the first is shown";
    EXPECT_TRUE(Exists("MasterWindow/fight_tag_node"));
    EXPECT_FALSE(Exists("MasterWindow/fight_Btn"));
    Tap("MasterWindow/Roles/#2");
    EXPECT_EQ(TextOf("MasterWindow/master_name"), "Ranger");
    EXPECT_TRUE(Exists("MasterWindow/follow_toggle/WhenOn"));
    Tap("MasterWindow/follow_toggle");
    EXPECT_EQ(TextOf("MasterWindow/master_name"), "Wanderer") << "the list is made again, from the first";
    // With only the rogue still followed the order is 4, 1, 3, 2 before the swap and 1, 4, 3, 2
    // after it.
    EXPECT_THAT(Listed(), testing::ElementsAre(1, 4, 3, 2));
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "No longer followed");
}

TEST_F(MasterWindows, EachLeadersPageOffersOnlyWhatItsLeaderMayDo)
{
    // Listed: the wanderer, who fights, the ranger, then the duellist and the rogue, who are not had.
    Lead(1);
    Open(WindowIDsStatic::MasterWindow());
    struct Case {
        int32_t place;
        bool had, fighting;
    };
    for (const Case c : {Case{1, true, true}, Case{2, true, false}, Case{3, false, false}, Case{4, false, false}}) {
        SCOPED_TRACE(c.place);
        Tap("MasterWindow/Roles/#" + std::to_string(c.place));
        // For a leader who is had, the tag and the button exclude each other; for one who is not,
        // both are gone and the lock takes their place.
        EXPECT_EQ(Exists("MasterWindow/fight_tag_node"), c.had && c.fighting);
        EXPECT_EQ(Exists("MasterWindow/fight_Btn"), c.had && !c.fighting);
        EXPECT_EQ(Exists("MasterWindow/follow_toggle"), c.had);
        EXPECT_EQ(Exists("MasterWindow/lock_node"), !c.had);
    }
}

TEST_F(MasterWindows, OneWeaponGoesFromLeaderToLeaderAsEachIsShown)
{
    Lead(1);
    Open(WindowIDsStatic::MasterWindow());
    // Going to the ranger and back makes both models exist and moves the weapon twice, so a weapon
    // left behind in either hand would show in the counts.
    Tap("MasterWindow/Roles/#2");
    Tap("MasterWindow/Roles/#1");
    EXPECT_EQ(TextOf("MasterWindow/master_name"), "Wanderer");
    // Each leader's model stays under the root once shown; only the one shown holds the weapon.
    const Ref<Transform> root = Node("MasterWindow/ModelRoot");
    std::vector<int32_t> held;
    for (int32_t i = 0; i < root->childCount(); ++i) {
        // A model without the hand slot is recorded as -1, so it fails the comparison instead of
        // passing for an empty hand.
        const Ref<Transform> hand = root->child(i)->Find("slot/hand");
        held.push_back(hand ? hand->childCount() : -1);
    }
    // Sorted because it does not matter which child is which, only that one hand holds a single
    // thing and the other nothing.
    std::ranges::sort(held);
    EXPECT_EQ(held, (std::vector<int32_t>{0, 1}));
}

TEST_F(MasterWindows, ALeaderSentToFightIsNamedOnceTheServerAgrees)
{
    Lead(1);
    Open(WindowIDsStatic::MasterWindow());
    Tap("MasterWindow/Roles/#2");
    ASSERT_EQ(TextOf("MasterWindow/master_name"), "Ranger");
    Tap("MasterWindow/fight_Btn");
    const std::vector<Wire::U2G_RoleLeaderSet> sent = TakeSent<Wire::U2G_RoleLeaderSet>();
    ASSERT_EQ(sent.size(), 1U);
    // The request carries the leader's id, 3, and not his place in the list, which is 2.
    EXPECT_EQ(sent[0].cfgId, 3);
    EXPECT_FALSE(Exists("RollUpTipsWindow/#1")) << "nothing before the answer";

    Receive(Wire::G2U_RoleLeaderSetResult{.cfgId = 3, .result = 0});
    Settle();
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Ranger fights now");
    // The swap now puts the ranger in the first place, so the page that is shown after the list is
    // made again is still his.
    EXPECT_EQ(TextOf("MasterWindow/master_name"), "Ranger") << "the one who fights now stands first";
    EXPECT_TRUE(Exists("MasterWindow/fight_tag_node"));
}

TEST_F(MasterWindows, TheLevelButtonsFollowTheLevelsRowAndBothGoAtTheTop)
{
    struct Case {
        int32_t level;
        bool levelUp, breakUp, max, secondCost;
    };
    // The three levels stand for the three kinds of row: 3 is an ordinary level, 5 a breakthrough
    // with a second cost, and 20 the end of the table, where the costs and both buttons go.
    for (const Case& c :
         {Case{3, true, false, false, false}, Case{5, false, true, false, true}, Case{20, false, false, true, false}}) {
        SCOPED_TRACE(c.level);
        Lead(c.level);
        Open(WindowIDsStatic::MasterWindow());
        EXPECT_EQ(TextOf("MasterWindow/master_lv"), std::to_string(c.level));
        EXPECT_EQ(Exists("MasterWindow/level_up_Btn"), c.levelUp);
        EXPECT_EQ(Exists("MasterWindow/break_up_Btn"), c.breakUp);
        EXPECT_EQ(Exists("MasterWindow/max_lv_node"), c.max);
        EXPECT_EQ(Exists("MasterWindow/cost_node"), !c.max);
        EXPECT_EQ(Exists("MasterWindow/cost_2_node"), c.secondCost);
        // Closed in each round so that the next one opens the window on its own level.
        manager->Close(WindowIDsStatic::MasterWindow());
        Settle();
    }

    // The level's properties: 300 health and 30 attack at level 3.
    Lead(3);
    Open(WindowIDsStatic::MasterWindow());
    EXPECT_EQ(TextOf("MasterWindow/Props/#1/value"), "300");
    EXPECT_EQ(TextOf("MasterWindow/Props/#2/value"), "30");
    Tap("MasterWindow/level_up_Btn");
    // Level 3 costs 300 gold and no items have been received yet. The button still answers the
    // tap, but the request is held back.
    EXPECT_TRUE(TakeSent<Wire::U2G_RoleLeaderUpLevel>().empty()) << "no gold";
    // Gold has a way to be had at once, which is offered in place of the tip.
    EXPECT_TRUE(Exists("QuickBuyGoldWindow") || TextOf("RollUpTipsWindow/#1") == "Not enough materials");
    manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = kGold, .num = 300}}});
    // The window is closed and opened again after the gold arrives, so that the second tap is made
    // on a page filled with the 300 held, which is exactly the price.
    manager->Close(WindowIDsStatic::MasterWindow());
    Settle();
    Open(WindowIDsStatic::MasterWindow());
    Tap("MasterWindow/level_up_Btn");
    const std::vector<Wire::U2G_RoleLeaderUpLevel> sent = TakeSent<Wire::U2G_RoleLeaderUpLevel>();
    ASSERT_EQ(sent.size(), 1U);
    // The request names the level to reach, 4, and not the level the leader has.
    EXPECT_EQ(sent[0].upLevel, 4);
    Screenshot("leader");
}

TEST_F(MasterWindows, ASkillShowsWhatItsNextLevelNeedsAndItsTop)
{
    // Slot 1 at 0 with the leader at 1 (level 1 wants 5); slot 2 at its top, 3.
    Lead(1, 0, {0, 3});
    Open(WindowIDsStatic::MasterWindow());
    Tap("MasterWindow/Skills/#1/btn");
    EXPECT_EQ(TextOf("MasterSkillLevelUpWindow/old_skill_lv"), "Not learnt");
    EXPECT_EQ(TextOf("MasterSkillLevelUpWindow/new_skill_lv"), "Lv.1") << "the level that learning it gives";
    EXPECT_TRUE(Exists("MasterSkillLevelUpWindow/lock_node_0"));
    EXPECT_EQ(TextOf("MasterSkillLevelUpWindow/lock_info_0"), "Needs leader level 5");
    // With the leader's level too low the window shows only the requirement: there is nothing to
    // raise yet and, at level 0, nothing to reset.
    for (const std::string_view hidden : {"lock_node", "level_up_btn", "reset_btn", "unlock_node"}) {
        EXPECT_FALSE(Exists(fmt::format("MasterSkillLevelUpWindow/{}", hidden))) << hidden;
    }
    Tap("MasterSkillLevelUpWindow/BtnClose");

    Tap("MasterWindow/Skills/#2/btn");
    EXPECT_EQ(TextOf("MasterSkillLevelUpWindow/max_skill_lv"), "MAX");
    EXPECT_FALSE(Exists("MasterSkillLevelUpWindow/new_node"));
    EXPECT_FALSE(Exists("MasterSkillLevelUpWindow/level_up_btn"));
    Screenshot("skill_top");
    Tap("MasterSkillLevelUpWindow/reset_btn");
    // The refund is the sum over the levels learnt, here all three, and not the price of the last
    // one alone.
    EXPECT_EQ(TextOf("MasterSkillResetWindow/Refunds/#1/value"), "×1200") << "what its three levels cost";
    Tap("MasterSkillResetWindow/reset_btn");
    EXPECT_TRUE(TakeSent<Wire::U2G_RoleLeaderSkillReSet>().empty()) << "no diamonds for the reset";
    EXPECT_EQ(log.Take("Not enough materials"), 1) << "and says so";

    // The 50 diamonds cover the price of the reset. The reset window is closed and opened again so
    // that it starts from the new count.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 50}}});
    Tap("MasterSkillResetWindow/BtnClose");
    Tap("MasterSkillLevelUpWindow/reset_btn");
    Tap("MasterSkillResetWindow/reset_btn");
    ASSERT_EQ(TakeSent<Wire::U2G_RoleLeaderSkillReSet>().size(), 1U);
    // The answer names the leader and the slot. The skill window beneath takes it up while open
    // and falls from its top straight to "Not learnt".
    Receive(Wire::G2U_RoleLeaderSkillReSetResult{.cfgId = 1, .skillPos = 2, .result = 0});
    Settle();
    EXPECT_EQ(TextOf("MasterSkillLevelUpWindow/old_skill_lv"), "Not learnt");
}

TEST_F(MasterWindows, ASkillShortOfItsGoldAsksForTheGoldAndNothingOfTheServer)
{
    // Slot 1 at 0 with the leader at 5: learning it costs 200 gold.
    Lead(5);
    // The two amounts lie on either side of the price: 199 is refused and 200, an exact match, is
    // enough. The refused round sends nothing, so the skill is still at 0 when the second begins.
    for (const int32_t gold : {199, 200}) {
        SCOPED_TRACE(gold);
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = kGold, .num = gold}}});
        Open(WindowIDsStatic::MasterWindow());
        Tap("MasterWindow/Skills/#1/btn");
        Tap("MasterSkillLevelUpWindow/level_up_btn");
        EXPECT_EQ(TakeSent<Wire::U2G_RoleLeaderSkillUpLevel>().size(), gold < 200 ? 0U : 1U);
        EXPECT_EQ(Exists("QuickBuyGoldWindow"), gold < 200) << "where gold is bought";
        // Closed in both rounds, although only the round with 199 gold opens it.
        manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
        Settle();
        Tap("MasterSkillLevelUpWindow/BtnClose");
        manager->Close(WindowIDsStatic::MasterWindow());
        Settle();
    }
}

TEST_F(MasterWindows, TheBondsBadgeFollowsTheBondsThatCanBeActivatedWhileTheWindowStaysOpen)
{
    RedPointSystem& badges = RedPointSystem::sharedInstance();
    // Badges are not part of the fixture, so the system is started here and destroyed at the end
    // of the test.
    badges.Init();
    // The wanderer and the ranger make the first bond; the second wants the rogue as well.
    Lead(1);
    Open(WindowIDsStatic::MasterWindow());
    // Badges are drained after every change and before the dot is looked at, so that each check
    // sees the state after the last message.
    DrainBadges();
    const std::string_view dot = "MasterWindow/trammal_Btn/RedPoint/RedPointObjs/News";
    EXPECT_TRUE(Exists(dot));
    // This is the answer to an activation of the first bond. The second still lacks the rogue, so
    // nothing is left to point at and the dot goes out.
    Receive(Wire::G2U_RoleLeaderTrammelsResult{.cfgId = 1, .result = 0});
    DrainBadges();
    EXPECT_FALSE(Exists(dot)) << "the only bond to activate is active";
    Receive(Wire::G2U_RoleLeaderAdd{.cfgId = 4});
    DrainBadges();
    EXPECT_TRUE(Exists(dot)) << "the rogue completes the second";
    RedPointSystem::Destroy();
}

TEST_F(MasterWindows, TheMedalCountsOnlyTheClaimedTasks)
{
    // Created before the medal message is received, and destroyed only once both windows are
    // closed and settled.
    NetMedal::Create();
    Lead(1);
    // Claimed, nothing reported, claimed: two of three, whatever the second one's progress.
    Receive(Wire::G2U_MedalInfo{.level = 0, .cond1 = -1, .cond2 = 0, .cond3 = -1});
    Open(WindowIDsStatic::MasterWindow());
    // The slider shows claimed tasks over all tasks, so two of three give 2/3, and a task's own
    // progress adds no fraction.
    EXPECT_FLOAT_EQ(Node("MasterWindow/Medal/TaskSlder")->GetComponent<Slider>()->value(), 2.0F / 3.0F);
    EXPECT_EQ(TextOf("MasterWindow/Medal/MedalLevel"), "Medal Lv.0");
    EXPECT_FALSE(Exists("MasterWindow/Medal/StarList/#1")) << "no stars before the first level";

    Tap("MasterWindow/Medal");
    EXPECT_EQ(TextOf("MedalUpGradeWindow/MedalFrom/name"), "No medal yet") << "level 1 shown at nothing";
    EXPECT_EQ(TextOf("MedalUpGradeWindow/TaskList/#1/txtTitle"), "Collected");
    Tap("MedalUpGradeWindow/BtnUpGrade");
    EXPECT_TRUE(TakeSent<Wire::U2G_MedalUpLv>().empty()) << "the second task is not claimed, nor the gold held";
    // Both the gold and a task are lacking here, but only the gold is named: the price is checked
    // before the tasks.
    EXPECT_EQ(log.Take("[Tips]: Not enough Gold"), 1) << "the tip names what is lacking";
    manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
    Settle();
    // With the level's 500 gold held, the task still unclaimed refuses it, and says so.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = 500}}});
    Tap("MedalUpGradeWindow/BtnUpGrade");
    EXPECT_TRUE(TakeSent<Wire::U2G_MedalUpLv>().empty());
    EXPECT_EQ(log.Take("Claim every task first"), 1);
    manager->Close(WindowIDsStatic::MedalUpGradeWindow());
    manager->Close(WindowIDsStatic::MasterWindow());
    Settle();
    NetMedal::Destroy();
}

TEST_F(MasterWindows, AMedalTaskReachedClaimsItsOwnPlaceAndEachShowsItsOwnReward)
{
    NetMedal::Create();
    Lead(1);
    // The first task claimed, the second reached (one of one), the third not yet.
    Receive(Wire::G2U_MedalInfo{.level = 0, .cond1 = -1, .cond2 = 1, .cond3 = 0});
    Open(WindowIDsStatic::MasterWindow());
    Tap("MasterWindow/Medal");
    // Gives the item id and the amount on a task's card, so that both are compared at once. The
    // card has to exist, because the widget found is dereferenced.
    const auto reward = [](int32_t task) {
        const Shared<Msg::Item>& item =
            Get<EquipItem>(fmt::format("MedalUpGradeWindow/TaskList/#{}/Row/Item", task))->item();
        return std::pair{item->m_cfgId, item->m_num};
    };
    EXPECT_EQ(reward(2), (std::pair{201, 200}));
    EXPECT_EQ(reward(3), (std::pair{201, 300}));
    EXPECT_FALSE(Exists("MedalUpGradeWindow/TaskList/#1/Row/BtnGet")) << "claimed";
    EXPECT_FALSE(Exists("MedalUpGradeWindow/TaskList/#3/Row/BtnGet")) << "not yet";
    // Each card says what its task is, and only a reached one is drawn as ready.
    const std::pair<const char*, const char*> looks[] = {
        {"Collected", "task3"}, {"Done: claim it", "task2"}, {"Under way", "task3"}};
    // Cards are counted from 1 in the window and from 0 in the array, hence task - 1.
    for (int32_t task = 1; task <= 3; ++task) {
        const std::string card = fmt::format("MedalUpGradeWindow/TaskList/#{}", task);
        EXPECT_EQ(TextOf(card + "/txtTitle"), looks[task - 1].first) << task;
        EXPECT_EQ(SpriteOf(card), looks[task - 1].second) << task;
    }
    // The text is the amount held over the amount needed, and no gold has been received in this
    // test.
    EXPECT_EQ(TextOf("MedalUpGradeWindow/CostList/#1/CostCount"), "0/500") << "the first level's gold";
    Tap("MedalUpGradeWindow/TaskList/#2/Row/BtnGet");
    const auto claims = TakeSent<Wire::U2G_MedalCondReward>();
    ASSERT_EQ(claims.size(), 1U);
    // The type is the task's place from 1 to 3. The first task is already claimed, so a place
    // counted among the open tasks would have been 1.
    EXPECT_EQ(claims[0].type, 2) << "the second task's own place";
    // Once its claim is confirmed the card is drawn collected and offers it no more, and the medal counts it.
    Receive(Wire::G2U_MedalCondRewardResult{.type = 2, .result = 0});
    Settle();
    EXPECT_EQ(TextOf("MedalUpGradeWindow/TaskList/#2/txtTitle"), "Collected");
    EXPECT_EQ(SpriteOf("MedalUpGradeWindow/TaskList/#2"), "task3");
    EXPECT_TRUE(Exists("MedalUpGradeWindow/TaskList/#2/Row/Got"));
    EXPECT_FALSE(Exists("MedalUpGradeWindow/TaskList/#2/Row/BtnGet"));
    EXPECT_EQ(TextOf("MedalUpGradeWindow/TaskList/#3/txtTitle"), "Under way") << "the others as they were";
    // The slider in the window behind moves too: with the first two tasks claimed it stands at
    // 2/3, up from 1/3.
    EXPECT_FLOAT_EQ(Node("MasterWindow/Medal/TaskSlder")->GetComponent<Slider>()->value(), 2.0F / 3.0F);
    manager->Close(WindowIDsStatic::MedalUpGradeWindow());
    manager->Close(WindowIDsStatic::MasterWindow());
    Settle();
    NetMedal::Destroy();
}

TEST_F(MasterWindows, TheTopMedalShowsOnlyItselfAndItsUpgradeStillAsksForItsCostAndItsTasks)
{
    NetMedal::Create();
    Lead(1);
    // The sample's medal ends at its third level, the golden crown, which costs 2,000 gold.
    Receive(Wire::G2U_MedalInfo{.level = 2, .cond1 = -1, .cond2 = -1, .cond3 = -1});
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = kGold, .num = 2000}}});
    Open(WindowIDsStatic::MasterWindow());
    Tap("MasterWindow/Medal");
    const Ref<Transform> window = WindowIDsStatic::MedalUpGradeWindow()->windowInstance()->transform();
    // Taken before the upgrade as the base for the counts below. The effect is added as a child of
    // the window, so one more child means that it was played once.
    const int32_t children = window->childCount();
    EXPECT_TRUE(Exists("MedalUpGradeWindow/MedalTo"));
    EXPECT_TRUE(Exists("MedalUpGradeWindow/TaskList/#3"));

    // The answer raises the medal to its top, which the window greets once and then shows alone.
    Tap("MedalUpGradeWindow/BtnUpGrade");
    // The request goes out because the gold matches the price exactly and all three tasks are
    // claimed.
    ASSERT_EQ(TakeSent<Wire::U2G_MedalUpLv>().size(), 1U);
    Receive(Wire::G2U_MedalUpLvResult{.result = 0});
    Settle();
    EXPECT_EQ(window->childCount(), children + 1) << "the level's rise is played at the window";
    EXPECT_EQ(TextOf("MedalUpGradeWindow/MedalFrom/name"), "Golden crown");
    EXPECT_EQ(TextOf("MedalUpGradeWindow/MedalFrom/level"), "3");
    EXPECT_TRUE(Exists("MedalUpGradeWindow/MedalFrom/starList/#3"));
    EXPECT_FALSE(Exists("MedalUpGradeWindow/MedalTo"));
    EXPECT_FALSE(Exists("MedalUpGradeWindow/LvIconList"));
    EXPECT_FALSE(Exists("MedalUpGradeWindow/TaskList"));
    // The gold still reads 2000 because the answer changes the medal only; the items change with
    // an item message, and none has come.
    EXPECT_EQ(TextOf("MedalUpGradeWindow/CostList/#1/CostCount"), "2000/2000") << "the top row's own price";
    EXPECT_EQ(TextOf("MasterWindow/Medal/MedalLevel"), "Medal Lv.3");

    // At the top the upgrade checks the top row's price, then its tasks, as any level's does.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = kGold, .num = 1999}}});
    // Now the gold is one short and the tasks are unclaimed again, and the gold is what the tip
    // names.
    Tap("MedalUpGradeWindow/BtnUpGrade");
    EXPECT_EQ(log.Take("[Tips]: Not enough Gold"), 1);
    manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
    Settle();
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = kGold, .num = 2000}}});
    Tap("MedalUpGradeWindow/BtnUpGrade");
    EXPECT_EQ(log.Take("Claim every task first"), 1) << "the rise set every task back to nothing";
    EXPECT_TRUE(TakeSent<Wire::U2G_MedalUpLv>().empty());

    // Claims refresh the window without greeting it again; with all three claimed the upgrade is asked for.
    for (const int8_t task : {1, 2, 3}) {
        Receive(Wire::G2U_MedalCondRewardResult{.type = task, .result = 0});
    }
    Settle();
    // The count still stands at one above the base, so the three claims added no second effect.
    EXPECT_EQ(window->childCount(), children + 1);
    Tap("MedalUpGradeWindow/BtnUpGrade");
    // The client asks the server even at the top level: with the price held and the tasks claimed,
    // the level alone does not hold the request back.
    EXPECT_EQ(TakeSent<Wire::U2G_MedalUpLv>().size(), 1U);
    manager->Close(WindowIDsStatic::MedalUpGradeWindow());
    manager->Close(WindowIDsStatic::MasterWindow());
    Settle();
    NetMedal::Destroy();
}

TEST_F(MasterWindows, TheFollowToggleSaysWhichWayItTurned)
{
    Lead(1);
    Open(WindowIDsStatic::MasterWindow());
    for (const char* tip : {"[Tips]: Followed: shown first", "[Tips]: No longer followed"}) {
        SCOPED_TRACE(tip);
        // Each toggle takes the page back to the first leader, so the ranger has to be chosen
        // again. He is in second place both times: followed he would lead with 3, 1, 2, 4, and the
        // swap with the fighting wanderer returns him there.
        Tap("MasterWindow/Roles/#2");
        EXPECT_EQ(TextOf("MasterWindow/master_name"), "Ranger");
        Tap("MasterWindow/follow_toggle");
        EXPECT_EQ(log.Take(tip), 1);
    }
    EXPECT_THAT(Listed(), testing::ElementsAre(1, 3, 2, 4)) << "followed and no longer";
}

TEST_F(MasterWindows, ABreakthroughShortOfItsSecondCostAsksForThatCostAndNothingOfTheServer)
{
    // Level 5 to 6 is a breakthrough: 500 gold and 20 diamonds.
    Lead(5);
    // The gold is more than enough and the diamonds are one short, so only the second cost can
    // stop the request.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = kGold, .num = 1000}, {.cfgId = 202, .num = 19}}});
    Open(WindowIDsStatic::MasterWindow());
    Tap("MasterWindow/break_up_Btn");
    EXPECT_TRUE(TakeSent<Wire::U2G_RoleLeaderUpLevel>().empty());
    // The gold is held: the window asks for the diamonds lacking, with the count held.
    EXPECT_FALSE(Exists("QuickBuyGoldWindow"));
    // The window that opens belongs to the item lacking, in place of the one that sells gold.
    EXPECT_EQ(TextOf("ResGetWayWindow/Ribbon/Title"), "Not enough Diamonds");
    EXPECT_EQ(TextOf("ResGetWayWindow/Item/Num"), "19");
    manager->Close(WindowIDsStatic::ResGetWayWindow());
    Settle();

    // With the twentieth diamond the breakthrough is asked for.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = kGold, .num = 1000}, {.cfgId = 202, .num = 20}}});
    // Opened again so that the cost texts below are filled from the new counts.
    manager->Close(WindowIDsStatic::MasterWindow());
    Settle();
    Open(WindowIDsStatic::MasterWindow());
    EXPECT_EQ(TextOf("MasterWindow/cost_1_node/cost_1_value"), "1000/500");
    EXPECT_EQ(TextOf("MasterWindow/cost_2_node/cost_2_value"), "20/20");
    Tap("MasterWindow/break_up_Btn");
    const std::vector<Wire::U2G_RoleLeaderUpLevel> sent = TakeSent<Wire::U2G_RoleLeaderUpLevel>();
    ASSERT_EQ(sent.size(), 1U);
    // As with an ordinary level, the request names the level to reach.
    EXPECT_EQ(sent[0].upLevel, 6);
}

TEST_F(MasterWindows, AMedalLevelsTasksEndAtTheFirstWithoutAConditionAndALevelWithoutAPriceRisesForNothing)
{
    // The tables are replaced before the medal feature is created and the window opened, so both
    // work from these rows. In the first row the second condition is 0 while the third is filled,
    // and the cost item and its number are both 0.
    Testing::LoadSampleTables(
        {{"Medal", "id,level,name,bg,stars,base_prop,cond1_id,item1,item1_num,cond2_id,item2,item2_num,cond3_id,item3,"
                   "item3_num,cost_item,cost_itemNum\n"
                   "1,1,3650201,Item/medal,1,102 100,1,202,10,0,0,0,1301,201,200,0,0\n"
                   "2,2,3650202,Item/medal,2,102 250,2,202,20,1302,201,400,1303,201,600,201,1000\n"}});
    NetMedal::Create();
    Lead(1);
    // At level 0 the window works with the row of level 1. All three places are reported as
    // claimed, so the tasks do not hold the upgrade back.
    Receive(Wire::G2U_MedalInfo{.level = 0, .cond1 = -1, .cond2 = -1, .cond3 = -1});
    Open(WindowIDsStatic::MasterWindow());
    Tap("MasterWindow/Medal");
    EXPECT_TRUE(Exists("MedalUpGradeWindow/TaskList/#1"));
    // The third task has a condition in the row and still gets no card, because the list stops at
    // the empty second instead of skipping it.
    EXPECT_FALSE(Exists("MedalUpGradeWindow/TaskList/#2")) << "a task without a condition ends the list";
    EXPECT_FALSE(Exists("MedalUpGradeWindow/CostList/#1")) << "no price to show";
    Tap("MedalUpGradeWindow/BtnUpGrade");
    EXPECT_EQ(TakeSent<Wire::U2G_MedalUpLv>().size(), 1U) << "no gold held, and none asked";
    // The upgrade passes without a tip, so a cost of 0 is not taken for a lacking item.
    EXPECT_EQ(log.Count("[Tips]"), 0);
    manager->Close(WindowIDsStatic::MedalUpGradeWindow());
    manager->Close(WindowIDsStatic::MasterWindow());
    Settle();
    NetMedal::Destroy();
}

} // namespace
} // namespace TansyGame
