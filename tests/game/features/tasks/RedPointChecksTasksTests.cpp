/*
 * Checks the red-point functions, which answer 1 when a badge should light and 0 when it should
 * stay dark. A test sends a server message with Receive, the matching manager stores it, and the
 * check reads that manager together with the loaded tables. Most checks take an SValue: a row, day
 * or mail asks about that one item, while nil asks whether anything at all would light. One test
 * goes further and follows a notice through RedPointSystem's queue to a scene object. The managers
 * are shared instances, so the fixture creates them for each test and destroys them again.
 */
#include "devserver/wire/AchievementWire.h"
#include "devserver/wire/MailWire.h"
#include "devserver/wire/NoticeWire.h"
#include "devserver/wire/SignInWire.h"
#include "devserver/wire/TaskWire.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetNotice.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/features/tasks/NetTask.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/MailMessages.h"
#include "game/tables/Achievement.h"
#include "game/tables/SigninTotal.h"
#include "game/tables/Task.h"
#include "game/tables/TaskTotal.h"
#include "game/tools/GameSetting.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

/// Tasks 1, 2 and 4 are daily, 3 and 5 weekly; task 1 needs nothing, the others 5. Claimed, tasks 1, 2 and 4 score 10,
/// 9 and 1 of the day, tasks 3 and 5 score 20 and 19 of the week; the day's boxes open at 10 and 20, the week's at 20.
/// Achievement 1 needs 3 of condition 90, achievement 2 needs 2 of condition 91. Seven sign-in days; loop 2's boxes are
/// 10021 to 10025.
class RedPointChecksTasksTest : public ManagerTest {
protected:
    RedPointChecksTasksTest()
    {
        // Condition 1 has a count of 0, so task 1 is complete without any progress. Redpoint row
        // 125 carries the id that the badge in the registry test is given.
        LoadTables({{"Cond", "id,type,count\n1,0,0\n2,0,5\n3,90,3\n4,91,2\n"},
                    {"Task", "id,type,cond_id,total\n1,0,1,10\n2,0,2,9\n3,1,2,20\n4,0,2,1\n5,1,2,19\n"},
                    {"TaskTotal", "id,type,need_total,index\n11,0,10,1\n12,0,20,2\n21,1,20,1\n"},
                    {"Achievement", "id,cond_id,index\n1,3,1\n2,4,2\n"},
                    {"Maintask", "id,cond_id\n7,2\n"},
                    {"Signin", "id,day\n1,1\n2,2\n3,3\n4,4\n5,5\n6,6\n7,7\n"},
                    {"SigninTotal", "id,days,index,loop\n10011,1,1,1\n10021,2,1,2\n10022,4,2,2\n10023,6,3,2\n"
                                    "10024,8,4,2\n10025,10,5,2\n"},
                    {"Redpoint", "id,cond\n125,125\n"}});
        OrvenKit::LocalPrefs::SetString(GameSetting::kPlayerCodeTextKey, "42");
        GameSetting::InitSetting();
        NetTask::Create();
        NetAchievement::Create();
        NetSignIn::Create();
        NetNotice::Create();
        NetMail::Create();
        NetMainTask::Create();
        RedPointSystem::sharedInstance().Init();
    }
    // Takes everything down in the reverse order of creation, so RedPointSystem goes before the
    // managers whose state its checks read.
    ~RedPointChecksTasksTest() override
    {
        RedPointSystem::Destroy();
        NetMainTask::Destroy();
        NetMail::Destroy();
        NetNotice::Destroy();
        NetSignIn::Destroy();
        NetAchievement::Destroy();
        NetTask::Destroy();
    }

    // Wraps a table row the way the checks receive it when a badge is bound to one item.
    static SValue TaskRow(int32_t id) { return SValue::Ctor(DBConfig::Task::Get(id)); }
    static SValue Box(int32_t id) { return SValue::Ctor(DBConfig::TaskTotal::Get(id)); }
};

TEST_F(RedPointChecksTasksTest, AClaimedTaskNeverLightsAndTheUnboundCheckKeepsToItsKind)
{
    struct Case {
        int32_t first, second, weekly;
        int32_t day, week, boundFirst, boundWeekly;
    };
    // Tasks 4 and 5 are never in the message, so they stay short of their 5 and cannot light the
    // unbound checks. In the first case task 2 is at 4 of 5 and only weekly task 3 is done; in the
    // second task 2 reaches 5 and task 3 falls to 4. The last has no progress, and task 1 alone
    // lights the day.
    const Case cases[] = {
        // A claimed task is dark even though it needs nothing.
        {-1, 4, 5, 0, 1, 0, 1},
        {-1, 5, 4, 1, 0, 0, 0},
        {0, 0, 0, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.weekly);
        Receive(Wire::G2U_TaskInfo{.list = {{1, c.first}, {2, c.second}, {3, c.weekly}}});
        EXPECT_EQ(CheckDayTask(SValue::nil), c.day);
        EXPECT_EQ(CheckWeekTask(SValue::nil), c.week);
        EXPECT_EQ(CheckDayTask(TaskRow(1)), c.boundFirst);
        // A bound row is tested whatever its kind.
        EXPECT_EQ(CheckDayTask(TaskRow(3)), c.boundWeekly);
    }
}

TEST_F(RedPointChecksTasksTest, AScoreBoxLightsFromItsScoreUntilItsOwnKindsBitIsSet)
{
    struct Case {
        std::vector<int32_t> claimed;
        int8_t dayTaken, weekTaken;
        int32_t firstDayBox, secondDayBox, anyDayBox, weekBox, anyWeekBox;
    };
    // The scores lie one below and exactly at each threshold. For the day, task 2 gives 9 and task
    // 1 gives 10 against the first box; tasks 1 and 2 give 19, and task 4 makes it 20 for the
    // second. For the week, task 5 gives 19 and task 3 gives 20. In the masks, index 1 is bit 0
    // and index 2 is bit 1.
    const Case cases[] = {
        {{2}, 0, 0, 0, 0, 0, 0, 0},
        {{1}, 0, 0, 1, 0, 1, 0, 0},
        {{1}, 0b1, 0, 0, 0, 0, 0, 0},
        {{1, 2}, 0b1, 0, 0, 0, 0, 0, 0},
        {{1, 2, 4}, 0b1, 0, 0, 1, 1, 0, 0},
        // The day's score reaches the week's box, which the day's check never looks at.
        {{1, 2, 4}, 0b11, 0, 0, 0, 0, 0, 0},
        {{5}, 0, 0, 0, 0, 0, 0, 0},
        {{3}, 0, 0, 0, 0, 0, 1, 1},
        // The day's mask says nothing of the week's box.
        {{3}, 0b11, 0, 0, 0, 0, 1, 1},
        // Once the week's box is taken, the day's boxes that the week's score would reach are not the week's to light.
        {{3}, 0, 0b1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.claimed.size() << " claimed, last " << c.claimed.back() << ", masks "
                                        << int{c.dayTaken} << " " << int{c.weekTaken});
        Wire::G2U_TaskInfo info{.dayReward = c.dayTaken, .weekReward = c.weekTaken};
        // Progress -1 marks a task as claimed, and only claimed tasks add to the scores. The score
        // is not sent; the manager sums it from this list.
        for (const int32_t id : c.claimed) {
            info.list.push_back({id, -1});
        }
        Receive(info);
        EXPECT_EQ(CheckDayTaskBox(Box(11)), c.firstDayBox);
        EXPECT_EQ(CheckDayTaskBox(Box(12)), c.secondDayBox);
        EXPECT_EQ(CheckDayTaskBox(SValue::nil), c.anyDayBox);
        EXPECT_EQ(CheckWeekTaskBox(Box(21)), c.weekBox);
        EXPECT_EQ(CheckWeekTaskBox(SValue::nil), c.anyWeekBox);
    }
}

TEST_F(RedPointChecksTasksTest, AnAchievementLightsAtItsCountUntilItsFlagIsSet)
{
    struct Case {
        int32_t first, second;
        int64_t taken;
        int32_t one, two, any;
    };
    // Achievement 1 lights at 3 and achievement 2 at 2, each only while its own bit is clear. With
    // counts 3 and 2 and mask 0b10, the second is taken and the first still lights, so the unbound
    // check answers 1; with 0b11 both are dark.
    const Case cases[] = {
        {2, 1, 0, 0, 0, 0}, {3, 1, 0, 1, 0, 1},    {3, 1, 0b1, 0, 0, 0},
        {2, 2, 0, 0, 1, 1}, {3, 2, 0b10, 1, 0, 1}, {3, 2, 0b11, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.taken);
        // Conditions 90 and 91 have no further values in the table, so their counts travel in the
        // plain condList, by type alone.
        Receive(Wire::G2U_AchievementInfo{.condList = {{.type = 90, .count = c.first}, {.type = 91, .count = c.second}},
                                          .reweard = {c.taken}});
        EXPECT_EQ(CheckAchievement(SValue::Ctor(DBConfig::Achievement::Get(1))), c.one);
        EXPECT_EQ(CheckAchievement(SValue::Ctor(DBConfig::Achievement::Get(2))), c.two);
        EXPECT_EQ(CheckAchievement(SValue::nil), c.any);
    }
}

TEST_F(RedPointChecksTasksTest, TheNextSignInDayWrapsAndNothingLightsOnceTodayIsSigned)
{
    struct Case {
        uint8_t claimed;
        bool signedToday;
        int32_t day, lit;
    };
    // The day to sign is the one after the claimed count: 0 gives day 1 and 3 gives day 4. After 7
    // of the seven days it is day 1 again, never day 8. The last case has the right day but today
    // is already signed.
    const Case cases[] = {
        {0, false, 1, 1}, {0, false, 2, 0}, {3, false, 4, 1}, {7, false, 1, 1}, {7, false, 8, 0}, {3, true, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.claimed} << " " << c.signedToday << " " << c.day);
        Receive(Wire::G2U_SignInInfo{.dayReward = c.claimed, .daySignIn = c.signedToday, .totalLoop = 1});
        EXPECT_EQ(CheckDaySign(SValue::Ctor(c.day)), c.lit);
        // Without a day the check depends only on whether today is signed, since some day is
        // always next.
        EXPECT_EQ(CheckDaySign(SValue::nil), c.signedToday ? 0 : 1);
    }
}

TEST_F(RedPointChecksTasksTest, ABoxLightsWhenItsDaysAreReachedAndItsBitIsClear)
{
    struct Case {
        int32_t total;
        int8_t claimed;
        int32_t boxOne, anyBox;
    };
    // Loop 2: the first box needs 2 days and is bit 0; the second needs 4.
    const Case cases[] = {{1, 0, 0, 0}, {2, 0, 1, 1}, {3, 0b1, 0, 0}, {4, 0b1, 0, 1}, {10, 0b11111, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << int{c.claimed});
        // Today is marked as signed in every case, which shows that the boxes light independently
        // of the daily sign-in.
        Receive(Wire::G2U_SignInInfo{
            .daySignIn = true, .totalSignin = c.total, .totalLoop = 2, .totalLoopReward = c.claimed});
        EXPECT_EQ(CheckSignBox(SValue::Ctor(DBConfig::SigninTotal::Get(10021))), c.boxOne);
        EXPECT_EQ(CheckSignBox(SValue::nil), c.anyBox);
    }
    // The loop's first box of loop 1 is never looked at in loop 2, though its day is reached.
    Receive(Wire::G2U_SignInInfo{.daySignIn = true, .totalSignin = 1, .totalLoop = 2});
    // Row 10011 asks for 1 day and would light, but it belongs to loop 1; the first box of loop 2
    // asks for 2.
    EXPECT_EQ(CheckSignBox(SValue::nil), 0);
}

TEST_F(RedPointChecksTasksTest, ANoticeListPastTheBoardsRoomIsCutAndSaysSo)
{
    Wire::G2U_NoticeInfo notices;
    for (int32_t id = 1; id <= 130; ++id) {
        notices.list.push_back({.id = id});
    }
    Receive(notices);
    EXPECT_EQ(NetNotice::sharedInstance().noticeStatus().Count(), 100);
    EXPECT_EQ(log.Take("the server sent 130 notices and 0 adverts; the board shows 100 of each at most"), 1);
    // Positions count from 0, so 100 is the first one past the board's room. Asking for it answers
    // false.
    EXPECT_FALSE(NetNotice::sharedInstance().GetNoticeStatus(100));
    // The status belongs to a position in the list, and setting one leaves its neighbour folded.
    NetNotice::sharedInstance().SetNoticeStatus(0, true);
    EXPECT_TRUE(NetNotice::sharedInstance().GetNoticeStatus(0)) << "unfolded";
    EXPECT_FALSE(NetNotice::sharedInstance().GetNoticeStatus(1));

    // The adverts have a room of the same size.
    struct Case {
        int32_t adverts;
        int32_t said;
    };
    for (const Case c : {Case{101, 1}, Case{100, 0}}) {
        SCOPED_TRACE(c.adverts);
        // The parentheses make a list of 100 default notices, which just fits. Whether the message
        // is logged then depends on the adverts alone: 101 are too many and 100 are not.
        Wire::G2U_NoticeInfo full{.list = std::vector<Wire::Notice>(100)};
        full.advert.resize(static_cast<size_t>(c.adverts));
        Receive(full);
        EXPECT_EQ(log.Take("the board shows 100 of each at most"), c.said);
    }
}

TEST_F(RedPointChecksTasksTest, UnfoldingEveryNoticeOfTheListPutsTheBadgeOut)
{
    EXPECT_EQ(CheckNotice(SValue::nil), 0) << "no list yet";
    Receive(Wire::G2U_NoticeInfo{.list = {{.id = 1}, {.id = 2}, {.id = 3}}});
    EXPECT_EQ(CheckNotice(SValue::nil), 1);
    // MarkNoticeRead takes the position in the list, not the notice id: position 0 is the notice
    // with id 1 and sets bit 0 of the mask.
    MarkNoticeRead(0);
    MarkNoticeRead(1);
    EXPECT_EQ(GameSetting::NewNotice(), 0b011);
    EXPECT_EQ(CheckNotice(SValue::nil), 1) << "the third is unread";
    // Three notices need the three lowest bits. With 0b111 none is left unread and the badge goes
    // dark.
    MarkNoticeRead(2);
    EXPECT_EQ(GameSetting::NewNotice(), 0b111);
    EXPECT_EQ(CheckNotice(SValue::nil), 0);
    // The mask outlasts the run: it is the player's setting.
    GameSetting::InitSetting();
    EXPECT_EQ(GameSetting::NewNotice(), 0b111);
}

TEST_F(RedPointChecksTasksTest, TheNoticeBadgeLightsThroughTheRegistryAndGoesOutAsNoticesAreRead)
{
    const Ref<Engine::SceneObject> button = Engine::SceneObject::Create("Notices");
    const Ref<Engine::SceneObject> child = Engine::SceneObject::Create("RedPoint", button->transform());
    // The child stays inactive while the badge gets its id and its dot, and is activated only once
    // both are in place. The dot starts dark, so a later active state can only come from the
    // check.
    child->SetActive(false);
    const Ref<RedPointComponent> badge = child->AddComponent<RedPointComponent>();
    badge->SetID(125);
    const Ref<Engine::SceneObject> dot = Engine::SceneObject::Create("Dot", child->transform());
    dot->SetActive(false);
    badge->m_RedPointObjs[0] = dot;
    child->SetActive(true);
    RedPointSystem& tree = RedPointSystem::sharedInstance();
    // A trigger only queues work, and OnUpdate has to run until the queue is empty before the dot
    // shows the result.
    const auto drain = [&] {
        while (tree.queueLength() > 0) {
            tree.OnUpdate();
        }
    };
    Receive(Wire::G2U_NoticeInfo{.list = {{.id = 1}, {.id = 2}}});
    tree.TriggerCondCheck(CondType::Notice);
    drain();
    EXPECT_TRUE(dot->activeSelf());
    // No condition is triggered by hand from here on: marking a notice as read has to bring about
    // the new check itself. Reading position 1 first leaves position 0 unread, so the dot stays
    // lit until that is read too.
    MarkNoticeRead(1);
    drain();
    EXPECT_TRUE(dot->activeSelf());
    MarkNoticeRead(0);
    drain();
    EXPECT_FALSE(dot->activeSelf());
}

TEST_F(RedPointChecksTasksTest, TheMailBadgeFollowsTheFlagUntilTheMailboxIsLoaded)
{
    EXPECT_EQ(CheckMail(SValue::nil), 0);
    // This message carries no mail, only the news that there is some. The check relies on it until
    // a full list arrives.
    Receive(Wire::G2U_HaveNoReadMail{});
    EXPECT_EQ(CheckMail(SValue::nil), 1) << "told of unread mail before the list";

    struct Case {
        bool read;
        bool withItems;
        bool received;
        int32_t mailNew, mailGet;
    };
    // A mail counts as new while it is unread or still holds items that were not received, so the
    // first one lights although it was read. Only the items matter for getting: the unread mail
    // without any is new but has nothing to collect.
    const Case cases[] = {
        {true, true, false, 1, 1},
        {true, false, false, 0, 0},
        {true, true, true, 0, 0},
        {false, false, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.read << c.withItems << c.received);
        Wire::MailInfo mail{.mailId = 5, .read = c.read, .receive = c.received};
        if (c.withItems) {
            mail.items.push_back({.cfgId = 201, .num = 3});
        }
        Receive(Wire::G2U_PlayerAllMail{.all = {mail}});
        // The mailbox is looked up by mail id, here 5. The mail is fetched again after each list,
        // so that the checks see the record of the current case.
        const Engine::Shared<Msg::MailInfo> held = NetMail::sharedInstance().GetAllMail()[5];
        EXPECT_EQ(CheckMail(SValue::nil), c.mailNew) << "a loaded mailbox ignores the flag";
        EXPECT_EQ(CheckMail(SValue::Ctor(held)), c.mailNew);
        EXPECT_EQ(CheckMailCanGet(SValue::Ctor(held)), c.mailGet);
    }
    EXPECT_EQ(CheckMailCanGet(SValue::nil), 0);
}

TEST_F(RedPointChecksTasksTest, TheMainTaskLightsAtItsCount)
{
    EXPECT_EQ(CheckMainTask(SValue::nil), 0) << "no task yet";
    // Main task 7 uses condition 2, which needs 5: progress 4 is dark and 5 lights.
    Receive(Wire::G2U_MainTaskInfo{.mainTaskId = 7, .mainTaskProcess = 4});
    EXPECT_EQ(CheckMainTask(SValue::nil), 0);
    Receive(Wire::G2U_MainTaskInfo{.mainTaskId = 7, .mainTaskProcess = 5});
    // The argument makes no difference to a lit result: there is one current main task, and the
    // check reads it from the manager.
    EXPECT_EQ(CheckMainTask(SValue::Ctor(0)), 1);
    // Progress of 50 would pass the count of 5, but without a row there is no condition to measure
    // it against.
    Receive(Wire::G2U_MainTaskInfo{.mainTaskId = 8, .mainTaskProcess = 50});
    EXPECT_EQ(CheckMainTask(SValue::nil), 0) << "a task without a row";
}

} // namespace
