#include "devserver/wire/GuideWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/NetGuide.h"
#include "game/tables/Guide.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Group 1 is the new player's battle. Group 2 runs 2001 and 2002 in the mail window and 2003 in the bag window, and
/// only 2002 and 2003 are kept on the server. Group 3 is one step in the mail window.
class GuideSystemTest : public ManagerTest {
protected:
    GuideSystemTest()
    {
        LoadTables({{"Guide", "id,group_id,order,next_id,type,trigger_window,record_id\n"
                              "1001,1,1,0,1,,1001\n"
                              "2001,2,1,2002,0,MailWindow,0\n"
                              "2002,2,2,2003,0,MailWindow,2002\n"
                              "2003,2,3,0,0,BagWindow,2003\n"
                              "3001,3,1,0,0,MailWindow,3001\n"},
                    {"Global", "id,clint_value_1\nMainStart,1001\nRoleStart,101\n"},
                    // The first battle takes the player's properties, which start from the role.
                    {"Role", "id,props\n101,102 1000\n"},
                    {"EquipFortifyVibration", "id\n10\n"}});
        NetGuide::Create();
        NetStage::Create();
    }
    ~GuideSystemTest() override
    {
        NetStage::Destroy();
        NetGuide::Destroy();
    }

    static GuideSystem& guides() { return GuideSystem::sharedInstance(); }

    void Progress(std::vector<Wire::GuideInfo> list) { Receive(Wire::G2U_GuideInfoList{.list = std::move(list)}); }

    static std::vector<int32_t> Pending()
    {
        std::vector<int32_t> ids;
        for (const auto& [group, step] : guides().notFinishedGuides()) {
            ids.push_back(step->id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static std::vector<int32_t> Queued()
    {
        std::vector<int32_t> ids;
        for (const auto& step : guides().queue()) {
            ids.push_back(step->id);
        }
        return ids;
    }
};

TEST_F(GuideSystemTest, TheServersProgressGivesEachGroupItsNextStep)
{
    struct Case {
        std::vector<Wire::GuideInfo> progress;
        std::vector<int32_t> pending;
        int errors;
    };
    const Case cases[] = {
        {{}, {1001, 2001, 3001}, 0},
        {{{1, 1}}, {2001, 3001}, 0},
        {{{1, 1}, {2, 2}}, {2003, 3001}, 0},
        {{{1, 1}, {2, 3}, {3, 0}}, {}, 0},
        // A saved step without a row ends its group, and is reported.
        {{{1, 1}, {2, 9}}, {3001}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending.size());
        Progress(c.progress);
        EXPECT_EQ(Pending(), c.pending);
        EXPECT_EQ(guides().IsNewPlayer(), c.progress.empty());
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(GuideSystem::kNoSavedStepLine, 2, 9)), c.errors);
    }
}

TEST_F(GuideSystemTest, AWindowQueuesTheNextStepsItStartsOnce)
{
    Progress({{1, 1}});
    guides().BeginGuideByOpenWindow("BagWindow");
    EXPECT_THAT(Queued(), IsEmpty());
    guides().BeginGuideByOpenWindow("MailWindow");
    guides().BeginGuideByOpenWindow("MailWindow");
    guides().BeginGuideByOpenWindow("mailwindow");
    EXPECT_THAT(Queued(), ElementsAre(2001, 3001));
    // A new login forgets the queue.
    Progress({{1, 1}});
    EXPECT_THAT(Queued(), IsEmpty());
}

TEST_F(GuideSystemTest, FinishingAStepAdvancesItsGroupAndSavesOnlyCheckpoints)
{
    Progress({{1, 1}});
    guides().isGuiding = true;
    struct Case {
        int32_t step;
        bool ended;
        std::vector<int32_t> pending;
        std::vector<int32_t> saved;
    };
    const Case cases[] = {
        {2001, false, {2002, 3001}, {}},
        {2002, false, {2003, 3001}, {2}},
        {2003, true, {3001}, {3}},
        {77, true, {3001}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(guides().FinishGuide(c.step), c.ended);
        EXPECT_FALSE(guides().isGuiding);
        EXPECT_EQ(Pending(), c.pending);
        std::vector<int32_t> saved;
        for (const auto& request : TakeSent<Wire::U2G_GuideInfo>()) {
            EXPECT_EQ(request.info.group, 2);
            saved.push_back(request.info.process);
        }
        EXPECT_EQ(saved, c.saved);
    }
    // 2001 and 2002 share a window, so the second was queued as soon as the first was done.
    EXPECT_THAT(Queued(), ElementsAre(2002));
}

TEST_F(GuideSystemTest, ANewPlayerGoesStraightIntoTheFirstStage)
{
    Progress({});
    ASSERT_TRUE(guides().IsNewPlayer());
    EXPECT_TRUE(guides().TriggerNewPlayerGuide());
    EXPECT_TRUE(guides().isGuiding);
    ASSERT_TRUE(guides().GetCurGuide());
    EXPECT_EQ(guides().GetCurGuide()->id, 1001);
    const auto begun = TakeSent<Wire::U2G_StageMainBegin>();
    ASSERT_EQ(begun.size(), 1U);
    EXPECT_EQ(begun[0].cfgId, 1001);
    // The saved battle is forgotten first, and looked for: both need a login that this test has not.
    EXPECT_EQ(log.Take(BattleCache::kNoUserLine), 2);

    // Entering the battle ends the step and keeps it on the server.
    EXPECT_TRUE(guides().FinishGuide(1001));
    EXPECT_FALSE(guides().GetCurGuide());
    const auto saved = TakeSent<Wire::U2G_GuideInfo>();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].info.group, 1);
    EXPECT_EQ(saved[0].info.process, 1);
}

TEST_F(GuideSystemTest, AKnownPlayerNeverRunsTheFirstBattleAgain)
{
    Progress({{1, 1}});
    EXPECT_FALSE(guides().TriggerNewPlayerGuide()) << "no step of its kind is pending";
    EXPECT_TRUE(TakeSent<Wire::U2G_StageMainBegin>().empty());
    Progress({{2, 1}});
    guides().isGuiding = true;
    EXPECT_FALSE(guides().FinishGuide(1001));
    EXPECT_FALSE(guides().isGuiding);
    EXPECT_TRUE(TakeSent<Wire::U2G_GuideInfo>().empty());
    EXPECT_THAT(Pending(), ElementsAre(1001, 2002, 3001));
}

} // namespace
