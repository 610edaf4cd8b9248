/*
 * Keeps the client's side of the arena: it sends requests, holds the records that replies bring,
 * and raises signals once they are stored. Requests that go through `PassGate` share one flag, so
 * a pending one holds back the others, and the reply handlers call `MasageDone` before anything
 * else. A fight runs from `ReqArenaChallengeBegin` through a robot or player reply to
 * `StartFight`, and closes with `ReqArenaChallengeEnd` and its result, which moves the counts and
 * the place. Beside this, a countdown started by the next-day signal covers the settlement after
 * midnight.
 */
#include "game/features/social/NetArena.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/CommonUtilsBattle.h"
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
#include "game/signals/ArenaSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Arena.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/RandomHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/Timer.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

constexpr int32_t kRankCapacity = 100;

constexpr int32_t kTipSettling = 1010301;

// Uses the server's clock, so the device's time has no say in the settlement window. At 01:02:05
// it gives 3600 + 120 + 5 = 3725.
int32_t SecondsSinceMidnight()
{
    const DateTime date = GameTime::GetServerDate();
    return date.hour() * GameTime::HOUR_SECONDS + date.minute() * GameTime::MINUTE_SECONDS + date.second();
}

void ShowText(int32_t textId)
{
    CommonUtils::ShowTips(DBConfig::Language::GetString(textId));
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
               &NetArena::OnArenaTaskChange, &NetArena::OnArenaTaskRewardResult, &NetArena::OnArenaFundInfo,
               &NetArena::OnArenaFundCondInfoChange, &NetArena::OnArenaFundRewardResult,
               &NetArena::OnArenaFundBuyResult, &NetArena::OnArenaTopReward);
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetArena::OnTheNextDay);
}

void NetArena::OnUninitialize()
{
    // Replies and the day signal are cut off before `Reset`, so that neither can refill the state
    // or start the countdown again once it is cleared.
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
    // Opens the gate again: a request still waiting for its reply would otherwise block the gated
    // ones after a reset.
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
    m_funds.Clear();
    m_rankPage = 0;
    m_ownTop = 0;
    m_show_rank_reward = false;
    m_showReward = nullptr;
    // The timer's callback holds `this`, so it has to be stopped here, on the path that
    // `OnUninitialize` also takes.
    CancelTimer();
    m_onTimeUpdate = nullptr;
    m_onTimeDone = nullptr;
}

// Tests and closes the gate in one call. A true result obliges the caller to send, since the gate
// is then already shut; other reasons to refuse belong before the call.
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
    // The null test comes first, so that a call without info leaves the gate open.
    if (!newInfo || !PassGate()) {
        return;
    }
    Send<Msg::U2G_ArenaDefendInfoSet>({.info = newInfo});
}

void NetArena::ReqArenaChallengeBegin(const Shared<Msg::ArenaRivalInfo>& info)
{
    const int32_t seconds = SecondsSinceMidnight();
    // With a protection of 5 minutes, seconds 1 to 299 of the day are refused here, before the
    // rival is stored or the gate is touched.
    if (seconds > 0 && seconds < DBConfig::Global::ArenaEndProtection() * GameTime::MINUTE_SECONDS) {
        ShowText(kTipSettling);
        return;
    }
    m_fightArenaRivalInfo = info;
    if (!PassGate()) {
        return;
    }
    // A rival without place information is sent as place 0.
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
    // One column set of the season's row is taken, the winner's or the loser's, in table order.
    const std::pair<int32_t, int32_t> pairs[] = {
        won ? std::pair{season->WinItem1, season->WinItem1Num} : std::pair{season->LoseItem1, season->LoseItem1Num},
        won ? std::pair{season->WinItem2, season->WinItem2Num} : std::pair{season->LoseItem2, season->LoseItem2Num},
        won ? std::pair{season->WinItem3, season->WinItem3Num} : std::pair{season->LoseItem3, season->LoseItem3Num},
    };
    for (const auto& [id, num] : pairs) {
        // Unused slots are dropped: the pairs (5, 10), (0, 0) and (7, 0) leave only (5, 10).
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

// The settlement's countdown.

void NetArena::StartCountDown()
{
    CancelTimer();
    // With a protection of 5 minutes, a start at 00:02:00 leaves 300 - 120 = 180 seconds; at
    // 00:10:00 the result is -300 and no timer is started.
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
    // From 3 seconds left, the update callback gets 2, then 1; the third tick calls the done
    // callback instead of an update with 0.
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
    // The old base record stays in place until the reply comes, so the getters go on giving its
    // values.
    ReqArenaBaseInfo();
    if (m_onTimeDone) {
        m_onTimeDone();
    }
    // Comes after the done callback, so a countdown started from within that callback would be
    // cancelled here too.
    CancelTimer();
}

// Replaces both callbacks at once; an empty one is skipped when its moment comes.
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
    // Stopping also forgets the time left, so no stale remainder outlives the timer.
    m_leftTime = 0;
}

void NetArena::OnTheNextDay()
{
    // A countdown still running is cancelled at the start of the call, so two never tick side by
    // side.
    StartCountDown();
}

// The fight.

void NetArena::StartFight()
{
    const Row<DBConfig::Arena> season = DBConfig::Arena::Get(currentSeason());
    // Without a season row or an opponent nothing has been changed yet, so the player's own pets
    // stay in force.
    if (!season || !m_curPlayer) {
        return;
    }
    const OrvenKit::List<int32_t> arenaPets{fightPet()};
    // Puts the arena's pets into the player's properties before the battle is started;
    // `ReqArenaChallengeEnd` undoes it by passing null.
    NetPlayer::sharedInstance().playerData().ResetPetProperty(&arenaPets);
    const TArrayView<int32_t> maps = season->SeasonMaps;
    CommonUtils::StartBattle(
        BattleArgs::Type::Arena, Delegate<>([maps] {
            // An empty map list has no index to draw, so the state is left as it is.
            if (maps.Length() == 0) {
                return;
            }
            const int32_t index = RandomHelper::random().NextInt(static_cast<int32_t>(maps.Length()));
            NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::Arena, maps[index]));
        }));
}

// Replies.

void NetArena::OnArenaBaseInfo(const Msg::G2U_ArenaBaseInfo& msg)
{
    MasageDone();
    // Stored before the badge checks and the signal, so that whoever they wake reads the new
    // record.
    m_baseInfo = msg.m_info;
    // A badge checked before the record came saw none: the challenges left, the season's fund, the rank reward and
    // the fights that open the support's place are asked again.
    RedPointSystem& badges = RedPointSystem::sharedInstance();
    for (const CondType cond :
         {CondType::ArenaChallenge, CondType::ArenaFund, CondType::ArenaReward, CondType::ArenaDefender}) {
        badges.TriggerCondCheck(cond);
    }
    Sig().Arena.ArenaBaseInfo.Raise();
}

void NetArena::OnArenaDefendInfo(const Msg::G2U_ArenaDefendInfo& msg)
{
    MasageDone();
    m_defendInfo = msg.m_info;
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::ArenaDefender);
    Sig().Arena.ArenaDefendInfo.Raise();
}

void NetArena::OnArenaSetInfoSet(const Msg::G2U_ArenaSetInfoSet& msg)
{
    MasageDone();
    // A refusal keeps the line-up held so far. The signal is raised either way, so a listener
    // cannot take it as proof of success.
    if (msg.m_result != 0) {
        ShowText(Msg::ArenaDefenceRefusal::TipOf(msg.m_result));
        ULogFile::sharedInstance().LogError(kDefenceRefusedLine, int32_t{msg.m_result});
    } else {
        m_defendInfo = msg.m_info;
    }
    Sig().Arena.ArenaSetDefend.Raise();
}

void NetArena::OnArenaChallengeBeginFailed(const Msg::G2U_ArenaChallengeBeginFailed& msg)
{
    MasageDone();
    const std::string text = DBConfig::Language::GetString(Msg::ArenaBeginRefusal::TipOf(msg.m_result));
    CommonUtils::ShowTips(text);
    ULogFile::sharedInstance().LogError(kFightRefusedLine, text);
}

void NetArena::OnArenaChallengeBeginRobot(const Msg::G2U_ArenaChallengeBeginRobot& msg)
{
    MasageDone();
    // The opponent is built before `StartFight`, which returns at once while `m_curPlayer` is
    // null. A robot is made from its place alone, a player from the info sent.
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
        // The counts are moved locally, without asking for the base record again. With 3
        // challenges left, 2 remain; with 0 left, `m_buyCount` goes up instead, which also keeps
        // the unsigned byte from wrapping to 255.
        if (m_baseInfo->m_challengeCount == 0) {
            m_baseInfo->m_buyCount = static_cast<uint8_t>(m_baseInfo->m_buyCount + 1);
        } else {
            m_baseInfo->m_challengeCount = static_cast<uint8_t>(m_baseInfo->m_challengeCount - 1);
        }
    }
    // The old place is taken out as the new one goes in, because the window is told whether the
    // two differ: 12 to 8 gives true, 12 to 12 false.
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
    // An empty reply leaves the records already held, and the signal still tells the listeners
    // that the answer has come.
    if (msg.m_list.Count() > 0) {
        m_records = msg.m_list;
    }
    Sig().Arena.ArenaRecords.Raise();
}

} // namespace TansyGame
