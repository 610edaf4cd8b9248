/*
 * Feeds the collection manager hand-built server messages and checks its records, its bonds and
 * the signals it raises, with no server taking part. A snapshot sets what is owned, and later
 * replies change levels, stars, bonds and condition counts on top of it. The counts are measured
 * against a remembered starting value, which RefreshCondHistory() moves forward and Init()
 * forgets. The order of messages therefore matters within a test.
 */
#include "devserver/wire/CollectionWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/NetCollection.h"
#include "game/messages/CollectionMessages.h"
#include "game/signals/CollectionSignals.h"
#include "game/signals/Sig.h"
#include "kit/base/runtime/text/Format.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Collections 1 and 2 go to three stars; star 1 of collection 1 has the effect 50, which grows every 3 counts up to
/// 4 steps. Bond group 7 joins 1 and 2 at levels 1 and 2; level 2 asks for two stars.
class NetCollectionTest : public ManagerTest {
protected:
    NetCollectionTest()
    {
        LoadTables({{"Collection", "id,max_star\n1,3\n2,3\n"},
                    {"CollectionStar", "id,max_lv,star_effect\n101,10,50\n102,20,\n201,5,\n"},
                    {"CollectionEffect", "id,cond_step,max_step\n50,3,4\n"},
                    {"CollectionTrammels", "id,group,level,collection1_mainid,collection2_mainid,stars\n"
                                           "701,7,1,1,2,0\n702,7,2,1,2,2\n"},
                    {"texts", "id,en\n1010182,Not enough\n1010186,Too low\n"}});
        NetCollection::Create();
        // The handlers only count, so a test can tell whether a message raised a signal even when
        // it changed no record.
        Sig().Collection.CollectionUpStar.Add(this, [this] { ++starSignals; });
        Sig().Collection.CollectionUpLevel.Add(this, [this] { ++levelSignals; });
    }
    ~NetCollectionTest() override { NetCollection::Destroy(); }

    static NetCollection& collections() { return NetCollection::sharedInstance(); }

    // Empties the queue of collections whose count has grown by a step into a vector, in queue
    // order, so that matchers can be used on it.
    static std::vector<int32_t> Grown()
    {
        OrvenKit::Queue<int32_t> queue = collections().GetCollectionCondValueChanged();
        std::vector<int32_t> ids;
        while (queue.Count() > 0) {
            ids.push_back(queue.Dequeue());
        }
        return ids;
    }

    // Both counters run on through a test and are not reset, so expected values are totals so far.
    int starSignals = 0;
    int levelSignals = 0;
};

TEST_F(NetCollectionTest, ASnapshotKeepsTheRecordsHeldAndRebuildsTheBonds)
{
    // A record lists id, level, star and condition count. Of the two bonds, 702 is a row of the
    // table and 999 is not.
    Receive(Wire::G2U_CollectionInfo{.list = {{1, 3, 1, 0}}, .trammels = {702, 999}});
    // Collection 1 comes again with level 8. The lookup by id keeps the earlier record at level 3
    // while the list takes the new one, so the two ways of reading differ after a second snapshot.
    Receive(Wire::G2U_CollectionInfo{.list = {{1, 8, 1, 0}, {2, 1, 1, 0}}, .trammels = {}});
    EXPECT_EQ(collections().GetCollectionInfo(1)->m_level, 3) << "the first record stays";
    EXPECT_EQ(collections().GetCollectionList()[0]->m_level, 8) << "the list is the new one";
    EXPECT_THAT(collections().GetCollectionTrammals(), IsEmpty()) << "no bond in the second snapshot";

    // The two halves of a snapshot differ here: an empty list leaves the owned collections alone,
    // while the bonds are rebuilt from what was sent.
    Receive(Wire::G2U_CollectionInfo{.trammels = {702}});
    EXPECT_EQ(collections().GetCollectionList().Count(), 2) << "an empty list keeps what is owned";
    EXPECT_THAT(collections().GetCollectionTrammals(), ElementsAre(702));
    // Collection 1 is at star 1, so its limit comes from row 101. Collection 3 has no rows, and
    // its limit reads as 0.
    EXPECT_EQ(collections().GetMaxLv(1), 10);
    EXPECT_EQ(collections().GetMaxLv(3), 0);
    EXPECT_FALSE(collections().GetCollectionTrammalData(8)) << "group 8 has no first level";
}

TEST_F(NetCollectionTest, RepliesChangeRecordsOnlyOnSuccess)
{
    struct Case {
        DevServer::Packet reply;
        int32_t level, star;
        int stars, levels;
    };
    // The cases build on one another, so level, star and signal counts carry over. A second
    // activation neither resets the record nor signals again. The last case raises the star signal
    // from 2 to 3 although collection 2 is not owned.
    const Case cases[] = {
        {DevServer::Packet::Of(Wire::G2U_CollectionActiveResult{1, -2}), 0, 0, 0, 0},
        {DevServer::Packet::Of(Wire::G2U_CollectionActiveResult{1, 0}), 1, 1, 1, 0},
        {DevServer::Packet::Of(Wire::G2U_CollectionActiveResult{1, 0}), 1, 1, 1, 0},
        {DevServer::Packet::Of(Wire::G2U_CollectionUpLevelResult{1, 4, -3}), 1, 1, 1, 0},
        {DevServer::Packet::Of(Wire::G2U_CollectionUpLevelResult{1, 4, 0}), 4, 1, 1, 1},
        {DevServer::Packet::Of(Wire::G2U_CollectionUpStarResult{1, -7}), 4, 1, 1, 1},
        {DevServer::Packet::Of(Wire::G2U_CollectionUpStarResult{1, 0}), 4, 2, 2, 1},
        {DevServer::Packet::Of(Wire::G2U_CollectionUpStarResult{2, 0}), 4, 2, 3, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        Receive(c.reply);
        const auto info = collections().GetCollectionInfo(1);
        // Before the activation succeeds there is no record, which is compared as level 0 and star
        // 0.
        EXPECT_EQ(info ? info->m_level : 0, c.level);
        EXPECT_EQ(info ? info->m_star : 0, c.star);
        EXPECT_EQ(starSignals, c.stars);
        EXPECT_EQ(levelSignals, c.levels);
    }
    EXPECT_FALSE(collections().GetCollectionInfo(2)) << "a star for a collection not owned makes none";
    EXPECT_EQ(log.Count("Not enough"), 0) << "shown, not logged";
}

TEST_F(NetCollectionTest, ABondIsActivatedAndRaisedByItsRows)
{
    // Collection 1 has two stars and collection 2 has one. That is enough for the bond's first
    // level, which asks for none, but not for its second.
    Receive(Wire::G2U_CollectionInfo{.list = {{1, 1, 2, 0}, {2, 1, 1, 0}}});
    const auto bond = collections().GetCollectionTrammalData(7);
    ASSERT_TRUE(bond);
    EXPECT_EQ(bond->id(), 701);
    EXPECT_TRUE(bond->CheckActive());
    EXPECT_FALSE(bond->CheckLevelUp());
    EXPECT_EQ(bond->GetLevelUpProgress(), std::make_pair(0, 2)) << "not active, so none is on the way to a level";

    std::vector<int32_t> told;
    Sig().Collection.CollectionTrammalLevelUp.Add(this, [&](int32_t id) { told.push_back(id); });
    constexpr int32_t kActive = Msg::CollectionBondRefusal::kActive;
    // The refusal is logged with its words and raises no signal: the ids gathered in told begin
    // with the successful 701.
    Receive(Wire::G2U_CollectionTrammelsResult{701, kActive});
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetCollection::kBondRefusedLine, kActive,
                                                     LoggedWords<Msg::CollectionBondRefusal>(kActive))),
              1);
    Receive(Wire::G2U_CollectionTrammelsResult{701, 0});
    EXPECT_TRUE(bond->isActive());
    EXPECT_EQ(bond->GetLevelUpProgress(), std::make_pair(1, 2)) << "row 702 asks for two stars";
    // The reply is applied as it comes, although the client counts just one of the two collections
    // with enough stars. In the list 702 then takes the place of 701.
    Receive(Wire::G2U_CollectionTrammelsResult{702, 0});
    // Row 999 does not exist, so the list and the bond stay as they are, yet the signal still goes
    // out with that id.
    Receive(Wire::G2U_CollectionTrammelsResult{999, 0});
    EXPECT_EQ(bond->id(), 702);
    // The next id is given as 703 although the table ends at 702, so a caller cannot take it as
    // proof of a further level.
    EXPECT_EQ(bond->nextId(), 703);
    EXPECT_THAT(collections().GetCollectionTrammals(), ElementsAre(702));
    EXPECT_THAT(told, ElementsAre(701, 702, 999));
}

TEST_F(NetCollectionTest, AConditionThatCrossesAStepIsPointedOutOnce)
{
    // The first count received, 5, becomes the starting value, so the change reads 0 and not 5.
    Receive(Wire::G2U_CollectionInfo{.list = {{1, 1, 1, 5}}});
    EXPECT_EQ(collections().GetCollectionCondChangeValue(1), 0);
    Receive(Wire::G2U_CollectionCondCount{1, 12});
    EXPECT_EQ(levelSignals, 1);
    EXPECT_THAT(Grown(), ElementsAre(1)) << "5 / 3 = 1 < 4, and (12 - 5) / 3 = 2";
    EXPECT_EQ(collections().GetCollectionCondChangeValue(1), 7);

    // The starting value moves up to 12, so the next count of 13 is a change of 1, and 1 / 3 = 0
    // steps.
    collections().RefreshCondHistory();
    Receive(Wire::G2U_CollectionCondCount{1, 13});
    EXPECT_THAT(Grown(), IsEmpty()) << "one count is not a step";
    EXPECT_EQ(collections().GetCollectionCondChangeValue(1), 1);
}

TEST_F(NetCollectionTest, ALoginForgetsTheLastAccountsBondsAndTheCountsItHadSeen)
{
    Receive(Wire::G2U_CollectionInfo{.list = {{1, 1, 1, 5}}, .trammels = {702}});
    collections().Init();
    EXPECT_THAT(collections().GetCollectionTrammals(), IsEmpty()) << "before this account's snapshot comes";
    Receive(Wire::G2U_CollectionInfo{.list = {{1, 1, 1, 2}}});
    EXPECT_EQ(collections().GetCollectionCondChangeValue(1), 0)
        << "counted from this account's 2, not the last one's 5";
    // Had the old start of 5 been kept, this count would be a change of 0 and no step would be
    // pointed out.
    Receive(Wire::G2U_CollectionCondCount{1, 5});
    EXPECT_THAT(Grown(), ElementsAre(1)) << "2 / 3 = 0, and (5 - 2) / 3 = 1";
}

} // namespace
