/*
 * Drives the guide, gold tree and game master managers through the wire: a test feeds a server
 * message with Receive, then reads the manager's state, the requests it sent and the lines it
 * logged. The managers are singletons, so each fixture creates them in its constructor and
 * destroys them in its destructor. Order matters within a test, because each step builds on the
 * record that the messages and requests before it left.
 */
#include "devserver/wire/GmWire.h"
#include "devserver/wire/GoldTreeWire.h"
#include "devserver/wire/GuideWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/guides/NetGuide.h"
#include "game/messages/GoldTreeMessages.h"
#include "game/messages/GuideMessages.h"
#include "game/signals/GoldTreeSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/DataCollect.h"
#include "game/tables/Guide.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Group 1 has steps 1001 to 1003, whose last one keeps the progress of step 1002; group 2 has step 2001. The analytics
/// track the first steps of both groups.
class NetGuideTest : public ManagerTest {
protected:
    NetGuideTest()
    {
        // Step 1001 has record_id 0 and so no checkpoint, while 1003 points back to 1002. In
        // DataCollect only rows 1 and 3 share collect type 2; row 2 names step 2001 under type 3.
        LoadTables({{"Guide", "id,group_id,order,record_id\n1001,1,1,0\n1002,1,2,0\n1003,1,3,1002\n2001,2,1,2001\n"},
                    {"DataCollect", "id,collect_type,collect_param\n1,2,1001\n2,3,2001\n3,2,2001\n"}});
        NetGuide::Create();
    }
    ~NetGuideTest() override { NetGuide::Destroy(); }

    static NetGuide& guides() { return NetGuide::sharedInstance(); }
    static const DBConfig::Guide& Step(int32_t id) { return *DBConfig::Guide::Get(id); }
};

TEST_F(NetGuideTest, TheListKeepsTheFirstRecordOfAGroup)
{
    // Group 1 comes twice, with progress 2 and then 3. The first is kept and the second only
    // logged, so m_process stays 2.
    Receive(Wire::G2U_GuideInfoList{.list = {{1, 2}, {2, 1}, {1, 3}}});
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetGuide::kRepeatedGroupLine, 1)), 1);
    EXPECT_EQ(guides().GetGuideInfo(1)->m_process, 2);
    struct Case {
        int32_t step;
        bool finished;
    };
    // A step is finished when its order is not above its group's progress: with group 1 at 2, step
    // 1002 is and step 1003 is not. Step 1099 has no row and counts as unfinished.
    for (const Case c : {Case{1001, true}, Case{1002, true}, Case{1003, false}, Case{2001, true}, Case{1099, false}}) {
        EXPECT_EQ(guides().CheckGuideFinished(c.step), c.finished) << c.step;
    }
    Receive(Wire::G2U_GuideInfoList{});
    EXPECT_EQ(guides().guideInfos().Count(), 0);
    EXPECT_FALSE(guides().CheckGuideFinished(11));
}

TEST_F(NetGuideTest, AStepIsRecordedHereAndItsCheckpointOnTheServer)
{
    EXPECT_EQ(guides().GetFB_GuideData()->id, 1);
    guides().SendGuidInfo(Step(1001));
    EXPECT_THAT(TakeSentNames(), IsEmpty()) << "no checkpoint";
    EXPECT_EQ(log.Take("FB_DataCollect type :Guide para:1001"), 1) << "a new group's first step";
    // Row 1 is done now that group 1 has begun, and row 2 is passed over for its type, which
    // leaves row 3.
    EXPECT_EQ(guides().GetFB_GuideData()->id, 3);

    // Progress here becomes the step's own order, 3, while the server gets the order of checkpoint
    // 1002, which is 2.
    guides().SendGuidInfo(Step(1003));
    EXPECT_EQ(guides().GetGuideInfo(1)->m_process, 3);
    EXPECT_EQ(log.Take("FB_DataCollect"), 0) << "the group had begun";
    const auto sent = TakeSent<Wire::U2G_GuideInfo>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].info.group, 1);
    EXPECT_EQ(sent[0].info.process, 2) << "the checkpoint's order";

    Receive(Wire::G2U_GuideInfo{{1, 1}});
    EXPECT_EQ(guides().GetGuideInfo(1)->m_process, 1) << "the server's word on a group begun";
    // Group 2 begins by the server's message alone, which is enough to use up row 3, the last one
    // to track.
    Receive(Wire::G2U_GuideInfo{{2, 1}});
    EXPECT_FALSE(guides().GetFB_GuideData());
    guides().Init();
    EXPECT_EQ(guides().guideInfos().Count(), 0);
}

class NetGoldTreeTest : public ManagerTest {
protected:
    NetGoldTreeTest()
    {
        NetGoldTree::Create();
        NetGM::Create();
        Sig().GoldTree.RefreshGoldTree.Add(this, [this] { ++refreshes; });
    }
    ~NetGoldTreeTest() override
    {
        NetGM::Destroy();
        NetGoldTree::Destroy();
    }

    static NetGoldTree& tree() { return NetGoldTree::sharedInstance(); }

    // Asks for a shake and returns the number sent with it, which is one more than the accepted
    // shakes. The at(0) throws, and so fails the test, if nothing was sent.
    int32_t ShakeSent()
    {
        tree().RequestGoldShake();
        return TakeSent<Wire::U2G_GoldShake>().at(0).count;
    }

    int refreshes = 0;
};

TEST_F(NetGoldTreeTest, OnlyAnAcceptedShakeCounts)
{
    EXPECT_EQ(ShakeSent(), 1);
    EXPECT_EQ(tree().goldTreeInfo().m_count, 0);
    Receive(Wire::G2U_GoldInfo{2});
    struct Case {
        int8_t result;
        int32_t next;
    };
    // From 2 accepted shakes, result 0 makes 3 and the next request carries 4. Results -1 and -3
    // leave it at 4, and the last 0 moves it to 5.
    for (const Case c : {Case{0, 4}, Case{-1, 4}, Case{-3, 4}, Case{0, 5}}) {
        Receive(Wire::G2U_GoldShakeResult{0, c.result});
        EXPECT_EQ(ShakeSent(), c.next) << int{c.result};
    }
    EXPECT_EQ(refreshes, 4);
    // A new day clears the count, so the next request starts from 1 again.
    Sig().Main.TheNextDay.Raise();
    EXPECT_EQ(ShakeSent(), 1);
}

TEST_F(NetGoldTreeTest, GameMasterCommandsGoAsSixteenBits)
{
    EXPECT_EQ(NetGM::sharedInstance().GmLevel(), 0);
    Receive(Wire::G2U_GmLevel{2});
    EXPECT_EQ(NetGM::sharedInstance().GmLevel(), 2);
    NetGM::sharedInstance().SendOrder(70000, "x");
    const auto sent = TakeSent<Wire::U2G_GmOrder>();
    ASSERT_EQ(sent.size(), 1U);
    // The type keeps its low sixteen bits: 70000 - 65536 = 4464.
    EXPECT_EQ(sent[0].type, 4464);
    EXPECT_EQ(sent[0].order, "x");
}

} // namespace
