/*
 * Keeps the competitions that the server reports, one per group for those known to the table, and
 * works out from their begin time and the table's durations which phase each is in. Requests go
 * out without touching the records, apart from the time stamp of a ranking request; the replies
 * then change the records and raise signals. The queries by group go through GetCompetitionCid,
 * which decides between the held competition, a pause and the next in the chain, except for
 * GetRankReward, which reads the held record directly. Rankings are cached separately by
 * competition id.
 */
#include "game/features/activities/NetCompetition.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/CompetitionMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/CompetitionSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Competition.h"
#include "game/tables/CompetitionReward.h"
#include "game/tables/CompetitionType.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// The -1 for an id without a table row lets callers tell it from a real group.
int32_t GroupOf(int32_t cid)
{
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(cid);
    return row ? row->Group : -1;
}

void TriggerRedPoints()
{
    RedPointSystem& redPoints = RedPointSystem::sharedInstance();
    redPoints.TriggerCondCheck(CondType::Competition1);
    redPoints.TriggerCondCheck(CondType::Competition2);
    redPoints.TriggerCondCheck(CondType::Competition3);
}

/// The reward row of a competition's reward group for the player's rank group.
Row<DBConfig::CompetitionReward> RewardRow(int32_t rewardGroup, int32_t rankGroup)
{
    for (const Row<DBConfig::CompetitionReward>& row : DBConfig::CompetitionReward::All()) {
        if (row->RewardGroup == rewardGroup && row->RankGroup == rankGroup) {
            return row;
        }
    }
    return {};
}

/// A competition's record with its rows, when all three are there.
struct Current {
    const Msg::CompetitionInfo* info = nullptr;
    Row<DBConfig::Competition> row;
    Row<DBConfig::CompetitionType> type;

    // A record with id 0 counts as none. Code that reads the rows must test this first, since each
    // of the three can be missing on its own.
    explicit operator bool() const { return info != nullptr && info->m_cfgId != 0 && row && type; }
};

} // namespace

void NetCompetition::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetCompetition::OnCompetition, &NetCompetition::OnCompetitionRemove,
               &NetCompetition::OnCompetitionSignUpResult, &NetCompetition::OnCompetitionRankInfo,
               &NetCompetition::OnCompetitionRankRewardResult);
}

void NetCompetition::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetCompetition::Init()
{
    // Records, request times and rankings are dropped together, so a new login does not start from
    // the state of the last one.
    m_CompetitionInfos.Clear();
    m_LastGetRankInfoTimes.Clear();
    m_RankInfos.Clear();
}

// Requests.

void NetCompetition::RequestCompetition()
{
    Send<Msg::U2G_Competition>({});
    ULogFile::sharedInstance().Log("request competition info!");
}

void NetCompetition::RequestCompetitionSignUp(int32_t cid)
{
    Send<Msg::U2G_CompetitionSignUp>({.cfgId = cid});
}

void NetCompetition::RequestCompetitionRankInfo(int32_t cid)
{
    Send<Msg::U2G_CompetitionRankInfo>({.cfgId = cid});
    // The stamp is the time of sending, not of the answer, so a reply that never comes still
    // counts as a request.
    m_LastGetRankInfoTimes.Set(cid, GameTime::GetServerTime(false));
}

void NetCompetition::RequestCompetitionGetReward(int32_t cid)
{
    Send<Msg::U2G_CompetitionRankReward>({.cfgId = cid});
}

// Queries.

const Msg::CompetitionInfo* NetCompetition::GetCompetitionInfo(int32_t cid) const
{
    const Shared<Msg::CompetitionInfo>* info = m_CompetitionInfos.Find(cid);
    return info != nullptr ? info->get() : nullptr;
}

// The map is keyed by competition id, so the group of each record is looked up in the table. The
// first match is returned, which is enough as long as OnCompetition keeps one record per group.
int32_t NetCompetition::CachedIdOfGroup(int32_t group) const
{
    for (const auto& [cid, info] : m_CompetitionInfos) {
        if (GroupOf(cid) == group) {
            return cid;
        }
    }
    return -1;
}

const Msg::CompetitionInfo* NetCompetition::GetCompetitionInfoByGroup(int32_t group) const
{
    const int32_t cid = CachedIdOfGroup(group);
    return cid >= 0 ? GetCompetitionInfo(cid) : nullptr;
}

// Works through the phases by time. Take a begin of 1000, JoinTime 100, EndTime 300 and NextTime
// 50. Without a sign-up the held id is returned until 1099, then 0 until 1149, then TimeOutNextID
// from 1150. After a sign-up it is the held id until 1299, 0 until 1349 and NextId from 1350.
int32_t NetCompetition::GetCompetitionCid(int32_t group) const
{
    Current c{GetCompetitionInfoByGroup(group)};
    if (c.info != nullptr) {
        c.row = DBConfig::Competition::Get(c.info->m_cfgId);
        c.type = c.row ? DBConfig::CompetitionType::Get(c.row->Competitiontype) : nullptr;
    }
    if (!c) {
        return 0;
    }
    const int32_t now = GameTime::GetServerTime(false);
    const int32_t begin = c.info->m_beginTime;
    // This must come before the other phases: once the reward is claimed, m_beginTime holds the
    // time of the claim, so adding JoinTime or EndTime to it would mean nothing.
    if (c.info->m_reward) {
        return now < begin + c.row->NextTime ? 0 : c.row->NextId;
    }
    if (!c.info->m_join) {
        const int32_t closes = begin + c.type->JoinTime;
        if (now < closes) {
            return c.info->m_cfgId;
        }
        // A missed sign-up follows its own link of the chain, TimeOutNextID, and not the NextId of
        // a competition that was played.
        return now < closes + c.row->NextTime ? 0 : c.row->TimeOutNextID;
    }
    const int32_t ends = begin + c.type->EndTime;
    if (now < ends) {
        return c.info->m_cfgId;
    }
    return now < ends + c.row->NextTime ? 0 : c.row->NextId;
}

namespace {

// Gives an empty result in a pause. When the next competition is due, its id usually has no record
// yet, so info stays null and the result tests false, even though the rows may be found.
Current CurrentOf(const NetCompetition& competitions, int32_t group)
{
    Current c;
    const int32_t cid = competitions.GetCompetitionCid(group);
    if (cid == 0) {
        return c;
    }
    c.info = competitions.GetCompetitionInfo(cid);
    c.row = DBConfig::Competition::Get(cid);
    c.type = c.row ? DBConfig::CompetitionType::Get(c.row->Competitiontype) : nullptr;
    return c;
}

} // namespace

// After a sign-up this counts down to the end of scoring, ContinueTime, not to EndTime. With a
// begin of 1000 and a ContinueTime of 200, the answer at 1150 is 50, and from 1200 on it is 0.
int32_t NetCompetition::GetCompetitionTime(int32_t group) const
{
    const Current c = CurrentOf(*this, group);
    if (!c) {
        return 0;
    }
    if (!c.info->m_join) {
        return std::max(c.info->m_beginTime + c.type->JoinTime - GameTime::GetServerTime(false), 0);
    }
    return c.info->m_reward ? 0
                            : std::max(c.info->m_beginTime + c.type->ContinueTime - GameTime::GetServerTime(false), 0);
}

// Differs from GetCompetitionTime just after a sign-up, where it counts to EndTime and so includes
// the reward period.
int32_t NetCompetition::GetCompetitionEndTime(int32_t group) const
{
    const Current c = CurrentOf(*this, group);
    if (!c) {
        return 0;
    }
    if (!c.info->m_join) {
        return std::max(c.info->m_beginTime + c.type->JoinTime - GameTime::GetServerTime(false), 0);
    }
    return c.info->m_reward ? 0 : std::max(c.info->m_beginTime + c.type->EndTime - GameTime::GetServerTime(false), 0);
}

// The reward period lies between the two durations, with its end left out. With a begin of 1000,
// ContinueTime 200 and EndTime 300 it runs from 1200 to 1299. It needs a sign-up and a reward not
// yet claimed.
bool NetCompetition::IsRankRewardTime(int32_t group) const
{
    const Current c = CurrentOf(*this, group);
    if (!c || !c.info->m_join || c.info->m_reward) {
        return false;
    }
    const int32_t now = GameTime::GetServerTime(false);
    return c.info->m_beginTime + c.type->ContinueTime <= now && now < c.info->m_beginTime + c.type->EndTime;
}

int32_t NetCompetition::IsCanGetReward(int32_t group)
{
    if (!IsRankRewardTime(group)) {
        return 0;
    }
    const Current c = CurrentOf(*this, group);
    const int32_t cid = c.info->m_cfgId;
    const Shared<Msg::G2U_CompetitionRankInfo>* ranking = m_RankInfos.Find(cid);
    // Without a ranking the rank is unknown, so one is requested and the answer is 0 for now. A
    // later call can give 1 once OnCompetitionRankInfo has stored it.
    if (ranking == nullptr) {
        RequestCompetitionRankInfo(cid);
        return 0;
    }
    const int32_t rank = GetRankByCompetitionId(cid);
    if (rank < 1) {
        return 0;
    }
    const Row<DBConfig::CompetitionReward> reward = RewardRow(c.row->RewardGroup, c.info->m_rankGroup);
    if (!reward || reward->Reward.Length() == 0) {
        return 0;
    }
    // The last reward row reaches furthest down the ranking, and its second number is the limit.
    // With a limit of 50, rank 50 passes because 49 < 50, and rank 51 does not. The length test
    // guards the read of that second number.
    const TArrayView<int32_t> last = reward->Reward[reward->Reward.Length() - 1];
    return last.Length() >= 2 && rank - 1 < last[1] ? 1 : 0;
}

// Reads the record held for the group without asking for the phase, so the rewards can still be
// shown in the pause after a competition.
std::optional<TArrayView2D<int32_t>> NetCompetition::GetRankReward(int32_t group) const
{
    const Msg::CompetitionInfo* info = GetCompetitionInfoByGroup(group);
    if (info == nullptr || info->m_cfgId == 0) {
        return std::nullopt;
    }
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(info->m_cfgId);
    if (!row) {
        return std::nullopt;
    }
    const Row<DBConfig::CompetitionReward> reward = RewardRow(row->RewardGroup, info->m_rankGroup);
    if (!reward) {
        return std::nullopt;
    }
    return reward->Reward;
}

// The position in the list is the rank, which holds because OnCompetitionRankInfo sorts the list
// before storing it.
int32_t NetCompetition::GetRankByCompetitionId(int32_t cid) const
{
    const Shared<Msg::G2U_CompetitionRankInfo>* ranking = m_RankInfos.Find(cid);
    if (ranking == nullptr) {
        return -1;
    }
    const int32_t code = NetPlayer::sharedInstance().playerData().code;
    const auto& list = (*ranking)->m_list;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i]->m_code == code) {
            return i + 1;
        }
    }
    return -1;
}

// Replies.

void NetCompetition::OnCompetition(const Msg::G2U_Competition& msg)
{
    if (msg.m_list.Count() == 0) {
        return;
    }
    // Raised before the records change, so listeners still find the old ones in the cache and get
    // the new one as the argument. The first list after a login raises nothing, as there is
    // nothing to change from.
    if (m_CompetitionInfos.Count() > 0) {
        Sig().Competition.CompetitionChange.Raise(*msg.m_list[0]);
    }
    for (const Shared<Msg::CompetitionInfo>& info : msg.m_list) {
        const int32_t group = GroupOf(info->m_cfgId);
        if (group < 0) {
            ULogFile::sharedInstance().LogError("G2U_Competition: no competition {0}", info->m_cfgId);
        } else if (const int32_t old = CachedIdOfGroup(group); old >= 1) {
            // The former competition of the group has to go before the new one is stored, or
            // CachedIdOfGroup could go on finding the old one.
            m_CompetitionInfos.Remove(old);
        }
        m_CompetitionInfos.Set(info->m_cfgId, info);
    }
}

void NetCompetition::OnCompetitionRemove(const Msg::G2U_CompetitionRemove& msg)
{
    const int32_t cid = CachedIdOfGroup(msg.m_groupId);
    if (cid >= 0) {
        m_CompetitionInfos.Remove(cid);
    }
    ULogFile::sharedInstance().Log("OnCompetitionRemove:id {0}", cid);
    // The id is -1 when the group had no record; listeners are told all the same.
    Sig().Competition.CompetitionRemove.Raise(cid);
}

void NetCompetition::OnCompetitionSignUpResult(const Msg::G2U_CompetitionSignUpResult& msg)
{
    if (msg.m_result == 0) {
        Shared<Msg::CompetitionInfo>& info = m_CompetitionInfos.GetOrAdd(msg.m_cfgId);
        // The sign-up may concern a competition with no record yet, such as the next in the chain,
        // so one is made from the reply.
        if (!info) {
            info = Engine::MakeShared<Msg::CompetitionInfo>();
        }
        info->m_cfgId = msg.m_cfgId;
        info->m_join = true;
        // The begin time of the reply replaces the held one, and the phases after the sign-up are
        // measured from it.
        info->m_beginTime = msg.m_beginTime;
        info->m_rankGroup = msg.m_rankGroup;
        Sig().Competition.CompetitionSignUp.Raise();
        TriggerRedPoints();
    } else {
        CommonUtils::ShowRefusal(Msg::CompetitionSignUpRefusal::TipOf(msg.m_result), false);
    }
    ULogFile::sharedInstance().Log("OnCompetitionSignUpResult:{0} ,cfgid :{1} ,beginTime: {2}", int32_t{msg.m_result},
                                   msg.m_cfgId, msg.m_beginTime);
}

void NetCompetition::OnCompetitionRankInfo(const Shared<Msg::G2U_CompetitionRankInfo>& msg)
{
    // An empty ranking is not stored, so one received earlier stays in use.
    if (msg->m_list.Count() == 0) {
        return;
    }
    // Higher values come first, and among equal values the earlier time wins. Entries of 50 at
    // time 10, 70 at time 20 and 50 at time 5 end up as 70, then 50 at time 5, then 50 at time 10.
    // The list is sorted inside the message, which is then kept as the ranking.
    msg->m_list.Sort([](const auto& a, const auto& b) {
        if (a->m_value != b->m_value) {
            return a->m_value > b->m_value;
        }
        return a->m_time < b->m_time;
    });
    m_RankInfos.Set(msg->m_cfgId, msg);
    Sig().Competition.CompetitionRank.Raise(*msg);
}

void NetCompetition::OnCompetitionRankRewardResult(const Msg::G2U_CompetitionRankRewardResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::CompetitionRewardRefusal::TipOf(msg.m_result), false);
        return;
    }
    if (const Shared<Msg::CompetitionInfo>* info = m_CompetitionInfos.Find(msg.m_cfgId)) {
        (*info)->m_reward = true;
        // The wait for the next competition counts from the claim.
        (*info)->m_beginTime = GameTime::GetServerTime(false);
    }
    // Comes after the record is marked, so that the conditions are checked against the claimed
    // state.
    TriggerRedPoints();
    Sig().Competition.CompetitionGetReward.Raise();
}

} // namespace TansyGame
