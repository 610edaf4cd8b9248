/*
 * Works out whether an activity page has something to claim, buy or draw, and answers 1 or 0 for
 * its red point. Checks that take an SValue may judge just the row, page or number bound to it;
 * with nothing bound, most scan the tables and stop at the first hit. Smaller functions judge a
 * single row, comparing the managers' state with what the row asks. Loop checks pick rows by the
 * running loop and by a page, which is either bound or found from a window type and a page type.
 */
#include "engine/core/Arithmetic.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/stages/NetStage.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/tables/ActivityFund.h"
#include "game/tables/ActivityFundList.h"
#include "game/tables/ActivitySignin.h"
#include "game/tables/ActivityTask.h"
#include "game/tables/ActivityTaskTotal.h"
#include "game/tables/Cond.h"
#include "game/tables/FireExpansion.h"
#include "game/tables/Gacha.h"
#include "game/tables/LoopActivityBox.h"
#include "game/tables/LoopActivityExchange.h"
#include "game/tables/LoopActivityGacha.h"
#include "game/tables/LoopActivityGachatotal.h"
#include "game/tables/LoopActivityShop.h"
#include "game/tables/LoopActivityShow.h"
#include "game/tables/LoopActivityTask.h"
#include "game/tables/MainMenu.h"
#include "game/tables/Shop.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame::RedPointChecks {

namespace {

// The menu's unlocking opens the activity tasks and their boxes, and its row's SpValue names the
// activity they belong to.
constexpr int32_t kActivityTaskMenu = 200003;
// The first three are window types, matched with a page's TemplateType; the next three are page
// types, matched with its Type. Checks ending in 1 use the master window and those ending in 2 the
// weapon window, so the suffix is not the window type.
constexpr int32_t kNormalLoopActivity = 1;
constexpr int32_t kLoopActivityWeapon = 2;
constexpr int32_t kLoopActivityMaster = 3;
constexpr int32_t kLoopTask = 1;
constexpr int32_t kLoopShop = 2;
constexpr int32_t kLoopGacha = 5;

/// The loop now running, or nothing.
std::optional<int32_t> Loop()
{
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    // Gives nothing where NetLoopActivity would fall back to loop 1, so the checks that ask here
    // answer 0 until the server has sent the activity.
    return info ? std::optional<int32_t>(info->m_loop) : std::nullopt;
}

/// The id of the bound page, or nothing.
std::optional<int32_t> BoundPage(const SValue& para)
{
    const auto page = Bound<Row<DBConfig::LoopActivityShow>>(para);
    // A bound but empty row counts as no page.
    return page && *page ? std::optional((*page)->id) : std::nullopt;
}

/// Pairs of fewer than two numbers are left out.
template <class Test>
bool EveryPair(OrvenKit::TArrayView2D<int32_t> pairs, Test test)
{
    for (int32_t i = 0; i < pairs.Length(); ++i) {
        const OrvenKit::TArrayView<int32_t> pair = pairs[i];
        if (pair.Length() >= 2 && !test(pair[0], pair[1])) {
            return false;
        }
    }
    return true;
}

int32_t GachaOfWindow(int32_t windowType)
{
    // Tested before the page search, which would otherwise look through the pages of loop 1.
    if (!Loop()) {
        return 0;
    }
    const int32_t showId = GetLoopActivityShowId(windowType, kLoopGacha);
    // Lit by a draw that can be made or by a milestone that can be claimed.
    return CheckLoopActivityGacha(showId) == 1 || CheckLoopActivityGachaTotal(showId) == 1 ? 1 : 0;
}

int32_t GiftOfWindow(int32_t windowType)
{
    return Loop() ? CheckLoopActivityGiftByShowId(GetLoopActivityShowId(windowType, kLoopShop)) : 0;
}

int32_t TaskOfWindow(const SValue& para, int32_t windowType)
{
    // A bound page wins over the window's own. The search runs in both cases, since value_or needs
    // its argument first, but it only reads. The called check deals with a missing loop or page
    // itself.
    return CheckLoopActivityTaskByShowId(BoundPage(para).value_or(GetLoopActivityShowId(windowType, kLoopTask)));
}

} // namespace

int32_t CheckActivitySignOne(Row<DBConfig::ActivitySignin> row)
{
    const Msg::G2U_ActivitySignInInfo* info =
        NetActivityManager::sharedInstance().GetActivitySignInInfo(row->ActivityId);
    if (!info) {
        // No record means no sign-in yet, so only the first day can be taken.
        return row->Day == 1 ? 1 : 0;
    }
    // Days are the server's, as the sign-in row itself counts them.
    const int32_t today = GameTime::ServerDay(GameTime::GetServerTime(false));
    // After 3 days signed, with the last one yesterday, the row of day 4 is lit. Once that is
    // signed too, no row is lit until the server's day changes.
    return row->Day == info->m_days + 1 && GameTime::ServerDay(info->m_signInTime) < today ? 1 : 0;
}

int32_t CheckActivitySign(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::ActivitySignin>>(para)) {
        return CheckActivitySignOne(*row);
    }
    // With no row bound, the sign-in rows of all activities are searched.
    for (const Row<DBConfig::ActivitySignin> row : DBConfig::ActivitySignin::All()) {
        if (CheckActivitySignOne(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckActivityTaskOne(Row<DBConfig::ActivityTask> row)
{
    const int32_t progress = NetActivityManager::sharedInstance().GetActivityTaskProgress(row);
    // The claimed mark is not a count and is ruled out first. The condition is read without a
    // test, so each task row must name one that exists.
    return progress != Msg::kClaimedProgress && progress >= DBConfig::Cond::Get(row->CondId)->Count ? 1 : 0;
}

int32_t CheckActivityTask(const SValue& para)
{
    const auto row = Bound<Row<DBConfig::ActivityTask>>(para);
    // Nothing bound gives 0 rather than a scan; CheckActivityTaskDay does the scanning.
    return row && *row ? CheckActivityTaskOne(*row) : 0;
}

int32_t CheckActivityTaskTotalBoxOne(Row<DBConfig::ActivityTaskTotal> row)
{
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    // The progress belongs to the activity and the claim to the row, so one total can light
    // several boxes: 60 lights unclaimed boxes that need 20, 40 and 60.
    return activities.GetActivityTaskTotalProgress(row->ActivityId) >= row->NeedTotal &&
                   !activities.CheckActivityTaskTotalReceive(row->ActivityId, row->id)
               ? 1
               : 0;
}

int32_t CheckActivityTaskTotalBox(const SValue& para)
{
    // Comes before the bound row is looked at, so a locked menu keeps single boxes dark too.
    if (!UnlockManager::sharedInstance().MenuIsUnlock(kActivityTaskMenu)) {
        return 0;
    }
    if (const auto row = Bound<Row<DBConfig::ActivityTaskTotal>>(para)) {
        return CheckActivityTaskTotalBoxOne(*row);
    }
    const int32_t activity = DBConfig::MainMenu::Get(kActivityTaskMenu)->SpValue;
    for (const Row<DBConfig::ActivityTaskTotal> row : DBConfig::ActivityTaskTotal::GetTaskTotalByActivityId(activity)) {
        if (CheckActivityTaskTotalBoxOne(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckActivityTaskDay(const SValue& para)
{
    if (!UnlockManager::sharedInstance().MenuIsUnlock(kActivityTaskMenu)) {
        return 0;
    }
    const int32_t activity = DBConfig::MainMenu::Get(kActivityTaskMenu)->SpValue;
    const int32_t begin = NetActivityManager::sharedInstance().GetActivityBeginTime(activity);
    // The cast keeps the fraction, which the rounding up on the next line depends on.
    const float days = static_cast<float>(GameTime::GetServerTime(true) - begin) / GameTime::DAY_SECONDS;
    // Half a day after the beginning is 0.5 and gives day 1; a day and a half is 1.5 and gives day
    // 2.
    const int32_t currentDay = Engine::CeilToInt(days);
    // 0 stands for all days opened so far, and is used when no number is bound.
    const int32_t unlockDay = BoundNumber(para).value_or(0);
    if (unlockDay > 0 && currentDay < unlockDay) {
        return 0;
    }
    for (const Row<DBConfig::ActivityTask> row : DBConfig::ActivityTask::All()) {
        // On day 3, an unlockDay of 0 takes the tasks of days 1 to 3, while 2 takes those of day 2
        // alone.
        const bool open = unlockDay == 0 ? currentDay >= row->UnlockDay : unlockDay == row->UnlockDay;
        if (open && CheckActivityTaskOne(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOneFund(Row<DBConfig::ActivityFundList> row)
{
    // An empty row is allowed, so CheckFundOneGroup can hand over a step's free or paid row
    // untested. A row without an item or an amount has nothing to give.
    if (!row || row->Item <= 0 || row->ItemNum <= 0) {
        return 0;
    }
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(row->CondId);
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    // Progress is kept by the row's id, but the claim by fund and index.
    return cond && activities.GetFundProgress(row->id) >= cond->Count &&
                   !activities.CheckIsReceivedFund(row->FundId, row->Index)
               ? 1
               : 0;
}

int32_t CheckFundOneGroup(int32_t group)
{
    const auto* steps = DBConfig::ActivityFund::GetFundList().Find(group);
    if (!steps) {
        return 0;
    }
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    // The steps are climbed in order, up to the first one not reached. If they need 10, 20 and 30
    // and the progress is 20, the first two are searched for an unclaimed reward and the third
    // ends the walk with 0.
    for (const auto& step : *steps) {
        const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(step.Cond);
        // A step whose condition has no row is passed over and does not end the walk.
        if (!cond) {
            continue;
        }
        // A step without its paid row has no progress to read, and ends the ladder as one not reached.
        if (!step.Pay || activities.GetFundProgress(step.Pay->id) < cond->Count) {
            return 0;
        }
        if (CheckOneFund(step.Free) == 1 || CheckOneFund(step.Pay) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckFundByGroup(const SValue& para)
{
    if (const std::optional<int32_t> group = BoundNumber(para)) {
        return CheckFundOneGroup(*group);
    }
    // Without a bound group, one group with a reward is enough.
    for (const int32_t group : DBConfig::ActivityFund::GetFundGroups()) {
        if (CheckFundOneGroup(group) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckFund(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::ActivityFundList>>(para)) {
        return CheckOneFund(*row);
    }
    // Nil is passed in place of para, so all groups are searched; a group number bound here has no
    // effect.
    return CheckFundByGroup(SValue::nil);
}

int32_t CheckFireExpansion(const SValue& para)
{
    const NetFireExpansion& fire = NetFireExpansion::sharedInstance();
    // A bound number asks about that one expansion; otherwise any that can be claimed lights the
    // point.
    if (const std::optional<int32_t> id = BoundNumber(para)) {
        return fire.IsCanGetFireExpansion(*id, -1) ? 1 : 0;
    }
    for (const Row<DBConfig::FireExpansion> row : fire.GetFireExpansions()) {
        if (fire.IsCanGetFireExpansion(row->id, -1)) {
            return 1;
        }
    }
    return 0;
}

int32_t GetLoopActivityShowId(int32_t windowType, int32_t pageType)
{
    for (const Row<DBConfig::LoopActivityShow> page :
         NetLoopActivity::sharedInstance().GetLoopActivityInfo(windowType)) {
        // The pages come in their sort order, so if several have this type the one sorted first is
        // taken. A result of 0 means that there is none.
        if (page->Type == pageType) {
            return page->id;
        }
    }
    return 0;
}

int32_t CheckLoopActivtyOneTask(Row<DBConfig::LoopActivityTask> row)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(row->CondId);
    if (!cond) {
        return 0;
    }
    // The server's record settles the matter when there is one. A claimed task must not fall
    // through to the local measure, which could still read as reached.
    if (const Msg::LoopActivityTaskInfo* task = NetLoopActivity::sharedInstance().GetLoopTaskInfo(row->id)) {
        return task->m_count != Msg::kClaimedProgress && task->m_count >= cond->Count ? 1 : 0;
    }
    return TaskCondChecker::GetTaskProgress(row->CondId) >= cond->Count ? 1 : 0;
}

int32_t CheckLoopActivityTaskByShowId(int32_t showId)
{
    const std::optional<int32_t> loop = Loop();
    // A showId of 0 is how GetLoopActivityShowId reports that the window has no such page.
    if (showId == 0 || !loop) {
        return 0;
    }
    for (const Row<DBConfig::LoopActivityTask> row : DBConfig::LoopActivityTask::All()) {
        if (row->LoopId == *loop && row->ShowId == showId && CheckLoopActivtyOneTask(row) > 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckLoopActivityTask(const SValue& para)
{
    return TaskOfWindow(para, kNormalLoopActivity);
}

int32_t CheckLoopActivityTask1(const SValue& para)
{
    return TaskOfWindow(para, kLoopActivityMaster);
}

int32_t CheckLoopActivityTask2(const SValue& para)
{
    return TaskOfWindow(para, kLoopActivityWeapon);
}

int32_t CheckLoopActivityOneExchange(int32_t exchangeId)
{
    const Row<DBConfig::LoopActivityExchange> row = DBConfig::LoopActivityExchange::Get(exchangeId);
    if (!row) {
        return 0;
    }
    const NetLoopActivity& loop = NetLoopActivity::sharedInstance();
    // A limit of 0 or less means no limit. With a limit of 3, the third exchange puts the point
    // out.
    if (row->LimitNum > 0 && loop.GetLoopActivityExchangeCount(exchangeId) >= row->LimitNum) {
        return 0;
    }
    // Unlock looks at what exchanges have already cost, not at what the player holds: a pair of
    // 101 and 50 asks that 50 of item 101 have been spent. The cost below is checked against what
    // the player has now.
    const bool unlocked = EveryPair(row->Unlock, [&](int32_t counter, int32_t need) {
        return loop.GetLoopActivityExchangeItemCount(counter) >= need;
    });
    const bool affordable = EveryPair(
        row->CostItem, [](int32_t item, int32_t count) { return CommonUtils::CheckResEnough(item, count, false); });
    return unlocked && affordable ? 1 : 0;
}

int32_t CheckLoopActivityExchange(const SValue& para)
{
    const std::optional<int32_t> loop = Loop();
    if (!loop) {
        return 0;
    }
    const std::optional<int32_t> page = BoundPage(para);
    for (const Row<DBConfig::LoopActivityExchange> row : DBConfig::LoopActivityExchange::All()) {
        // With no page bound, the exchanges of all the loop's pages count.
        if (row->LoopId == *loop && (!page || row->ShowId == *page) && CheckLoopActivityOneExchange(row->id) >= 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckLoopActivityBox(const SValue& para)
{
    NetLoopActivity& loop = NetLoopActivity::sharedInstance();
    const Msg::G2U_LoopActivityBoxInfo& record = loop.loopActivityBoxInfo();
    const Row<DBConfig::LoopActivityBox> box = loop.GetLoopActivityBox(BoundPage(para).value_or(0));
    // A single cost item in hand is enough to light the point.
    if (box && CommonUtils::GetItemNum(box->CostItem) > 0) {
        return 1;
    }
    // The big reward keeps the point lit without any items, from the opening that finds it until
    // the claim clears the flag.
    return record.m_bigReward ? 1 : 0;
}

int32_t CheckLoopActivityGacha(int32_t showId)
{
    const std::optional<int32_t> loop = Loop();
    if (!loop) {
        return 0;
    }
    for (const Row<DBConfig::LoopActivityGacha> row : DBConfig::LoopActivityGacha::All()) {
        if (row->LoopId != *loop || row->ShowId != showId) {
            continue;
        }
        for (const int32_t id : row->GachaId) {
            const Row<DBConfig::Gacha> gacha = DBConfig::Gacha::Get(id);
            // Any one of the three tests is enough: the gacha's own check, or the items of either
            // replacement cost. An id with no gacha row is passed over.
            if (gacha && (CheckGacha(gacha) > 0 || CheckGachaItemCostOne(gacha->Replace1) > 0 ||
                          CheckGachaItemCostOne(gacha->Replace2) > 0)) {
                return 1;
            }
        }
    }
    return 0;
}

int32_t CheckLoopActivityGachaOneTotal(Row<DBConfig::LoopActivityGachatotal> row)
{
    // Asking adds an empty record for a gacha that has none, which is why a const manager would
    // not do here.
    const Msg::LoopActivityGacha& record = NetLoopActivity::sharedInstance().GetTotalInfo(row->GachaId);
    // With a mask of 5, index 2 shifts it to 2, whose low bit is 0, so that milestone is
    // unclaimed; index 3 shifts it to 1, so that one is claimed. The draws must also have reached
    // NeedTotal.
    return record.m_count >= row->NeedTotal && (Engine::ShiftRight(record.m_reward, row->Index - 1) & 1) == 0 ? 1 : 0;
}

int32_t CheckLoopActivityGachaTotal(int32_t showId)
{
    const std::optional<int32_t> loop = Loop();
    if (!loop) {
        return 0;
    }
    for (const Row<DBConfig::LoopActivityGachatotal> row : DBConfig::LoopActivityGachatotal::All()) {
        // Milestones of other loops are skipped, even where their gacha has enough draws.
        if (row->LoopId == *loop && row->Showid == showId && CheckLoopActivityGachaOneTotal(row) > 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckAllLoopActivityGacha(const SValue& /*para*/)
{
    // Whatever is bound is ignored: the page is found from the window, for this check and the two
    // after it.
    return GachaOfWindow(kNormalLoopActivity);
}

int32_t CheckAllLoopActivityGacha1(const SValue& /*para*/)
{
    return GachaOfWindow(kLoopActivityMaster);
}

int32_t CheckAllLoopActivityGacha2(const SValue& /*para*/)
{
    return GachaOfWindow(kLoopActivityWeapon);
}

int32_t CheckLoopActivityGiftByShowId(int32_t showId)
{
    const std::optional<int32_t> loop = Loop();
    if (!loop) {
        return 0;
    }
    for (const Row<DBConfig::LoopActivityShop> row : DBConfig::LoopActivityShop::All()) {
        if (row->LoopId != *loop || row->ShowId != showId) {
            continue;
        }
        const Row<DBConfig::Shop> goods = DBConfig::Shop::Get(row->ShopId);
        // The shop row only points to its goods, which CheckShopGoods judges; a ShopId without
        // goods is passed over.
        if (goods && CheckShopGoods(goods) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckLoopActivityGiftFree(const SValue& para)
{
    // Uses a bound page if there is one, unlike the two checks below, which go by their window
    // alone. A missing loop is dealt with in the called function.
    return CheckLoopActivityGiftByShowId(
        BoundPage(para).value_or(GetLoopActivityShowId(kNormalLoopActivity, kLoopShop)));
}

int32_t CheckLoopActivityGiftFree1(const SValue& /*para*/)
{
    return GiftOfWindow(kLoopActivityMaster);
}

int32_t CheckLoopActivityGiftFree2(const SValue& /*para*/)
{
    return GiftOfWindow(kLoopActivityWeapon);
}

int32_t GetLoopActivityTrailReward(int32_t showId)
{
    const std::optional<int32_t> loop = Loop();
    if (!loop) {
        return 0;
    }
    const NetStage& stages = NetStage::sharedInstance();
    for (const Row<DBConfig::LoopActivityGacha> row : DBConfig::LoopActivityGacha::All()) {
        if (row->LoopId != *loop || row->ShowId != showId) {
            continue;
        }
        for (const int32_t id : row->GachaId) {
            const Row<DBConfig::Gacha> gacha = DBConfig::Gacha::Get(id);
            // Lit while a trial stage's reward has not been taken; whether the player can beat the
            // stage is not asked. One such gacha on the page is enough.
            if (gacha && !stages.IsGetTrialStageReward(gacha->TrialLevel)) {
                return 1;
            }
        }
    }
    return 0;
}

int32_t CheckLoopActivityTrial1(const SValue& /*para*/)
{
    // Trial stages hang on the gachas, so the window's gacha page is the one searched.
    return GetLoopActivityTrailReward(GetLoopActivityShowId(kLoopActivityMaster, kLoopGacha));
}

int32_t CheckLoopActivityTrial2(const SValue& /*para*/)
{
    return GetLoopActivityTrailReward(GetLoopActivityShowId(kLoopActivityWeapon, kLoopGacha));
}

} // namespace TansyGame::RedPointChecks
