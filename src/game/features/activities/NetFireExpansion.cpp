/*
 * Holds the state of the current cycle, which is its group, its start time and one claim record
 * per pack with a bit for each day. The state comes whole from the server or starts empty when a
 * cycle begins, and successful claims then set bits in it. The group that applies now is worked
 * out from the time elapsed and can differ from the group held, so queries about claims first
 * compare a pack's group with the held one.
 */
#include "game/features/activities/NetFireExpansion.h"

#include "engine/core/Arithmetic.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/FireExpansionMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/FireExpansion.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

constexpr int32_t kDaysOfPack = 3;
constexpr int32_t kBitsOfRecord = 8;
// One bit for each day of a pack: (1 << 3) - 1 = 7, binary 111.
constexpr uint8_t kAllDays = (1U << kDaysOfPack) - 1;

/// The tips of the refusals of a claim.
constexpr std::pair<int8_t, int32_t> kRefusedClaims[] = {
    {-1, 1010348}, {-2, 1010349}, {-4, 1010350}, {-5, 1010351}, {-6, 1010352},
};

// A missing record means that nothing was claimed. Days count from 0, so a value of 5, binary 101,
// has days 0 and 2 claimed and day 1 open. The range test keeps the shift within the eight bits of
// the record.
bool HasDay(const Msg::FireExpansion* record, int32_t day)
{
    if (record == nullptr || day < 0 || day >= kBitsOfRecord) {
        return false;
    }
    return ((static_cast<uint8_t>(record->m_dayReward) >> day) & 1U) != 0;
}

void TriggerRedPoint()
{
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FireExpansion);
}

} // namespace

void NetFireExpansion::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetFireExpansion::OnFireExpansion, &NetFireExpansion::OnFireExpansionBegin,
               &NetFireExpansion::OnFireExpansionRewardResult);
}

void NetFireExpansion::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetFireExpansion::Init()
{
    // Null means that no state has come since the login, and the queries below each have an answer
    // for it.
    m_FireExpansionInfo = nullptr;
}

void NetFireExpansion::ReqFireExpansionBegin()
{
    // In a pause the applying group is 0, and after it the next group, so in both cases it differs
    // from the held one and the request is sent.
    if (m_FireExpansionInfo && GetFireExpansionGroup() == m_FireExpansionInfo->m_gorup) {
        return;
    }
    Send<Msg::U2G_FireExpansionBegin>({});
}

void NetFireExpansion::ReqFireExpansionReward(int32_t cfgId)
{
    Send<Msg::U2G_FireExpansionReward>({.cfgId = cfgId, .days = GetDay()});
}

// The first row found for the held group supplies the times for the whole cycle. With FinishTime
// 100 and NextTime 20, an elapsed time of 99 gives the held group, 110 gives 0 and 120 gives
// NextGroup. If the table has no row for the group, the held group stands.
int32_t NetFireExpansion::GetFireExpansionGroup() const
{
    if (!m_FireExpansionInfo) {
        return 1;
    }
    const int32_t group = m_FireExpansionInfo->m_gorup;
    const int32_t elapsed = GameTime::GetServerTime(false) - m_FireExpansionInfo->m_time;
    for (const Row<DBConfig::FireExpansion>& row : DBConfig::FireExpansion::All()) {
        if (row->Group != group) {
            continue;
        }
        if (elapsed < row->FinishTime) {
            return group;
        }
        return elapsed < row->FinishTime + row->NextTime ? 0 : row->NextGroup;
    }
    return group;
}

List<Row<DBConfig::FireExpansion>> NetFireExpansion::GetFireExpansions() const
{
    List<Row<DBConfig::FireExpansion>> rows;
    const int32_t group = GetFireExpansionGroup();
    // In a pause there are no packs to show, so the list is empty.
    if (group == 0) {
        return rows;
    }
    for (const Row<DBConfig::FireExpansion>& row : DBConfig::FireExpansion::All()) {
        if (row->Group == group) {
            rows.Add(row);
        }
    }
    return rows;
}

int32_t NetFireExpansion::GetDay() const
{
    if (!m_FireExpansionInfo) {
        return 0;
    }
    // Counting from the midnight before the start makes the day change at midnight and not at the
    // hour when the cycle began. With days of 86400 seconds, 36000 seconds after that midnight
    // round up to day 1, and 90000 seconds to day 2.
    const int32_t sinceMidnight =
        GameTime::GetServerTime(true) - GameTime::GetZeroTimeStamp(m_FireExpansionInfo->m_time);
    return Engine::CeilToInt(static_cast<float>(sinceMidnight) / static_cast<float>(GameTime::DAY_SECONDS));
}

const Msg::FireExpansion* NetFireExpansion::GetFireExpansionInfo(int32_t cfgId) const
{
    const Row<DBConfig::FireExpansion> row = DBConfig::FireExpansion::Get(cfgId);
    // Index alone does not name a pack across groups, so a pack of another group must be turned
    // away before the records are searched by it.
    if (!row || !m_FireExpansionInfo || row->Group != m_FireExpansionInfo->m_gorup) {
        return nullptr;
    }
    for (const Shared<Msg::FireExpansion>& record : m_FireExpansionInfo->m_info) {
        if (record->m_index == row->Index) {
            return record.get();
        }
    }
    return nullptr;
}

bool NetFireExpansion::IsGetFireExpansion(int32_t cfgId) const
{
    const Msg::FireExpansion* record = GetFireExpansionInfo(cfgId);
    // The mask leaves bits above the third day out of the comparison.
    return record != nullptr && (static_cast<uint8_t>(record->m_dayReward) & kAllDays) == kAllDays;
}

// The answer rests on the pack's group and the claim bit alone, so a pack with no record yet
// counts as open.
bool NetFireExpansion::IsCanGetFireExpansion(int32_t cfgId, int32_t day) const
{
    const Row<DBConfig::FireExpansion> row = DBConfig::FireExpansion::Get(cfgId);
    if (!m_FireExpansionInfo || !row || row->Group != m_FireExpansionInfo->m_gorup) {
        return false;
    }
    if (day == -1) {
        // GetDay counts from 1 and the bits from 0, so day 2 of the cycle is bit 1.
        day = GetDay() - 1;
    }
    return !HasDay(GetFireExpansionInfo(cfgId), day);
}

void NetFireExpansion::OnFireExpansion(const Shared<Msg::G2U_FireExpansion>& msg)
{
    m_FireExpansionInfo = msg;
}

void NetFireExpansion::OnFireExpansionBegin(const Msg::G2U_FireExpansionBegin& msg)
{
    // A fresh state is built rather than the old one changed, so the claims of the former cycle do
    // not carry over to packs with the same Index.
    auto state = Engine::MakeShared<Msg::G2U_FireExpansion>();
    state->m_gorup = msg.m_gorup;
    state->m_time = msg.m_time;
    m_FireExpansionInfo = state;
    Sig().Activity.FireExpantionChange.Raise();
}

void NetFireExpansion::OnFireExpansionRewardResult(const Msg::G2U_FireExpansionRewardResult& msg)
{
    if (msg.m_result != 0) {
        // A result without an entry in the table shows no tip, but the red point is checked again
        // either way.
        for (const auto& [result, tip] : kRefusedClaims) {
            if (result == msg.m_result) {
                CommonUtils::ShowTips(tip);
            }
        }
        TriggerRedPoint();
        return;
    }
    const Row<DBConfig::FireExpansion> row = DBConfig::FireExpansion::Get(msg.m_cfgId);
    // The reply names the pack by its config id while the records use Index, so nothing can be
    // recorded without the row.
    if (!row) {
        ULogFile::sharedInstance().LogError("G2U_FireExpansionRewardResult: no pack {0}", msg.m_cfgId);
        return;
    }
    if (!m_FireExpansionInfo) {
        ULogFile::sharedInstance().LogError("G2U_FireExpansionRewardResult before G2U_FireExpansion: pack {0}",
                                            msg.m_cfgId);
    } else if (msg.m_days >= 1 && msg.m_days <= kBitsOfRecord) {
        // The days of the reply count from 1, so day 3 sets 1 << 2 = 4. A record that held 1 for
        // the first day then becomes 5.
        const auto bit = static_cast<uint8_t>(1U << (msg.m_days - 1));
        List<Shared<Msg::FireExpansion>>& records = m_FireExpansionInfo->m_info;
        Msg::FireExpansion* found = nullptr;
        for (const Shared<Msg::FireExpansion>& record : records) {
            if (record->m_index == row->Index) {
                found = record.get();
                break;
            }
        }
        if (found != nullptr) {
            // Setting the bit with OR means that a repeated reply for the same day changes
            // nothing.
            found->m_dayReward = static_cast<int8_t>(static_cast<uint8_t>(found->m_dayReward) | bit);
        } else {
            auto record = Engine::MakeShared<Msg::FireExpansion>();
            record->m_index = static_cast<int8_t>(row->Index);
            record->m_dayReward = static_cast<int8_t>(bit);
            records.Add(record);
        }
    }
    // Comes after the records are written, so that listeners and the red point check see the new
    // claim.
    Sig().Activity.FireExpantionChange.Raise();
    TriggerRedPoint();
}

} // namespace TansyGame
