#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CollectionWire.h"
#include "devserver/wire/HeadWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/PetWire.h"
#include "devserver/wire/RoleWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/growth/PetData.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointChecks.h"
#include "game/net/GameTime.h"
#include "game/tables/Collection.h"
#include "game/tables/LeaderSkill.h"
#include "game/tables/LeaderTrammels.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

/// Collection 1 has two stars; a star costs 3 of item 201, and item 202 stands in for what is missing. Its levels stop
/// at 2 with one star and at 3 with two, and each of the three costs 1 of item 204 and 2 of item 205. Collection 2 is
/// activated with 1 of item 203. Both grow a bonus for each 5 of their conditions, and bond 7 joins them; its level 2
/// asks for two stars of each. Head 1 is a portrait, head 2 a frame. The medal has three levels; level 2's tasks are
/// conditions 21 to 23.
class RedPointChecksGrowthTest : public ManagerTest {
protected:
    RedPointChecksGrowthTest()
    {
        LoadTables({{"Collection", "id,group_lv,max_star,activate_item,activate_num\n1,1,2,0,0\n2,1,1,203,1\n"},
                    {"CollectionStar", "id,group_id,star,cost_id_1,cost_num_1,replace_id,max_lv,star_effect\n"
                                       "101,1,1,201,3,202,2,1\n102,1,2,201,3,202,3,1\n201,2,1,201,3,202,2,1\n"},
                    {"CollectionEffect", "id,cond_step,max_step\n1,5,10\n"},
                    {"CollectionTrammels", "id,group,level,collection1_mainid,collection2_mainid,stars\n"
                                           "701,7,1,1,2,0\n702,7,2,1,2,2\n"},
                    {"CollectionLv", "id,cost_id_1,cost_num_1,cost_id_2,cost_num_2\n1001,204,1,205,2\n"
                                     "1002,204,1,205,2\n1003,204,1,205,2\n"},
                    {"Medal", "id,level,cond1_id,cond2_id,cond3_id,cost_item,cost_itemNum\n1,1,11,12,13,201,1\n"
                              "2,2,21,22,23,201,1\n3,3,31,32,33,201,1\n"},
                    // The second task of medal level 2 is to reach player level 5.
                    {"Cond", "id,type,count\n21,0,5\n22,2,5\n23,0,5\n31,0,5\n32,0,5\n33,0,5\n"},
                    {"Head", "id,type\n1,1\n2,2\n"}});
        NetPlayer::Create();
        NetItem::Create();
        NetCollection::Create();
        NetMedal::Create();
        NetHead::Create();
    }
    ~RedPointChecksGrowthTest() override
    {
        NetHead::Destroy();
        NetMedal::Destroy();
        NetCollection::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    void Bag(int32_t stars, int32_t replacements, int32_t activators)
    {
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = stars},
                                            {.cfgId = 202, .num = replacements},
                                            {.cfgId = 203, .num = activators}}});
    }
    static SValue Collection(int32_t id) { return SValue::Ctor(DBConfig::Collection::Get(id)); }
};

TEST_F(RedPointChecksGrowthTest, AStarIsPaidWithItsItemAndStandInsAndNeverPastTheCap)
{
    struct Case {
        int8_t star;
        int32_t held, replacements, lit;
    };
    const Case cases[] = {
        {1, 3, 0, 1},
        // Two short, with two stand-ins: enough; with one: not.
        {1, 1, 2, 1},
        {1, 1, 1, 0},
        {2, 9, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.star} << " " << c.held << " " << c.replacements);
        NetCollection::sharedInstance().Init();
        Receive(Wire::G2U_CollectionInfo{.list = {{.cfgId = 1, .level = 1, .star = c.star}}});
        Bag(c.held, c.replacements, 0);
        EXPECT_EQ(CheckCollectionUpStar(Collection(1)), c.lit);
        EXPECT_EQ(CheckCollectionUpStar(SValue::nil), c.lit);
        EXPECT_EQ(CheckCollection(Collection(1)), c.lit) << "the level's cost is not held";
        EXPECT_EQ(NetCollection::sharedInstance().CanUpStarCollection(1), c.lit == 1) << "the window agrees";
    }
}

TEST_F(RedPointChecksGrowthTest, AnAffordableCollectionNotOwnedCanBeActivatedAndNothingElse)
{
    Receive(Wire::G2U_CollectionInfo{.list = {{.cfgId = 1, .level = 1, .star = 2}}});
    Bag(9, 9, 0);
    EXPECT_EQ(CheckCollectionActive(SValue::nil), 0);
    Bag(0, 0, 0);
    EXPECT_EQ(CheckCollection(SValue::nil), 0);
    Bag(9, 9, 1);
    EXPECT_EQ(CheckCollectionActive(Collection(2)), 1);
    EXPECT_EQ(CheckCollectionActive(Collection(1)), 0) << "owned";
    EXPECT_EQ(CheckCollectionActive(SValue::nil), 1) << "the list's badge: one can be activated";
    EXPECT_EQ(CheckCollection(Collection(2)), 1);
    EXPECT_EQ(CheckCollection(SValue::nil), 1);
    EXPECT_EQ(CheckCollectionUpStar(Collection(2)), 0);
    EXPECT_EQ(CheckCollectionUpLevel(Collection(2)), 0);
}

TEST_F(RedPointChecksGrowthTest, ALevelIsPaidWithBothItsCostsAndNeverPastTheStarsCap)
{
    struct Case {
        int8_t star;
        uint16_t level;
        int32_t first, second, lit;
    };
    const Case cases[] = {
        {1, 1, 1, 2, 1},
        {1, 1, 0, 2, 0},
        {1, 1, 1, 1, 0},
        // One star caps the level at 2, two stars at 3.
        {1, 2, 9, 9, 0},
        {2, 2, 1, 2, 1},
        {2, 3, 9, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.star} << " " << c.level << " " << c.first << " " << c.second);
        NetCollection::sharedInstance().Init();
        Receive(Wire::G2U_CollectionInfo{.list = {{.cfgId = 1, .level = c.level, .star = c.star}}});
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 204, .num = c.first}, {.cfgId = 205, .num = c.second}}});
        EXPECT_EQ(CheckCollectionUpLevel(Collection(1)), c.lit);
        EXPECT_EQ(CheckCollectionUpLevel(SValue::nil), c.lit);
        EXPECT_EQ(CheckCollection(Collection(1)), c.lit) << "no star item is held";
        EXPECT_EQ(NetCollection::sharedInstance().CanUpLvCollection(1), c.lit == 1) << "the window agrees";
    }
}

// The level held names the row of the next level's price, as the server charges it.
TEST_F(RedPointChecksGrowthTest, ALevelIsPricedByTheRowOfTheLevelHeld)
{
    LoadTables(
        {{"Collection", "id,group_lv,max_star\n1,1,2\n"},
         {"CollectionStar", "id,group_id,star,max_lv\n101,1,1,3\n"},
         {"CollectionLv", "id,cost_id_1,cost_num_1,cost_id_2,cost_num_2\n1001,204,1,205,1\n1002,204,5,205,5\n"}});
    struct Case {
        uint16_t level;
        int32_t held, lit;
    };
    for (const Case c : {Case{1, 1, 1}, Case{2, 1, 0}, Case{2, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.held);
        NetCollection::sharedInstance().Init();
        Receive(Wire::G2U_CollectionInfo{.list = {{.cfgId = 1, .level = c.level, .star = 1}}});
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 204, .num = c.held}, {.cfgId = 205, .num = c.held}}});
        EXPECT_EQ(CheckCollectionUpLevel(Collection(1)), c.lit);
    }
}

TEST_F(RedPointChecksGrowthTest, ACollectionNeitherOwnedNorAffordableLightsNothing)
{
    Bag(9, 9, 0);
    EXPECT_EQ(CheckCollection(Collection(2)), 0);
}

TEST_F(RedPointChecksGrowthTest, EveryCollectionWhoseBonusHasGrownByAStepIsCounted)
{
    struct Case {
        int32_t first, second, grown;
    };
    // Both stood at 1 when logging in.
    for (const Case& c : {Case{6, 6, 2}, Case{6, 5, 1}, Case{5, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        NetCollection::sharedInstance().Init();
        Receive(Wire::G2U_CollectionInfo{.list = {{.cfgId = 1, .level = 1, .star = 1, .condCount = 1},
                                                  {.cfgId = 2, .level = 1, .star = 1, .condCount = 1}}});
        Receive(Wire::G2U_CollectionCondCount{1, c.first});
        Receive(Wire::G2U_CollectionCondCount{2, c.second});
        EXPECT_EQ(CheckCollectionPropertyChange(SValue::nil), c.grown);
    }
}

TEST_F(RedPointChecksGrowthTest, ACollectionBondLightsOnceBothAreOwnedAndItsNextLevelOnceTheirStarsAre)
{
    struct Case {
        std::vector<Wire::CollectionInfo> owned;
        std::vector<int32_t> bond;
        int32_t lit;
    };
    const Case cases[] = {
        {{{.cfgId = 1, .star = 1}}, {}, 0},
        {{{.cfgId = 1, .star = 1}, {.cfgId = 2, .star = 1}}, {}, 1},
        {{{.cfgId = 1, .star = 2}, {.cfgId = 2, .star = 1}}, {701}, 0},
        {{{.cfgId = 1, .star = 2}, {.cfgId = 2, .star = 2}}, {701}, 1},
        {{{.cfgId = 1, .star = 2}, {.cfgId = 2, .star = 2}}, {702}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned.size() << " " << c.bond.size() << " " << int{c.owned.back().star});
        NetCollection::sharedInstance().Init();
        Receive(Wire::G2U_CollectionInfo{.list = c.owned, .trammels = c.bond});
        EXPECT_EQ(CheckCollectionTrammal(SValue::nil), c.lit);
        const auto bond = NetCollection::sharedInstance().GetCollectionTrammalData(7);
        EXPECT_EQ(CheckCollectionTrammal(SValue::Ctor(bond)), c.lit);
    }
}

TEST_F(RedPointChecksGrowthTest, ANewHeadLightsItsOwnBadgeAndItsKindsTab)
{
    struct Case {
        std::vector<int32_t> fresh;
        int32_t any, first, second, portraits, frames;
    };
    const Case cases[] = {{{}, 0, 0, 0, 0, 0}, {{1}, 1, 1, 0, 1, 0}, {{2}, 1, 0, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.fresh));
        NetHead::sharedInstance().Init();
        for (const int32_t id : c.fresh) {
            Receive(Wire::G2U_HeadActive{.cfgId = id});
        }
        EXPECT_EQ(CheckNewHead(SValue::nil), c.any);
        EXPECT_EQ(CheckNewHead(SValue::Ctor(1)), c.first);
        EXPECT_EQ(CheckNewHead(SValue::Ctor(2)), c.second);
        EXPECT_EQ(CheckHeadOrFrame(SValue::Ctor(1)), c.portraits);
        EXPECT_EQ(CheckHeadOrFrame(SValue::Ctor(2)), c.frames);
        EXPECT_EQ(CheckHeadOrFrame(SValue::nil), c.any);
    }
}

TEST_F(RedPointChecksGrowthTest, MedalTasksLightUntilClaimedAndTheLevelOnlyOnceAllThreeAre)
{
    Bag(1, 0, 0);
    struct Case {
        int32_t first, second, third;
        std::vector<int32_t> tasks;
        int32_t any, up;
    };
    const Case cases[] = {
        {5, 4, 0, {1, 0, 0}, 1, 0},
        {-1, 5, 5, {0, 1, 1}, 1, 0},
        {-1, -1, 5, {0, 0, 1}, 1, 0},
        {-1, -1, -1, {0, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.third);
        Receive(Wire::G2U_MedalInfo{.level = 1, .cond1 = c.first, .cond2 = c.second, .cond3 = c.third});
        for (int32_t index = 0; index < 3; ++index) {
            EXPECT_EQ(CheckMedalTaskReward(SValue::Ctor(index)), c.tasks[static_cast<size_t>(index)]) << index;
        }
        EXPECT_EQ(CheckMedalTaskReward(SValue::nil), c.any);
        EXPECT_EQ(CheckMedalCanUpLevel(SValue::nil), c.up);
    }
    Bag(0, 0, 0);
    EXPECT_EQ(CheckMedalCanUpLevel(SValue::nil), 0) << "its cost is not held";
    Receive(Wire::G2U_MedalInfo{.level = 3, .cond1 = -1, .cond2 = -1, .cond3 = -1});
    EXPECT_EQ(CheckMedalCanUpLevel(SValue::nil), 0) << "at the top";
    EXPECT_EQ(CheckMedalTaskReward(SValue::nil), 0);
    Receive(Wire::G2U_MedalInfo{.level = 3, .cond1 = 9, .cond2 = 9, .cond3 = 9});
    EXPECT_EQ(CheckMedalTaskReward(SValue::nil), 0) << "at the top no task leads to a level, however far it counted";
    Receive(Wire::G2U_MedalInfo{.level = 1, .cond1 = 9, .cond2 = 9, .cond3 = 9});
    EXPECT_EQ(CheckMedalTaskReward(SValue::Ctor(3)), 0) << "a medal has three tasks";
}

TEST_F(RedPointChecksGrowthTest, AMedalTaskTheServerHasNotCountedIsWhatItsOwnConditionMeasures)
{
    NetPlayer::sharedInstance().playerData().level = 5;
    Receive(Wire::G2U_MedalInfo{.level = 1, .cond1 = -1, .cond2 = 0, .cond3 = 0});
    EXPECT_EQ(CheckMedalTaskReward(SValue::Ctor(1)), 1) << "the player's level reaches the second's count";
    EXPECT_EQ(CheckMedalTaskReward(SValue::Ctor(2)), 0);
}

} // namespace

namespace {

/// Leader 2 fights. Its skill slot 1 reaches level 1 at leader level 5 and slot 2 at level 9, each for 2 of item 301;
/// leader 1's slot 1 opens at level 1. The shared leader level costs 3 of item 302 and 1 of item 303 a step, level 6
/// names no second cost, and 7 is the top. Evolution 1 is fed item 304, three times at most.
///
/// Partner 10 has levels 1 to 3, the third of which asks for two stars; a level costs 2 of item 301 and 1 of item 302,
/// level 2 names no second cost. Its stars 1 and 2 cost 1 and 2 of item 303, the second also 1 of item 302. Its
/// challenges 1 and 2 open at partner levels 2 and 3. Partner 11 is yet to be obtained, and would light everything.
/// Leader bond 1 joins leaders 1 and 2, bond 2 leaders 1 and 3, of which 3 is not owned. Partner bond 7 joins partners
/// 10 and 11; its level 2 asks for two stars of each.
class RedPointChecksLeadersTest : public ManagerTest {
protected:
    RedPointChecksLeadersTest()
    {
        LoadTables(
            {{"LeaderMain", "id,defaultbattle,type\n1,0,0\n2,1,1\n3,0,1\n"},
             {"LeaderTrammels", "id,leader1_mainid,leader2_mainid\n1,1,2\n2,1,3\n"},
             {"PartnerTrammels", "id,group,level,partner1_mainid,partner2_mainid,stars\n700,7,0,10,11,0\n"
                                 "701,7,1,10,11,0\n702,7,2,10,11,2\n"},
             {"LeaderSkill", "id,leader_mainid,index,level,unlocklv,cost_item,cost_itemNum\n"
                             "11000,1,1,0,0,0,0\n11001,1,1,1,1,301,1\n21000,2,1,0,0,0,0\n21001,2,1,1,5,301,2\n"
                             "22000,2,2,0,0,0,0\n22001,2,2,1,9,301,2\n"},
             {"LeaderLevel", "id,level,cost_item,cost_itemNum,cost_item2,cost_itemNum2\n5,5,302,3,303,1\n"
                             "6,6,302,3,0,9\n7,7,302,3,303,1\n"},
             {"LeaderEvolution", "id,cost_item,cost_itemNum,MaxNum_type\n1,304,1,1\n"},
             {"LeaderEvolutionNum", "id,type,level_min,level_max,max_num\n1,1,1,99,3\n"},
             {"PartnerMain", "id,type\n10,2\n11,2\n"},
             {"PartnerLevel", "id,partner_mainid,level,star_level,cost_item,cost_itemNum,cost_item2,cost_itemNum2\n"
                              "1001,10,1,0,301,2,302,1\n1002,10,2,0,301,2,0,0\n1003,10,3,2,301,2,302,1\n"
                              "1101,11,1,0,0,0,0,0\n1102,11,2,0,0,0,0,0\n"},
             {"PartnerStars", "id,partner_mainid,level,cost_item,cost_itemNum,cost_item2,cost_itemNum2\n"
                              "10001,10,1,303,1,0,0\n10002,10,2,303,2,302,1\n11001,11,1,0,0,0,0\n"},
             {"PartnerChange", "id,partner_mainid,change_lv,unlocklv\n10001,10,1,2\n10002,10,2,3\n"
                               "11001,11,1,1\n"}});
        NetPlayer::Create();
        NetItem::Create();
        NetRole::Create();
        NetPlayer::sharedInstance().playerData().level = 10;
    }
    ~RedPointChecksLeadersTest() override
    {
        NetRole::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    void Hold(std::vector<Wire::Item> items) { Receive(Wire::G2U_ItemList{.list = std::move(items)}); }
    void Leader(uint16_t level, uint16_t slotOne, uint16_t slotTwo)
    {
        Receive(Wire::G2U_RoleLeaderInfo{
            .leaderLv = level, .setLeaderId = 2, .list = {{2, {{1, slotOne}, {2, slotTwo}}}, {1, {{1, 0}}}}});
    }
    /// Partner 10 as the server reports it; partner 11 stays locked.
    Engine::Shared<PartnerData> Partner(uint16_t level, uint16_t challenges, int8_t stars)
    {
        Receive(Wire::G2U_RolePartnerInfo{.list = {{10, level, challenges, stars}}});
        return NetRole::sharedInstance().GetPartnerData(10);
    }
    static SValue SkillRow(int32_t id) { return SValue::Ctor(DBConfig::LeaderSkill::Get(id)); }
};

TEST_F(RedPointChecksLeadersTest, TheLeadersLevelIsPaidWithItsNamedCostsBelowTheTop)
{
    struct Case {
        uint16_t level;
        int32_t first, second, lit;
    };
    const Case cases[] = {
        {5, 3, 1, 1},
        {5, 2, 1, 0},
        {5, 3, 0, 0},
        // Level 6 names no second cost; 7 is the top.
        {6, 3, 0, 1},
        {6, 2, 0, 0},
        {7, 9, 9, 0},
        // Level 4 has no row of its own.
        {4, 9, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.first << " " << c.second);
        Leader(c.level, 0, 0);
        Hold({{.cfgId = 302, .num = c.first}, {.cfgId = 303, .num = c.second}});
        EXPECT_EQ(CheckMasterUpLevel(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksLeadersTest, ASkillLightsFromItsUnlockLevelWhenPaidAndOnlyForTheFightingLeader)
{
    struct Case {
        uint16_t level, slotOne, slotTwo;
        int32_t held, firstNext, secondNext, any;
    };
    const Case cases[] = {
        {4, 0, 0, 2, 0, 0, 0},
        {5, 0, 0, 2, 1, 0, 1},
        {5, 0, 0, 1, 0, 0, 0},
        {8, 1, 0, 2, 1, 0, 0},
        {9, 1, 0, 2, 1, 1, 1},
        // Both slots at their last level: nothing follows.
        {9, 1, 1, 9, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.slotOne << " " << c.slotTwo << " " << c.held);
        Leader(c.level, c.slotOne, c.slotTwo);
        Hold({{.cfgId = 301, .num = c.held}});
        EXPECT_EQ(CheckMasterSkillUpLevel(SkillRow(21001)), c.firstNext);
        EXPECT_EQ(CheckMasterSkillUpLevel(SkillRow(22001)), c.secondNext);
        EXPECT_EQ(CheckMasterSkillUpLevel(SValue::nil), c.any);
        const Engine::Shared<MasterData> fighting = NetRole::sharedInstance().GetMaster(2);
        EXPECT_EQ(CheckMasterRedPoint(SValue::Ctor(fighting)), c.any);
        EXPECT_EQ(CheckMasterSkillUpLevel(SkillRow(11001)), 0) << "leader 1 does not fight";
        EXPECT_EQ(CheckMasterRedPoint(SValue::Ctor(NetRole::sharedInstance().GetMaster(1))), 0);
    }
    EXPECT_EQ(CheckMasterRedPoint(SValue::nil), 0);
}

TEST_F(RedPointChecksLeadersTest, AnEvolutionLightsWhileItsItemIsHeldAndItsCapNotReached)
{
    struct Case {
        int32_t held, used, lit;
    };
    for (const Case& c : {Case{1, 2, 1}, Case{0, 0, 0}, Case{1, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.held << " " << c.used);
        Hold({{.cfgId = 304, .num = c.held}});
        Receive(Wire::G2U_RoleLeaderEvolution{.list = {{1, c.used}}});
        EXPECT_EQ(CheckMasterEvolveItem(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksLeadersTest, APartnersLevelStarAndChallengeEachLightAtTheirExactThresholds)
{
    struct Case {
        uint16_t level, won;
        int8_t stars;
        int32_t levelItems, starItems, both;
        int32_t up, star, challenge;
    };
    // 301 pays levels, 303 stars, and 302 is the second cost of both.
    const Case cases[] = {
        {1, 1, 2, 2, 0, 1, 1, 0, 0},
        {1, 1, 2, 1, 0, 1, 0, 0, 0},
        {1, 1, 2, 2, 0, 0, 0, 0, 0},
        // Level 3 asks for two stars; level 2 names no second cost.
        {2, 2, 1, 2, 0, 0, 0, 0, 0},
        {2, 2, 2, 2, 0, 0, 1, 0, 0},
        {3, 2, 2, 9, 0, 9, 0, 0, 0},
        // Star 1 names one cost, star 2 two.
        {3, 2, 0, 0, 1, 0, 0, 1, 0},
        {3, 2, 0, 0, 0, 0, 0, 0, 0},
        {3, 2, 1, 0, 2, 1, 0, 1, 0},
        {3, 2, 1, 0, 1, 1, 0, 0, 0},
        {3, 2, 1, 0, 2, 0, 0, 0, 0},
        // Challenge 1 opens at level 2, challenge 2 at level 3, and there is no third.
        {1, 0, 2, 0, 0, 0, 0, 0, 0},
        {2, 0, 2, 0, 0, 0, 0, 0, 1},
        {2, 1, 2, 0, 0, 0, 0, 0, 0},
        {3, 1, 2, 0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.won << " won, " << int{c.stars}
                                        << " stars, held " << c.levelItems << " " << c.starItems << " " << c.both);
        const Engine::Shared<PartnerData> partner = Partner(c.level, c.won, c.stars);
        Hold({{.cfgId = 301, .num = c.levelItems}, {.cfgId = 302, .num = c.both}, {.cfgId = 303, .num = c.starItems}});
        const SValue bound = SValue::Ctor(partner);
        EXPECT_EQ(CheckPartnerUpLevel(bound), c.up);
        EXPECT_EQ(CheckPartnerUpStar(bound), c.star);
        EXPECT_EQ(CheckPartnerChallenge(bound), c.challenge);
        EXPECT_EQ(CheckPartnerHeadRed(bound), c.up | c.star | c.challenge);
        // Partner 11 is locked, so the whole feature answers as partner 10 does.
        EXPECT_EQ(CheckPartnerUpLevel(SValue::nil), c.up);
        EXPECT_EQ(CheckPartnerUpStar(SValue::nil), c.star);
        EXPECT_EQ(CheckPartnerChallenge(SValue::nil), c.challenge);
    }
    EXPECT_EQ(CheckPartnerHeadRed(SValue::nil), 0);
}

TEST_F(RedPointChecksLeadersTest, ABondLightsOnceAllItsMembersAreOwnedAndItsNextLevelOnceTheirStarsAre)
{
    struct LeaderCase {
        int64_t active;
        std::vector<int32_t> bonds;
    };
    for (const LeaderCase& c : {LeaderCase{0, {1, 0}}, LeaderCase{0b01, {0, 0}}}) {
        SCOPED_TRACE(c.active);
        Receive(Wire::G2U_RoleLeaderInfo{.leaderLv = 1, .list = {{1, {}}, {2, {}}}, .trammels = c.active});
        EXPECT_EQ(CheckMasterTrammal(SValue::Ctor(DBConfig::LeaderTrammels::Get(1))), c.bonds[0]);
        EXPECT_EQ(CheckMasterTrammal(SValue::Ctor(DBConfig::LeaderTrammels::Get(2))), c.bonds[1]);
        EXPECT_EQ(CheckMasterTrammal(SValue::nil), c.bonds[0] | c.bonds[1]);
    }

    struct Case {
        std::vector<int32_t> owned, bond;
        int8_t stars;
        int32_t active, levelUp;
    };
    const Case cases[] = {
        {{10}, {}, 0, 0, 0},        {{10, 11}, {}, 0, 1, 0},    {{10, 11}, {701}, 1, 0, 0},
        {{10, 11}, {701}, 2, 0, 1}, {{10, 11}, {702}, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned.size() << " " << c.bond.size() << " " << int{c.stars});
        NetRole::sharedInstance().Init();
        std::vector<Wire::RolePartnerInfo> owned;
        for (const int32_t id : c.owned) {
            owned.push_back({.cfgId = id, .lv = 1, .star = c.stars});
        }
        Receive(Wire::G2U_RolePartnerInfo{.list = owned, .trammels = c.bond});
        const SValue bond = SValue::Ctor(NetRole::sharedInstance().GetTrammalData(7));
        EXPECT_EQ(CheckPartnerTrammalActive(bond), c.active);
        EXPECT_EQ(CheckPartnerTrammalActive(SValue::nil), c.active);
        EXPECT_EQ(CheckPartnerTrammalUpLevel(bond), c.levelUp);
        EXPECT_EQ(CheckPartnerTrammalUpLevel(SValue::nil), c.levelUp);
    }
}

TEST_F(RedPointChecksLeadersTest, APartnerNotYetObtainedLightsNothing)
{
    Hold({{.cfgId = 301, .num = 9}, {.cfgId = 302, .num = 9}, {.cfgId = 303, .num = 9}});
    Receive(Wire::G2U_RolePartnerInfo{});
    const Engine::Shared<PartnerData> locked = NetRole::sharedInstance().GetPartnerData(11);
    ASSERT_TRUE(locked);
    EXPECT_EQ(CheckPartnerUpLevel(SValue::Ctor(locked)), 0);
    EXPECT_EQ(CheckPartnerUpStar(SValue::Ctor(locked)), 0);
    EXPECT_EQ(CheckPartnerChallenge(SValue::Ctor(locked)), 0);
    EXPECT_EQ(CheckPartnerHeadRed(SValue::Ctor(locked)), 0);
    locked->Unlock();
    EXPECT_EQ(CheckPartnerHeadRed(SValue::Ctor(locked)), 1) << "the same partner once obtained";
}

} // namespace

namespace {

constexpr int32_t kPetsNow = 1'700'000'000;

/// Pets 7 and 8 are activated with 2 of item 401. Their levels (group 3) stop at 4 and cost 1 of items 402 and 403
/// each; break level 0 caps them at 2 and breaking it costs 1 of items 404 and 405, break level 1 is the last and
/// caps pet 7 at 5, pet 8 at 3. Pet 7's skill slot 1 opens at pet level 1 and slot 2 at level 3; learning a skill costs
/// 1 of item 406, and a skill's level 1 goes to 2, the last, for 2 of item 407 and 1 of item 408. The fight positions
/// open at player levels 1 and 20, the third at 40 with a medal of level 3. Factory 1 opens at player level 10, factory
/// 2 with month card 5 whatever the level; a run costs 1 of item 409.
class RedPointChecksPetsTest : public ManagerTest {
protected:
    RedPointChecksPetsTest()
    {
        LoadTables(
            {{"Global", "id,clint_value_3\nPetsUnlockLv,1 0; 20 0; 40 3\n"},
             {"Pets", "id,slot_max,group_lv,activate_item,activate_num\n7,2,3,401,2\n8,0,3,401,2\n"},
             {"PetsLv", "id,group_id,lv,cost_id_1,cost_num_1,cost_id_2,cost_num_2\n3001,3,1,402,1,403,1\n"
                        "3002,3,2,402,1,403,1\n3003,3,3,402,1,403,1\n3004,3,4,0,0,0,0\n"},
             {"PetsBreak", "id,pets_id,brek,max_lv,cost_id_1,cost_num_1,cost_id_2,cost_num_2\n"
                           "700,7,0,2,404,1,405,1\n701,7,1,5,0,0,0,0\n800,8,0,2,404,1,405,1\n801,8,1,3,0,0,0,0\n"},
             {"PetsSlot", "id,pets_id,order,unlock_lv,frist_item,frist_num\n71,7,1,1,406,1\n72,7,2,3,406,1\n"},
             {"PetsSlotLv", "id,cost_id_1,cost_num_1,cost_id_2,cost_num_2\n7101,407,2,408,1\n7102,0,0,0,0\n"
                            "7201,407,2,408,1\n7202,0,0,0,0\n"},
             {"PetsGacha", "id,unlock_lv,unlock_card,cost_item,cost_num\n1,10,,409,1\n2,99,5,409,1\n"},
             {"Medal", "id,level\n1,1\n2,2\n3,3\n"}});
        GameTime::SetServerTime(kPetsNow);
        NetActivityManager::Create();
        NetPlayer::Create();
        NetItem::Create();
        NetMedal::Create();
        NetPet::Create();
        NetPlayer::sharedInstance().playerData().level = 1;
    }
    ~RedPointChecksPetsTest() override
    {
        NetPet::Destroy();
        NetMedal::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
        NetActivityManager::Destroy();
    }

    void Hold(std::vector<Wire::Item> items) { Receive(Wire::G2U_ItemList{.list = std::move(items)}); }
    static Engine::Shared<PetData> Pet(int32_t id) { return NetPet::sharedInstance().GetPet(id); }
};

TEST_F(RedPointChecksPetsTest, APetLevelsUpToItsBreaksCapAndBreaksAtIt)
{
    struct Case {
        uint16_t level;
        uint8_t broken;
        int32_t levelItems, breakItems, up, breaks;
    };
    // Each count is held of both items of its kind.
    const Case cases[] = {
        {1, 0, 1, 1, 1, 0},
        {1, 0, 0, 1, 0, 0},
        // At the cap of break level 0 the pet breaks, and only then levels on.
        {2, 0, 9, 1, 0, 1},
        {2, 0, 9, 0, 0, 0},
        {3, 0, 9, 1, 1, 1},
        {2, 1, 1, 9, 1, 0},
        {4, 1, 9, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " break " << int{c.broken} << " held " << c.levelItems
                                        << " " << c.breakItems);
        Receive(Wire::G2U_PetInfo{.info = {{7, c.level, c.broken, {{1, 12, 0}, {2, 12, 2}}}}});
        Hold({{.cfgId = 402, .num = c.levelItems},
              {.cfgId = 403, .num = c.levelItems},
              {.cfgId = 404, .num = c.breakItems},
              {.cfgId = 405, .num = c.breakItems}});
        EXPECT_EQ(CheckPetUpLevel(SValue::Ctor(Pet(7))), c.up);
        EXPECT_EQ(CheckPetUpLevel(SValue::nil), c.up);
        EXPECT_EQ(CheckPetBreak(SValue::Ctor(Pet(7))), c.breaks);
        EXPECT_EQ(CheckPetBreak(SValue::nil), c.breaks);
        EXPECT_EQ(CheckPetHead(SValue::Ctor(Pet(7))), c.up | c.breaks);
        EXPECT_EQ(CheckPetUpLevel(SValue::Ctor(Pet(8))), 0) << "not active";
        EXPECT_EQ(CheckPetBreak(SValue::Ctor(Pet(8))), 0);
    }
    // Only the second cost short.
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 0, {}}}});
    Hold({{.cfgId = 402, .num = 1}, {.cfgId = 404, .num = 1}});
    EXPECT_EQ(CheckPetUpLevel(SValue::nil), 0);
    Receive(Wire::G2U_PetInfo{.info = {{7, 2, 0, {}}}});
    EXPECT_EQ(CheckPetBreak(SValue::nil), 0);
    // At the cap of its last break level, with nothing to pay, a pet has no further break.
    Receive(Wire::G2U_PetInfo{.info = {{8, 3, 1, {}}}});
    EXPECT_EQ(CheckPetBreak(SValue::Ctor(Pet(8))), 0);

    // The pet open in the pet window answers for all.
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 0, {}}, {8, 4, 1, {}}}});
    Hold({{.cfgId = 402, .num = 1}, {.cfgId = 403, .num = 1}});
    EXPECT_EQ(CheckPetUpLevel(SValue::nil), 1);
    NetPet::sharedInstance().selectedPetData = Pet(8);
    EXPECT_EQ(CheckPetUpLevel(SValue::nil), 0) << "pet 8 is at its top level";
    NetPet::sharedInstance().selectedPetData = nullptr;
}

TEST_F(RedPointChecksPetsTest, APetIsActivatedWithItsFullCost)
{
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 0, {}}}});
    struct Case {
        int32_t held, lit;
    };
    for (const Case& c : {Case{2, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.held);
        Hold({{.cfgId = 401, .num = c.held}});
        EXPECT_EQ(CheckPetActive(SValue::Ctor(Pet(8))), c.lit);
        EXPECT_EQ(CheckPetActive(SValue::nil), c.lit);
        EXPECT_EQ(CheckPetHead(SValue::Ctor(Pet(8))), c.lit);
        EXPECT_EQ(CheckPetActive(SValue::Ctor(Pet(7))), 0) << "active already";
    }
}

TEST_F(RedPointChecksPetsTest, ASkillSlotIsLearnedOnceOpenAndLevelledBelowItsLast)
{
    struct Case {
        uint16_t level;
        int32_t firstSkill, firstLevel, secondSkill;
        int32_t learnItems, levelItems, second;
        int32_t learn, levelUp;
    };
    // levelItems of item 407, and `second` of item 408.
    const Case cases[] = {
        // Slot 2 opens at pet level 3.
        {2, 12, 2, 0, 1, 0, 0, 0, 0},
        {3, 12, 2, 0, 1, 0, 0, 1, 0},
        {3, 12, 2, 0, 0, 0, 0, 0, 0},
        {3, 12, 2, 13, 9, 0, 0, 0, 0},
        {3, 12, 2, 1, 9, 0, 0, 0, 0}, // the skill of the first group is one learned
        // Slot 1's skill at level 1 goes up for both costs.
        {2, 12, 1, 0, 0, 2, 1, 0, 1},
        {2, 12, 1, 0, 0, 1, 1, 0, 0},
        {2, 12, 1, 0, 0, 2, 0, 0, 0},
        // No skill learned yet: nothing to level.
        {2, 0, 1, 0, 0, 9, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " skills " << c.firstSkill << "/" << c.firstLevel
                                        << " " << c.secondSkill << " held " << c.learnItems << " " << c.levelItems
                                        << " " << c.second);
        Receive(Wire::G2U_PetInfo{
            .info = {{7, c.level, 1, {{1, c.firstSkill, static_cast<int8_t>(c.firstLevel)}, {2, c.secondSkill, 2}}}}});
        Hold({{.cfgId = 406, .num = c.learnItems},
              {.cfgId = 407, .num = c.levelItems},
              {.cfgId = 408, .num = c.second}});
        const Engine::Shared<PetData> pet = Pet(7);
        const int32_t learnFirst = c.firstSkill == 0 && c.learnItems >= 1 ? 1 : 0;
        EXPECT_EQ(CheckOnePetSkillSlotsUnlock(SValue::Ctor(pet->GetSlot(2))), c.learn);
        EXPECT_EQ(CheckOnePetSkillSlotsUnlock(SValue::Ctor(pet)), c.learn | learnFirst);
        EXPECT_EQ(CheckOnePetSkillSlotsUnlock(SValue::nil), c.learn | learnFirst);
        EXPECT_EQ(CheckPetSkillUpLevel(SValue::Ctor(pet->GetSlot(1))), c.levelUp);
        EXPECT_EQ(CheckPetSkillUpLevel(SValue::Ctor(pet)), c.levelUp);
        EXPECT_EQ(CheckPetSkillUpLevel(SValue::nil), c.levelUp);
    }
}

TEST_F(RedPointChecksPetsTest, APetNotYetActivatedLightsNothingWhileItsActivationIsShort)
{
    // Pet 7 is not the player's: its card says "Not enough" while one of two items is held, and its skill slots,
    // open at its level 1 and paid for, are not yet the player's to learn.
    Receive(Wire::G2U_PetInfo{.info = {{8, 1, 0, {}}}});
    Hold({{.cfgId = 401, .num = 1}, {.cfgId = 406, .num = 9}});
    ASSERT_FALSE(Pet(7)->isActive());
    EXPECT_EQ(CheckOnePetSkillSlotsUnlock(SValue::Ctor(Pet(7)->GetSlot(1))), 0);
    EXPECT_EQ(CheckOnePetSkillSlotsUnlock(SValue::Ctor(Pet(7))), 0);
    EXPECT_EQ(CheckOnePetSkillSlotsUnlock(SValue::nil), 0);
    EXPECT_EQ(CheckPetHead(SValue::Ctor(Pet(7))), 0);
    // Once it is, the first slot is learnt for what is held.
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 0, {}}, {8, 1, 0, {}}}});
    EXPECT_EQ(CheckPetHead(SValue::Ctor(Pet(7))), 1);
}

/// The pets' window puts first the cards that can be activated: a pet not yet the player's whose items are enough,
/// exactly enough included.
TEST_F(RedPointChecksPetsTest, APetCanBeActivatedOnceItsItemsAreEnoughAndOnlyUntilItIs)
{
    Receive(Wire::G2U_PetInfo{.info = {{8, 1, 0, {}}}});
    struct Case {
        int32_t held;
        bool canActivate;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.held);
        Hold({{.cfgId = 401, .num = c.held}});
        EXPECT_EQ(Pet(7)->IsCanActive(), c.canActivate);
        EXPECT_FALSE(Pet(8)->IsCanActive()) << "already the player's";
    }
}

TEST_F(RedPointChecksPetsTest, AFightPositionLightsOnceOpenAndEmptyWithAPetToFillIt)
{
    struct Case {
        int32_t playerLevel;
        std::vector<int32_t> owned, fighting;
        std::vector<int32_t> positions;
    };
    const Case cases[] = {
        {19, {7, 8}, {}, {1, 0, 0}},
        {20, {7, 8}, {}, {1, 1, 0}},
        {20, {7, 8}, {7}, {0, 1, 0}},
        // A 0 in the list is an empty position.
        {20, {7, 8}, {0, 7}, {1, 0, 0}},
        {20, {7, 8}, {7, 8}, {0, 0, 0}},
        // An open position, but every pet fights already.
        {20, {7}, {7}, {0, 0, 0}},
        // Three entries light nothing, whatever they are.
        {40, {7, 8}, {7, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerLevel << " " << testing::PrintToString(c.owned) << " "
                                        << testing::PrintToString(c.fighting));
        NetPlayer::sharedInstance().playerData().level = c.playerLevel;
        std::vector<Wire::PetInfo> owned;
        for (const int32_t id : c.owned) {
            owned.push_back({.cfgId = id, .lv = 1});
        }
        Receive(Wire::G2U_PetInfo{.info = owned, .upPet = c.fighting});
        int32_t any = 0;
        for (int32_t pos = 0; pos < 3; ++pos) {
            EXPECT_EQ(CheckPetIntoBattle(SValue::Ctor(pos)), c.positions[static_cast<size_t>(pos)]) << pos;
            any |= c.positions[static_cast<size_t>(pos)];
        }
        EXPECT_EQ(CheckPetIntoBattle(SValue::nil), any);
    }
}

// The first pet of the table has the id 1, and fights in its position like any other.
TEST_F(RedPointChecksPetsTest, APositionThatTheFirstPetHoldsIsTaken)
{
    LoadTables({{"Global", "id,clint_value_3\nPetsUnlockLv,1 0; 20 0; 40 3\n"},
                {"Pets", "id,group_lv\n1,3\n7,3\n"},
                {"Medal", "id,level\n1,1\n"}});
    NetPlayer::sharedInstance().playerData().level = 20;
    Receive(Wire::G2U_PetInfo{.info = {{.cfgId = 1, .lv = 1}, {.cfgId = 7, .lv = 1}}, .upPet = {1}});
    EXPECT_EQ(CheckPetIntoBattle(SValue::Ctor(0)), 0);
    EXPECT_EQ(CheckPetIntoBattle(SValue::Ctor(1)), 1);
}

TEST_F(RedPointChecksPetsTest, AFactoryStartsOnceOpenAndIdleAndIsCollectedWhenItsRunIsOver)
{
    struct Case {
        int32_t playerLevel, runEnd, held;
        int32_t start, collect;
    };
    const Case cases[] = {
        {9, 0, 1, 0, 0},
        {10, 0, 1, 1, 0},
        {10, 0, 0, 0, 0},
        // A run that ends a second from now, and one that ends now.
        {10, kPetsNow + 1, 9, 0, 0},
        {10, kPetsNow, 9, 0, 1},
        {9, kPetsNow, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerLevel << " " << c.runEnd - kPetsNow << " " << c.held);
        NetPlayer::sharedInstance().playerData().level = c.playerLevel;
        Receive(Wire::G2U_PetInfo{.gacha = {{.cfgId = 1, .canGachaTime = c.runEnd}}});
        Hold({{.cfgId = 409, .num = c.held}});
        EXPECT_EQ(CheckPetFactoryGacha(SValue::Ctor(1)), c.start);
        EXPECT_EQ(CheckPetFactoryGacha(SValue::nil), c.start) << "factory 2 has no card";
        EXPECT_EQ(CheckPetFactoryCanReceive(SValue::Ctor(1)), c.collect);
        EXPECT_EQ(CheckPetFactoryCanReceive(SValue::nil), c.collect);
    }

    // A factory that names month cards asks for one of them, and not for the player's level.
    Hold({{.cfgId = 409, .num = 1}});
    NetPlayer::sharedInstance().playerData().level = 1;
    struct CardCase {
        int32_t cardEnd, lit;
    };
    for (const CardCase& c : {CardCase{kPetsNow + 1, 1}, CardCase{kPetsNow, 0}}) {
        SCOPED_TRACE(c.cardEnd - kPetsNow);
        Receive(Wire::G2U_MonthlyCardInfo{.list = {{.id = 5, .endTime = c.cardEnd}}});
        EXPECT_EQ(CheckOnePetFactoryUnlock(2), c.lit);
        EXPECT_EQ(CheckPetFactoryGacha(SValue::Ctor(2)), c.lit);
    }
}

} // namespace
