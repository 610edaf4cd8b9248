/*
 * Runs the client side of a war game, from the begin reply through the wave reports to the end
 * reply, along with its ranking and daily reward. Progress is kept as a wave number within the
 * group, and table ids come from adding it to a base taken from the main stage, so the wave
 * queries give 0 until OnWarMainUi has stored a stage with a row. An accepted wave books its
 * effect, its reward and the new wave number, in that order; a refused one makes the client ask
 * for the end. The rewards gathered on the way are handed over when the end reply arrives.
 */
#include "game/features/stages/NetWarGame.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/stages/BattleArgs.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/WarGameSignals.h"
#include "game/tables/MainMaps.h"
#include "game/tables/WarGame.h"
#include "game/tables/WarGameEffect.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

#include <utility>

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// Ids of waves are the group times 1000 plus the wave, so wave 12 of group 3 is row 3012. A group
// must stay below 1000 waves, or its ids would run into the next group.
constexpr int32_t kWavesOfGroup = 1000;
constexpr int8_t kChallengeEnded = 1;

/// More waves first; of equal waves the quicker.
template <class Entry>
void SortByWavesThenTime(List<Shared<Entry>>& ranks)
{
    ranks.Sort([](const Shared<Entry>& a, const Shared<Entry>& b) {
        if (a->m_wave != b->m_wave) {
            return a->m_wave > b->m_wave;
        }
        // Entries equal in both values compare as false both ways, which the sort needs for a
        // consistent order.
        return a->m_time < b->m_time;
    });
}

} // namespace

void NetWarGame::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetWarGame::OnWarInfo, &NetWarGame::OnWarMainUi, &NetWarGame::OnWarChallengeBeginResult,
               &NetWarGame::OnWarWaveSuccessResult, &NetWarGame::OnWarChallengeEndResult,
               &NetWarGame::OnWarDayRewardResult, &NetWarGame::OnWarRank, &NetWarGame::OnWarRankRewardShow);
}

void NetWarGame::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetWarGame::Init()
{
    m_WarInfo = nullptr;
    m_RankDataList = nullptr;
    m_Effects.Clear();
    m_EffectId = 0;
    m_RunRewards.Clear();
}

// Requests.

void NetWarGame::RequestWarMainUi()
{
    Send<Msg::U2G_WarMainUi>({});
}

void NetWarGame::RequestWarChanllengeBegin(int32_t id)
{
    Send<Msg::U2G_WarChallengeBegin>({.mapsCfgId = id});
}

void NetWarGame::RequestWarWaveSuccess(int32_t effectId)
{
    // The server is told the wave's number within the group, not its table id. The held wave moves
    // on with the reply, so a second call before it reports the same wave again.
    const int32_t wave = GetWarInfo().m_nowWave + 1;
    ULogFile::sharedInstance().Log("RequestWarWaveSuccess,effectid:{0},wave:{1}", effectId, wave);
    Send<Msg::U2G_WarWaveSuccess>({.nowWave = wave, .effectId = effectId});
}

void NetWarGame::RequestWarChanllengeEnd()
{
    Send<Msg::U2G_WarChallengeEnd>({.result = kChallengeEnded});
    ULogFile::sharedInstance().Log("RequestWarChanllengeEnd");
}

void NetWarGame::RequestWarRank()
{
    Send<Msg::U2G_WarRank>({});
}

void NetWarGame::RequestWarDayReward()
{
    Send<Msg::U2G_WarDayReward>({});
}

// Queries.

Msg::G2U_WarInfo& NetWarGame::GetWarInfo()
{
    if (!m_WarInfo) {
        m_WarInfo = Engine::MakeShared<Msg::G2U_WarInfo>();
    }
    return *m_WarInfo;
}

int32_t NetWarGame::GetEffectCount(int32_t id) const
{
    const int32_t* count = m_Effects.Find(id);
    return count != nullptr ? *count : 0;
}

int32_t NetWarGame::RankGroupBase() const
{
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(m_MainStageId);
    // 0 stands for a stage without a row, so the wave queries test the stage themselves rather
    // than read 0 plus a wave as an id.
    return stage ? stage->RankGroup * kWavesOfGroup : 0;
}

int32_t NetWarGame::GetWarGameId()
{
    const int32_t wave = m_WarInfo ? m_WarInfo->m_nowWave : 0;
    if (!DBConfig::MainMaps::Get(m_MainStageId)) {
        return 0;
    }
    const int32_t next = RankGroupBase() + wave + 1;
    // With base 3000 and 12 waves won, next is 3013. If that row is missing, the result falls back
    // to 3012, the last wave won.
    return DBConfig::WarGame::Get(next) ? next : next - 1;
}

int32_t NetWarGame::GetNextWave()
{
    if (!DBConfig::MainMaps::Get(m_MainStageId)) {
        return 0;
    }
    // Equals GetWarGameFinishId just when the group has no further row, which
    // OnWarWaveSuccessResult uses to notice the end.
    return std::max(GetWarGameId(), RankGroupBase() + GetWarInfo().m_nowWave);
}

int32_t NetWarGame::GetWarGameFinishId()
{
    if (!DBConfig::MainMaps::Get(m_MainStageId)) {
        return 0;
    }
    return RankGroupBase() + GetWarInfo().m_nowWave;
}

bool NetWarGame::AllWavesWon()
{
    const int32_t wave = GetWarInfo().m_nowWave;
    // The wave must be above 0, or a group without rows would count as won before a single battle.
    return DBConfig::MainMaps::Get(m_MainStageId) && wave > 0 && !DBConfig::WarGame::Get(RankGroupBase() + wave + 1);
}

List<Shared<Msg::Item>> NetWarGame::GetWarGameWaveReward(int32_t id)
{
    const Row<DBConfig::WarGame> wave = DBConfig::WarGame::Get(id);
    if (!wave) {
        return {};
    }
    return CommonUtils::RewardItems({
        {wave->Item1, wave->Item1Num},
        {wave->Item2, wave->Item2Num},
        {wave->Item3, wave->Item3Num},
        {wave->Item4, wave->Item4Num},
    });
}

int32_t NetWarGame::GetWarGameChallengeCount()
{
    return DBConfig::Global::GetIntValue("WarGameNum");
}

int32_t NetWarGame::GetWarGameSweepCount()
{
    return DBConfig::Global::GetWarGameQuickNum(NetPlayer::readings());
}

void NetWarGame::AddRunRewards(int32_t waveId)
{
    for (const Shared<Msg::Item>& reward : GetWarGameWaveReward(waveId)) {
        // Rewards of the same item are merged: 50 from one wave and 30 from the next become one
        // entry of 80.
        const int32_t at = m_RunRewards.FindIndex(
            [&reward](const Shared<Msg::Item>& item) { return item->m_cfgId == reward->m_cfgId; });
        if (at < 0) {
            // The list keeps this very object and later waves add to its number, so it relies on
            // GetWarGameWaveReward handing out items that nothing else holds.
            m_RunRewards.Add(reward);
        } else {
            m_RunRewards[at]->m_num += reward->m_num;
        }
    }
}

void NetWarGame::AddPlayerEffect(int32_t id)
{
    const Row<DBConfig::WarGameEffect> effect = DBConfig::WarGameEffect::Get(id);
    if (!effect) {
        return;
    }
    Sig().Battle.StrengthenHero.Raise(effect->AddBuff, effect->AddEffect);
}

// Replies.

void NetWarGame::OnWarInfo(const Shared<Msg::G2U_WarInfo>& msg)
{
    m_WarInfo = msg;
    // The record lists every pick of this war game, so a second record replaces the counts rather than adding to them.
    m_Effects.Clear();
    for (const int32_t id : msg->m_effectId) {
        // A wave can be reported with 0 for no effect, and such entries are skipped: picks of 4, 0
        // and 4 give a count of 2 for effect 4.
        if (id > 0) {
            ++m_Effects.GetOrAdd(id);
        }
    }
}

void NetWarGame::OnWarMainUi(const Shared<Msg::G2U_WarMainUi>& msg)
{
    SortByWavesThenTime(msg->m_rank);
    // The effect and the stage are stored before the signal, so that a listener calling the wave
    // queries gets ids of the new stage.
    m_EffectId = msg->m_qucikEffectId;
    m_MainStageId = msg->m_mainStageId;
    Sig().WarGame.WarGameOpenUI.Raise(*msg);
}

void NetWarGame::OnWarChallengeBeginResult(const Msg::G2U_WarChallengeBeginResult& msg)
{
    switch (msg.m_result) {
    case 0:
        // Drops what an earlier run left behind if its end reply did not arrive.
        m_RunRewards.Clear();
        NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::WarGame, msg.m_mapsCfgId));
        break;
    default:
        if (const ResultTip* refusal = Msg::WarBeginRefusal::Find(msg.m_result); refusal && refusal->tip != 0) {
            CommonUtils::ShowTips(refusal->tip, false);
        } else if (refusal) {
            ULogFile::sharedInstance().LogError(refusal->logged);
        }
        break;
    }
}

void NetWarGame::OnWarWaveSuccessResult(const Msg::G2U_WarWaveSuccessResult& msg)
{
    if (msg.m_result != 0) {
        // Nothing of the refused wave is booked. The run closes through OnWarChallengeEndResult,
        // which still lists the rewards of the waves won before.
        RequestWarChanllengeEnd();
        return;
    }
    // Listeners run before the record changes and still read the old wave and effect counts.
    Sig().WarGame.WarWaveSuccess.Raise();
    Msg::G2U_WarInfo& info = GetWarInfo();
    if (msg.m_effectId > 0) {
        // The record's list and the counts grow together, so m_Effects matches what OnWarInfo
        // would build from the same record.
        info.m_effectId.Add(msg.m_effectId);
        ++m_Effects.GetOrAdd(msg.m_effectId);
        AddPlayerEffect(msg.m_effectId);
    }
    // The server pays each wave once: a wave told again after a reconnect adds nothing to the run's rewards.
    if (msg.m_nowWave > info.m_nowWave) {
        AddRunRewards(RankGroupBase() + msg.m_nowWave);
    }
    // Must stand between its neighbours: the comparison above needs the old wave, and GetWarGameId
    // below counts from the new one.
    info.m_nowWave = msg.m_nowWave;
    // This is the wave to play next, not the one just won: with base 3000 and wave 5 won it is
    // 3006. After the group's last wave the two are the same.
    const int32_t id = GetWarGameId();
    const List<Shared<Msg::Item>> rewards = GetWarGameWaveReward(id);
    if (rewards.Count() == 0) {
        // When the wave to fight is the one just cleared, the group has no wave left and 0 ends the battle.
        Sig().Battle.WarTimeLineBegin.Raise(GetNextWave() == GetWarGameFinishId() ? 0 : id);
    } else {
        WindowLink::Get().Open(WindowNames::WarGameWaveRewardWindow, rewards);
    }
    ULogFile::sharedInstance().Log("G2U_WarWaveSuccessResult:{0}", int32_t{msg.m_nowWave});
}

void NetWarGame::OnWarChallengeEndResult(const Msg::G2U_WarChallengeEndResult& msg)
{
    Msg::G2U_WarInfo& info = GetWarInfo();
    // The attempt is counted at the end of the run and for any result, whereas the tower counts it
    // at the start.
    info.m_dayChallengeCount = static_cast<int8_t>(info.m_dayChallengeCount + 1);
    // The result lists what the run's waves paid, as the bag received it wave by wave.
    const List<Shared<Msg::Item>> rewards = std::exchange(m_RunRewards, {});
    // The run's list is already empty here, so a listener that starts a new run does not mix the
    // two.
    Sig().MainStage.StageMainEnd.Raise(msg.m_result, rewards);
}

void NetWarGame::OnWarDayRewardResult(const Msg::G2U_WarDayRewardResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    Msg::G2U_WarInfo& info = GetWarInfo();
    // CheckWarGameSweepCount reads this count, so it has to rise before the signal and the red
    // point check.
    info.m_dayRewardCount = static_cast<int8_t>(info.m_dayRewardCount + 1);
    Sig().WarGame.GetWarDayReward.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::WarGameSweep);
}

void NetWarGame::OnWarRank(const Shared<Msg::G2U_WarRank>& msg)
{
    // A week that nobody has fought yet is no ranking at all, as before the first answer.
    if (msg->m_rank.Count() == 0) {
        m_RankDataList = nullptr;
    } else {
        m_RankDataList = Engine::MakeShared<Ranks>(msg->m_rank);
        SortByWavesThenTime(*m_RankDataList);
    }
    Sig().WarGame.WarGameRank.Raise();
}

void NetWarGame::OnWarRankRewardShow(const Shared<Msg::G2U_WarRankRewardShow>& msg)
{
    WindowLink::Get().Open(WindowNames::GuildRankRewardWindow, msg);
    // 0 means that no ranking reward waits. It is set before the check below, which would
    // otherwise still find the reward.
    GetWarInfo().m_rankRewardId = 0;
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::WarGameRankReward);
}

} // namespace TansyGame
