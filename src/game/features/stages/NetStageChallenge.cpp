/*
 * Begins and ends challenge stages, claims their rewards, and remembers by stage id which are
 * cleared and which are rewarded. A snapshot arrives as packed bits, which ReadBits spreads over
 * the ids of the ChallengeMaps table; later end and reward answers set single entries. Listeners
 * are signalled once the dictionaries hold the new state. The fields of an end request come from
 * NetStage, so both kinds of stage report a battle alike.
 */
#include "game/features/stages/NetStageChallenge.h"

#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/messages/FlagWords.h"
#include "game/signals/ChallengeStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ChallengeMaps.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

// An end answers 1 for a clear, whereas begin and reward answers use 0 for success.
constexpr int8_t kChallengeCleared = 1;

/// Bit p of the words, from the least significant bit of the first, is the stage at position p of the keys.
void ReadBits(const List<int64_t>& words, const DBConfig::IKeys& keys, Dictionary<int32_t, bool>& flags)
{
    // Stages beyond the last word are not visited, so they keep whatever entry they had.
    for (int32_t word = 0; word < words.Count(); ++word) {
        for (int32_t bit = 0; bit < FlagWords::kFlagsInWord; ++bit) {
            // Positions run on across words: with 64 flags to a word, bit 3 of word 1 is position
            // 67.
            const int32_t position = word * FlagWords::kFlagsInWord + bit;
            // Positions only rise, so the first one past the keys ends both loops, and spare bits
            // in the last word are ignored.
            if (position >= keys.Count()) {
                return;
            }
            // False is written as well as true, so each stage the words cover gets an entry.
            flags.Set(keys[position], ((static_cast<uint64_t>(words[word]) >> bit) & 1U) != 0);
        }
    }
}

} // namespace

void NetStageChallenge::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetStageChallenge::OnStageChallengeInfo, &NetStageChallenge::OnStageChallengeBeginResult,
               &NetStageChallenge::OnStageChallengeEndResult, &NetStageChallenge::OnStageChallengeRewardResult);
}

void NetStageChallenge::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetStageChallenge::ReqStageChallengeInfo()
{
    Send<Msg::U2G_StageChallengeInfo>({});
}

void NetStageChallenge::ReqStageChallengeBegin(int32_t cid)
{
    Send<Msg::U2G_StageChallengeBegin>({.cfgId = cid});
}

void NetStageChallenge::ReqStageChallengeEnd(int32_t cid, int32_t time, int32_t result)
{
    // The battle's counts are attached inside StageEnd, from the record of the latest battle; no
    // reward list is sent.
    Send<Msg::U2G_StageChallengeEnd>(NetStage::StageEnd<Msg::U2G_StageChallengeEnd>(cid, time, result));
}

void NetStageChallenge::ReqStageChallengeReward(int32_t id)
{
    Send<Msg::U2G_StageChallengeReward>({.cfgId = id});
}

bool NetStageChallenge::IsFinished(int32_t cid) const
{
    const bool* flag = m_ChallengeStageFinisheds.Find(cid);
    // A stage without an entry, as before the first snapshot, counts as not cleared.
    return flag != nullptr && *flag;
}

bool NetStageChallenge::IsReceived(int32_t cid) const
{
    const bool* flag = m_ChallengeStageRewardeds.Find(cid);
    return flag != nullptr && *flag;
}

void NetStageChallenge::OnStageChallengeInfo(const Msg::G2U_StageChallengeInfo& msg)
{
    // Both bit lists are read against the same keys, since a bit means nothing without the order
    // of the table.
    const DBConfig::IKeys keys = DBConfig::ChallengeMaps::GetKeys();
    ReadBits(msg.m_finished, keys, m_ChallengeStageFinisheds);
    ReadBits(msg.m_rewarded, keys, m_ChallengeStageRewardeds);
    // Raised once, after both lists are read, so that listeners do not see new clears beside old
    // rewards.
    Sig().ChallengeStage.RefreshChallengeInfo.Raise();
}

void NetStageChallenge::OnStageChallengeBeginResult(const Msg::G2U_StageChallengeBeginResult& msg)
{
    if (msg.m_result == 0) {
        // The battle is opened for the stage the server names in its answer.
        NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::Challenge, msg.m_cfgId));
    } else {
        CommonUtils::ShowRefusal(Msg::StageChallengeBeginRefusal::TipOf(msg.m_result), true);
    }
    ULogFile::sharedInstance().Log("OnStageChallengeBeginResult mapid:{0},result:{1}", msg.m_cfgId,
                                   int32_t{msg.m_result});
}

void NetStageChallenge::OnStageChallengeEndResult(const Msg::G2U_StageChallengeEndResult& msg)
{
    if (msg.m_result == kChallengeCleared) {
        // Only a clear changes the dictionary; any other result leaves an earlier clear in place.
        m_ChallengeStageFinisheds.Set(msg.m_cfgId, true);
    } else {
        CommonUtils::ShowRefusal(Msg::StageChallengeEndRefusal::TipOf(msg.m_result), true);
    }
    // Set for refused ends too, and before the signal below, so that its listeners can read which
    // stage ended.
    challengeStageId = msg.m_cfgId;
    ULogFile::sharedInstance().Log("OnStageChallengeEndResult mapid:{0},result:{1}", msg.m_cfgId,
                                   int32_t{msg.m_result});
    Sig().ChallengeStage.ChallengeStageEnd.Raise();
}

void NetStageChallenge::OnStageChallengeRewardResult(const Msg::G2U_StageChallengeRewardResult& msg)
{
    if (msg.m_result == 0) {
        // The refresh follows a granted reward only; after a refusal nothing has changed to
        // redraw.
        m_ChallengeStageRewardeds.Set(msg.m_cfgId, true);
        Sig().ChallengeStage.RefreshChallengeInfo.Raise();
    } else {
        CommonUtils::ShowRefusal(Msg::StageChallengeRewardRefusal::TipOf(msg.m_result), true);
    }
    ULogFile::sharedInstance().Log("OnStageChallengeRewardResult mapid:{0},result:{1}", msg.m_cfgId,
                                   int32_t{msg.m_result});
}

} // namespace TansyGame
