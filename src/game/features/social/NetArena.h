#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/features/tasks/FundSteps.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace DBConfig {
class ArenaFundList;
class ArenaRank;
class ArenaRobot;
} // namespace DBConfig

namespace OrvenKit {
class Timer;
} // namespace OrvenKit

namespace TansyGame {

class Networker;

namespace Msg {
struct ArenaBaseInfo;
struct ArenaChallengeHistory;
struct ArenaDefendInfo;
struct ArenaFundCondInfo;
struct ArenaFundInfo;
struct ArenaRivalFightInfo;
struct ArenaRivalInfo;
struct ArenaTaskInfo;
struct ArenaTopInfo;
struct G2U_ArenaBaseInfo;
struct G2U_ArenaChallengeBeginFailed;
struct G2U_ArenaChallengeBeginPlayer;
struct G2U_ArenaChallengeBeginRobot;
struct G2U_ArenaChallengeEndResult;
struct G2U_ArenaChallengeHistory;
struct G2U_ArenaDefendInfo;
struct G2U_ArenaFundBuyResult;
struct G2U_ArenaFundCondInfoChange;
struct G2U_ArenaFundInfo;
struct G2U_ArenaFundRewardResult;
struct G2U_ArenaSelectRival;
struct G2U_ArenaSetInfoSet;
struct G2U_ArenaTaskChange;
struct G2U_ArenaTaskInfo;
struct G2U_ArenaTaskRewardResult;
struct G2U_ArenaTopInfo;
struct G2U_ArenaTopReward;
} // namespace Msg

/// A rival's fighting data, which the arena's battle spawns the rival from.
struct ArenaPlayerData {
    /// Unit property id -> total.
    OrvenKit::Dictionary<int32_t, float> baseProp;
    /// Skill group -> level.
    OrvenKit::Dictionary<int32_t, int32_t> activeSkills;
    OrvenKit::List<int32_t> passiveSkills;
    OrvenKit::List<int32_t> buffs;
    OrvenKit::List<int32_t> effects;
    int32_t masterRoleId = 0;
    int32_t weaponId = 0;
};

/// The arena: a ranked fight against other players' stored line-ups or robots. It keeps the counters, the ranking in
/// pages, the rivals, the history, the arena's tasks and fund, the attack line-up in the device's preferences, and a
/// countdown of the settlement after midnight.
///
/// The requests that change the fight wait for one another: while one is unanswered, the next is dropped.
class NetArena final : public OrvenKit::Singleton<NetArena> {
public:
    using Ranks = OrvenKit::List<Engine::Shared<Msg::ArenaTopInfo>>;
    using Rivals = OrvenKit::List<Engine::Shared<Msg::ArenaRivalInfo>>;
    using Records = OrvenKit::List<Engine::Shared<Msg::ArenaChallengeHistory>>;

    /// The error of a refused fight, with the tip shown.
    static constexpr std::string_view kFightRefusedLine = "无法挑战:{0}";
    /// The error of a refused defence, with its result.
    static constexpr std::string_view kDefenceRefusedLine = "保存防御信息失败：{0}";

    static constexpr int32_t MAX_FIGHT_PARTNER = 3;
    /// A ranking's reward, of the day, the week or the season, is its `ArenaRank` row times this, plus the place.
    static constexpr int32_t kRankRewardUnit = 10000;

    NetArena();

    /// Called at the start of every login.
    void Init();

    void ReqArenaBaseInfo();
    void ReqArenaDefendInfo();
    void ReqArenaDefendInfoSet(const Engine::Shared<Msg::ArenaDefendInfo>& newInfo);
    /// Sends nothing once the shown part of the ranking is here, unless it starts again.
    void ReqArenaTopInfo(bool resetPage);
    /// False when the gate dropped it.
    bool ReqArenaSelectRival();
    /// Refused during the settlement after midnight.
    void ReqArenaChallengeBegin(const Engine::Shared<Msg::ArenaRivalInfo>& info);
    /// 1 won; anything else is sent as lost.
    void ReqArenaChallengeEnd(int32_t result);
    void ReqArenaChallengeHistory();
    void ReqArenaTaskReward(int32_t cfgId);
    /// `cfgId` is an `ArenaFundList` row.
    void RequestFundReward(int32_t cfgId);

    /// Asks the server for it on every read while it is missing.
    const Engine::Shared<Msg::ArenaBaseInfo>& baseInfo();
    int32_t currentSeason();
    /// The current season's items for a won fight or for a lost one, as (item, count) in the row's order, a pair whose
    /// id or count is below 1 left out; none without the season's row.
    std::vector<std::pair<int32_t, int32_t>> SeasonRewards(bool won);
    /// The items of a ranking's row, as (item, count) in the row's order 1 to 4, a pair whose id or count is below 1
    /// left out.
    static std::vector<std::pair<int32_t, int32_t>> RankRewards(Row<DBConfig::ArenaRank> row);
    int32_t level();
    int32_t fightCount();
    int32_t challengeCount();
    int32_t challengeBuyCount();
    const Engine::Shared<Msg::ArenaDefendInfo>& defendInfo() const { return m_defendInfo; }
    const Ranks& rankList() const { return m_rankList; }
    const Rivals& fightList() const { return m_fightList; }
    const Records& records() const { return m_records; }
    int32_t rankPage() const { return m_rankPage; }
    int32_t ownTop() const { return m_ownTop; }
    bool showRankReward() const { return m_show_rank_reward; }
    const Engine::Shared<Msg::G2U_ArenaTopReward>& showRewards() const { return m_showReward; }
    const Engine::Shared<ArenaPlayerData>& curPlayer() const { return m_curPlayer; }
    const Engine::Shared<Msg::ArenaRivalInfo>& fightArenaRivalInfo() const { return m_fightArenaRivalInfo; }

    /// The attack line-up, as this device keeps it for the player.
    const OrvenKit::List<int32_t>& fightPartners();
    int32_t fightPet();
    void SetFightPet(int32_t petId, bool set);
    void SetFightPartner(int32_t partnerId, bool add);
    void SaveFightPartners();

    void StartCountDown();
    void SetTimeAction(Engine::Delegate<int32_t> update, Engine::Delegate<> done);
    void CancelTimer();
    void ClearRankList() { m_rankList.Clear(); }
    void CheckAndShowRankReward();

    /// -1 once claimed; 0 for a task the server has not reported.
    int32_t GetTaskProgress(int32_t cfgId) const;
    /// Step `index` of the fund `cid`.
    bool CheckIsReceivedFund(int32_t cid, int32_t index) const;
    /// The server's count of the step's condition; until it reports one, the client's own measure of it.
    int32_t GetFundProgress(int32_t fundId) const;

    static Engine::Shared<Msg::ArenaTopInfo> CreateRobotRankInfo(int32_t lv, uint16_t top);
    static Engine::Shared<Msg::ArenaDefendInfo> CreateRobotFightInfo(int32_t lv, int32_t top);
    static Row<DBConfig::ArenaRobot> GetRobotCfg(int32_t lv, int32_t top);

    void StartFight();

    /// Seconds left of the cool-down of the rivals' refresh; the fight window keeps it here to outlast itself.
    int32_t refreshTime = 0;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void Reset();
    /// Opens the gate, which a reply to a gated request does.
    void MasageDone() { m_masageDealDone = true; }
    /// Sends when the gate is open, and closes it.
    bool PassGate();
    void AddToList(const Engine::Shared<Msg::ArenaTopInfo>& info);
    std::string PrefsKey(std::string_view name) const;
    void OnTheNextDay();
    void OnCountDownTick();
    /// Ends the settlement: the ranking starts again and the base info is asked for.
    void EndCountDown();

    void CreateFightPlayer(int32_t top);
    void CreateFightPlayer(const Msg::ArenaRivalFightInfo& info);

    void OnArenaBaseInfo(const Msg::G2U_ArenaBaseInfo& msg);
    void OnArenaDefendInfo(const Msg::G2U_ArenaDefendInfo& msg);
    void OnArenaSetInfoSet(const Msg::G2U_ArenaSetInfoSet& msg);
    void OnArenaTopInfo(const Msg::G2U_ArenaTopInfo& msg);
    void OnArenaSelectRival(const Msg::G2U_ArenaSelectRival& msg);
    void OnArenaChallengeBeginFailed(const Msg::G2U_ArenaChallengeBeginFailed& msg);
    void OnArenaChallengeBeginRobot(const Msg::G2U_ArenaChallengeBeginRobot& msg);
    void OnArenaChallengeBeginPlayer(const Msg::G2U_ArenaChallengeBeginPlayer& msg);
    void OnArenaChallengeEndResult(const Msg::G2U_ArenaChallengeEndResult& msg);
    void OnArenaChallengeHistory(const Msg::G2U_ArenaChallengeHistory& msg);
    void OnArenaTaskInfo(const Msg::G2U_ArenaTaskInfo& msg);
    void OnArenaTaskChange(const Msg::G2U_ArenaTaskChange& msg);
    void OnArenaTaskRewardResult(const Msg::G2U_ArenaTaskRewardResult& msg);
    void OnArenaFundInfo(const Msg::G2U_ArenaFundInfo& msg);
    void OnArenaFundCondInfoChange(const Msg::G2U_ArenaFundCondInfoChange& msg);
    void OnArenaFundRewardResult(const Msg::G2U_ArenaFundRewardResult& msg);
    void OnArenaFundBuyResult(const Msg::G2U_ArenaFundBuyResult& msg);
    void OnArenaTopReward(const Engine::Shared<Msg::G2U_ArenaTopReward>& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    bool m_masageDealDone = true;
    bool m_show_rank_reward = false;
    Engine::Shared<Msg::ArenaRivalInfo> m_fightArenaRivalInfo;
    Engine::Shared<ArenaPlayerData> m_curPlayer;
    Engine::Shared<Msg::ArenaBaseInfo> m_baseInfo;
    Engine::Shared<Msg::ArenaDefendInfo> m_defendInfo;
    Ranks m_rankList;
    OrvenKit::Dictionary<uint16_t, Engine::Shared<Msg::ArenaTopInfo>> m_rankCache;
    Rivals m_fightList;
    std::optional<OrvenKit::List<int32_t>> m_fightPartners;
    Records m_records;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::ArenaTaskInfo>> m_taskList;
    FundSteps<Msg::ArenaFundInfo, Msg::ArenaFundCondInfo, DBConfig::ArenaFundList> m_funds;
    int32_t m_rankPage = 0;
    int32_t m_ownTop = 0;
    OrvenKit::HandleRef<OrvenKit::Timer> m_TimerRef;
    Engine::Delegate<int32_t> m_onTimeUpdate;
    Engine::Delegate<> m_onTimeDone;
    int32_t m_leftTime = 0;
    Engine::Shared<Msg::G2U_ArenaTopReward> m_showReward;
    Engine::Subscription m_theNextDay;
};

} // namespace TansyGame
