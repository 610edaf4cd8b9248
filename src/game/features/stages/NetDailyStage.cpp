/*
 * Runs the request and reply cycle of the daily stages and the daily challenge, keeping a record
 * per stage group and one challenge record. Begin replies, not begin requests, start a battle, and
 * both kinds of end reply finish in the same StageMainEnd signal. The challenge record exists only
 * once its info reply has come, so handlers that patch it check for null first. A day change
 * resets both kinds of record without waiting for the server.
 */
#include "game/features/stages/NetDailyStage.h"

#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/DailyStageSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/DailyMaps.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// Received boxes are kept as one bit each in an 8-bit field, so this is also the limit for every
// shift on it.
constexpr int32_t kBoxesInRecord = 8;

} // namespace

void NetDailyStage::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetDailyStage::OnStageDailyInfo, &NetDailyStage::OnStageDailyBeginResult,
               &NetDailyStage::OnStageDailyEndResult, &NetDailyStage::OnStageChallengeDayInfo,
               &NetDailyStage::OnStageChallengeDayBeginResult, &NetDailyStage::OnStageChallengeDayEndResult,
               &NetDailyStage::OnStageChallengeDayRewardResult, &NetDailyStage::OnStageChallengeDayResetResult);
    // The subscription is held in a member so that OnUninitialize can end it along with the
    // message bindings.
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetDailyStage::TheNextDay);
}

void NetDailyStage::OnUninitialize()
{
    m_Reg.Dispose();
    m_theNextDay.Reset();
    m_Net = nullptr;
}

void NetDailyStage::Init()
{
    // Both records are dropped at login so that nothing from an earlier session is shown before
    // the server's replies arrive.
    m_DailyStageInfos.Clear();
    m_DailyChallengeInfo = nullptr;
}

void NetDailyStage::TheNextDay()
{
    // The challenge record goes back to null until the next info reply, while the group records
    // stay and are zeroed in place. GetDailyStageInfo therefore still finds them.
    m_DailyChallengeInfo = nullptr;
    for (auto& [group, info] : m_DailyStageInfos) {
        info->m_count = 0;
    }
}

// Requests.

void NetDailyStage::RequestStageDailyInfo()
{
    Send<Msg::U2G_StageDailyInfo>({});
}

void NetDailyStage::RequestStageDailyBegin(int32_t cfgId)
{
    // Nothing is recorded yet: the server may refuse, so records and battle state wait for
    // OnStageDailyBeginResult.
    Send<Msg::U2G_StageDailyBegin>({.cfgId = cfgId});
}

void NetDailyStage::RequestStageDailyEnd(int32_t stageId, int32_t time, int32_t result,
                                         const List<Shared<Msg::Item>>& rewards)
{
    // StageEnd fills the fields from the stage, time and result; the reward list is added
    // separately. The fields are moved into the send, so the log line below uses the arguments
    // instead.
    auto fields = NetStage::StageEnd<Msg::U2G_StageDailyEnd>(stageId, time, result);
    fields.rewardList = rewards;
    Send<Msg::U2G_StageDailyEnd>(std::move(fields));
    ULogFile::sharedInstance().Log("RequestStageDailyEnd stage id:{0},time:{1},result :{2}", stageId, time, result);
}

void NetDailyStage::RequestStageChallengeDayInfo()
{
    Send<Msg::U2G_StageChallengeDayInfo>({});
}

void NetDailyStage::RequestStageChallengeDayBegin(int32_t cid)
{
    Send<Msg::U2G_StageChallengeDayBegin>({.cfgId = cid});
    ULogFile::sharedInstance().Log("RequestStageChallengeDayBegin stage id:{0}", cid);
}

void NetDailyStage::RequestStageChallengeDayEnd(int32_t cid, int32_t time, int32_t result,
                                                const List<Shared<Msg::Item>>& rewards)
{
    auto fields = NetStage::StageEnd<Msg::U2G_StageChallengeDayEnd>(cid, time, result);
    fields.rewardList = rewards;
    Send<Msg::U2G_StageChallengeDayEnd>(std::move(fields));
    ULogFile::sharedInstance().Log("RequestStageChallengeDayEnd stage id:{0},time:{1},result :{2}", cid, time, result);
}

void NetDailyStage::RequestStageChallengeDayReward(int32_t num)
{
    // Boxes are numbered from 1 here but from 0 in DailyBoxIsReceived, so box 3 is requested with
    // 3 and looked up with 2.
    Send<Msg::U2G_StageChallengeDayReward>({.num = num});
    ULogFile::sharedInstance().Log("RequestStageChallengeDayReward box index = {0}", num);
}

void NetDailyStage::RequestStageChallengeDayReset()
{
    Send<Msg::U2G_StageChallengeDayReset>({});
}

// Queries.

const Msg::StageDailyInfo* NetDailyStage::GetDailyStageInfo(int32_t groupId) const
{
    const Shared<Msg::StageDailyInfo>* info = m_DailyStageInfos.Find(groupId);
    return info != nullptr ? info->get() : nullptr;
}

bool NetDailyStage::DailyBoxIsReceived(int32_t index) const
{
    if (!m_DailyChallengeInfo || index < 0 || index >= kBoxesInRecord) {
        return false;
    }
    // The cast to unsigned keeps the top bit from acting as a sign. A stored 5 is binary 101, so
    // indexes 0 and 2 are received and 1 is not; a stored -128 becomes 128, which is index 7
    // alone. The range check above keeps the shift inside the field.
    return ((static_cast<uint8_t>(m_DailyChallengeInfo->m_bossKillReward) >> index) & 1U) != 0;
}

Msg::StageDailyInfo& NetDailyStage::RecordOfGroup(int32_t groupId)
{
    // Finds or creates, so the caller always gets a record. The reference points at the shared
    // object, not at the dictionary's slot, so adding other groups does not move it; Init or a new
    // info reply can drop it.
    if (Shared<Msg::StageDailyInfo>* info = m_DailyStageInfos.Find(groupId)) {
        return **info;
    }
    auto info = Engine::MakeShared<Msg::StageDailyInfo>();
    // The message field is narrower than the dictionary key, so group ids have to fit in 8 signed
    // bits for the two to agree.
    info->m_group = static_cast<int8_t>(groupId);
    m_DailyStageInfos.Add(groupId, info);
    return *info;
}

// Replies.

void NetDailyStage::OnStageDailyInfo(const Msg::G2U_StageDailyInfo& msg)
{
    // The reply is the complete set: a group it leaves out loses its record.
    m_DailyStageInfos.Clear();
    for (const Shared<Msg::StageDailyInfo>& info : msg.m_list) {
        m_DailyStageInfos.Set(info->m_group, info);
        // Raised as each group is stored, while later groups are still missing from the
        // dictionary. Listeners should use the record passed to them and not look up other groups
        // yet.
        Sig().DailyStage.RefreshStageInfo.Raise(*info);
    }
}

void NetDailyStage::OnStageDailyBeginResult(const Msg::G2U_StageDailyBeginResult& msg)
{
    if (msg.m_result == 0) {
        if (const Row<DBConfig::DailyMaps> row = DBConfig::DailyMaps::Get(msg.m_cfgId)) {
            // Must be read before RecordOfGroup, which creates a missing record and would make
            // every group look known.
            const bool known = GetDailyStageInfo(row->GroupId) != nullptr;
            Msg::StageDailyInfo& info = RecordOfGroup(row->GroupId);
            if (!known) {
                // The first run of the day; later ones are counted by their end.
                info.m_count = 1;
            }
            Sig().DailyStage.RefreshStageInfo.Raise(info);
        }
        // Reached even when the table has no row for the stage; only the record and its refresh
        // signal are skipped then.
        NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::Daily, msg.m_cfgId));
        ULogFile::sharedInstance().Log("OnStageMainBeginResult mapId:{0}", msg.m_cfgId);
        return;
    }
    CommonUtils::ShowRefusal(Msg::DailyStageBeginRefusal::TipOf(msg.m_result), true);
}

void NetDailyStage::OnStageDailyEndResult(const Msg::G2U_StageDailyEndResult& msg)
{
    const auto outcome = static_cast<Msg::BattleOutcome>(msg.m_result);
    // The refusal check runs first, so a result that shows a refusal is never counted as a run.
    // The range test covers everything from Lose to Win and so depends on the order of the enum's
    // values.
    if (!CommonUtils::ShowRefusal(Msg::DailyStageEndRefusal::TipOf(msg.m_result), true) &&
        outcome >= Msg::BattleOutcome::Lose && outcome <= Msg::BattleOutcome::Win) {
        if (const Row<DBConfig::DailyMaps> row = DBConfig::DailyMaps::Get(msg.m_cfgId)) {
            Msg::StageDailyInfo& info = RecordOfGroup(row->GroupId);
            info.m_count = static_cast<int8_t>(info.m_count + 1);
        } else {
            ULogFile::sharedInstance().LogError("G2U_StageDailyEndResult: no daily stage {0}", msg.m_cfgId);
        }
    }
    Sig().MainStage.StageMainEnd.Raise(msg.m_result, msg.m_rewardList);
}

void NetDailyStage::OnStageChallengeDayInfo(const Shared<Msg::G2U_StageChallengeDayInfo>& msg)
{
    // The message object itself becomes the cached record, and the later challenge replies modify
    // it in place.
    m_DailyChallengeInfo = msg;
    Sig().DailyStage.RefreshDailyChallenge.Raise(*msg);
}

void NetDailyStage::OnStageChallengeDayBeginResult(const Msg::G2U_StageChallengeDayBeginResult& msg)
{
    if (msg.m_result == 0) {
        NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::DailyChallenge, msg.m_cfgId));
        ULogFile::sharedInstance().Log("OnStageChallengeDayBeginResult mapId:{0}", msg.m_cfgId);
        return;
    }
    using Refusal = Msg::DailyChallengeBeginRefusal;
    // The refusal is shown first; the window for buying energy then opens only if one was shown
    // and the reason was too little energy.
    if (CommonUtils::ShowRefusal(Refusal::TipOf(msg.m_result), false) && msg.m_result == Refusal::kTooLittleEnergy) {
        WindowLink::Get().Open(WindowNames::BuyEnergyWindow);
    }
}

void NetDailyStage::OnStageChallengeDayEndResult(const Msg::G2U_StageChallengeDayEndResult& msg)
{
    // Just these two outcomes count as a finished fight; any other value is looked up as a
    // refusal.
    if (const auto outcome = static_cast<Msg::BattleOutcome>(msg.m_result);
        outcome == Msg::BattleOutcome::Win || outcome == Msg::BattleOutcome::Lose) {
        if (!m_DailyChallengeInfo) {
            ULogFile::sharedInstance().LogError("G2U_StageChallengeDayEndResult before G2U_StageChallengeDayInfo");
        }
        const std::optional<BattleResult::Record>& battle = BattleResult::Lobby()->record;
        if (m_DailyChallengeInfo && battle) {
            // Keeps the best run, not a sum: a stored 3 and a battle with 5 kills give 5, while 2
            // kills leave 3. The count comes from the lobby's battle record, so that must be
            // filled before this reply arrives; without it the stored value stays.
            m_DailyChallengeInfo->m_bossKill =
                static_cast<int8_t>(std::max<int32_t>(m_DailyChallengeInfo->m_bossKill, battle->bossKills));
        }
    } else {
        CommonUtils::ShowRefusal(Msg::DailyChallengeEndRefusal::TipOf(msg.m_result), false);
    }
    Sig().MainStage.StageMainEnd.Raise(msg.m_result, msg.m_rewardList);
}

void NetDailyStage::OnStageChallengeDayRewardResult(const Msg::G2U_StageChallengeDayRewardResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::DailyChallengeBoxRefusal::TipOf(msg.m_result), true);
        return;
    }
    if (!m_DailyChallengeInfo) {
        ULogFile::sharedInstance().LogError("G2U_StageChallengeDayRewardResult before G2U_StageChallengeDayInfo");
        return;
    }
    if (msg.m_num >= 1 && msg.m_num <= kBoxesInRecord) {
        // Box 3 sets bit 2, so a stored 1 becomes 5 and DailyBoxIsReceived(2) turns true. Setting
        // a bit twice changes nothing, so a repeated reply is harmless. Numbers outside 1 to 8
        // leave the field alone, but the refresh still goes out.
        const auto bits = static_cast<uint8_t>(m_DailyChallengeInfo->m_bossKillReward) | (1U << (msg.m_num - 1));
        m_DailyChallengeInfo->m_bossKillReward = static_cast<int8_t>(bits);
    }
    Sig().DailyStage.RefreshDailyChallenge.Raise(*m_DailyChallengeInfo);
}

void NetDailyStage::OnStageChallengeDayResetResult(const Msg::G2U_StageChallengeDayResetResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    if (!m_DailyChallengeInfo) {
        ULogFile::sharedInstance().LogError("G2U_StageChallengeDayResetResult before G2U_StageChallengeDayInfo");
        return;
    }
    // Only the reset counter changes here; kills and boxes keep their values until another info
    // reply replaces the record.
    m_DailyChallengeInfo->m_resetCount = static_cast<int8_t>(m_DailyChallengeInfo->m_resetCount + 1);
    Sig().DailyStage.RefreshDailyChallenge.Raise(*m_DailyChallengeInfo);
}

} // namespace TansyGame
