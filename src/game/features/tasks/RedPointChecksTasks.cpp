/*
 * Decides whether a red point is lit for tasks, score boxes, achievements, sign-in, notices and
 * mail, with 1 for lit and 0 for dark. Most checks take an optional bound value: with one they
 * judge that single row, day or mail, and without one they search for the first entry that is lit.
 * They read the state kept by the feature managers and the tables and store nothing;
 * MarkNoticeRead is the exception, as it saves the read mask and has the notice point checked
 * again.
 */
#include "engine/core/Arithmetic.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetNotice.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/features/tasks/NetTask.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/MailMessages.h"
#include "game/messages/TaskMessages.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/tables/Achievement.h"
#include "game/tables/Cond.h"
#include "game/tables/Maintask.h"
#include "game/tables/Signin.h"
#include "game/tables/SigninTotal.h"
#include "game/tables/Task.h"
#include "game/tables/TaskTotal.h"
#include "game/tools/GameSetting.h"

namespace TansyGame::RedPointChecks {

namespace {

constexpr int32_t kWeeklyType = 1;
// Box ids run in blocks, one for each sign-in loop: a loop's first box is this id plus kLoopStride
// times the loop number, and kBoxesALoop ids are looked up from there.
constexpr int32_t kFirstBoxOfLoops = 10001;
constexpr int32_t kBoxesALoop = 5;
constexpr int32_t kLoopStride = 10;

/// A progress of -1 is a claimed reward, which never lights.
bool ProgressReaches(int32_t progress, int32_t condId)
{
    return progress != Msg::kClaimedProgress && progress >= DBConfig::Cond::Get(condId)->Count;
}

int32_t TasksOfType(int32_t type)
{
    for (const Row<DBConfig::Task> row : DBConfig::Task::All()) {
        if (row->Type == type && CheckNormalTask(row) == 1) {
            return 1;
        }
    }
    return 0;
}

// The test takes a row and returns 1 for lit, so one search serves both the day's and the week's
// boxes.
template <class Test>
int32_t BoxesOfType(int32_t type, Test test)
{
    for (const Row<DBConfig::TaskTotal> row : DBConfig::TaskTotal::All()) {
        if (row->Type == type && test(row) == 1) {
            return 1;
        }
    }
    return 0;
}

} // namespace

// Keeps an absent value apart from a bound 0, which is returned as a number.
std::optional<int32_t> BoundNumber(const SValue& para)
{
    return para.HasValue() ? std::optional(para.As<int32_t>()) : std::nullopt;
}

int32_t CheckNormalTask(Row<DBConfig::Task> row)
{
    return ProgressReaches(NetTask::sharedInstance().GetTaskProgress(row->id), row->CondId) ? 1 : 0;
}

// A bound row is judged by itself, whatever its type; the type matters only in the search through
// the table.
int32_t CheckDayTask(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Task>>(para)) {
        return CheckNormalTask(*row);
    }
    return TasksOfType(NetTask::kDaily);
}

int32_t CheckWeekTask(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Task>>(para)) {
        return CheckNormalTask(*row);
    }
    return TasksOfType(kWeeklyType);
}

// Reaching the need exactly is enough: with NeedTotal 60, a score of 60 lights the box until it is
// claimed.
int32_t CheckOneDayTaskBox(Row<DBConfig::TaskTotal> row)
{
    const NetTask& tasks = NetTask::sharedInstance();
    return tasks.dayTaskScore() >= row->NeedTotal && !tasks.IsGotDayReward(row->id) ? 1 : 0;
}

int32_t CheckOneWeekTaskBox(Row<DBConfig::TaskTotal> row)
{
    const NetTask& tasks = NetTask::sharedInstance();
    return tasks.weekTaskScore() >= row->NeedTotal && !tasks.IsGotWeekReward(row->id) ? 1 : 0;
}

int32_t CheckDayTaskBox(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::TaskTotal>>(para)) {
        return CheckOneDayTaskBox(*row);
    }
    return BoxesOfType(NetTask::kDaily, CheckOneDayTaskBox);
}

int32_t CheckWeekTaskBox(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::TaskTotal>>(para)) {
        return CheckOneWeekTaskBox(*row);
    }
    return BoxesOfType(kWeeklyType, CheckOneWeekTaskBox);
}

// Unlike a task, a claimed achievement keeps its count, so the claim has to be asked for
// separately through IsReceived.
int32_t CheckOneAchievement(Row<DBConfig::Achievement> row)
{
    const NetAchievement& achievements = NetAchievement::sharedInstance();
    return ProgressReaches(achievements.GetAchieveProgress(row->id), row->CondId) && !achievements.IsReceived(row->id)
               ? 1
               : 0;
}

int32_t CheckAchievement(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Achievement>>(para)) {
        return CheckOneAchievement(*row);
    }
    for (const Row<DBConfig::Achievement> row : DBConfig::Achievement::All()) {
        if (CheckOneAchievement(row) == 1) {
            return 1;
        }
    }
    return 0;
}

// No test for a claim is needed, because a granted reward moves the chain on to the next id. An id
// without a Maintask row stays dark.
int32_t CheckMainTask(const SValue& /*para*/)
{
    NetMainTask& mainTask = NetMainTask::sharedInstance();
    const Row<DBConfig::Maintask> task = DBConfig::Maintask::Get(mainTask.mainTaskInfo().m_mainTaskId);
    const Row<DBConfig::Cond> cond = task ? DBConfig::Cond::Get(task->CondId) : nullptr;
    return cond && mainTask.GetMainTaskProgress() >= cond->Count ? 1 : 0;
}

int32_t CheckSign(int32_t day)
{
    const NetSignIn& signIn = NetSignIn::sharedInstance();
    if (signIn.GetDaySignIn()) {
        return 0;
    }
    const int32_t claimed = signIn.GetDayReward();
    // After the last row the count starts over: with rows 1 to 7, three claimed days make day 4
    // next, and seven make day 1 next.
    const int32_t next = DBConfig::Signin::Get(claimed + 1) ? claimed + 1 : 1;
    return day == next ? 1 : 0;
}

// Without a bound day this asks whether any day can be signed; once today's sign-in is done, each
// day answers 0.
int32_t CheckDaySign(const SValue& para)
{
    if (const std::optional<int32_t> day = BoundNumber(para)) {
        return CheckSign(*day);
    }
    for (const int32_t day : DBConfig::Signin::GetKeys()) {
        if (CheckSign(day) == 1) {
            return 1;
        }
    }
    return 0;
}

// Box Index is bit Index - 1 of the claimed mask. With mask 5, binary 101, box 2 is open and
// lights once total reaches its Days, while boxes 1 and 3 are claimed.
int32_t CheckSignBoxOne(Row<DBConfig::SigninTotal> row, int32_t total)
{
    const int32_t claimed = NetSignIn::sharedInstance().GetTotalLoopReward();
    return total >= row->Days && (Engine::ShiftRight(claimed, row->Index - 1) & 1) == 0 ? 1 : 0;
}

int32_t CheckSignBox(const SValue& para)
{
    const NetSignIn& signIn = NetSignIn::sharedInstance();
    const int32_t total = signIn.GetTotalSignin();
    if (const auto row = Bound<Row<DBConfig::SigninTotal>>(para)) {
        return CheckSignBoxOne(*row, total);
    }
    // In loop 2 the first id is 10001 + 10 * 2 = 10021, and the search covers 10021 to 10025.
    const int32_t first = kFirstBoxOfLoops + kLoopStride * signIn.GetTotalLoop();
    for (int32_t box = 0; box < kBoxesALoop; ++box) {
        // Past the table's last loop there are no rows, and nothing to claim.
        const Row<DBConfig::SigninTotal> row = DBConfig::SigninTotal::Get(first + box);
        if (row && CheckSignBoxOne(row, total) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckNotice(const SValue& /*para*/)
{
    // The mask has 32 bits; a later notice shares the bit of the one 32 places before it.
    const int32_t read = GameSetting::NewNotice();
    const int32_t notices = NetNotice::sharedInstance().noticeStatus().Count();
    for (int32_t i = 0; i < notices; ++i) {
        // A clear bit is an unread notice: with mask 5 and three notices, the one at index 1
        // lights the point.
        if ((read & Engine::ShiftLeft(1, i)) == 0) {
            return 1;
        }
    }
    return 0;
}

void MarkNoticeRead(int32_t index)
{
    const int32_t read = GameSetting::NewNotice();
    const int32_t bit = Engine::ShiftLeft(1, index);
    // A notice already read causes neither a save nor a new check. Otherwise the mask is saved
    // before the trigger, because CheckNotice reads it from GameSetting.
    if ((read & bit) == 0) {
        GameSetting::Save(GameSetting::SETTING_KEY_NEW_NOTICE, read | bit);
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::Notice);
    }
}

// Lit while the mail has items that are not yet received. There is no search here: without a bound
// mail, or with a null one, the answer is 0.
int32_t CheckMailCanGet(const SValue& para)
{
    const auto mail = Bound<Engine::Shared<Msg::MailInfo>>(para);
    return mail && *mail && (*mail)->m_items.Count() > 0 && !(*mail)->m_receive ? 1 : 0;
}

// A mail stays lit after it is read for as long as its items can still be taken.
int32_t CheckMail(const SValue& para)
{
    if (const auto mail = Bound<Engine::Shared<Msg::MailInfo>>(para)) {
        return *mail && (!(*mail)->m_read || CheckMailCanGet(para) == 1) ? 1 : 0;
    }
    const NetMail& mails = NetMail::sharedInstance();
    // With no mails held there is nothing to search, so the new-mail flag decides; once there are
    // some, the flag is ignored and the mails themselves are examined.
    if (mails.GetAllMail().Count() == 0) {
        return mails.isHaveNewMail ? 1 : 0;
    }
    for (const auto& [id, mail] : mails.GetAllMail()) {
        if (!mail->m_read || CheckMailCanGet(SValue::Ctor(mail)) == 1) {
            return 1;
        }
    }
    return 0;
}

} // namespace TansyGame::RedPointChecks
