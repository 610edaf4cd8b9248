/*
 * Mirrors the server's mailbox in a dictionary keyed by mail id. The requests only send; the local
 * mails change when the matching answer arrives, and `MailChange` then tells the listeners. A
 * login empties the dictionary, which is also what lets the next list request go out.
 */
#include "game/features/lobby/NetMail.h"

#include "game/guides/RedPointSystem.h"
#include "game/messages/MailMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/MailSignals.h"
#include "game/signals/Sig.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

namespace ULogFile = OrvenKit::ULogFile;

NetMail::NetMail() = default;
NetMail::~NetMail() = default;

void NetMail::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetMail::OnHaveNoReadMail, &NetMail::OnPlayerAllMail, &NetMail::OnPlayerAddMail,
               &NetMail::OnReadMailResult, &NetMail::OnReceiveAttachmentResult, &NetMail::OnDeleteMailResult);
}

void NetMail::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetMail::Init()
{
    m_AllMails.Clear();
    isHaveNewMail = false;
}

void NetMail::RequestMailList()
{
    // An empty dictionary stands for a list not yet fetched, so a mailbox that really is empty is
    // asked for on every call.
    if (m_AllMails.Count() == 0) {
        Send<Msg::U2G_RequestMailList>({});
    }
}

void NetMail::RequestReadMail(int64_t id)
{
    Send<Msg::U2G_ReadMail>({.mailId = id});
    ULogFile::sharedInstance().Log("RequestReadMail id:{0},", id);
}

void NetMail::RequestReceiveAttachment(int64_t id)
{
    Send<Msg::U2G_ReceiveAttachment>({.mailId = id});
    ULogFile::sharedInstance().Log("RequestReceiveAttachment id:{0},", id);
}

void NetMail::RequestDeleteMail(int64_t id)
{
    Send<Msg::U2G_DeleteMail>({.mailId = id});
    ULogFile::sharedInstance().Log("RequestDeleteMail id:{0},", id);
}

void NetMail::OnHaveNoReadMail(const Msg::G2U_HaveNoReadMail& /*msg*/)
{
    isHaveNewMail = true;
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::MailNew);
}

void NetMail::OnPlayerAllMail(const Msg::G2U_PlayerAllMail& msg)
{
    // The list replaces the old one whole, so mails that the server no longer sends disappear.
    // Null entries are skipped, because the other handlers use each stored mail without a check.
    m_AllMails.Clear();
    for (const auto& mail : msg.m_all) {
        if (mail) {
            m_AllMails.Set(mail->m_mailId, mail);
        }
    }
    Sig().Mail.MailChange.Raise();
}

void NetMail::OnPlayerAddMail(const Msg::G2U_PlayerAddMail& msg)
{
    // A mail whose id is already held is dropped without a signal or a red-dot check, and the one
    // held keeps its flags.
    if (!msg.m_add || !m_AllMails.TryAdd(msg.m_add->m_mailId, msg.m_add)) {
        return;
    }
    Sig().Mail.MailChange.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::MailNew);
}

void NetMail::OnReadMailResult(const Msg::G2U_ReadMailResult& msg)
{
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().Log("G2U_ReadMailResult {0}:", int32_t{msg.m_result});
        CommonUtils::ShowRefusal(Msg::MailRefusal::TipOf(msg.m_result), false);
        return;
    }
    if (auto* mail = m_AllMails.Find(msg.m_mailId)) {
        (*mail)->m_read = true;
    }
    Sig().Mail.MailChange.Raise();
}

void NetMail::OnReceiveAttachmentResult(const Msg::G2U_ReceiveAttachmentResult& msg)
{
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().Log("G2U_ReceiveAttachmentResult {0}:", int32_t{msg.m_result});
        CommonUtils::ShowRefusal(Msg::MailCollectRefusal::TipOf(msg.m_result), false);
        return;
    }
    // With `kAllMails` each held mail becomes both read and collected; an answer for one mail sets
    // only its collected flag.
    if (msg.m_mailId == kAllMails) {
        for (const auto& [id, mail] : m_AllMails) {
            mail->m_read = true;
            mail->m_receive = true;
        }
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::MailGet);
    } else if (auto* mail = m_AllMails.Find(msg.m_mailId)) {
        (*mail)->m_receive = true;
    }
    // The flags are set before the signals, so that a listener that reads the mails finds the new
    // state.
    Sig().Mail.MailReceive.Raise();
    Sig().Mail.MailChange.Raise();
}

void NetMail::OnDeleteMailResult(const Msg::G2U_DeleteMailResult& msg)
{
    // A refused deletion keeps the mails, also when it was of them all.
    CommonUtils::ShowRefusal(Msg::MailRefusal::TipOf(msg.m_result), false);
    if (msg.m_result == 0) {
        if (msg.m_mailId == kAllMails) {
            m_AllMails.Clear();
        } else {
            m_AllMails.Remove(msg.m_mailId);
        }
    }
    // Raised after a refusal as well, unlike in the read and collection handlers, which return
    // early.
    Sig().Mail.MailChange.Raise();
}

} // namespace TansyGame
