/*
 * Decides on the client when an offer is due and reports it to the server, keeping a record of
 * each offer's state, time, showings and condition progress. `TryPushGift` checks the conditions,
 * then the offer's own record, then the other offers on show, and may end in `RequestPushGift`,
 * which writes the state at once. The server's answer stamps the time again, raises the count, and
 * opens the window or runs the unlock check.
 */
#include "game/features/lobby/NetPushGift.h"

#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/PushGiftMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/Cond.h"
#include "game/tables/Push.h"
#include "game/tables/system/Global.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using Msg::GiftState;

namespace {

/// Whether the offer is still within its hours on show.
bool WithinDuration(const Msg::PushInfo& info, const DBConfig::Push& row)
{
    // The end itself is outside: with a `Duration` of 2 the offer is over once exactly twice
    // `HOUR_SECONDS` has passed since `m_time`.
    return GameTime::GetServerTime(false) - info.m_time < row.Duration * GameTime::HOUR_SECONDS;
}

} // namespace

NetPushGift::NetPushGift() = default;
NetPushGift::~NetPushGift() = default;

void NetPushGift::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetPushGift::OnPushGiftInfo, &NetPushGift::OnPushGiftResult, &NetPushGift::OnPushCondChange);
}

void NetPushGift::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetPushGift::Init()
{
    m_PushInfos.Clear();
}

NetPushGift::Info NetPushGift::GetGiftInfo(int32_t cid) const
{
    const Info* info = m_PushInfos.Find(cid);
    return info != nullptr ? *info : nullptr;
}

NetPushGift::Info NetPushGift::GetOrAdd(int32_t cid)
{
    Info& info = m_PushInfos.GetOrAdd(cid);
    // A new key holds a null pointer until this fills it; the loops over the records use them
    // without a check.
    if (!info) {
        info = Engine::MakeShared<Msg::PushInfo>();
        info->m_cfgId = cid;
    }
    return info;
}

void NetPushGift::RequestPushGift(int32_t cid, GiftState state)
{
    Send<Msg::U2G_PushGift>({.state = state, .cfgId = cid});
    // Recorded before the answer comes, so that the next offer tried in the same pass of
    // `TryPushOffers` already sees this one as on show. The count waits for the answer.
    const Info info = GetOrAdd(cid);
    info->m_cond.Clear();
    info->m_cfgId = cid;
    info->m_state = static_cast<int8_t>(state);
    info->m_time = GameTime::GetServerTime(false);
    OrvenKit::ULogFile::sharedInstance().Log("RequestPushGift id:{0} state:{1},", cid, static_cast<int32_t>(state));
}

bool NetPushGift::IsValidGift(const Msg::PushInfo& info)
{
    const Row<DBConfig::Push> row = DBConfig::Push::Get(info.m_cfgId);
    return info.m_state == static_cast<int8_t>(GiftState::PushSuccess) && info.m_time > 0 && row &&
           WithinDuration(info, *row);
}

OrvenKit::List<NetPushGift::Info> NetPushGift::GetAllValidGift() const
{
    OrvenKit::List<Info> valid;
    for (const auto& [id, info] : m_PushInfos) {
        const Row<DBConfig::Push> row = DBConfig::Push::Get(id);
        // The limit is compared with `>` because the current showing is already counted: with a
        // `PushCount` of 1 the answer makes the count 1, and the offer stays listed.
        if (row && info->m_state == static_cast<int8_t>(GiftState::PushSuccess) && WithinDuration(*info, *row) &&
            !(row->PushCount >= 1 && info->m_count > row->PushCount)) {
            valid.Add(info);
        }
    }
    return valid;
}

int32_t NetPushGift::GetPushTime() const
{
    int32_t soonest = 0;
    for (const Info& info : GetAllValidGift()) {
        const int32_t left = info->m_time + DBConfig::Push::Get(info->m_cfgId)->Duration * GameTime::HOUR_SECONDS -
                             GameTime::GetServerTime(false);
        // With 80 and then 50 seconds left, `soonest` goes from 0 to 80 to 50.
        if (left >= 1 && (soonest == 0 || left < soonest)) {
            soonest = left;
        }
    }
    return soonest;
}

bool NetPushGift::CheckPushProgress(int32_t cid) const
{
    const Row<DBConfig::Push> row = DBConfig::Push::Get(cid);
    if (!row) {
        return false;
    }
    // An offer without conditions passes.
    for (const int32_t cond : row->PushCond) {
        if (!CheckPushCond(cid, cond)) {
            return false;
        }
    }
    return true;
}

bool NetPushGift::CheckPushCond(int32_t cid, int32_t cond) const
{
    const Row<DBConfig::Cond> row = DBConfig::Cond::Get(cond);
    if (!row) {
        return false;
    }
    if (const Info info = GetGiftInfo(cid)) {
        for (const auto& progress : info->m_cond) {
            if (progress->m_condId == cond && progress->m_count >= row->Count) {
                return true;
            }
        }
    }
    return TaskCondChecker::GetTaskProgress(row->Type, row->Value1, row->Value2) >= row->Count;
}

bool NetPushGift::TryPushOffers()
{
    bool pushed = false;
    for (const Row<DBConfig::Push>& row : DBConfig::Push::All()) {
        if (row->ItmeLack.Length() == 0) {
            // The call stands before `||` so that it runs for each offer; the other way round, the
            // first success would skip the rest.
            pushed = TryPushGift(row->id) || pushed;
        }
    }
    return pushed;
}

bool NetPushGift::TryPushGift(int32_t cid)
{
    const Row<DBConfig::Push> row = DBConfig::Push::Get(cid);
    // A `PushCount` of 0 is never proposed, 1 or more limits the showings, and a negative one sets
    // no limit.
    if (!row || row->PushCount == 0 || !CheckPushProgress(cid)) {
        return false;
    }
    const int32_t most = DBConfig::Global::GetIntValue("PushMaxNum");
    if (const Info held = GetGiftInfo(cid)) {
        if (row->PushCount >= 1 && held->m_count >= row->PushCount) {
            return false;
        }
        if (IsValidGift(*held)) {
            return false;
        }
        // The cool-down runs from `m_time`, not from the offer's end: with a `Duration` of 2 and a
        // `PushCd` of 5, the offer can return a little over 3 hours after it ended.
        if (held->m_state != static_cast<int8_t>(GiftState::Normal) &&
            GameTime::GetServerTime(false) - held->m_time <= row->PushCd * GameTime::HOUR_SECONDS) {
            return false;
        }
    }
    int32_t onShow = 0;
    for (const auto& [id, info] : m_PushInfos) {
        if (!IsValidGift(*info)) {
            continue;
        }
        const Row<DBConfig::Push> other = DBConfig::Push::Get(id);
        if (other->GroupId == row->GroupId && id != cid) {
            // The return must follow at once, because the request may insert into the dictionary
            // that this loop walks.
            RequestPushGift(cid, GiftState::PushFailed);
            return false;
        }
        // With `PushMaxNum` at 3, the third live offer found ends the attempt. No state is
        // recorded, so no cool-down starts.
        if (++onShow >= most) {
            return false;
        }
    }
    RequestPushGift(cid, GiftState::PushSuccess);
    return true;
}

void NetPushGift::OnPushGiftInfo(const Msg::G2U_PushGiftInfo& msg)
{
    for (const Info& info : msg.m_list) {
        // An offer already held keeps its record.
        m_PushInfos.TryAdd(info->m_cfgId, info);
    }
}

void NetPushGift::OnPushGiftResult(const Msg::G2U_PushGiftResult& msg)
{
    const Info info = GetOrAdd(msg.m_cfgId);
    info->m_cfgId = msg.m_cfgId;
    info->m_state = msg.m_state;
    info->m_cond.Clear();
    info->m_time = GameTime::GetServerTime(false);
    ++info->m_count;
    if (info->m_state == static_cast<int8_t>(GiftState::PushSuccess)) {
        WindowLink::Get().Open(WindowNames::PushGiftWindow, msg.m_cfgId);
    } else if (info->m_state == static_cast<int8_t>(GiftState::PushFailed)) {
        UnlockManager::sharedInstance().CheckSystemUnlock();
    }
}

void NetPushGift::OnPushCondChange(const Msg::G2U_PushCondChange& msg)
{
    if (!msg.m_cond) {
        return;
    }
    const Info info = GetOrAdd(msg.m_cfgId);
    // Updating in place keeps one entry for each condition.
    for (const auto& progress : info->m_cond) {
        if (progress->m_condId == msg.m_cond->m_condId) {
            progress->m_count = msg.m_cond->m_count;
            return;
        }
    }
    info->m_cond.Add(msg.m_cond);
}

} // namespace TansyGame
