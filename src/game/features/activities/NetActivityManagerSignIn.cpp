/*
 * Keeps the sign-in state of activities: how many days were claimed and when the last claim was
 * made. The server's info message sets both values outright, and a successful claim moves them on
 * locally without waiting for a new info message. Both handlers match a record by id and type and
 * add one when none fits.
 */
#include "game/features/activities/NetActivityManager.h"

#include "game/features/activities/ActivityRefusal.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

// Goes by the id alone, unlike the handlers, so the first record with that id answers whatever its
// type.
const Msg::G2U_ActivitySignInInfo* NetActivityManager::GetActivitySignInInfo(int32_t activityId) const
{
    for (const Shared<Msg::G2U_ActivitySignInInfo>& info : m_ActivitySignInfos) {
        if (info->m_id == activityId) {
            return info.get();
        }
    }
    return nullptr;
}

void NetActivityManager::OnActivitySignInInfo(const Shared<Msg::G2U_ActivitySignInInfo>& msg)
{
    // A resumed session is told the sign-in again, since the answer to a claim may have been lost with the link: the
    // server's word replaces what the claims counted.
    for (const Shared<Msg::G2U_ActivitySignInInfo>& info : m_ActivitySignInfos) {
        if (info->m_type == msg->m_type && info->m_id == msg->m_id) {
            // The values are copied into the record already held, so a pointer handed out by
            // GetActivitySignInInfo stays good and shows the new numbers.
            info->m_days = msg->m_days;
            info->m_signInTime = msg->m_signInTime;
            return;
        }
    }
    // The message object itself becomes the record, so later claims count up in it.
    m_ActivitySignInfos.Add(msg);
}

void NetActivityManager::OnActivitySignInGetResult(const Msg::G2U_ActivitySignInGetResult& msg)
{
    if (msg.m_result != 0) {
        ShowActivityRefusal(Msg::ActivitySignInRefusal::TipOf(msg.m_result), true);
        return;
    }
    const int32_t now = GameTime::GetServerTime(false);
    bool found = false;
    for (const Shared<Msg::G2U_ActivitySignInInfo>& info : m_ActivitySignInfos) {
        if (info->m_id == msg.m_id && info->m_type == msg.m_type) {
            info->m_days = static_cast<uint8_t>(info->m_days + 1);
            info->m_signInTime = now;
            found = true;
        }
    }
    // A claim may be answered before any info has come. The new record then starts at one day, the
    // one just claimed.
    if (!found) {
        auto info = Engine::MakeShared<Msg::G2U_ActivitySignInInfo>();
        info->m_days = 1;
        info->m_id = msg.m_id;
        info->m_type = msg.m_type;
        info->m_signInTime = now;
        m_ActivitySignInfos.Add(info);
    }
    // Raised after the records are updated, so a listener that reads them back sees the claim
    // counted.
    Sig().Activity.ActivitySignInResult.Raise();
}

} // namespace TansyGame
