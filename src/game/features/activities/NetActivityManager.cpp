#include "game/features/activities/NetActivityManager.h"

#include "game/features/player/NetPlayer.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/TaskCondChecker.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/Networker.h"
#include "game/shell/GameTime.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityFundList.h"
#include "game/tables/ActivityTv.h"
#include "game/tables/ActivityTvTotal.h"
#include "game/tables/activities/ActivityFund.h"
#include "game/tables/activities/ActivityTask.h"
#include "game/tables/activities/ActivityTaskTotal.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/SFX.h"
#include "game/units/PlayerData.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

constexpr int32_t kStartedByServer = 0;
constexpr int32_t kStartedWithTheRole = 1;
constexpr int32_t kSecondsInDay = 86400;
constexpr int32_t kBitsOfTotals = 32;
constexpr int32_t kBitsOfFund = 64;
constexpr int32_t kTipFundBought = 1010305;
constexpr int8_t kTvTipNotLogged = -3;

constexpr int32_t kTipsOfRefusedTask[] = {1010008, 1010013, 1010010, 1010009, 1010011};
constexpr int32_t kTipsOfRefusedSignIn[] = {1010012, 1010013, 1010014, 1010015, 1010016};
constexpr int32_t kTipsOfRefusedPurchase[] = {1010057, 1010052, 1010048, 1010047, 1010055, 1010060};
constexpr int32_t kTipsOfRefusedFund[] = {1010149, 1010148, 1010150, 1010151, 1010152, 1010153};
constexpr int32_t kTipsOfRefusedTv[] = {1010122, 1010148, 1010163, 1000066, 1010152};

template <size_t N>
void ShowRefusal(int8_t result, const int32_t (&tips)[N], bool isLog)
{
    if (result < 0 && -result <= static_cast<int32_t>(N)) {
        CommonUtils::ShowTips(tips[-result - 1], isLog);
    }
}

} // namespace

void NetActivityManager::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetActivityManager::OnReceive_ActivityInfo, &NetActivityManager::OnReceive_ActivityInfoChange,
               &NetActivityManager::OnReceive_ActivityTaskInfo, &NetActivityManager::OnReceive_ActivityTaskInfoChange,
               &NetActivityManager::OnReceive_ActivityTaskGet, &NetActivityManager::OnReceive_ActivityTaskTotalGet,
               &NetActivityManager::OnReceive_ActivitySignInInfo, &NetActivityManager::OnReceive_ActivitySignInGet,
               &NetActivityManager::OnReceive_ActivityShopInfo, &NetActivityManager::OnReceive_ActivityRemove,
               &NetActivityManager::OnReceive_ActivityShopBuy, &NetActivityManager::OnReceive_FundInfo,
               &NetActivityManager::OnReceive_ActivityFundCondInfoChange,
               &NetActivityManager::OnReceive_FundRewardResult, &NetActivityManager::OnReceive_FundBuyResult,
               &NetActivityManager::OnReceive_ActivityTvInfo, &NetActivityManager::OnReceive_ActivityTvRewardResult,
               &NetActivityManager::OnReceive_MonthlyCardInfo);
    Sig().Main.TheNextDay.Add(this, &NetActivityManager::TheNextDay);
}

void NetActivityManager::OnUninitialize()
{
    m_Reg.Dispose();
    Sig().Main.TheNextDay.Remove(this, &NetActivityManager::TheNextDay);
    m_Net = nullptr;
}

void NetActivityManager::Init()
{
    m_ActivityInfos.Clear();
    m_ActivityShopInfos.Clear();
    m_ActivityTaskInfos.Clear();
    m_ActivitySignInfos.Clear();
    m_FundInfo.Clear();
    m_FundCondInfo.Clear();
    m_MonthlyCards.Clear();
    if (m_TvInfo) {
        m_TvInfo->m_count = 0;
        m_TvInfo->m_time = 0;
        m_TvInfo->m_days = 0;
    }
}

void NetActivityManager::TheNextDay()
{
    if (m_TvInfo) {
        m_TvInfo->m_count = 0;
    }
}

// Requests.

namespace {

template <class Request>
void SendClaim(Networker& net, int32_t type, int32_t id, int32_t cfgId)
{
    auto& request = Request::sharedInstance();
    request.m_type = static_cast<int8_t>(type);
    request.m_id = id;
    request.m_cfgId = cfgId;
    net.SendMessage(request);
}

} // namespace

void NetActivityManager::RequestActivityTaskGet(int32_t type, int32_t activityCfgId, int32_t cfgId)
{
    SendClaim<Msg::U2G_ActivityTaskGet>(*m_Net, type, GetActivityId(activityCfgId), cfgId);
}

void NetActivityManager::RequestActivityTaskTotalGet(int32_t type, int32_t activityCfgId, int32_t cfgId)
{
    SendClaim<Msg::U2G_ActivityTaskTotalGet>(*m_Net, type, GetActivityId(activityCfgId), cfgId);
}

void NetActivityManager::RequestActivitySignInGet(int32_t type, int32_t activityCfgId, int32_t cfgId)
{
    SendClaim<Msg::U2G_ActivitySignInGet>(*m_Net, type, GetActivityId(activityCfgId), cfgId);
}

void NetActivityManager::RequestActivityShopBuy(int32_t type, int32_t activityCfgId, int32_t cfgId)
{
    Msg::U2G_ActivityShopBuy::sharedInstance().m_count = 1;
    SendClaim<Msg::U2G_ActivityShopBuy>(*m_Net, type, GetActivityId(activityCfgId), cfgId);
    ULogFile::sharedInstance().Log("acitity gift buy type:{0}, id :{1}, cfgId:{2}", type, activityCfgId, cfgId);
}

void NetActivityManager::RequestFundReward(int32_t cfgId)
{
    const Row<DBConfig::ActivityFundList> step = DBConfig::ActivityFundList::Get(cfgId);
    const Row<DBConfig::ActivityFund> fund = step ? DBConfig::ActivityFund::Get(step->FundId) : nullptr;
    const Row<DBConfig::Activity> activity = fund ? DBConfig::Activity::Get(fund->ActivityId) : nullptr;
    if (!activity) {
        return;
    }
    SendClaim<Msg::U2G_ActivityFundReward>(*m_Net, activity->StartType, GetActivityId(fund->ActivityId), cfgId);
}

void NetActivityManager::RequestTvReward(int32_t type, int32_t activityId, int32_t cfgId)
{
    SendClaim<Msg::U2G_ActivityTvReward>(*m_Net, type, GetActivityId(activityId), cfgId);
}

// Queries.

int32_t NetActivityManager::GetActivityId(int32_t cfgId) const
{
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(cfgId);
    if (activity && activity->StartType == kStartedWithTheRole) {
        return cfgId;
    }
    const Msg::ActivityInfo* info = GetActivityInfoByCfgId(cfgId);
    return info != nullptr ? info->m_id : cfgId;
}

const Msg::ActivityInfo* NetActivityManager::GetActivityInfoByCfgId(int32_t cfgId) const
{
    for (const auto& [id, info] : m_ActivityInfos) {
        if (info->m_cfgId == cfgId) {
            return info.get();
        }
    }
    return nullptr;
}

bool NetActivityManager::CheckActivityIsActive(int32_t cfgId) const
{
    if (!DBConfig::Activity::Get(cfgId)) {
        return false;
    }
    const int32_t now = GameTime::GetServerTime(true);
    return GetActivityBeginTime(cfgId) <= now && now < GetActivityEndTime(cfgId);
}

int32_t NetActivityManager::GetActivityBeginTime(int32_t cfgId) const
{
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(cfgId);
    if (!activity) {
        return 0;
    }
    if (activity->StartType != kStartedByServer) {
        const int32_t created = NetPlayer::sharedInstance().playerData().createRoleTime;
        return GameTime::GetZeroTimeStamp(created) + activity->StartDay * kSecondsInDay + activity->StartTime -
               kSecondsInDay;
    }
    const Msg::ActivityInfo* info = GetActivityInfoByCfgId(cfgId);
    return info != nullptr ? info->m_beginTime : 0;
}

int32_t NetActivityManager::GetActivityEndTime(int32_t cfgId) const
{
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(cfgId);
    if (!activity) {
        return 0;
    }
    if (activity->StartType == kStartedWithTheRole) {
        return GetActivityBeginTime(cfgId) + activity->DurationTime;
    }
    if (activity->StartType == kStartedByServer) {
        const Msg::ActivityInfo* info = GetActivityInfoByCfgId(cfgId);
        return info != nullptr ? info->m_endTime : 0;
    }
    return 0;
}

int32_t NetActivityManager::GetActivityTimeLeft(int32_t cfgId) const
{
    return GetActivityEndTime(cfgId) - GameTime::GetServerTime(true);
}

int32_t NetActivityManager::GetActivityTaskProgress(Row<DBConfig::ActivityTask> row) const
{
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id != row->ActivityId) {
            continue;
        }
        if (const Shared<Msg::ActivityTaskInfo>* task = record->tasks.Find(row->id)) {
            return (*task)->m_count;
        }
    }
    return TaskCondChecker::GetTaskProgress(row->CondId);
}

int32_t NetActivityManager::GetActivityTaskTotalProgress(int32_t activityId) const
{
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id != activityId) {
            continue;
        }
        int32_t total = 0;
        for (const auto& [cfgId, task] : record->tasks) {
            if (task->m_count == -1) {
                if (const Row<DBConfig::ActivityTask> row = DBConfig::ActivityTask::Get(cfgId)) {
                    total += row->Total;
                }
            }
        }
        return total;
    }
    return 0;
}

bool NetActivityManager::CheckActivityTaskTotalReceive(int32_t activityId, int32_t cfgId) const
{
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id == activityId) {
            const bool* claimed = record->taskTotalRewards.Find(cfgId);
            return claimed != nullptr && *claimed;
        }
    }
    return false;
}

const Msg::G2U_ActivitySignInInfo* NetActivityManager::GetActivitySignInInfo(int32_t activityId) const
{
    for (const Shared<Msg::G2U_ActivitySignInInfo>& info : m_ActivitySignInfos) {
        if (info->m_id == activityId) {
            return info.get();
        }
    }
    return nullptr;
}

const Msg::ActivityShopGoodsInfo* NetActivityManager::GetActivityShopGoods(int32_t type, int32_t activityId,
                                                                           int32_t shopGoodsCfgId) const
{
    for (const Shared<ActivityShopInfos>& shop : m_ActivityShopInfos) {
        if (shop->id != activityId || shop->type != type) {
            continue;
        }
        if (const Shared<Msg::ActivityShopGoodsInfo>* goods = shop->shopGoodsInfos.Find(shopGoodsCfgId)) {
            return goods->get();
        }
    }
    return nullptr;
}

bool NetActivityManager::CheckIsReceivedFund(int32_t cid, int32_t index) const
{
    const Shared<Msg::ActivityFundInfo>* fund = m_FundInfo.Find(cid);
    if (fund == nullptr || index < 1 || index > kBitsOfFund) {
        return false;
    }
    return ((static_cast<uint64_t>((*fund)->m_reward) >> (index - 1)) & 1U) != 0;
}

int32_t NetActivityManager::GetFundProgress(int32_t fundId) const
{
    if (const Shared<Msg::ActivityFundCondInfo>* cond = m_FundCondInfo.Find(fundId)) {
        return (*cond)->m_count;
    }
    const Row<DBConfig::ActivityFundList> step = DBConfig::ActivityFundList::Get(fundId);
    return step ? TaskCondChecker::GetTaskProgress(step->CondId) : 0;
}

std::tuple<int32_t, int32_t, Row<DBConfig::ActivityTvTotal>>
NetActivityManager::GetLoopDay(Row<DBConfig::ActivityTv> tvCfg) const
{
    const int32_t days = m_TvInfo ? m_TvInfo->m_days : 0;
    int32_t previous = 0;
    int32_t lastRead = 0;
    Row<DBConfig::ActivityTvTotal> lastRow;
    for (const Row<DBConfig::ActivityTvTotal>& band : DBConfig::ActivityTvTotal::All()) {
        lastRead = band->Days;
        lastRow = band;
        if (band->Days > days) {
            if (band->Days != previous) {
                return {band->Days - previous, days - previous, band};
            }
            break;
        }
        previous = band->Days;
    }
    const auto all = DBConfig::ActivityTvTotal::All();
    const Row<DBConfig::ActivityTvTotal> last = all.Count() > 0 ? all[all.Count() - 1] : lastRow;
    const int32_t loop = tvCfg ? tvCfg->LoopDays : 0;
    int32_t counted = days - lastRead;
    if (loop > 0) {
        counted = ((days - lastRead) % loop + loop) % loop;
    } else if (loop == -1) {
        counted = 0;
    }
    return {loop, counted, last};
}

// Running activities.

void NetActivityManager::OnReceive_ActivityInfo(const Msg::G2U_ActivityInfo& msg)
{
    m_ActivityInfos.Clear();
    for (const Shared<Msg::ActivityInfo>& info : msg.m_list) {
        m_ActivityInfos.Set(info->m_id, info);
    }
}

void NetActivityManager::OnReceive_ActivityInfoChange(const Msg::G2U_ActivityChange& msg)
{
    if (!msg.m_info) {
        return;
    }
    if (Shared<Msg::ActivityInfo>* stored = m_ActivityInfos.Find(msg.m_info->m_id)) {
        **stored = *msg.m_info;
    } else {
        m_ActivityInfos.Add(msg.m_info->m_id, msg.m_info);
    }
    UnlockManager::sharedInstance().CheckSystemUnlock();
}

void NetActivityManager::OnReceive_ActivityRemove(const Msg::G2U_ActivityRemove& msg)
{
    m_ActivityInfos.Remove(msg.m_id);
    UnlockManager::sharedInstance().CheckSystemUnlock();
}

// Tasks.

ActivityTaskInfos* NetActivityManager::FindTasks(int32_t id, int32_t type)
{
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id == id && record->type == type) {
            return record.get();
        }
    }
    return nullptr;
}

ActivityTaskInfos& NetActivityManager::AddTasks(int32_t id, int32_t type)
{
    auto record = Engine::MakeShared<ActivityTaskInfos>();
    record->id = id;
    record->type = type;
    m_ActivityTaskInfos.Add(record);
    return *record;
}

void NetActivityManager::OnReceive_ActivityTaskInfo(const Msg::G2U_ActivityTaskInfo& msg)
{
    for (int32_t i = 0; i < m_ActivityTaskInfos.Count(); ++i) {
        if (m_ActivityTaskInfos[i]->id == msg.m_id) {
            m_ActivityTaskInfos.RemoveAt(i);
            break;
        }
    }
    auto record = Engine::MakeShared<ActivityTaskInfos>();
    record->type = msg.m_type;
    record->id = msg.m_id;
    if (const Shared<Msg::ActivityInfo>* running = m_ActivityInfos.Find(msg.m_id)) {
        record->cfgId = (*running)->m_cfgId;
    }
    for (const Shared<Msg::ActivityTaskInfo>& task : msg.m_list) {
        if (record->tasks.ContainsKey(task->m_cfgId)) {
            ULogFile::sharedInstance().LogError("为啥会有重复的活动task id:{0}", task->m_cfgId);
            continue;
        }
        record->tasks.Add(task->m_cfgId, task);
    }
    if (msg.m_list.Count() > 0) {
        if (const Row<DBConfig::ActivityTask> first = DBConfig::ActivityTask::Get(msg.m_list[0]->m_cfgId)) {
            const auto& totals = DBConfig::ActivityTaskTotal::GetTaskTotalByActivityId(first->ActivityId);
            for (int32_t k = 0; k < totals.Count() && k < kBitsOfTotals; ++k) {
                record->taskTotalRewards.Set(totals[k]->id,
                                             ((static_cast<uint32_t>(msg.m_totalReward) >> k) & 1U) != 0);
            }
        }
    }
    m_ActivityTaskInfos.Add(record);
}

void NetActivityManager::OnReceive_ActivityTaskInfoChange(const Msg::G2U_ActivityTaskInfoChange& msg)
{
    if (!msg.m_value) {
        return;
    }
    ActivityTaskInfos* record = FindTasks(msg.m_id, msg.m_type);
    if (record == nullptr) {
        record = &AddTasks(msg.m_id, msg.m_type);
    }
    if (Shared<Msg::ActivityTaskInfo>* task = record->tasks.Find(msg.m_value->m_cfgId)) {
        (*task)->m_count = msg.m_value->m_count;
    } else {
        record->tasks.Add(msg.m_value->m_cfgId, msg.m_value);
    }
}

void NetActivityManager::OnReceive_ActivityTaskGet(const Msg::G2U_ActivityTaskGetResult& msg)
{
    if (msg.m_result != 0) {
        ShowRefusal(msg.m_result, kTipsOfRefusedTask, false);
        return;
    }
    ActivityTaskInfos* record = FindTasks(msg.m_id, msg.m_type);
    if (record == nullptr) {
        record = &AddTasks(msg.m_id, msg.m_type);
        if (const Shared<Msg::ActivityInfo>* running = m_ActivityInfos.Find(msg.m_id)) {
            record->cfgId = (*running)->m_cfgId;
        }
    }
    Shared<Msg::ActivityTaskInfo>& task = record->tasks.GetOrAdd(msg.m_cfgId);
    if (!task) {
        task = Engine::MakeShared<Msg::ActivityTaskInfo>();
        task->m_cfgId = msg.m_cfgId;
    }
    task->m_count = -1;
    Sig().Task.GetTaskReward.emit();
    Sig().Task.GetTaskScore.emit();
}

void NetActivityManager::OnReceive_ActivityTaskTotalGet(const Msg::G2U_ActivityTaskTotalGetResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id == msg.m_id && record->type == msg.m_type) {
            if (bool* claimed = record->taskTotalRewards.Find(msg.m_cfgId)) {
                *claimed = true;
            }
        }
    }
    Sig().Task.GetTaskScore.emit();
}

// Sign-in.

void NetActivityManager::OnReceive_ActivitySignInInfo(const Shared<Msg::G2U_ActivitySignInInfo>& msg)
{
    for (const Shared<Msg::G2U_ActivitySignInInfo>& info : m_ActivitySignInfos) {
        if (info->m_type == msg->m_type && info->m_id == msg->m_id) {
            ULogFile::sharedInstance().LogError("为啥会有多个相同id的签到活动？id{0}", msg->m_id);
            return;
        }
    }
    m_ActivitySignInfos.Add(msg);
}

void NetActivityManager::OnReceive_ActivitySignInGet(const Msg::G2U_ActivitySignInGetResult& msg)
{
    if (msg.m_result != 0) {
        ShowRefusal(msg.m_result, kTipsOfRefusedSignIn, true);
        return;
    }
    const int32_t now = GameTime::GetServerTime(false);
    bool found = false;
    for (const Shared<Msg::G2U_ActivitySignInInfo>& info : m_ActivitySignInfos) {
        if (info->m_id == msg.m_id && info->m_type == msg.m_type) {
            info->m_days = static_cast<uint8_t>(info->m_days + 1);
            info->m_signInTime = now;
            found = true;
        }
    }
    if (!found) {
        auto info = Engine::MakeShared<Msg::G2U_ActivitySignInInfo>();
        info->m_days = 1;
        info->m_id = msg.m_id;
        info->m_type = msg.m_type;
        info->m_signInTime = now;
        m_ActivitySignInfos.Add(info);
    }
    Sig().Activity.ActivitySignInResult.emit();
}

// Shop.

void NetActivityManager::OnReceive_ActivityShopInfo(const Msg::G2U_ActivityShopInfo& msg)
{
    Shared<ActivityShopInfos> shop;
    for (const Shared<ActivityShopInfos>& candidate : m_ActivityShopInfos) {
        if (candidate->type == msg.m_type && candidate->id == msg.m_id) {
            shop = candidate;
            break;
        }
    }
    if (shop) {
        shop->shopGoodsInfos.Clear();
    } else {
        shop = Engine::MakeShared<ActivityShopInfos>();
        shop->type = msg.m_type;
        shop->id = msg.m_id;
        m_ActivityShopInfos.Add(shop);
    }
    for (const Shared<Msg::ActivityShopGoodsInfo>& goods : msg.m_list) {
        shop->shopGoodsInfos.Set(goods->m_cfgId, goods);
    }
}

void NetActivityManager::OnReceive_ActivityShopBuy(const Msg::G2U_ActivityShopBuyResult& msg)
{
    if (msg.m_result != 0) {
        ShowRefusal(msg.m_result, kTipsOfRefusedPurchase, true);
        return;
    }
    Shared<ActivityShopInfos> shop;
    for (const Shared<ActivityShopInfos>& candidate : m_ActivityShopInfos) {
        if (candidate->id == msg.m_id && candidate->type == msg.m_type) {
            shop = candidate;
            break;
        }
    }
    if (!shop) {
        shop = Engine::MakeShared<ActivityShopInfos>();
        shop->id = msg.m_id;
        shop->type = msg.m_type;
        m_ActivityShopInfos.Add(shop);
    }
    Shared<Msg::ActivityShopGoodsInfo>& goods = shop->shopGoodsInfos.GetOrAdd(msg.m_cfgId);
    if (!goods) {
        goods = Engine::MakeShared<Msg::ActivityShopGoodsInfo>();
        goods->m_cfgId = msg.m_cfgId;
    }
    goods->m_buyCount = static_cast<uint8_t>(goods->m_buyCount + 1);
    SFX::PostUI("item_purchase");
    Sig().Activity.ActivityShopGoodsBuyResult.emit();
}

// Funds.

void NetActivityManager::OnReceive_FundInfo(const Msg::G2U_ActivityFundInfo& msg)
{
    if (msg.m_list.Count() == 0) {
        return;
    }
    m_FundInfo.Clear();
    for (const Shared<Msg::ActivityFundInfo>& fund : msg.m_list) {
        m_FundInfo.Set(fund->m_cfgId, fund);
    }
    for (const Shared<Msg::ActivityFundCondInfo>& cond : msg.m_cond) {
        m_FundCondInfo.Set(cond->m_cfgId, cond);
    }
}

void NetActivityManager::OnReceive_ActivityFundCondInfoChange(const Msg::G2U_ActivityFundCondInfoChange& msg)
{
    if (!msg.m_value) {
        return;
    }
    if (Shared<Msg::ActivityFundCondInfo>* cond = m_FundCondInfo.Find(msg.m_value->m_cfgId)) {
        (*cond)->m_count = msg.m_value->m_count;
    } else {
        m_FundCondInfo.Add(msg.m_value->m_cfgId, msg.m_value);
    }
}

void NetActivityManager::OnReceive_FundRewardResult(const Msg::G2U_ActivityFundRewardResult& msg)
{
    if (msg.m_result != 0) {
        ShowRefusal(msg.m_result, kTipsOfRefusedFund, false);
        return;
    }
    const Row<DBConfig::ActivityFundList> step = DBConfig::ActivityFundList::Get(msg.m_cfgId);
    if (!step) {
        return;
    }
    if (step->Index >= 1 && step->Index <= kBitsOfFund) {
        const uint64_t bit = uint64_t{1} << (step->Index - 1);
        Shared<Msg::ActivityFundInfo>& fund = m_FundInfo.GetOrAdd(step->FundId);
        if (!fund) {
            fund = Engine::MakeShared<Msg::ActivityFundInfo>();
            fund->m_cfgId = step->FundId;
        }
        fund->m_reward = static_cast<int64_t>(static_cast<uint64_t>(fund->m_reward) | bit);
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FundGroup);
    Sig().Activity.RefreshFund.emit();
}

void NetActivityManager::OnReceive_FundBuyResult(const Msg::G2U_ActivityFundBuyResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    Shared<Msg::ActivityFundInfo>& fund = m_FundInfo.GetOrAdd(msg.m_cfgId);
    if (!fund) {
        fund = Engine::MakeShared<Msg::ActivityFundInfo>();
        fund->m_cfgId = msg.m_cfgId;
    }
    Sig().Activity.RefreshFund.emit();
    CommonUtils::ShowTips(kTipFundBought, false);
}

// Advert rewards.

void NetActivityManager::OnReceive_ActivityTvInfo(const Shared<Msg::G2U_ActivityTvInfo>& msg)
{
    m_TvInfo = msg;
}

void NetActivityManager::OnReceive_ActivityTvRewardResult(const Msg::G2U_ActivityTvRewardResult& msg)
{
    if (msg.m_result != 0) {
        ShowRefusal(msg.m_result, kTipsOfRefusedTv, msg.m_result != kTvTipNotLogged);
        return;
    }
    if (!m_TvInfo) {
        m_TvInfo = Engine::MakeShared<Msg::G2U_ActivityTvInfo>();
    }
    ++m_TvInfo->m_count;
    m_TvInfo->m_time = GameTime::GetServerTime(false);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::TV);
    Sig().Activity.WatchTVSuccess.emit();
}

// Monthly cards.

int32_t NetActivityManager::GetMonthCardLeftTime(int32_t id) const
{
    const int32_t* end = m_MonthlyCards.Find(id);
    return end ? std::max(*end - GameTime::GetServerTime(false), 0) : 0;
}

void NetActivityManager::OnReceive_MonthlyCardInfo(const Msg::G2U_MonthlyCardInfo& msg)
{
    m_MonthlyCards.Clear();
    for (const Shared<Msg::MonthlyCardInfo>& card : msg.m_list) {
        m_MonthlyCards.Set(card->m_id, card->m_endTime);
    }
    if (NetPlayer::valid()) {
        NetPlayer::sharedInstance().playerData().CaculateMonthlyCardEffect();
    }
}

} // namespace TansyGame
