#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/features/tasks/FundSteps.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>
#include <tuple>

namespace DBConfig {
class Activity;
class ActivityFundList;
class ActivityTask;
class ActivityTv;
class ActivityTvTotal;
} // namespace DBConfig

namespace TansyGame {

class Networker;

namespace Msg {
struct ActivityFundCondInfo;
struct ActivityFundInfo;
struct ActivityInfo;
struct ActivityShopGoodsInfo;
struct ActivityTaskInfo;
struct G2U_ActivityChange;
struct G2U_ActivityFundBuyResult;
struct G2U_ActivityFundCondInfoChange;
struct G2U_ActivityFundInfo;
struct G2U_ActivityFundRewardResult;
struct G2U_ActivityInfo;
struct G2U_ActivityRemove;
struct G2U_ActivityShopBuyResult;
struct G2U_ActivityShopInfo;
struct G2U_ActivitySignInGetResult;
struct G2U_ActivitySignInInfo;
struct G2U_ActivityTaskGetResult;
struct G2U_ActivityTaskInfo;
struct G2U_ActivityTaskInfoChange;
struct G2U_ActivityTaskTotalGetResult;
struct G2U_ActivityTvInfo;
struct G2U_ActivityTvRewardResult;
struct G2U_MonthlyCardInfo;
struct G2U_MonthlyCardBuyResult;
} // namespace Msg

/// The tasks of one activity, and which of its cumulative rewards are claimed.
struct ActivityTaskInfos {
    int32_t type = 0;
    int32_t id = 0;
    /// The `Activity` row; 0 when the activity was not running.
    int32_t cfgId = 0;
    OrvenKit::Dictionary<int32_t, bool> taskTotalRewards;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::ActivityTaskInfo>> tasks;
};

/// The goods bought in one activity's shop.
struct ActivityShopInfos {
    int32_t type = 0;
    int32_t id = 0;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::ActivityShopGoodsInfo>> shopGoodsInfos;
};

/// The timed activities: scheduled by the server or counted from the day the player began. Within them the player
/// claims tasks and their cumulative rewards, signs in, buys from the shop, claims fund steps and advert rewards.
///
/// An activity's records are found by its start type and its running id.
class NetActivityManager final : public OrvenKit::Singleton<NetActivityManager> {
public:
    /// The `MonthlyCard` rows that the shops and the videos ask after: the adventurer's card and the supply card.
    static constexpr int32_t kAdventurersCard = 2;
    static constexpr int32_t kSupplyCard = 4;
    /// What a refused purchase of a card logs: with the refusal's words, or as an error with a result that names none.
    static constexpr std::string_view kCardRefusedLine = "购买月卡失败：{0}";
    /// The error of an activity's snapshot that lists a task twice, with the task's row; the first is kept.
    static constexpr std::string_view kRepeatedTaskLine = "为啥会有重复的活动task id:{0}";

    /// Called at the start of every login.
    void Init();

    void RequestActivityTaskGet(int32_t type, int32_t activityCfgId, int32_t cfgId);
    void RequestActivityTaskTotalGet(int32_t type, int32_t activityCfgId, int32_t cfgId);
    void RequestActivitySignInGet(int32_t type, int32_t activityCfgId, int32_t cfgId);
    void RequestActivityShopBuy(int32_t type, int32_t activityCfgId, int32_t cfgId);
    /// `cfgId` is an `ActivityFundList` row.
    void RequestFundReward(int32_t cfgId);
    void RequestTvReward(int32_t type, int32_t activityId, int32_t cfgId);
    /// Buys the `MonthlyCard` row `id`; no window offers it yet.
    void RequestMonthlyCardBuy(int32_t id);

    int32_t GetActivityId(int32_t cfgId) const;
    const Msg::ActivityInfo* GetActivityInfoByCfgId(int32_t cfgId) const;
    bool CheckActivityIsActive(int32_t cfgId) const;
    int32_t GetActivityBeginTime(int32_t cfgId) const;
    int32_t GetActivityEndTime(int32_t cfgId) const;
    /// Negative once the activity is over.
    int32_t GetActivityTimeLeft(int32_t cfgId) const;
    /// -1 once claimed.
    int32_t GetActivityTaskProgress(Row<DBConfig::ActivityTask> row) const;
    int32_t GetActivityTaskTotalProgress(int32_t activityId) const;
    bool CheckActivityTaskTotalReceive(int32_t activityId, int32_t cfgId) const;
    const Msg::G2U_ActivitySignInInfo* GetActivitySignInInfo(int32_t activityId) const;
    const Msg::ActivityShopGoodsInfo* GetActivityShopGoods(int32_t type, int32_t activityId,
                                                           int32_t shopGoodsCfgId) const;
    /// How many of the goods `shopGoodsCfgId` of the activity's shop the player has bought, in the running instance of
    /// an activity that the server schedules; 0 without a record of them.
    int32_t TimesBought(const DBConfig::Activity& activity, int32_t shopGoodsCfgId) const;
    bool CheckIsReceivedFund(int32_t cid, int32_t index) const;
    int32_t GetFundProgress(int32_t fundId) const;
    const Engine::Shared<Msg::G2U_ActivityTvInfo>& tvInfo() const { return m_TvInfo; }
    /// The current band of advert days: its length, the days counted in it, and its reward row.
    std::tuple<int32_t, int32_t, Row<DBConfig::ActivityTvTotal>> GetLoopDay(Row<DBConfig::ActivityTv> tvCfg) const;
    /// Whole seconds left on the player's monthly card `id`, never below 0; 0 without the card.
    int32_t GetMonthCardLeftTime(int32_t id) const;
    /// An activity's `StartType`: on the server's schedule, or at its days since the role was made.
    static constexpr int32_t kStartedByServer = 0;
    static constexpr int32_t kStartedWithTheRole = 1;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TheNextDay();
    ActivityTaskInfos* FindTasks(int32_t id, int32_t type);
    ActivityTaskInfos& AddTasks(int32_t id, int32_t type);

    void OnActivityInfo(const Msg::G2U_ActivityInfo& msg);
    void OnActivityChange(const Msg::G2U_ActivityChange& msg);
    void OnActivityTaskInfo(const Msg::G2U_ActivityTaskInfo& msg);
    void OnActivityTaskInfoChange(const Msg::G2U_ActivityTaskInfoChange& msg);
    void OnActivityTaskGetResult(const Msg::G2U_ActivityTaskGetResult& msg);
    void OnActivityTaskTotalGetResult(const Msg::G2U_ActivityTaskTotalGetResult& msg);
    void OnActivitySignInInfo(const Engine::Shared<Msg::G2U_ActivitySignInInfo>& msg);
    void OnActivitySignInGetResult(const Msg::G2U_ActivitySignInGetResult& msg);
    void OnActivityShopInfo(const Msg::G2U_ActivityShopInfo& msg);
    void OnActivityRemove(const Msg::G2U_ActivityRemove& msg);
    void OnActivityShopBuyResult(const Msg::G2U_ActivityShopBuyResult& msg);
    void OnActivityFundInfo(const Msg::G2U_ActivityFundInfo& msg);
    void OnActivityFundCondInfoChange(const Msg::G2U_ActivityFundCondInfoChange& msg);
    void OnActivityFundRewardResult(const Msg::G2U_ActivityFundRewardResult& msg);
    void OnActivityFundBuyResult(const Msg::G2U_ActivityFundBuyResult& msg);
    void OnActivityTvInfo(const Engine::Shared<Msg::G2U_ActivityTvInfo>& msg);
    void OnActivityTvRewardResult(const Msg::G2U_ActivityTvRewardResult& msg);
    void OnMonthlyCardInfo(const Msg::G2U_MonthlyCardInfo& msg);
    void OnMonthlyCardBuyResult(const Msg::G2U_MonthlyCardBuyResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::ActivityInfo>> m_ActivityInfos;
    OrvenKit::List<Engine::Shared<ActivityTaskInfos>> m_ActivityTaskInfos;
    OrvenKit::List<Engine::Shared<Msg::G2U_ActivitySignInInfo>> m_ActivitySignInfos;
    OrvenKit::List<Engine::Shared<ActivityShopInfos>> m_ActivityShopInfos;
    FundSteps<Msg::ActivityFundInfo, Msg::ActivityFundCondInfo, DBConfig::ActivityFundList> m_funds;
    Engine::Shared<Msg::G2U_ActivityTvInfo> m_TvInfo;
    /// Card to its end, server time in seconds.
    OrvenKit::Dictionary<int32_t, int32_t> m_MonthlyCards;
    Engine::Subscription m_theNextDay;
};

} // namespace TansyGame
