/*
 * Keeps the activities the server has announced, works out when each begins and ends, and sends
 * the player's claims and purchases. Callers name an activity by its Activity row, while the
 * server names a running one by its own id; GetActivityId translates before a request goes out.
 * StartType decides where the times come from: the server's record, or the day the role was made.
 * OnActivityInfo replaces the whole set, and later changes and removals edit it and have the
 * unlocks checked again. Init must empty all of this at login, so that nothing of an earlier role
 * remains.
 */
#include "game/features/activities/NetActivityManager.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityFundList.h"
#include "game/tables/activities/ActivityFund.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

void NetActivityManager::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    // One registration covers the handlers of every activity kind, including those for adverts,
    // cards and funds. A new handler has to be added to this list to be called.
    m_Reg.Bind(this, &NetActivityManager::OnActivityInfo, &NetActivityManager::OnActivityChange,
               &NetActivityManager::OnActivityTaskInfo, &NetActivityManager::OnActivityTaskInfoChange,
               &NetActivityManager::OnActivityTaskGetResult, &NetActivityManager::OnActivityTaskTotalGetResult,
               &NetActivityManager::OnActivitySignInInfo, &NetActivityManager::OnActivitySignInGetResult,
               &NetActivityManager::OnActivityShopInfo, &NetActivityManager::OnActivityRemove,
               &NetActivityManager::OnActivityShopBuyResult, &NetActivityManager::OnActivityFundInfo,
               &NetActivityManager::OnActivityFundCondInfoChange, &NetActivityManager::OnActivityFundRewardResult,
               &NetActivityManager::OnActivityFundBuyResult, &NetActivityManager::OnActivityTvInfo,
               &NetActivityManager::OnActivityTvRewardResult, &NetActivityManager::OnMonthlyCardInfo,
               &NetActivityManager::OnMonthlyCardBuyResult);
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetActivityManager::TheNextDay);
}

void NetActivityManager::OnUninitialize()
{
    // The handlers and the day signal are released before the network pointer is cleared.
    m_Reg.Dispose();
    m_theNextDay.Reset();
    m_Net = nullptr;
}

void NetActivityManager::Init()
{
    m_ActivityInfos.Clear();
    m_ActivityShopInfos.Clear();
    m_ActivityTaskInfos.Clear();
    m_ActivitySignInfos.Clear();
    m_funds.Clear();
    m_MonthlyCards.Clear();
    // The advert record is zeroed in place rather than dropped, so whoever shares it through
    // tvInfo() sees the zeros as well.
    if (m_TvInfo) {
        m_TvInfo->m_count = 0;
        m_TvInfo->m_time = 0;
        m_TvInfo->m_days = 0;
    }
}

void NetActivityManager::TheNextDay()
{
    if (m_TvInfo) {
        // Only the day's count starts again; the time of the last advert and the counted days
        // carry over.
        m_TvInfo->m_count = 0;
    }
}

// Requests.

namespace {

// The claim messages have the same three fields, so one template fills them all. The id must
// already be the running id, which the callers get from GetActivityId.
template <class Request>
void SendClaim(int32_t type, int32_t id, int32_t cfgId)
{
    typename Request::Fields fields;
    fields.type = type;
    fields.id = id;
    fields.cfgId = cfgId;
    Send<Request>(std::move(fields));
}

} // namespace

void NetActivityManager::RequestActivityTaskGet(int32_t type, int32_t activityCfgId, int32_t cfgId)
{
    SendClaim<Msg::U2G_ActivityTaskGet>(type, GetActivityId(activityCfgId), cfgId);
}

void NetActivityManager::RequestActivityTaskTotalGet(int32_t type, int32_t activityCfgId, int32_t cfgId)
{
    SendClaim<Msg::U2G_ActivityTaskTotalGet>(type, GetActivityId(activityCfgId), cfgId);
}

void NetActivityManager::RequestActivitySignInGet(int32_t type, int32_t activityCfgId, int32_t cfgId)
{
    SendClaim<Msg::U2G_ActivitySignInGet>(type, GetActivityId(activityCfgId), cfgId);
}

void NetActivityManager::RequestActivityShopBuy(int32_t type, int32_t activityCfgId, int32_t cfgId)
{
    // Each request buys a single piece. The log line below records the activity's table row, not
    // the running id sent here.
    Send<Msg::U2G_ActivityShopBuy>({.type = type, .id = GetActivityId(activityCfgId), .cfgId = cfgId, .count = 1});
    ULogFile::sharedInstance().Log("acitity gift buy type:{0}, id :{1}, cfgId:{2}", type, activityCfgId, cfgId);
}

void NetActivityManager::RequestFundReward(int32_t cfgId)
{
    // The step leads to its fund and the fund to its activity, whose StartType the request needs.
    // A missing row at any link leaves the activity null, and nothing is sent.
    const Row<DBConfig::ActivityFundList> step = DBConfig::ActivityFundList::Get(cfgId);
    const Row<DBConfig::ActivityFund> fund = step ? DBConfig::ActivityFund::Get(step->FundId) : nullptr;
    const Row<DBConfig::Activity> activity = fund ? DBConfig::Activity::Get(fund->ActivityId) : nullptr;
    if (!activity) {
        return;
    }
    SendClaim<Msg::U2G_ActivityFundReward>(activity->StartType, GetActivityId(fund->ActivityId), cfgId);
}

void NetActivityManager::RequestTvReward(int32_t type, int32_t activityId, int32_t cfgId)
{
    SendClaim<Msg::U2G_ActivityTvReward>(type, GetActivityId(activityId), cfgId);
}

// Queries.

int32_t NetActivityManager::GetActivityId(int32_t cfgId) const
{
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(cfgId);
    // An activity counted from the role's creation has no server instance, so its row id serves as
    // its id. The same id is the fallback when a scheduled activity is not running.
    if (activity && activity->StartType == kStartedWithTheRole) {
        return cfgId;
    }
    const Msg::ActivityInfo* info = GetActivityInfoByCfgId(cfgId);
    return info != nullptr ? info->m_id : cfgId;
}

int32_t NetActivityManager::TimesBought(const DBConfig::Activity& activity, int32_t shopGoodsCfgId) const
{
    // Purchases are recorded under the running id, so a scheduled activity is looked up by that.
    // If it is not running, the row id is used, and no record found means 0.
    int32_t instance = activity.id;
    if (activity.StartType == kStartedByServer) {
        if (const Msg::ActivityInfo* running = GetActivityInfoByCfgId(activity.id)) {
            instance = running->m_id;
        }
    }
    const Msg::ActivityShopGoodsInfo* record = GetActivityShopGoods(activity.StartType, instance, shopGoodsCfgId);
    return record ? int32_t{record->m_buyCount} : 0;
}

const Msg::ActivityInfo* NetActivityManager::GetActivityInfoByCfgId(int32_t cfgId) const
{
    // The dictionary is keyed by running id, so finding a row takes a walk over the values. The
    // pointer returned belongs to the stored entry: do not keep it across a message that replaces
    // or removes activities, or across Init.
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
    // The begin is included and the end is not: an activity from 100 to 200 is active at 100 and
    // no longer at 200. One without a record has 0 for both and is never active.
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
        // StartDay counts from 1, the creation day, hence the day taken off at the end. StartDay 3
        // with StartTime 36000 begins two days and 36000 seconds after the zero time of the
        // creation day.
        return GameTime::GetZeroTimeStamp(created) + activity->StartDay * GameTime::DAY_SECONDS + activity->StartTime -
               GameTime::DAY_SECONDS;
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
    // Any other start type has no end, so 0 is returned and CheckActivityIsActive is false for it.
    return 0;
}

int32_t NetActivityManager::GetActivityTimeLeft(int32_t cfgId) const
{
    // With no known end this is 0 minus the server time, a large negative number, so test for
    // above 0 rather than for not 0.
    return GetActivityEndTime(cfgId) - GameTime::GetServerTime(true);
}

// Running activities.

void NetActivityManager::OnActivityInfo(const Msg::G2U_ActivityInfo& msg)
{
    // The message is the full list: an activity missing from it is no longer running.
    m_ActivityInfos.Clear();
    for (const Shared<Msg::ActivityInfo>& info : msg.m_list) {
        m_ActivityInfos.Set(info->m_id, info);
    }
}

void NetActivityManager::OnActivityChange(const Msg::G2U_ActivityChange& msg)
{
    if (!msg.m_info) {
        return;
    }
    // A known activity is overwritten in place, so pointers and shared references to its record
    // stay valid and show the new values. An unknown one is added.
    if (Shared<Msg::ActivityInfo>* stored = m_ActivityInfos.Find(msg.m_info->m_id)) {
        **stored = *msg.m_info;
    } else {
        m_ActivityInfos.Add(msg.m_info->m_id, msg.m_info);
    }
    // Menu conditions can depend on an activity being active, so they are checked after the record
    // is stored.
    UnlockManager::sharedInstance().CheckSystemUnlock();
}

void NetActivityManager::OnActivityRemove(const Msg::G2U_ActivityRemove& msg)
{
    m_ActivityInfos.Remove(msg.m_id);
    UnlockManager::sharedInstance().CheckSystemUnlock();
}

} // namespace TansyGame
