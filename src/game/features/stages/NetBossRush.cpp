/*
 * Sends the boss rush requests and turns the server's replies into cached state, signals and
 * screen changes. Requests change nothing locally; the reply handlers bound in OnInitialize store
 * or patch the data that the queries read. A successful begin reply sets the boss type that the
 * end request later sends, so a fight has to be begun before it is ended. Rankings are sorted as
 * they arrive, because the place lookup reads a guild's position straight from the list order.
 * Begin and reward replies update the cached info in place, so the queries are current without
 * another info request.
 */
#include "game/features/stages/NetBossRush.h"

#include "game/features/social/NetGuild.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/GuildMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/BossRushSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BossRush.h"
#include "game/tables/BossRushAward.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// Sent as the result of each fight, whatever result the caller passes in.
constexpr int8_t kBossFightEnded = 1;
// Damage thresholds in the award table count in thousands, while scores are in single points.
constexpr float kDamageUnit = 1000.0F;

/// Best score first; a tie goes to the lower id.
template <class Entry, class Id>
void SortByScore(List<Shared<Entry>>& ranks, Id Entry::* id)
{
    // Sorts the caller's list in place and dereferences its entries, so none may be null. The
    // member pointer lets each ranking type name its own id field. Scores 500 (id 7), 900 (id 9)
    // and 500 (id 3) end up in the order 9, 3, 7.
    ranks.Sort([id](const Shared<Entry>& a, const Shared<Entry>& b) {
        if (a->m_score != b->m_score) {
            return a->m_score > b->m_score;
        }
        return (*a).*id < (*b).*id;
    });
}

/// Whether a band's threshold is within the score, compared as the battle's display compares it.
bool ScoreReaches(const DBConfig::BossRushAward& band, int64_t score)
{
    // A band with Damage 5 needs 5000: a score of 5000 reaches it and 4999 does not. Floats hold
    // whole numbers exactly only up to 16,777,216, so above that a near miss can count: with
    // Damage 20000, a score of 19,999,999 rounds to 20,000,000 and reaches the band. Switching to
    // integers would change such borderline results and part from what the display shows.
    return static_cast<float>(band.Damage) * kDamageUnit <= static_cast<float>(score);
}

void TriggerGuildRankReward()
{
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::BossRushGuildRankReward);
}

} // namespace

void NetBossRush::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    // A handler's parameter type decides which message it takes, so a new reply needs both a
    // handler and an entry here.
    m_Reg.Bind(this, &NetBossRush::OnBossRushInfoRead, &NetBossRush::OnBossRushInfo,
               &NetBossRush::OnBossRushStageBeginResult, &NetBossRush::OnBossRushStageEndResult,
               &NetBossRush::OnBossRushBossRank, &NetBossRush::OnBossRushGuildRank,
               &NetBossRush::OnBossRushBossRewardResult, &NetBossRush::OnBossRushBaseRankInfo,
               &NetBossRush::OnBossRushGuildRewardShow);
}

void NetBossRush::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetBossRush::Init()
{
    InitBossRsuhRankRefreshState();
}

void NetBossRush::InitBossRsuhRankRefreshState()
{
    // Clearing first leaves exactly one raised flag for each boss in the table.
    m_IsRefreshRank.Clear();
    for (const int32_t type : DBConfig::BossRush::GetKeys()) {
        m_IsRefreshRank.Set(type, true);
    }
}

// Requests.

void NetBossRush::RequestBossRushInfo()
{
    Send<Msg::U2G_BossRushInfo>({});
}

void NetBossRush::RequestBossRushStageBegin(int32_t type, const List<int32_t>& roles, int32_t cfgId)
{
    // The caller's list is const, so the kept roles go into a new one in their original order: 0,
    // 12, -1, 7 becomes 12, 7. If nothing is left, the request still goes out with an empty list.
    List<int32_t> chosen;
    for (const int32_t role : roles) {
        if (role > 0) {
            chosen.Add(role);
        }
    }
    Send<Msg::U2G_BossRushStageBegin>({.type = type, .role = std::move(chosen), .cfgId = cfgId});
}

void NetBossRush::RequestBossRushStageChallengeEnd(int32_t cfgId, int32_t time, int32_t /*result*/)
{
    Shared<Msg::StageCheatValue> cheatValue = NetStage::NewCheatValue();
    // The score of a boss fight is its damage, which travels on its own.
    cheatValue->m_score = 0;
    cheatValue->m_superSkill = 0;
    const std::optional<BattleResult::Record>& battle = BattleResult::Lobby()->record;
    // With no battle record the damage is reported as 0, and the request is sent all the same.
    const int64_t harm = battle ? battle->heroSkillHurt : 0;
    const auto keys = DBConfig::BossRushAward::GetKeys();
    // Starting from the first key means a score below every threshold still names a band; only an
    // empty table gives 0.
    int32_t band = keys.Count() > 0 ? keys[0] : 0;
    for (const int32_t key : keys) {
        // Stopping at the first unreached band relies on thresholds rising in key order. With keys
        // 1, 2, 3 needing 10000, 50000 and 100000, a harm of 60000 passes 1 and 2, stops at 3 and
        // sends 2. A harm of 5000 stops at once and sends 1.
        if (!ScoreReaches(*DBConfig::BossRushAward::Get(key), harm)) {
            break;
        }
        band = key;
    }
    // The boss type is the one stored by the last successful begin reply, not an argument, so this
    // must not be sent before that reply has come.
    Send<Msg::U2G_BossRushStageEnd>({.type = curChallengeBosType,
                                     .cfgId = cfgId,
                                     .usedTime = time,
                                     .result = kBossFightEnded,
                                     .cheatValue = cheatValue,
                                     .harm = harm,
                                     .rewardCfgId = band});
}

void NetBossRush::RequestBossRushBossRank(int32_t type)
{
    Send<Msg::U2G_BossRushBossRank>({.type = type});
}

void NetBossRush::RequestBossRushGuildRank()
{
    Send<Msg::U2G_BossRushGuildRank>({});
}

void NetBossRush::RequestBossRushBossReward(int32_t type)
{
    Send<Msg::U2G_BossRushBossReward>({.type = type});
}

void NetBossRush::RequestBossRushBaseRankInfo(int32_t type)
{
    Send<Msg::U2G_BossRushBaseRankInfo>({.type = type});
}

// Queries.

const Msg::G2U_BossRushInfoRead& NetBossRush::bossRushRedInfo()
{
    // Built on first use and then kept, so the returned reference is never to a null summary.
    // OnBossRushInfoRead swaps the object, so callers should ask again instead of holding the
    // reference across replies.
    if (!m_BossRushRedInfo) {
        m_BossRushRedInfo = Engine::MakeShared<Msg::G2U_BossRushInfoRead>();
        auto first = Engine::MakeShared<Msg::BossRushReadInfo>();
        if (const auto keys = DBConfig::BossRush::GetKeys(); keys.Count() > 0) {
            first->m_type = static_cast<uint8_t>(keys[0]);
        }
        m_BossRushRedInfo->m_boss.Add(first);
    }
    return *m_BossRushRedInfo;
}

bool NetBossRush::CheckRoleIsUsed(int32_t id) const
{
    if (!m_BossRushInfo) {
        return false;
    }
    for (const Shared<Msg::BossRushRole>& role : m_BossRushInfo->m_role) {
        // The first entry with this id decides. The begin reply raises these counts locally, so a
        // partner shows as used as soon as its fight is accepted.
        if (role->m_roleId == id) {
            return role->m_count != 0;
        }
    }
    return false;
}

int32_t NetBossRush::GetGuildRank() const
{
    if (!m_BossRushInfo) {
        return 0;
    }
    const Shared<Msg::G2U_GuildInfo>& guild = NetGuild::sharedInstance().GetGuildInfo();
    if (!guild) {
        return 0;
    }
    const int32_t guildCode = guild->m_code;
    const List<Shared<Msg::BossRushGuildScore>>& ranks = m_BossRushInfo->m_guildRank;
    // The place is the index plus one, which is right only because OnBossRushInfo sorted the list
    // before storing it. A guild found at index 2 is third. No info, no guild and a guild not in
    // the list all give 0.
    for (int32_t i = 0; i < ranks.Count(); ++i) {
        if (ranks[i]->m_guildCode == guildCode) {
            return i + 1;
        }
    }
    return 0;
}

bool NetBossRush::IsNeedRefreshRank(int32_t type) const
{
    const bool* flag = m_IsRefreshRank.Find(type);
    // A type without a flag counts as needing a refresh, so asking before Init errs towards
    // requesting the ranking.
    return flag == nullptr || *flag;
}

const NetBossRush::UserRanks* NetBossRush::GetBossRankData(int32_t type) const
{
    // Two cases give null: no reply for this boss yet, and a reply whose list was empty.
    const Shared<UserRanks>* ranks = m_BossRushRankData.Find(type);
    return ranks != nullptr ? ranks->get() : nullptr;
}

int32_t NetBossRush::BoughtToday(const Engine::Shared<Msg::G2U_BossRushInfo>& info)
{
    return info ? info->m_buyCount : 0;
}

std::optional<int32_t> NetBossRush::PriceAfter(int32_t bought)
{
    const TArrayView<int32_t> prices = DBConfig::Global::GetIntArrayValue("BossRushBuyCost");
    if (prices.Length() == 0) {
        return std::nullopt;
    }
    // The index is clamped to the last entry, and `bought` is expected to be 0 or more. With
    // prices 10, 20, 30, none bought gives 10, two give 30, and five still give 30.
    return prices[std::min(bought, prices.Length() - 1)];
}

Row<DBConfig::BossRushAward> NetBossRush::GetRewards(int32_t type, int64_t score)
{
    const Row<DBConfig::BossRush> boss = DBConfig::BossRush::Get(type);
    if (!boss) {
        return {};
    }
    Row<DBConfig::BossRushAward> reached;
    for (const Row<DBConfig::BossRushAward>& band : DBConfig::BossRushAward::All()) {
        if (band->GroupId != boss->AwardGroup) {
            continue;
        }
        // Bands of other groups are skipped, and the first unreached band of this group ends the
        // walk, so thresholds must rise within a group. If they are 10000 and 50000, a score of
        // 30000 returns the first. Unlike the end request, a score below the lowest threshold
        // returns a null row here.
        if (!ScoreReaches(*band, score)) {
            break;
        }
        reached = band;
    }
    return reached;
}

// Replies.

void NetBossRush::OnBossRushInfoRead(const Shared<Msg::G2U_BossRushInfoRead>& msg)
{
    // Stored before the trigger, so that whatever the trigger re-evaluates finds the new summary.
    m_BossRushRedInfo = msg;
    TriggerGuildRankReward();
}

void NetBossRush::OnBossRushInfo(const Shared<Msg::G2U_BossRushInfo>& msg)
{
    // Sorting has to come before the signal: listeners may call GetGuildRank at once, and it
    // trusts the list order.
    SortByScore(msg->m_guildRank, &Msg::BossRushGuildScore::m_guildCode);
    m_BossRushInfo = msg;
    Sig().BossRush.BossRushInfo.Raise();
}

void NetBossRush::OnBossRushStageBeginResult(const Msg::G2U_BossRushStageBeginResult& msg)
{
    if (msg.m_result == 0) {
        // The line-up and boss type are stored before the battle state is entered, since the
        // fight's end request needs the type.
        m_Roles = msg.m_role;
        curChallengeBosType = msg.m_type;
        if (!m_BossRushInfo) {
            // Missing info costs only the local use counts; the server has accepted the fight, so
            // the battle still starts.
            ULogFile::sharedInstance().LogError("G2U_BossRushStageBeginResult before G2U_BossRushInfo: boss {0}",
                                                int32_t{msg.m_type});
        } else {
            for (const int32_t roleId : msg.m_role) {
                bool found = false;
                for (const Shared<Msg::BossRushRole>& role : m_BossRushInfo->m_role) {
                    if (role->m_roleId == roleId) {
                        // Mirrors the server's count in the cached info. If the cache holds
                        // partner 4 with count 0 and the line-up is 4 and 9, partner 4 goes to 1
                        // and a new entry for 9 is added with 1.
                        role->m_count = static_cast<uint8_t>(role->m_count + 1);
                        found = true;
                    }
                }
                if (!found) {
                    auto role = Engine::MakeShared<Msg::BossRushRole>();
                    role->m_roleId = roleId;
                    role->m_count = 1;
                    m_BossRushInfo->m_role.Add(role);
                }
            }
        }
        NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::BossRush, msg.m_cfgId));
        return;
    }
    if (const int32_t tip = Msg::BossRushBeginRefusal::TipOf(msg.m_result); tip != 0) {
        CommonUtils::ShowTips(tip, false);
    }
}

void NetBossRush::OnBossRushStageEndResult(const Msg::G2U_BossRushStageEndResult& msg)
{
    if (const int32_t tip = Msg::BossRushEndRefusal::TipOf(msg.m_result); tip != 0) {
        CommonUtils::ShowTips(tip, false);
    }
    // Raised after a refusal too, so listeners must look at the result before treating the fight
    // as counted.
    Sig().MainStage.StageMainEnd.Raise(msg.m_result, msg.m_rewardList);
}

void NetBossRush::OnBossRushBossRank(const Msg::G2U_BossRushBossRank& msg)
{
    // An absent list and an empty one are the same on the wire: both are kept as none.
    Shared<UserRanks> ranks;
    // The message is const, so sorting needs a list of its own.
    if (msg.m_rank.Count() > 0) {
        ranks = Engine::MakeShared<UserRanks>(msg.m_rank);
        SortByScore(*ranks, &Msg::BossRushUserRank::m_code);
    }
    // Stored before the signal, which carries only the boss type; listeners fetch the list through
    // GetBossRankData. An empty reply overwrites an older ranking with null.
    m_BossRushRankData.Set(msg.m_type, ranks);
    Sig().BossRush.BossRushRankInfo.Raise(msg.m_type);
}

void NetBossRush::OnBossRushGuildRank(const Shared<Msg::G2U_BossRushGuildRank>& msg)
{
    SortByScore(msg->m_rank, &Msg::BossRushGuildRank::m_guildCode);
    // This ranking is not cached, so listeners have to take what they need from the signal. The
    // guild list that GetGuildRank reads is a different one and stays as it was.
    Sig().BossRush.BossRushGuildRankInfo.Raise(*msg);
}

void NetBossRush::OnBossRushBossRewardResult(const Msg::G2U_BossRushBossRewardResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    if (!m_BossRushInfo) {
        ULogFile::sharedInstance().LogError("G2U_BossRushBossRewardResult before G2U_BossRushInfo: boss {0}",
                                            int32_t{msg.m_type});
    } else {
        for (const Shared<Msg::BossRushInfo>& boss : m_BossRushInfo->m_boss) {
            if (boss->m_type == msg.m_type) {
                // Marks the daily reward as claimed in the cached info, so listeners of the signal
                // below see it without a new info request.
                boss->m_dayReward = Msg::kClaimedProgress;
            }
        }
    }
    Sig().BossRush.BossRushReward.Raise();
}

void NetBossRush::OnBossRushBaseRankInfo(const Shared<Msg::G2U_BossRushBaseRankInfo>& msg)
{
    SortByScore(msg->m_userRank, &Msg::BossRushUserScore::m_userId);
    Sig().BossRush.BossRushBaseRankInfo.Raise(*msg);
}

void NetBossRush::OnBossRushGuildRewardShow(const Shared<Msg::G2U_BossRushGuildRewardShow>& msg)
{
    // Called for its side effect: it creates the summary if none has come, and the next line would
    // otherwise dereference null.
    bossRushRedInfo();
    m_BossRushRedInfo->m_guildReward = false;
    WindowLink::Get().Open(WindowNames::GuildRankRewardWindow, msg);
    // Comes after the flag is cleared, so the check does not run against the old value.
    TriggerGuildRankReward();
}

} // namespace TansyGame
