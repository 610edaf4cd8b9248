/*
 * Keeps the server's count for each condition and a bit list of the claimed achievements, and
 * tells from them how far an achievement has come and whether it is claimed. A full snapshot
 * replaces both stores; later messages change one count or set one claim bit. Counts go in through
 * SetAchievementInfo, which files them under ConditionKey and has the red points checked again. A
 * claim is sent by RequestAchieveReward, but its bit is set when the server's result arrives.
 */
#include "game/features/tasks/NetAchievement.h"

#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/AchievementMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/messages/FlagWords.h"
#include "game/signals/Sig.h"
#include "game/signals/TaskSignals.h"
#include "game/tables/Achievement.h"
#include "game/tables/Cond.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

namespace {

constexpr int32_t kCondLoginDays = 1;

} // namespace

void NetAchievement::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetAchievement::OnAchievementInfo, &NetAchievement::OnCondInfoChange,
               &NetAchievement::OnCondParamInfoChange, &NetAchievement::OnCondParamTwoInfoChange,
               &NetAchievement::OnAchievementRewardResult);
}

void NetAchievement::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetAchievement::Init()
{
    m_AchievementInfos.Clear();
    m_AchivementReward.Clear();
}

// Zeros are written too, so a count that comes without parameters meets the Cond row whose two
// values are 0: type 5 gives "500" on both sides.
std::string NetAchievement::ConditionKey(int32_t type, int32_t para1, int32_t para2)
{
    return std::to_string(type) + std::to_string(para1) + std::to_string(para2);
}

void NetAchievement::RequestAchieveReward(int32_t id)
{
    Send<Msg::U2G_AchievementReward>({.cfgId = id});
}

bool NetAchievement::IsReceived(int32_t id) const
{
    const Row<DBConfig::Achievement> row = DBConfig::Achievement::Get(id);
    if (!row || row->Index < 1) {
        return false;
    }
    // Index counts from 1 and bits from 0: Index 70 is bit 69, which is bit 5 of word 1.
    const int32_t bit = row->Index - 1;
    const int32_t word = bit / FlagWords::kFlagsInWord;
    if (word >= m_AchivementReward.Count()) {
        return false;
    }
    return ((static_cast<uint64_t>(m_AchivementReward[word]) >> (bit % FlagWords::kFlagsInWord)) & 1U) != 0;
}

// Counts are kept by condition, not by achievement, so achievements whose conditions have the same
// type and values share one record.
const AchievementInfo* NetAchievement::GetAchievementInfo(int32_t condId) const
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condId);
    if (!cond) {
        return nullptr;
    }
    return m_AchievementInfos.Find(ConditionKey(cond->Type, cond->Value1, cond->Value2));
}

int32_t NetAchievement::GetAchieveProgress(int32_t cfgId) const
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(DBConfig::Achievement::Get(cfgId)->CondId);
    // The record's presence decides, not its value: a server count of 0 still wins over the
    // client's own measure.
    if (const AchievementInfo* info = GetAchievementInfo(cond->id)) {
        return info->count;
    }
    return TaskCondChecker::GetTaskProgress(cond->Type, cond->Value1, cond->Value2);
}

void NetAchievement::SetAchievementInfo(int32_t type, int32_t count, int32_t para1, int32_t para2)
{
    const std::string key = ConditionKey(type, para1, para2);
    if (AchievementInfo* info = m_AchievementInfos.Find(key)) {
        info->count = count;
    } else {
        m_AchievementInfos.Add(key, AchievementInfo(type, count, para1, para2));
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::AchievementTask);
}

void NetAchievement::OnAchievementInfo(const Msg::G2U_AchievementInfo& msg)
{
    // Emptied first, so that a condition the snapshot leaves out falls back to the client's
    // measure. The three lists differ in how many parameters they carry; the absent ones are
    // stored as 0.
    m_AchievementInfos.Clear();
    for (const auto& cond : msg.m_condList) {
        SetAchievementInfo(cond->m_type, cond->m_count, 0, 0);
    }
    for (const auto& cond : msg.m_condParamList) {
        SetAchievementInfo(cond->m_type, cond->m_count, cond->m_param1, 0);
    }
    for (const auto& cond : msg.m_condParamTwoList) {
        SetAchievementInfo(cond->m_type, cond->m_count, cond->m_param1, cond->m_param2);
    }
    m_AchivementReward = msg.m_reweard;
}

void NetAchievement::OnCondInfoChange(const Msg::G2U_CondInfoChange& msg)
{
    if (!msg.m_change) {
        return;
    }
    SetAchievementInfo(msg.m_change->m_type, msg.m_change->m_count, 0, 0);
    if (msg.m_change->m_type == kCondLoginDays) {
        CommonUtils::DataCollect(DataCollectType::LoginDay, msg.m_change->m_count, -1);
    }
}

void NetAchievement::OnCondParamInfoChange(const Msg::G2U_CondParamInfoChange& msg)
{
    if (msg.m_change) {
        SetAchievementInfo(msg.m_change->m_type, msg.m_change->m_count, msg.m_change->m_param1, 0);
    }
}

void NetAchievement::OnCondParamTwoInfoChange(const Msg::G2U_CondParamTwoInfoChange& msg)
{
    if (msg.m_change) {
        const auto& change = *msg.m_change;
        SetAchievementInfo(change.m_type, change.m_count, change.m_param1, change.m_param2);
    }
}

void NetAchievement::OnAchievementRewardResult(const Msg::G2U_AchievementRewardResult& msg)
{
    if (const int32_t tip = Msg::AchievementRefusal::TipOf(msg.m_result); tip != 0) {
        CommonUtils::ShowTips(tip, true);
        return;
    }
    // A refusal without a tip ends here silently; from here on the result is 0, a granted claim.
    if (msg.m_result != 0) {
        return;
    }
    const Row<DBConfig::Achievement> row = DBConfig::Achievement::Get(msg.m_cfgId);
    if (!row || row->Index < 1) {
        return;
    }
    const int32_t bit = row->Index - 1;
    const int32_t word = bit / FlagWords::kFlagsInWord;
    // The list grows as far as the claim needs: Index 130 is word 2, so an empty list gets three
    // zero words.
    while (m_AchivementReward.Count() <= word) {
        m_AchivementReward.Add(0);
    }
    // The bit is added with OR, so a repeated result changes nothing. The 1 is 64 bits wide
    // because the shift can go up to 63.
    m_AchivementReward[word] = static_cast<int64_t>(static_cast<uint64_t>(m_AchivementReward[word]) |
                                                    (uint64_t{1} << (bit % FlagWords::kFlagsInWord)));
    // Raised after the bit is stored, so a listener that asks IsReceived already sees the claim.
    Sig().Task.GetTaskReward.Raise();
}

} // namespace TansyGame
