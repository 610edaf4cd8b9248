/*
 * Asks the server for the notices and keeps one flag for each by position, with index checks
 * against numbers outside the list. An answer first rebuilds the flags as false, then passes the
 * message to the listeners, then rechecks the red dot, so both find flags that fit the new list.
 */
#include "game/features/lobby/NetNotice.h"

#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/NoticeMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/NoticeSignals.h"
#include "game/signals/Sig.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr float kWaitForTheList = 60.0F;

} // namespace

void NetNotice::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetNotice::OnNoticeInfo);
}

void NetNotice::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetNotice::RequestNoticeInfo()
{
    Send<Msg::U2G_NoticeInfo>({});
    CommonUtils::StartWaiting(Msg::G2U_NoticeInfo::ID, kWaitForTheList);
}

bool NetNotice::GetNoticeStatus(int32_t index) const
{
    return index >= 0 && index < m_NoticeStatus.Count() && m_NoticeStatus[index];
}

void NetNotice::SetNoticeStatus(int32_t index, bool isShow)
{
    if (index >= 0 && index < m_NoticeStatus.Count()) {
        m_NoticeStatus[index] = isShow;
    }
}

void NetNotice::OnNoticeInfo(const Msg::G2U_NoticeInfo& msg)
{
    m_NoticeStatus.Clear();
    // At most `kMostNotices` flags are made: a list of 5 gives 5, one of 130 gives 100.
    for (int32_t i = 0; i < std::min(msg.m_list.Count(), kMostNotices); ++i) {
        m_NoticeStatus.Add(false);
    }
    if (msg.m_list.Count() > kMostNotices || msg.m_advert.Count() > kMostNotices) {
        ULogFile::sharedInstance().LogError(
            "NetNotice: the server sent {0} notices and {1} adverts; the board shows {2} of each at most.",
            msg.m_list.Count(), msg.m_advert.Count(), kMostNotices);
    }
    // The message goes on at its full length; only the flags are cut.
    Sig().Notice.NoticeInfo.Raise(msg);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::Notice);
}

} // namespace TansyGame
