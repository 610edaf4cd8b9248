/*
 * Checks that a battle without skills of its own still sends one skill report per call, with both
 * lists empty.
 */
#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/NetBackDataService.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

class NetBackDataServiceTest : public ManagerTest {
protected:
    // The service is a shared instance, created and destroyed around each test.
    NetBackDataServiceTest() { NetBackDataService::Create(); }
    ~NetBackDataServiceTest() override { NetBackDataService::Destroy(); }
};

TEST_F(NetBackDataServiceTest, ABattleWithoutItsOwnSkillsReportsTwoEmptyLists)
{
    // A positive, a negative and a zero result all travel unchanged as the message's type.
    for (const int32_t result : {1, -1, 0}) {
        NetBackDataService::sharedInstance().SendStageChallengeSkills(result);
        const auto sent = TakeSent<Wire::U2G_StageSelectSkill>();
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0].type, result);
        EXPECT_THAT(sent[0].skillGroupIdList, testing::IsEmpty());
        EXPECT_THAT(sent[0].skillGroupPassiveIdList, testing::IsEmpty());
    }
}

} // namespace
