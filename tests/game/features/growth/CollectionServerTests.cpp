/*
 * Tests collection activation, levels, stars, bonds and win counts through the client manager
 * against the development server. A test puts items in the player's bag on the server, sends
 * requests through the manager, lets Exchange carry them and the answers, then reads the client's
 * own copies of the collection and the bag. The cases of a table run in order on one player, so
 * what one case leaves is where the next begins. A second LogIn checks that the result is still
 * there in a new session.
 */
#include "devserver/game/features/Items.h"
#include "devserver/wire/CollectionWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/CollectionMessages.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <string_view>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kPolish = 204001;
constexpr int32_t kShard = 204002;
constexpr int32_t kWildShard = 204003;

/// The collection manager against the development server, on the sample's tables: level L of a collection costs 2L
/// polish, and 100L gold from level 5; a star costs 10 shards, made up by wild shards but for the medal (6).
class CollectionServerTest : public ManagerTest {
protected:
    // The tables are loaded before the managers are created, and LogIn comes last, when all four
    // managers exist.
    CollectionServerTest()
    {
        LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetCollection::Create();
        LogIn();
    }
    // Managers go in the reverse order of their creation, so NetCollection is gone before the item
    // and player managers created ahead of it.
    ~CollectionServerTest() override
    {
        NetCollection::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetCollection& collections() { return NetCollection::sharedInstance(); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }

    // Adds the items straight to the server's player, with no request from the client. The lambda
    // holds the list by reference, so it must run before this method returns.
    void Give(std::vector<Wire::Item> items)
    {
        OnServer([&items](DevServer::Player& player) { DevServer::Give(player, items, DevServer::kNoItemReason); });
    }
    // Gives exactly the five shards that an activation costs, so a successful one leaves the shard
    // count as it was. For a collection already owned the five shards would stay in the bag and
    // upset later counts.
    void Activate(int32_t id)
    {
        Give({{kShard, 5}});
        collections().RequestCollectionActive(id);
        Exchange();
    }
};

TEST_F(CollectionServerTest, AnActivationPaysItsShardsOnce)
{
    collections().RequestCollectionActive(1);
    Exchange();
    EXPECT_FALSE(collections().GetCollectionInfo(1)) << "no shards";
    Activate(1);
    ASSERT_TRUE(collections().GetCollectionInfo(1));
    EXPECT_EQ(Held(kShard), 0);
    // With five shards in the bag again, the second request could be paid for; only the ownership
    // of the collection keeps them there.
    Give({{kShard, 5}});
    collections().RequestCollectionActive(1);
    Exchange();
    EXPECT_EQ(Held(kShard), 5) << "owned already";
    LogIn();
    EXPECT_EQ(collections().GetCollectionInfo(1)->m_star, 1) << "kept";
}

TEST_F(CollectionServerTest, LevelsArePaidFromTheLevelHeldToTheOneBeforeTheTarget)
{
    Activate(2);
    struct Case {
        std::string_view name;
        int32_t polish, gold, target;
        int32_t level, polishLeft, goldLeft;
    };
    // Polish and gold carry over from case to case. In the third, 8 + 100 gives 108 polish, and
    // step 4 alone would need just 8 of it and no gold; the level still stays at 4, because a
    // request is paid as a whole or not at all. In the last, the bag holds far more than step 10
    // costs (20 polish and 1000 gold), so only the star's cap can refuse it.
    const Case cases[] = {
        // Steps 1 to 3: 2 + 4 + 6 polish.
        {"from 1 to 4", 20, 0, 4, 4, 8, 0},
        {"the level held", 0, 0, 4, 4, 8, 0},
        {"short of gold for 5 and 6", 100, 0, 6, 4, 108, 0},
        // Steps 4 and 5: 8 + 10 polish and 500 gold.
        {"from 4 to 6", 0, 1000, 6, 6, 90, 500},
        // Steps 6 to 9: 12 + 14 + 16 + 18 polish and 3000 gold.
        {"to the cap of star 1", 0, 2500, 10, 10, 30, 0},
        {"past the cap of star 1", 1000, 10000, 11, 10, 1030, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give({{kPolish, c.polish}, {kGold, c.gold}});
        collections().RequestCollectionUpLevel(2, c.target);
        Exchange();
        EXPECT_EQ(collections().GetCollectionInfo(2)->m_level, c.level);
        EXPECT_EQ(Held(kPolish), c.polishLeft);
        EXPECT_EQ(Held(kGold), c.goldLeft);
    }
}

TEST_F(CollectionServerTest, AStarTakesItsShardsThenTheSubstitutes)
{
    Activate(2);
    Activate(6);
    struct Case {
        std::string_view name;
        int32_t id, shards, wild;
        int32_t star, shardsLeft, wildLeft;
    };
    // Counts carry over here too. The second case leaves 3 shards and 6 substitutes, so the third
    // starts with 3 + 7 = 10 shards and 6 + 1 = 7 substitutes, and pays with shards alone. Those 7
    // substitutes are still held in the last case, where 3 + 7 would make 10 if the medal accepted
    // them.
    const Case cases[] = {
        {"3 of 10 and 7 substitutes", 2, 3, 7, 2, 0, 0},
        {"3 of 10 and 6 substitutes", 2, 3, 6, 2, 3, 6},
        {"10 shards leave the substitutes", 2, 7, 1, 3, 0, 7},
        {"no substitute for the medal", 6, 3, 0, 1, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give({{kShard, c.shards}, {kWildShard, c.wild}});
        collections().RequestCollectionUpStar(c.id);
        Exchange();
        EXPECT_EQ(collections().GetCollectionInfo(c.id)->m_star, c.star);
        EXPECT_EQ(Held(kShard), c.shardsLeft);
        EXPECT_EQ(Held(kWildShard), c.wildLeft);
    }
}

// Each refusal of a collection's activation, level and star is said in the words of its own reason.
TEST_F(CollectionServerTest, EachRefusalOfACollectionIsSaidForItsReason)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    constexpr int32_t kNoCollection = 99;
    Activate(2);
    using Case = TipCase;
    // No case changes anything, so each meets the same state: collection 2 at level 1 and star 1,
    // collection 1 not active, no shards and no polish. Level 11 is therefore both beyond the star
    // and beyond the purse, and the expected tip shows that the star is the reason given first.
    const Case cases[] = {
        {"no such collection", [] { collections().RequestCollectionActive(kNoCollection); },
         "There is no such collection"},
        {"an activation without shards", [] { collections().RequestCollectionActive(1); },
         "Not enough relic shards to activate it"},
        {"an activation of one active", [] { collections().RequestCollectionActive(2); },
         "This collection is active already"},
        {"a level of one not active", [] { collections().RequestCollectionUpLevel(1, 2); },
         "Activate the collection first"},
        {"the level held", [] { collections().RequestCollectionUpLevel(2, 1); }, "It is past that level already"},
        {"past the first star's ten levels", [] { collections().RequestCollectionUpLevel(2, 11); },
         "Raise its star to go higher"},
        {"a level without polish", [] { collections().RequestCollectionUpLevel(2, 2); },
         "Not enough materials for those levels"},
        {"a star of one not active", [] { collections().RequestCollectionUpStar(1); }, "Activate the collection first"},
        {"a star without shards", [] { collections().RequestCollectionUpStar(2); },
         "Not enough relic shards for the star"},
    };
    ShownTips tips;
    AskEachForItsTip(cases, tips);
    EXPECT_FALSE(collections().GetCollectionInfo(1));
    EXPECT_EQ(collections().GetCollectionInfo(2)->m_level, 1);
    EXPECT_EQ(collections().GetCollectionInfo(2)->m_star, 1);

    // Nine stars from star 1 reach star 10 and cost 90 shards. The 10 left over would pay for one
    // more, so the next refusal can't be for lack of shards.
    Give({{kShard, 100}});
    for (int32_t k = 0; k < 9; ++k) {
        collections().RequestCollectionUpStar(2);
        Exchange();
    }
    // Drops what the nine paid stars logged, so that the refusal below starts from an empty log.
    log.Clear();
    collections().RequestCollectionUpStar(2);
    Exchange();
    log.Clear();
    EXPECT_EQ(tips.Take(), ShownTips::Only("All stars are reached")) << "past the tenth star";
}

TEST_F(CollectionServerTest, TheTenthStarIsTheLast)
{
    Activate(2);
    Give({{kShard, 100}});
    // One request more than there are stars to gain: the tenth finds star 10 reached and must
    // leave the last ten shards alone.
    for (int32_t k = 0; k < 10; ++k) {
        collections().RequestCollectionUpStar(2);
        Exchange();
    }
    log.Clear();
    EXPECT_EQ(collections().GetCollectionInfo(2)->m_star, 10);
    EXPECT_EQ(Held(kShard), 10) << "nine stars of ten shards";
    LogIn();
    EXPECT_EQ(collections().GetCollectionInfo(2)->m_star, 10);
}

TEST_F(CollectionServerTest, AnActivationALevelOrAStarWhoseAnswerWasLostIsAnsweredAsDoneAfterTheResumeAndPaidOnce)
{
    // Five shards pay for one activation only. The request is sent again after the resume, as by a
    // player who never saw the answer.
    Give({{kShard, 5}});
    collections().RequestCollectionActive(1);
    LoseAnswersAndResume();
    collections().RequestCollectionActive(1);
    Exchange();
    ASSERT_TRUE(collections().GetCollectionInfo(1));
    EXPECT_EQ(Held(kShard), 0);

    // The polish covers level 2 once, but the shards cover two stars. If the repeated star request
    // were paid again, the collection would stand at star 3 with no shards, not at star 2 with 10.
    Give({{kPolish, 2}, {kShard, 20}});
    collections().RequestCollectionUpLevel(1, 2);
    collections().RequestCollectionUpStar(1);
    LoseAnswersAndResume();
    collections().RequestCollectionUpLevel(1, 2);
    collections().RequestCollectionUpStar(1);
    Exchange();
    EXPECT_EQ(collections().GetCollectionInfo(1)->m_level, 2);
    EXPECT_EQ(collections().GetCollectionInfo(1)->m_star, 2);
    EXPECT_EQ(Held(kPolish), 0);
    EXPECT_EQ(Held(kShard), 10);

    // The next star, asked for anew, is paid.
    collections().RequestCollectionUpStar(1);
    Exchange();
    EXPECT_EQ(collections().GetCollectionInfo(1)->m_star, 3);
    EXPECT_EQ(Held(kShard), 0);
    LogIn();
    EXPECT_EQ(collections().GetCollectionInfo(1)->m_star, 3);
}

TEST_F(CollectionServerTest, BondsRiseOneLevelAtATimeOnceEveryMemberIsThere)
{
    // Bond 1 joins the crown, the ring and the beads, at 1, 3 and 5 stars.
    for (const int32_t id : {1, 2}) {
        Activate(id);
    }
    // A refusal's tip is in the player's language.
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    ShownTips tips;
    struct Case {
        std::string_view name;
        int32_t row;
        int32_t result;
        int32_t level;
        std::string_view tip;
    };
    // Rows 101 and 102 are levels 1 and 2 of bond 1. Result is the code the server answers with, 0
    // for success; level is the bond's level after the case, 0 while it is not active. Tip is
    // compared only for a refusal.
    const Case cases[] = {
        {"no such row", 199, -1, 0, "There is no such bond."},
        {"the beads are missing", 101, -2, 0, "The bond's conditions are not met yet."},
        {"level 2 before level 1", 102, -4, 0, "Activate the bond's level before this one first."},
        {"the beads came", 101, 0, 1, ""},
        // As a bond whose answer the link lost comes again: it is done.
        {"asked again", 101, 0, 1, ""},
        {"level 2 wants 3 stars", 102, -2, 1, "The bond's conditions are not met yet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case that should succeed brings in the missing third member; the cases before
        // it need that member absent.
        if (c.result == 0 && !collections().GetCollectionInfo(3)) {
            Activate(3);
        }
        // Throws away tips left from earlier steps, so the check below sees those of this request
        // only.
        tips.Take();
        collections().RequestCollectionTrammels(c.row);
        Exchange();
        if (c.result != 0) {
            // The refusal must be logged exactly once with its code, and taking it removes it from
            // the log.
            EXPECT_EQ(log.Take(fmt::format("error code {} ", c.result)), 1);
            EXPECT_THAT(tips.Take(), testing::ElementsAre(c.tip));
        }
        const Engine::Shared<CollectionTrammalData> bond = collections().GetCollectionTrammalData(1);
        EXPECT_EQ(bond->isActive(), c.level > 0);
        // An inactive bond still reports level 1, so lv alone can't tell it from a bond at level
        // 1; isActive has to be asked as well.
        EXPECT_EQ(bond->lv(), std::max(c.level, 1));
    }
    LogIn();
    EXPECT_TRUE(collections().GetCollectionTrammalData(1)->isActive()) << "kept";
}

TEST_F(CollectionServerTest, AStageWonCountsForTheCollectionsThatCountWins)
{
    Activate(1);
    Activate(3);
    // The stage is chosen and begun before its end is reported, and the end names the same stage,
    // 1001.
    NetStage::sharedInstance().SetSelectedMapId(1001);
    NetStage::sharedInstance().RequestMainStageBegin();
    Exchange();
    NetStage::sharedInstance().RequestMainStageEnd(1001, 30, 1, {});
    Exchange();
    EXPECT_EQ(collections().GetCollectionInfo(1)->m_condCount, 1);
    EXPECT_EQ(collections().GetCollectionInfo(3)->m_condCount, 0) << "the beads wait for stage 1002";
    // After the new login the count is read again, which shows that the win was kept and not just
    // counted on the client.
    LogIn();
    EXPECT_EQ(collections().GetCollectionCondCount(1), 1);
}

// A level's price is the collection's change of the bag, which the collection's own window shows.
TEST_F(CollectionServerTest, EveryChangeOfTheBagThatALevelMakesIsTheCollections)
{
    Activate(2);
    Give({{kPolish, 20}});
    // Lets the gift's own change of the bag through before the listener below exists; otherwise it
    // could be heard among the level's reasons.
    Exchange();
    ChangeReasons reasons;
    collections().RequestCollectionUpLevel(2, 4);
    Exchange();
    ASSERT_EQ(collections().GetCollectionInfo(2)->m_level, 4);
    const std::vector<ChangeReasons::Reason> heard = reasons.Take();
    // The comparison is exact: three levels, from 1 to 4, must give a single reason, and a further
    // change under another reason would fail the test.
    EXPECT_EQ(heard, (std::vector{Msg::ItemChangeType::CollectionUpLv}));
}

} // namespace
