#pragma once

#include "game/net/NetMessageReg.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_NoticeInfo;
} // namespace Msg

/// The game's notices. The notice window takes the list from `Sig().Notice.NoticeInfo`; this keeps a read flag for
/// each notice, by its place in the last list.
class NetNotice final : public OrvenKit::Singleton<NetNotice> {
public:
    /// The most notices, and adverts, that the board shows of a list from the server, which may be of any length; the
    /// first after sorting are shown, and what is left out is logged.
    static constexpr int32_t kMostNotices = 100;

    /// Called at the start of every login.
    void Init() { m_NoticeStatus.Clear(); }

    /// Waits for the answer behind the waiting overlay, for a minute at most.
    void RequestNoticeInfo();

    const OrvenKit::List<bool>& noticeStatus() const { return m_NoticeStatus; }
    /// False past the end of the list.
    bool GetNoticeStatus(int32_t index) const;
    /// Nothing past the end of the list.
    void SetNoticeStatus(int32_t index, bool isShow);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnNoticeInfo(const Msg::G2U_NoticeInfo& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::List<bool> m_NoticeStatus;
};

} // namespace TansyGame
