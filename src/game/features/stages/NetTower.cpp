/*
 * Holds the client's view of the tower: the player's progress and the ranking pages. Handlers
 * bound in OnInitialize take the server's replies, update the held record and then raise a signal,
 * change to battle or show a refusal. Requests leave the record alone, since the counts and the
 * cleared floor move on success replies. Queries combine the record with the tables and also work
 * before the first info arrives, on an empty record.
 */
#include "game/features/stages/NetTower.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/StageMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/TowerSignals.h"
#include "game/tables/TowerMaps.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

#include <cmath>

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// The battle's end reports a win as 1, while the begin and sweep replies use 0 for success, so the
// codes must not be mixed.
constexpr int8_t kFloorCleared = 1;

} // namespace

void NetTower::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetTower::OnTowerInfo, &NetTower::OnTowerSweepResult, &NetTower::OnTowerStageBeginResult,
               &NetTower::OnTowerStageEndResult, &NetTower::OnTowerStageRank);
}

void NetTower::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetTower::Init()
{
    m_TowerInfo = nullptr;
    // With the total back at 0, RequestTowerStageRank no longer takes the ranking for complete,
    // even while old pages stay.
    m_RankNum = 0;
}

// Requests.

void NetTower::RequestTowerStageBegin(int32_t id)
{
    Send<Msg::U2G_TowerStageBegin>({.cfgId = id});
    ULogFile::sharedInstance().Log("RequestTowerStageBegin id:{0},", id);
}

void NetTower::RequestTowerStageEnd(int32_t id, int32_t time, int32_t result)
{
    Send<Msg::U2G_TowerStageEnd>(NetStage::StageEnd<Msg::U2G_TowerStageEnd>(id, time, result));
    ULogFile::sharedInstance().Log("RequestTowerStageEnd id:{0},", id);
}

void NetTower::RequestTowerSweep()
{
    Send<Msg::U2G_TowerSweep>({});
    ULogFile::sharedInstance().Log("RequestTowerSweep");
}

void NetTower::RequestTowerStageRank(int32_t page)
{
    int32_t loaded = 0;
    for (const auto& [number, entries] : m_RankInfo) {
        loaded += entries.Count();
    }
    // The total is 0 until the first reply. Without the first test, 0 loaded of 0 would pass as
    // complete and nothing would be requested.
    if (m_RankNum >= 1 && loaded >= m_RankNum) {
        return;
    }
    const auto ranked = static_cast<float>(DBConfig::Global::GetIntValue("TowerRankNum"));
    const auto perPage = static_cast<float>(DBConfig::Global::GetIntValue("TowerRankPageNum"));
    // Float division keeps a part-filled last page: 95 ranks at 20 a page give 4.75, rounded up to
    // 5, so page 5 is requested and page 6 is not.
    if (static_cast<float>(page) > std::ceil(ranked / perPage)) {
        return;
    }
    Send<Msg::U2G_TowerStageRank>({.page = page});
    ULogFile::sharedInstance().Log("RequestTowerStageRank");
}

// Queries.

Msg::G2U_TowerInfo& NetTower::GetTowerInfo()
{
    if (!m_TowerInfo) {
        m_TowerInfo = Engine::MakeShared<Msg::G2U_TowerInfo>();
    }
    return *m_TowerInfo;
}

int32_t NetTower::GetTowerChallengeId()
{
    const DBConfig::IKeys keys = DBConfig::TowerMaps::GetKeys();
    const int32_t next = GetTowerInfo().m_id + 1;
    // Takes the last key as the highest floor, so the keys must rise. With a last floor of 50,
    // both 49 and 50 cleared give 50; IsEveryFloorCleared tells the two apart.
    return keys.Count() > 0 ? std::min(next, keys[keys.Count() - 1]) : next;
}

bool NetTower::IsEveryFloorCleared()
{
    const DBConfig::IKeys keys = DBConfig::TowerMaps::GetKeys();
    return keys.Count() > 0 && GetTowerInfo().m_id >= keys[keys.Count() - 1];
}

List<Shared<Msg::Item>> NetTower::GetTowerReward(int32_t id)
{
    const Row<DBConfig::TowerMaps> floor = DBConfig::TowerMaps::Get(id);
    if (!floor) {
        return {};
    }
    return CommonUtils::RewardItems({
        {floor->Item1, floor->Item1Num},
        {floor->Item2, floor->Item2Num},
        {floor->Item3, floor->Item3Num},
        {floor->Item4, floor->Item4Num},
    });
}

NetTower::Ranks NetTower::GetTowerRank() const
{
    Ranks ranks(std::max(m_RankNum, 0));
    // Walking by page number keeps the ranks in order. It counts on pages loaded from 1 without
    // gaps, as the count then equals the last page.
    for (int32_t page = 1; page <= m_RankInfo.Count(); ++page) {
        if (const Ranks* entries = m_RankInfo.Find(page)) {
            for (const Shared<Msg::TowerRankInfo>& entry : *entries) {
                ranks.Add(entry);
            }
        }
    }
    return ranks;
}

int32_t NetTower::GetTowerChallengeCount()
{
    return DBConfig::Global::GetIntValue("TowerNum");
}

int32_t NetTower::GetTowerSweepCount()
{
    return DBConfig::Global::GetTowerQuickNum(NetPlayer::readings());
}

// Replies.

void NetTower::OnTowerInfo(const Shared<Msg::G2U_TowerInfo>& msg)
{
    // Replaces the whole record, local counts included, so a reference from GetTowerInfo should
    // not be kept across replies.
    m_TowerInfo = msg;
}

void NetTower::OnTowerStageBeginResult(const Msg::G2U_TowerStageBeginResult& msg)
{
    switch (msg.m_result) {
    case 0: {
        Msg::G2U_TowerInfo& info = GetTowerInfo();
        // The attempt is counted when the battle starts, whatever its outcome.
        info.m_challengeCount = static_cast<uint8_t>(info.m_challengeCount + 1);
        NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::Tower, msg.m_cfgId));
        break;
    }
    default:
        // A known code with a tip is shown, a known code with tip 0 is logged, and an unknown code
        // passes silently.
        if (const ResultTip* refusal = Msg::TowerBeginRefusal::Find(msg.m_result); refusal && refusal->tip != 0) {
            CommonUtils::ShowTips(refusal->tip, false);
        } else if (refusal) {
            ULogFile::sharedInstance().LogError(refusal->logged);
        }
        break;
    }
}

void NetTower::OnTowerStageEndResult(const Msg::G2U_TowerStageEndResult& msg)
{
    if (msg.m_result == kFloorCleared) {
        const List<Shared<Msg::Item>> rewards = GetTowerReward(msg.m_cfgId);
        // Set before the signal, so that listeners asking for the next floor get the new one.
        GetTowerInfo().m_id = msg.m_cfgId;
        Sig().MainStage.StageMainEnd.Raise(msg.m_result, rewards);
        return;
    }
    if (const ResultTip* refusal = Msg::TowerEndRefusal::Find(msg.m_result)) {
        ULogFile::sharedInstance().Log(refusal->logged);
    }
    // Other results still raise the signal, with no rewards and the progress unchanged.
    Sig().MainStage.StageMainEnd.Raise(msg.m_result, {});
}

void NetTower::OnTowerSweepResult(const Msg::G2U_TowerSweepResult& msg)
{
    switch (msg.m_result) {
    case 0: {
        Msg::G2U_TowerInfo& info = GetTowerInfo();
        info.m_sweepCount = static_cast<uint8_t>(info.m_sweepCount + 1);
        Sig().Tower.SweepResult.Raise();
        break;
    }
    default:
        if (const ResultTip* refusal = Msg::TowerSweepRefusal::Find(msg.m_result); refusal && refusal->tip != 0) {
            CommonUtils::ShowTips(refusal->tip, false);
        } else if (refusal) {
            ULogFile::sharedInstance().Log(refusal->logged);
        }
        break;
    }
}

void NetTower::OnTowerStageRank(const Msg::G2U_TowerStageRank& msg)
{
    m_RankNum = msg.m_allNum;
    m_OwnRank = msg.m_ownTop;
    // An empty page is not stored, as it would raise the page count without adding ranks. A page
    // sent again replaces the old one, so its ranks are not counted twice.
    if (msg.m_rankList.Count() > 0) {
        m_RankInfo.Set(msg.m_page, msg.m_rankList);
    }
    Sig().Tower.TowerStageRank.Raise();
}

} // namespace TansyGame
