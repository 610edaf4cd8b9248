#include "game/features/social/NetArena.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ArenaMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameStateId.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/net/messages/FlagWords.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Arena.h"
#include "game/tables/ArenaFund.h"
#include "game/tables/ArenaFundList.h"
#include "game/tables/ArenaRank.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/RandomHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/Timer.h"

#include <cmath>

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

constexpr int32_t kRankCapacity = 100;

constexpr int32_t kTipSettling = 1010301;

int32_t SecondsSinceMidnight()
{
    const DateTime date = GameTime::GetServerDate();
    return date.hour() * GameTime::HOUR_SECONDS + date.minute() * GameTime::MINUTE_SECONDS + date.second();
}

void ShowText(int32_t textId)
{
    CommonUtils::ShowTips(DBConfig::Language::GetString(textId));
}

template <class Entry, class Key>
void SortByTop(List<Shared<Entry>>& list, Key key)
{
    list.Sort([key](const Shared<Entry>& a, const Shared<Entry>& b) { return key(*a) < key(*b); });
}

} // namespace

NetArena::NetArena() : m_rankList(kRankCapacity), m_rankCache(kRankCapacity) {}

void NetArena::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetArena::OnArenaBaseInfo, &NetArena::OnArenaDefendInfo, &NetArena::OnArenaSetInfoSet,
               &NetArena::OnArenaTopInfo, &NetArena::OnArenaSelectRival, &NetArena::OnArenaChallengeBeginFailed,
               &NetArena::OnArenaChallengeBeginRobot, &NetArena::OnArenaChallengeBeginPlayer,
               &NetArena::OnArenaChallengeEndResult, &NetArena::OnArenaChallengeHistory, &NetArena::OnArenaTaskInfo,
               &NetArena::OnArenaTaskChange, &NetArena::OnArenaTaskRewardResult, &NetArena::OnReceive_FundInfo,
               &NetArena::OnReceive_ActivityFundCondInfoChange, &NetArena::OnReceive_FundRewardResult,
               &NetArena::OnReceive_FundBuyResult, &NetArena::OnReceive_ArenaTopReward);
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetArena::OnTheNextDay);
}

void NetArena::OnUninitialize()
{
    m_Reg.Dispose();
    m_theNextDay.Reset();
    Reset();
    m_Net = nullptr;
}

void NetArena::Init()
{
    Reset();
}

void NetArena::Reset()
{
    m_masageDealDone = true;
    m_fightArenaRivalInfo = nullptr;
    m_curPlayer = nullptr;
    m_baseInfo = nullptr;
    m_defendInfo = nullptr;
    m_fightPartners.reset();
    m_rankList.Clear();
    m_rankCache.Clear();
    m_fightList.Clear();
    m_records.Clear();
    m_taskList.Clear();
    m_FundInfo.Clear();
    m_FundCondInfo.Clear();
    m_rankPage = 0;
    m_ownTop = 0;
    m_show_rank_reward = false;
    m_showReward = nullptr;
    CancelTimer();
    m_onTimeUpdate = nullptr;
    m_onTimeDone = nullptr;
}

bool NetArena::PassGate()
{
    if (!m_masageDealDone) {
        return false;
    }
    m_masageDealDone = false;
    return true;
}

// Requests.

void NetArena::ReqArenaBaseInfo()
{
    Send<Msg::U2G_ArenaBaseInfo>({});
}

void NetArena::ReqArenaDefendInfo()
{
    if (PassGate()) {
        Send<Msg::U2G_ArenaDefendInfo>({});
    }
}

void NetArena::ReqArenaDefendInfoSet(const Shared<Msg::ArenaDefendInfo>& newInfo)
{
    if (!newInfo || !PassGate()) {
        return;
    }
    Send<Msg::U2G_ArenaDefendInfoSet>({.info = newInfo});
}

void NetArena::ReqArenaTopInfo(bool resetPage)
{
    if (resetPage) {
        m_rankPage = 0;
        m_rankList.Clear();
        m_rankCache.Clear();
    }
    if (m_rankList.Count() >= DBConfig::Global::ArenaRankShowNum()) {
        return;
    }
    Send<Msg::U2G_ArenaTopInfo>({.page = m_rankPage + 1});
}

bool NetArena::ReqArenaSelectRival()
{
    if (!PassGate()) {
        return false;
    }
    Send<Msg::U2G_ArenaSelectRival>({});
    return true;
}

void NetArena::ReqArenaChallengeBegin(const Shared<Msg::ArenaRivalInfo>& info)
{
    const int32_t seconds = SecondsSinceMidnight();
    if (seconds > 0 && seconds < DBConfig::Global::ArenaEndProtection() * GameTime::MINUTE_SECONDS) {
        ShowText(kTipSettling);
        return;
    }
    m_fightArenaRivalInfo = info;
    if (!PassGate()) {
        return;
    }
    Send<Msg::U2G_ArenaChallengeBegin>({.top = info && info->m_topInfo ? info->m_topInfo->m_top : 0});
}

void NetArena::ReqArenaChallengeEnd(int32_t result)
{
    if (!PassGate()) {
        return;
    }
    m_curPlayer = nullptr;
    m_fightArenaRivalInfo = nullptr;
    // The pets that fight outside the arena come back, and the total is summed again with them: else the power that
    // the windows show keeps the arena's own line-up, without the pets that sat the fight out.
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.ResetPetProperty(nullptr);
    player.CalculatePlayerProperty();
    // A battle given up is sent as a lost one.
    const auto outcome = static_cast<Msg::BattleOutcome>(result);
    Send<Msg::U2G_ArenaChallengeEnd>(
        {.result = outcome == Msg::BattleOutcome::Waive ? Msg::BattleOutcome::Lose : outcome});
}

void NetArena::ReqArenaChallengeHistory()
{
    Send<Msg::U2G_ArenaChallengeHistory>({});
}

void NetArena::ReqArenaTaskReward(int32_t cfgId)
{
    Send<Msg::U2G_ArenaTaskReward>({.cfgId = cfgId});
}

void NetArena::RequestFundReward(int32_t cfgId)
{
    const Row<DBConfig::ArenaFundList> step = DBConfig::ArenaFundList::Get(cfgId);
    if (!step || !DBConfig::ArenaFund::Get(step->FundId)) {
        return;
    }
    Send<Msg::U2G_ArenaFundReward>({.cfgId = cfgId});
}

// Queries.

const Shared<Msg::ArenaBaseInfo>& NetArena::baseInfo()
{
    if (!m_baseInfo) {
        ReqArenaBaseInfo();
    }
    return m_baseInfo;
}

int32_t NetArena::currentSeason()
{
    const Shared<Msg::ArenaBaseInfo>& info = baseInfo();
    return info ? info->m_seasonId : 1;
}

std::vector<std::pair<int32_t, int32_t>> NetArena::SeasonRewards(bool won)
{
    std::vector<std::pair<int32_t, int32_t>> items;
    const Row<DBConfig::Arena> season = DBConfig::Arena::Get(currentSeason());
    if (!season) {
        return items;
    }
    const std::pair<int32_t, int32_t> pairs[] = {
        won ? std::pair{season->WinItem1, season->WinItem1Num} : std::pair{season->LoseItem1, season->LoseItem1Num},
        won ? std::pair{season->WinItem2, season->WinItem2Num} : std::pair{season->LoseItem2, season->LoseItem2Num},
        won ? std::pair{season->WinItem3, season->WinItem3Num} : std::pair{season->LoseItem3, season->LoseItem3Num},
    };
    for (const auto& [id, num] : pairs) {
        if (id >= 1 && num >= 1) {
            items.emplace_back(id, num);
        }
    }
    return items;
}

std::vector<std::pair<int32_t, int32_t>> NetArena::RankRewards(Row<DBConfig::ArenaRank> row)
{
    std::vector<std::pair<int32_t, int32_t>> items;
    for (const auto& [id, num] : {std::pair{row->Item1, row->Item1Num}, std::pair{row->Item2, row->Item2Num},
                                  std::pair{row->Item3, row->Item3Num}, std::pair{row->Item4, row->Item4Num}}) {
        if (id >= 1 && num >= 1) {
            items.emplace_back(id, num);
        }
    }
    return items;
}

int32_t NetArena::level()
{
    const Shared<Msg::ArenaBaseInfo>& info = baseInfo();
    return info ? info->m_level : 1;
}

int32_t NetArena::fightCount()
{
    const Shared<Msg::ArenaBaseInfo>& info = baseInfo();
    return info ? info->m_allFightCount : 0;
}

int32_t NetArena::challengeCount()
{
    const Shared<Msg::ArenaBaseInfo>& info = baseInfo();
    return info ? info->m_challengeCount : 0;
}

int32_t NetArena::challengeBuyCount()
{
    const Shared<Msg::ArenaBaseInfo>& info = baseInfo();
    return info ? info->m_buyCount : 0;
}

int32_t NetArena::GetTaskProgress(int32_t cfgId) const
{
    const Shared<Msg::ArenaTaskInfo>* task = m_taskList.Find(cfgId);
    return task != nullptr ? (*task)->m_count : 0;
}

bool NetArena::CheckIsReceivedFund(int32_t cid, int32_t index) const
{
    const Shared<Msg::ArenaFundInfo>* fund = m_FundInfo.Find(cid);
    if (fund == nullptr || index < 1 || index > FlagWords::kFlagsInWord) {
        return false;
    }
    return ((static_cast<uint64_t>((*fund)->m_reward) >> (index - 1)) & 1U) != 0;
}

int32_t NetArena::GetFundProgress(int32_t fundId) const
{
    if (const Shared<Msg::ArenaFundCondInfo>* cond = m_FundCondInfo.Find(fundId)) {
        return (*cond)->m_count;
    }
    const Row<DBConfig::ArenaFundList> step = DBConfig::ArenaFundList::Get(fundId);
    return step ? TaskCondChecker::GetTaskProgress(step->CondId) : 0;
}

// The settlement's countdown.

void NetArena::StartCountDown()
{
    CancelTimer();
    m_leftTime = DBConfig::Global::ArenaEndProtection() * GameTime::MINUTE_SECONDS - SecondsSinceMidnight();
    // The settlement's last second: it ends now, or the fight would stay locked with nothing left to count.
    if (m_leftTime == 0) {
        EndCountDown();
        return;
    }
    if (m_leftTime < 1) {
        return;
    }
    ULogFile::sharedInstance().Log("竞技场开启结算计时");
    m_TimerRef = Timer::Register(1.0F, [this](Timer&) { OnCountDownTick(); }, {}, true);
}

void NetArena::OnCountDownTick()
{
    --m_leftTime;
    if (m_leftTime < 1) {
        EndCountDown();
    } else if (m_onTimeUpdate) {
        m_onTimeUpdate(m_leftTime);
    }
}

void NetArena::EndCountDown()
{
    ULogFile::sharedInstance().Log("竞技场开始结算计时结算，请求新的竞技场数据");
    m_rankList.Clear();
    ReqArenaBaseInfo();
    if (m_onTimeDone) {
        m_onTimeDone();
    }
    CancelTimer();
}

void NetArena::SetTimeAction(Delegate<int32_t> update, Delegate<> done)
{
    m_onTimeUpdate = std::move(update);
    m_onTimeDone = std::move(done);
}

void NetArena::CancelTimer()
{
    if (m_TimerRef) {
        Timer::Cancel(m_TimerRef);
        m_TimerRef = {};
    }
    m_leftTime = 0;
}

void NetArena::OnTheNextDay()
{
    StartCountDown();
}

// The ranking-reward notice.

void NetArena::CheckAndShowRankReward()
{
    if (!m_showReward || !m_show_rank_reward) {
        return;
    }
    bool any = false;
    for (const int32_t reward : {m_showReward->m_dayReward, m_showReward->m_weekReward, m_showReward->m_seasonReward}) {
        if (reward >= 1 && DBConfig::ArenaRank::Get(reward / kRankRewardUnit)) {
            any = true;
        }
    }
    if (!any) {
        return;
    }
    m_show_rank_reward = false;
    WindowLink::Get().Open(WindowNames::ArenaRewardWindow);
}

// The fight.

void NetArena::StartFight()
{
    const Row<DBConfig::Arena> season = DBConfig::Arena::Get(currentSeason());
    if (!season || !m_curPlayer) {
        return;
    }
    const OrvenKit::List<int32_t> arenaPets{fightPet()};
    NetPlayer::sharedInstance().playerData().ResetPetProperty(&arenaPets);
    const TArrayView<int32_t> maps = season->SeasonMaps;
    CommonUtils::StartBattle(
        BattleArgs::Type::Arena, Delegate<>([maps] {
            if (maps.Length() == 0) {
                return;
            }
            const int32_t index = RandomHelper::random().NextInt(static_cast<int32_t>(maps.Length()));
            NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::Arena, maps[index]));
        }));
}

// Replies.

void NetArena::AddToList(const Shared<Msg::ArenaTopInfo>& info)
{
    if (info->m_code == NetPlayer::sharedInstance().playerData().code) {
        info->m_fight = static_cast<int32_t>(std::ceil(NetPlayer::sharedInstance().playerData().power));
    }
    if (Shared<Msg::ArenaTopInfo>* cached = m_rankCache.Find(info->m_top)) {
        **cached = *info;
        return;
    }
    m_rankCache.Add(info->m_top, info);
    m_rankList.Add(info);
}

void NetArena::OnArenaBaseInfo(const Msg::G2U_ArenaBaseInfo& msg)
{
    MasageDone();
    m_baseInfo = msg.m_info;
    // A badge checked before the record came saw none: the challenges left, the season's fund, the rank reward and
    // the fights that open the support's place are asked again.
    RedPointSystem& badges = RedPointSystem::sharedInstance();
    for (const CondType cond :
         {CondType::ArenaChallenge, CondType::ArenaFund, CondType::ArenaReward, CondType::ArenaDefender}) {
        badges.TriggerCondCheck(cond);
    }
    Sig().Arena.ArenaBaseInfo.emit();
}

void NetArena::OnArenaDefendInfo(const Msg::G2U_ArenaDefendInfo& msg)
{
    MasageDone();
    m_defendInfo = msg.m_info;
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::ArenaDefender);
    Sig().Arena.ArenaDefendInfo.emit();
}

void NetArena::OnArenaSetInfoSet(const Msg::G2U_ArenaSetInfoSet& msg)
{
    MasageDone();
    if (msg.m_result != 0) {
        ShowText(Msg::ArenaDefenceRefusal::TipOf(msg.m_result));
        ULogFile::sharedInstance().LogError("保存防御信息失败：{0}", int32_t{msg.m_result});
    } else {
        m_defendInfo = msg.m_info;
    }
    Sig().Arena.ArenaSetDefend.emit();
}

void NetArena::OnArenaTopInfo(const Msg::G2U_ArenaTopInfo& msg)
{
    MasageDone();
    const int32_t arenaLevel = level();
    for (const int16_t rank : msg.m_robotList) {
        if (Shared<Msg::ArenaTopInfo> robot = CreateRobotRankInfo(arenaLevel, static_cast<uint16_t>(rank))) {
            AddToList(robot);
        }
    }
    for (const Shared<Msg::ArenaTopInfo>& entry : msg.m_topList) {
        AddToList(entry);
    }
    SortByTop(m_rankList, [](const Msg::ArenaTopInfo& info) { return info.m_top; });
    m_ownTop = msg.m_ownTop;
    m_rankPage = msg.m_page;
    Sig().Arena.ArenaRankInfo.emit();
}

void NetArena::OnArenaSelectRival(const Msg::G2U_ArenaSelectRival& msg)
{
    MasageDone();
    m_fightList.Clear();
    for (const Shared<Msg::ArenaRivalInfo>& rival : msg.m_list) {
        m_fightList.Add(rival);
    }
    const int32_t arenaLevel = level();
    for (const int16_t rank : msg.m_robotList) {
        Shared<Msg::ArenaTopInfo> top = CreateRobotRankInfo(arenaLevel, static_cast<uint16_t>(rank));
        Shared<Msg::ArenaDefendInfo> defend = CreateRobotFightInfo(arenaLevel, rank);
        if (top && defend) {
            auto rival = Engine::MakeShared<Msg::ArenaRivalInfo>();
            rival->m_topInfo = top;
            rival->m_defendInfo = defend;
            m_fightList.Add(rival);
        }
    }
    SortByTop(m_fightList, [](const Msg::ArenaRivalInfo& info) { return info.m_topInfo ? info.m_topInfo->m_top : 0; });
    Sig().Arena.ArenaFightPlayers.emit();
}

void NetArena::OnArenaChallengeBeginFailed(const Msg::G2U_ArenaChallengeBeginFailed& msg)
{
    MasageDone();
    const std::string text = DBConfig::Language::GetString(Msg::ArenaBeginRefusal::TipOf(msg.m_result));
    CommonUtils::ShowTips(text);
    ULogFile::sharedInstance().LogError("无法挑战:{0}", text);
}

void NetArena::OnArenaChallengeBeginRobot(const Msg::G2U_ArenaChallengeBeginRobot& msg)
{
    MasageDone();
    CreateFightPlayer(msg.m_top);
    StartFight();
}

void NetArena::OnArenaChallengeBeginPlayer(const Msg::G2U_ArenaChallengeBeginPlayer& msg)
{
    MasageDone();
    if (msg.m_info) {
        CreateFightPlayer(*msg.m_info);
    }
    StartFight();
}

void NetArena::OnArenaChallengeEndResult(const Msg::G2U_ArenaChallengeEndResult& msg)
{
    MasageDone();
    if (m_baseInfo) {
        ++m_baseInfo->m_allFightCount;
        if (m_baseInfo->m_challengeCount == 0) {
            m_baseInfo->m_buyCount = static_cast<uint8_t>(m_baseInfo->m_buyCount + 1);
        } else {
            m_baseInfo->m_challengeCount = static_cast<uint8_t>(m_baseInfo->m_challengeCount - 1);
        }
    }
    const int32_t oldTop = std::exchange(m_ownTop, msg.m_top);
    // The rivals were drawn for the place before the fight; they are drawn again for the one after it, and until then
    // none is shown, so that the beaten rival is not offered again at the place that the player now holds.
    m_fightList.Clear();
    // Without a window to show the result in, the fight ends in the lobby.
    if (WindowLink::Get().CanOpen(WindowNames::ArenaFightResultWindow)) {
        WindowLink::Get().Open(WindowNames::ArenaFightResultWindow, oldTop != msg.m_top, int32_t{msg.m_result});
    } else {
        NetShell::current().ChangeState(GameStateId::Lobby);
    }
}

void NetArena::OnArenaChallengeHistory(const Msg::G2U_ArenaChallengeHistory& msg)
{
    MasageDone();
    if (msg.m_list.Count() > 0) {
        m_records = msg.m_list;
    }
    Sig().Arena.ArenaRecords.emit();
}

void NetArena::OnArenaTaskInfo(const Msg::G2U_ArenaTaskInfo& msg)
{
    m_taskList.Clear();
    for (const Shared<Msg::ArenaTaskInfo>& task : msg.m_list) {
        if (!m_taskList.ContainsKey(task->m_cfgId)) {
            m_taskList.Add(task->m_cfgId, task);
        }
    }
}

void NetArena::OnArenaTaskChange(const Msg::G2U_ArenaTaskChange& msg)
{
    if (!msg.m_task) {
        return;
    }
    if (Shared<Msg::ArenaTaskInfo>* task = m_taskList.Find(msg.m_task->m_cfgId)) {
        (*task)->m_count = msg.m_task->m_count;
    } else {
        m_taskList.Add(msg.m_task->m_cfgId, msg.m_task);
    }
    Sig().Arena.ArenaTaskChange.emit(msg.m_task->m_cfgId);
}

void NetArena::OnArenaTaskRewardResult(const Msg::G2U_ArenaTaskRewardResult& msg)
{
    if (msg.m_result == 0) {
        if (Shared<Msg::ArenaTaskInfo>* task = m_taskList.Find(msg.m_cfgId)) {
            (*task)->m_count = -1;
        } else {
            auto claimed = Engine::MakeShared<Msg::ArenaTaskInfo>();
            claimed->m_cfgId = msg.m_cfgId;
            claimed->m_count = -1;
            m_taskList.Add(msg.m_cfgId, claimed);
        }
        Sig().Arena.ArenaTaskGetReward.emit(msg.m_cfgId);
        return;
    }
    if (const int32_t tip = Msg::ArenaTaskRefusal::TipOf(msg.m_result); tip != 0) {
        ShowText(tip);
    }
    ULogFile::sharedInstance().LogError("G2U_ArenaTaskRewardResult: {0}", int32_t{msg.m_result});
}

void NetArena::OnReceive_FundInfo(const Msg::G2U_ArenaFundInfo& msg)
{
    m_FundInfo.Clear();
    m_FundCondInfo.Clear();
    for (const Shared<Msg::ArenaFundInfo>& fund : msg.m_list) {
        m_FundInfo.Set(fund->m_cfgId, fund);
    }
    for (const Shared<Msg::ArenaFundCondInfo>& cond : msg.m_cond) {
        m_FundCondInfo.Set(cond->m_cfgId, cond);
    }
}

void NetArena::OnReceive_ActivityFundCondInfoChange(const Msg::G2U_ArenaFundCondInfoChange& msg)
{
    if (!msg.m_value) {
        return;
    }
    if (Shared<Msg::ArenaFundCondInfo>* cond = m_FundCondInfo.Find(msg.m_value->m_cfgId)) {
        (*cond)->m_count = msg.m_value->m_count;
    } else {
        m_FundCondInfo.Add(msg.m_value->m_cfgId, msg.m_value);
    }
}

void NetArena::OnReceive_FundRewardResult(const Msg::G2U_ArenaFundRewardResult& msg)
{
    if (msg.m_result != 0) {
        if (const int32_t tip = Msg::ArenaFundRefusal::TipOf(msg.m_result); tip != 0) {
            CommonUtils::ShowTips(tip, false);
        }
        return;
    }
    const Row<DBConfig::ArenaFundList> step = DBConfig::ArenaFundList::Get(msg.m_cfgId);
    if (!step) {
        return;
    }
    if (step->Index >= 1 && step->Index <= FlagWords::kFlagsInWord) {
        const uint64_t bit = uint64_t{1} << (step->Index - 1);
        if (Shared<Msg::ArenaFundInfo>* fund = m_FundInfo.Find(step->FundId)) {
            (*fund)->m_reward = static_cast<int64_t>(static_cast<uint64_t>((*fund)->m_reward) | bit);
        } else {
            auto held = Engine::MakeShared<Msg::ArenaFundInfo>();
            held->m_cfgId = step->FundId;
            held->m_reward = static_cast<int64_t>(bit);
            m_FundInfo.Add(step->FundId, held);
        }
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FundGroup);
    Sig().Activity.RefreshFund.emit();
}

void NetArena::OnReceive_FundBuyResult(const Msg::G2U_ArenaFundBuyResult& msg)
{
    // A refused purchase must not make the fund look held.
    if (msg.m_result != 0) {
        return;
    }
    if (!m_FundInfo.ContainsKey(msg.m_cfgId)) {
        auto held = Engine::MakeShared<Msg::ArenaFundInfo>();
        held->m_cfgId = msg.m_cfgId;
        m_FundInfo.Add(msg.m_cfgId, held);
    }
    Sig().Activity.RefreshFund.emit();
}

void NetArena::OnReceive_ArenaTopReward(const Shared<Msg::G2U_ArenaTopReward>& msg)
{
    m_showReward = msg;
    m_show_rank_reward = true;
    const Shared<Msg::ArenaBaseInfo>& info = baseInfo();
    if (!info) {
        return;
    }
    info->m_dayReward = msg->m_dayReward;
    info->m_weekReward = msg->m_weekReward;
    info->m_seasonReward = msg->m_seasonReward;
    CheckAndShowRankReward();
}

} // namespace TansyGame
