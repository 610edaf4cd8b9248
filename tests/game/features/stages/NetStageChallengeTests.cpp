/*
 * Feeds server messages to the challenge stage manager and checks the finished and rewarded marks,
 * the signals and the log lines that follow. The fixture loads the stage table, creates the shared
 * manager and counts two signals; the tests then send through Receive and read back through
 * challenges(). The manager is destroyed with the fixture, so marks do not pass from one test to
 * the next.
 */
#include "devserver/wire/SideStageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/signals/ChallengeStageSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Seventy challenge stages, 501 to 570.
class NetStageChallengeTest : public ManagerTest {
protected:
    NetStageChallengeTest()
    {
        std::string maps = "id\n";
        // The ids have no gap, so a stage's place in the table is its id minus 501, which the bit
        // positions below rely on.
        for (int32_t id = 501; id <= 570; ++id) {
            maps += std::to_string(id) + "\n";
        }
        LoadTables({{"ChallengeMaps", maps}, {"texts", "id,en\n1010068,Too late\n1010079,Not cleared\n"}});
        NetStageChallenge::Create();
        Sig().ChallengeStage.ChallengeStageEnd.Add(this, [this] { ++ends; });
        Sig().ChallengeStage.RefreshChallengeInfo.Add(this, [this] { ++refreshes; });
    }
    ~NetStageChallengeTest() override { NetStageChallenge::Destroy(); }

    static NetStageChallenge& challenges() { return NetStageChallenge::sharedInstance(); }

    static std::vector<int32_t> Finished()
    {
        // Built in ascending id order, so expected lists must be ascending too; an id outside the
        // table, such as 9999, cannot appear here.
        std::vector<int32_t> finished;
        for (int32_t id = 501; id <= 570; ++id) {
            if (challenges().IsFinished(id)) {
                finished.push_back(id);
            }
        }
        return finished;
    }

    int32_t ends = 0;
    int32_t refreshes = 0;
};

TEST_F(NetStageChallengeTest, WordsMarkTheStagesByTheirPlaceInTheTable)
{
    // Bits 0 and 63 of the first word, bits 0 and 5 of the second, and bit 6 beyond the last stage.
    const int64_t first = static_cast<int64_t>((uint64_t{1} << 63) | 1U);
    // Bit n of word w is place 64 * w + n: bit 63 of the first word is 501 + 63 = 564, and bit 5
    // of the second is 501 + 69 = 570. The reward word 0b10 is place 1, stage 502.
    Receive(Wire::G2U_StageChallengeInfo{{first, 0b110'0001}, {0b10}});
    EXPECT_EQ(Finished(), (std::vector<int32_t>{501, 564, 565, 570}));
    EXPECT_TRUE(challenges().IsReceived(502));
    EXPECT_FALSE(challenges().IsReceived(501));

    // A shorter list leaves the later stages, and an absent one every reward, as they were.
    Receive(Wire::G2U_StageChallengeInfo{{0b10}, {}});
    // The first word is replaced, not merged, so 501 and 564 are gone.
    EXPECT_EQ(Finished(), (std::vector<int32_t>{502, 565, 570}));
    EXPECT_TRUE(challenges().IsReceived(502));
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(challenges().IsFinished(9999));
}

TEST_F(NetStageChallengeTest, EndsAndRewardsMarkTheirStageOnlyOnSuccess)
{
    struct Case {
        int32_t cfgId;
        int8_t result;
        std::vector<int32_t> finished;
    };
    // The cases share one manager, so 503 stays finished while 9999 ends. A result of 0 is no
    // success here, unlike in the reward answer below.
    for (const Case& c : {Case{503, -2, {}}, Case{503, 0, {}}, Case{503, 1, {503}}, Case{9999, 1, {503}}}) {
        SCOPED_TRACE(int{c.result});
        Receive(Wire::G2U_StageChallengeEndResult{c.cfgId, c.result});
        EXPECT_EQ(Finished(), c.finished);
        EXPECT_EQ(challenges().challengeStageId, c.cfgId);
    }
    EXPECT_TRUE(challenges().IsFinished(9999)) << "a stage the snapshot did not cover";
    // Refused ends raise the signal as well.
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(log.Take("Too late"), 1);
    EXPECT_EQ(log.Take("OnStageChallengeEndResult mapid:503,result:0"), 1);

    Receive(Wire::G2U_StageChallengeRewardResult{503, -2});
    EXPECT_FALSE(challenges().IsReceived(503));
    Receive(Wire::G2U_StageChallengeRewardResult{503, 0});
    EXPECT_TRUE(challenges().IsReceived(503));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(log.Take("Not cleared"), 1);
    EXPECT_EQ(log.Take("OnStageChallengeRewardResult"), 2);

    Receive(Wire::G2U_StageChallengeBeginResult{503, 7});
    EXPECT_EQ(log.Take("OnStageChallengeBeginResult mapid:503,result:7"), 1);
}

TEST_F(NetStageChallengeTest, AnEndCarriesTheBattle)
{
    challenges().ReqStageChallengeEnd(503, 40, -1);
    const auto sent = TakeSent<Wire::U2G_StageChallengeEnd>().at(0);
    EXPECT_EQ(sent.cfgId, 503);
    EXPECT_EQ(sent.usedTime, 40);
    EXPECT_EQ(sent.result, -1);
}

} // namespace
