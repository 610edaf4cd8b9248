#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetBackDataService.h"
#include "game/ui/BattleSkillFakes.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

class NetBackDataServiceTest : public ManagerTest {
protected:
    NetBackDataServiceTest() { NetBackDataService::Create(); }
    ~NetBackDataServiceTest() override
    {
        BattleResult::Lobby()->record.reset();
        NetBackDataService::Destroy();
    }

    /// What the battle reports of the hero's skills as it ends.
    static void Record()
    {
        BattleResult::Record record;
        SkillHelper::sharedInstance().RecordOwnedSkills(record);
        BattleResult::Lobby()->record = record;
    }
    Wire::U2G_StageSelectSkill Send(int32_t result)
    {
        NetBackDataService::sharedInstance().SendStageChallengeSkills(result);
        return TakeSent<Wire::U2G_StageSelectSkill>().at(0);
    }
};

TEST_F(NetBackDataServiceTest, ABattleWithoutAHeroReportsTwoEmptyLists)
{
    for (const int32_t result : {1, -1, 0}) {
        const Wire::U2G_StageSelectSkill sent = Send(result);
        EXPECT_EQ(sent.type, result);
        EXPECT_THAT(sent.skillGroupIdList, IsEmpty());
        EXPECT_THAT(sent.skillGroupPassiveIdList, IsEmpty());
    }
}

TEST_F(NetBackDataServiceTest, TheHerosSkillsGoBackByTheirKindInTheMapsRogueGroup)
{
    // Map 10001 draws from rogue group 1: 10 is an active, 11 a weapon, 12 a super skill, 20 and 21 passives. 30
    // belongs to another group, and 40 to none: neither goes back.
    LoadTables({{"Maps", "id,rogue_group\n10001,1"},
                {"SkillRogueGroup", "id,rogue_group_id,skill_id,skill_type\n"
                                    "1,1,10,2\n2,1,11,1\n3,1,12,0\n4,1,20,3\n5,1,21,3\n6,2,30,2"}});
    const auto battle = Engine::MakeShared<FakeBattle>();
    for (const int32_t group : {10, 11, 12, 20, 21, 30, 40}) {
        battle->hero.Own(group * 100, group, 1);
    }
    SkillHelper::sharedInstance().SetBattle(battle);

    Record();
    const Wire::U2G_StageSelectSkill sent = Send(1);
    EXPECT_EQ(sent.type, 1);
    EXPECT_THAT(sent.skillGroupIdList, UnorderedElementsAre(10, 11, 12));
    EXPECT_THAT(sent.skillGroupPassiveIdList, UnorderedElementsAre(20, 21));

    // The lists are those of the battle that ended last, not what an earlier one left.
    battle->hero.skills.Clear();
    battle->hero.Own(2000, 20, 2);
    Record();
    const Wire::U2G_StageSelectSkill again = Send(-1);
    EXPECT_THAT(again.skillGroupIdList, IsEmpty());
    EXPECT_THAT(again.skillGroupPassiveIdList, ElementsAre(20));
}

} // namespace
