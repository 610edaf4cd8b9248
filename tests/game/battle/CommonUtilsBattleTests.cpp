/*
 * Checks how a finished battle is reported and how a new one starts. SetBattleResult chooses the
 * kind, after which the lobby's Report sends the end message of that kind, and StartBattle runs
 * its callback. The fixture supplies the tables and the two net singletons that these calls work
 * with.
 */
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/StaticData.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using Type = BattleArgs::Type;

class BattleResultTest : public Testing::ManagerTest {
protected:
    BattleResultTest()
    {
        Testing::LoadTables();
        NetStage::Create();
        NetStageChallenge::Create();
    }
    ~BattleResultTest() override
    {
        // Destroyed in the reverse of the order in which the constructor made them.
        NetStageChallenge::Destroy();
        NetStage::Destroy();
    }
};

TEST_F(BattleResultTest, AResultIsReportedAsItsKindsEndAndALostStageLeadsOnward)
{
    struct Case {
        Type type;
        int8_t result;
        size_t mainEnds, challengeEnds;
        bool leadsOnward;
    };
    // A lost main stage alone sets challengeFailed; a won one or a lost challenge does not. GMTest
    // sends neither message, yet Report still returns true.
    for (const Case& c : {Case{Type::Main, -1, 1, 0, true}, Case{Type::Main, 1, 1, 0, false},
                          Case{Type::Challenge, -1, 0, 1, false}, Case{Type::GMTest, -1, 0, 0, false}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.type) * 10 + c.result);
        BattleResult& lobby = *BattleResult::Lobby();
        // The lobby object is shared by the cases, and the first one leaves this flag true.
        lobby.challengeFailed = false;
        CommonUtils::SetBattleResult(c.type);
        EXPECT_TRUE(lobby.Report(1001, 59, c.result, {}));
        // Taking the messages empties the list, so the next case counts its own and not two.
        const auto mainEnds = TakeSent<DevServer::Wire::U2G_StageMainEnd>();
        ASSERT_EQ(mainEnds.size(), c.mainEnds);
        if (!mainEnds.empty()) {
            EXPECT_EQ(mainEnds[0].cfgId, 1001);
            EXPECT_EQ(mainEnds[0].usedTime, 59);
            EXPECT_EQ(mainEnds[0].result, c.result);
        }
        EXPECT_EQ(TakeSent<DevServer::Wire::U2G_StageChallengeEnd>().size(), c.challengeEnds);
        EXPECT_EQ(lobby.challengeFailed, c.leadsOnward);
        EXPECT_EQ(StaticData::current().s_LastBattleType, c.type);
    }
    // The handler forgets the saved battle, whose key needs a login that this test has not.
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(BattleResultTest, ABattleStartsAtOnceWhenNothingWasSaved)
{
    int started = 0;
    CommonUtils::StartBattle(Type::Arena, Delegate<>([&started] { ++started; }));
    // The callback has already run when StartBattle returns; no frame is needed in between.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(BattleResult::Lobby()->reports()) << "the result goes to the kind's end from the first";
    EXPECT_FALSE(BattleScene::valid()) << "and no battle is made for it";
    log.Take(BattleCache::kNoUserLine);
}

} // namespace
} // namespace TansyGame
