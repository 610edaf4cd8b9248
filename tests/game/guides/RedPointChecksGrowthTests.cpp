/*
 * Checks when the collection and medal badges light, by sending the player's items and records as
 * server messages and calling the check functions on the state they leave. A check given a value
 * looks at that one collection or task; given nil it looks over all of them. Both kinds of call
 * are compared on the same state, so the items and the records must be received before the checks
 * run.
 */
#include "devserver/wire/CollectionWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/MedalWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/RedPointChecks.h"
#include "game/tables/Collection.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

/// Collection 1 has two stars; a star costs 3 of item 201, and item 202 stands in for what is missing. Collection 2
/// is activated with 1 of item 203. The medal has three levels; level 2's tasks are conditions 21 to 23.
class RedPointChecksGrowthTest : public ManagerTest {
protected:
    RedPointChecksGrowthTest()
    {
        // Levelling a collection costs item 204, which Bag never gives, so CheckCollection can
        // light here only through a star or an activation. Conditions exist for tasks 21 to 23
        // alone, each with a target of 5.
        LoadTables({{"Collection", "id,group_lv,max_star,activate_item,activate_num\n1,1,2,0,0\n2,1,1,203,1\n"},
                    {"CollectionStar", "id,group_id,star,cost_id_1,cost_num_1,replace_id\n101,1,1,201,3,202\n"
                                       "102,1,2,201,3,202\n201,2,1,201,3,202\n"},
                    {"CollectionLv", "id,cost_id_1,cost_num_1,cost_id_2,cost_num_2\n1001,204,1,204,1\n"},
                    {"Medal", "id,level,cond1_id,cond2_id,cond3_id,cost_item,cost_itemNum\n1,1,11,12,13,201,1\n"
                              "2,2,21,22,23,201,1\n3,3,31,32,33,201,1\n"},
                    {"Cond", "id,count\n21,5\n22,5\n23,5\n"}});
        NetPlayer::Create();
        NetItem::Create();
        NetCollection::Create();
        NetMedal::Create();
    }
    ~RedPointChecksGrowthTest() override
    {
        NetMedal::Destroy();
        NetCollection::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    // Sends the counts of the star item 201, its replacement 202 and the activation item 203 in
    // one list; a count of 0 is still sent as an entry.
    void Bag(int32_t stars, int32_t replacements, int32_t activators)
    {
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = stars},
                                            {.cfgId = 202, .num = replacements},
                                            {.cfgId = 203, .num = activators}}});
    }
    // Wraps the table row, not the owned record, so a collection the player lacks can be bound as
    // well.
    static SValue Collection(int32_t id) { return SValue::Ctor(DBConfig::Collection::Get(id)); }
};

TEST_F(RedPointChecksGrowthTest, AStarIsPaidWithItsItemAndStandInsAndNeverPastTheCap)
{
    struct Case {
        int8_t star;
        int32_t held, replacements, lit;
    };
    // A star costs 3: 1 held and 2 replacements make 3 and light, 1 and 1 make 2 and do not. At
    // star 2 the items would be enough, and row 102 has a price, but max_star is 2, so the cap
    // alone keeps the badge dark.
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
    }
}

TEST_F(RedPointChecksGrowthTest, AnAffordableCollectionNotOwnedCanBeActivatedAndNothingElse)
{
    // Collection 1 is owned and at its top star, so only collection 2, which is not owned, can
    // light anything below.
    Receive(Wire::G2U_CollectionInfo{.list = {{.cfgId = 1, .level = 1, .star = 2}}});
    Bag(9, 9, 0);
    EXPECT_EQ(CheckCollectionActive(SValue::nil), 0);
    // One piece of item 203 is exactly the activate_num of collection 2.
    Bag(9, 9, 1);
    EXPECT_EQ(CheckCollectionActive(Collection(2)), 1);
    EXPECT_EQ(CheckCollectionActive(Collection(1)), 0) << "owned";
    EXPECT_EQ(CheckCollection(Collection(2)), 1);
    // The star and level checks need an owned collection, however many star items are in the bag.
    EXPECT_EQ(CheckCollectionUpStar(Collection(2)), 0);
    EXPECT_EQ(CheckCollectionUpLevel(Collection(2)), 0);
}

TEST_F(RedPointChecksGrowthTest, MedalTasksLightUntilClaimedAndTheLevelOnlyOnceAllThreeAre)
{
    // One of item 201 is the medal's cost_itemNum, so the level check below turns on the tasks and
    // not on the price.
    Bag(1, 0, 0);
    struct Case {
        int32_t first, second, third;
        std::vector<int32_t> tasks;
        int32_t any, up;
    };
    // The medal is at level 1 and works on the tasks in the row of level 2. Progress 5 meets the
    // target and lights, 4 does not, and -1 means the reward was claimed. In the second case one
    // claimed task and two waiting ones still hold the level back; it lights only at three times
    // -1.
    const Case cases[] = {
        {5, 4, 0, {1, 0, 0}, 1, 0},
        {-1, 5, 5, {0, 1, 1}, 1, 0},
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
    // Level 3 is the last row of the table, so there is no next level to reach even with all tasks
    // claimed and the item held.
    Receive(Wire::G2U_MedalInfo{.level = 3, .cond1 = -1, .cond2 = -1, .cond3 = -1});
    EXPECT_EQ(CheckMedalCanUpLevel(SValue::nil), 0) << "at the top";
    EXPECT_EQ(CheckMedalTaskReward(SValue::nil), 0);
}

} // namespace
