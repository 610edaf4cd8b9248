#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_DeleteMailResult;
struct G2U_HaveNoReadMail;
struct G2U_PlayerAddMail;
struct G2U_PlayerAllMail;
struct G2U_ReadMailResult;
struct G2U_ReceiveAttachmentResult;
struct MailInfo;
} // namespace Msg

/// The player's mailbox, fetched once a login and kept by mail id. It reads mails, collects their attachments, one
/// mail's or all at once, and deletes them. The mail window follows `Sig().Mail`.
class NetMail final : public OrvenKit::Singleton<NetMail> {
public:
    using Mails = OrvenKit::Dictionary<int64_t, Engine::Shared<Msg::MailInfo>>;

    /// Stands for every mail in a collection or a deletion.
    static constexpr int64_t kAllMails = -1;

    NetMail();
    ~NetMail() override;

    /// Called at the start of every login.
    void Init();

    /// Asks only while the mailbox is empty.
    void RequestMailList();
    void RequestReadMail(int64_t id);
    void RequestReceiveAttachment(int64_t id);
    void RequestDeleteMail(int64_t id);

    const Mails& GetAllMail() const { return m_AllMails; }

    /// The server announced unread mail, perhaps before the list was fetched.
    bool isHaveNewMail = false;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnHaveNoReadMail(const Msg::G2U_HaveNoReadMail& msg);
    void OnPlayerAllMail(const Msg::G2U_PlayerAllMail& msg);
    void OnPlayerAddMail(const Msg::G2U_PlayerAddMail& msg);
    void OnReadMailResult(const Msg::G2U_ReadMailResult& msg);
    void OnReceiveAttachmentResult(const Msg::G2U_ReceiveAttachmentResult& msg);
    void OnDeleteMailResult(const Msg::G2U_DeleteMailResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Mails m_AllMails;
};

} // namespace TansyGame
