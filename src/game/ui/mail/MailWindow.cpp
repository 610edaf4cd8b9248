/*
 * Shows the mailbox and a single mail, both from the records that NetMail holds. MailWindow
 * rebuilds its list on each MailChange signal and asks for the mails itself when it opens on an
 * empty mailbox. MailDetailWindow gets its mail as the first argument of its opening and lays
 * itself out by whether the mail brings items. Collecting only sends a request; the MailReceive
 * signal then changes the look of the button.
 */
#include "game/ui/mail/MailWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/lobby/NetMail.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/MailMessages.h"
#include "game/signals/MailSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/ItemRows.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UIColorEffect.h"

#include <algorithm>
#include <vector>

namespace TansyGame {

namespace {

constexpr int32_t kTextCollect = 1000010;

} // namespace

// -- The mailbox -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(MailWindow)
{
    ENGINE_FIELDS(m_MailList, m_NullMail, m_BtnGetAllMail);
}

bool MailWindow::IsSettled(const Msg::MailInfo& mail)
{
    // Without items m_read decides, with items m_receive does: a mail with two items that has been
    // read but not collected is still open.
    return mail.m_items.Count() == 0 ? mail.m_read : mail.m_receive;
}

bool MailWindow::AnyToCollect()
{
    for (const auto& [id, mail] : NetMail::sharedInstance().GetAllMail()) {
        if (!mail->m_receive) {
            return true;
        }
    }
    return false;
}

void MailWindow::OnAwake()
{
    // Bound to the window's life, not to one opening, so the list is also rebuilt while the window
    // is hidden.
    WhileAlive(Sig().Mail.MailChange.Subscribe(this, &MailWindow::OnMailChange));
}

void MailWindow::OnBeforeOpen()
{
    // Mails already held are shown at once; with none, the list is asked for and the rows wait for
    // MailChange.
    if (NetMail::sharedInstance().GetAllMail().Count() > 0) {
        OnMailChange();
    } else {
        NetMail::sharedInstance().RequestMailList();
    }
    // With no mails yet this hides the button. OnMailChange decides again once they are there.
    m_BtnGetAllMail->sceneObject()->SetActive(AnyToCollect());
    UIExtension::OnClickSet(m_BtnGetAllMail,
                            [] { NetMail::sharedInstance().RequestReceiveAttachment(NetMail::kAllMails); });
}

void MailWindow::OnMailChange()
{
    m_BtnGetAllMail->sceneObject()->SetActive(AnyToCollect());
    std::vector<Shared<Msg::MailInfo>> open;
    std::vector<Shared<Msg::MailInfo>> settled;
    for (const auto& [id, mail] : NetMail::sharedInstance().GetAllMail()) {
        (IsSettled(*mail) ? settled : open).push_back(mail);
    }
    // Of mails sent in one second, the one sent last comes first, as it would a second later.
    const auto newestFirst = [](const Shared<Msg::MailInfo>& a, const Shared<Msg::MailInfo>& b) {
        // Mails timed 100, 100 and 90 with the ids 5, 7 and 9 come out as 7, 5, 9: the id counts
        // only between equal times.
        return a->m_time != b->m_time ? a->m_time > b->m_time : a->m_mailId > b->m_mailId;
    };
    std::ranges::stable_sort(open, newestFirst);
    std::ranges::stable_sort(settled, newestFirst);
    // The two parts are sorted apart and joined only now, so a new settled mail still stands below
    // an old open one.
    open.insert(open.end(), settled.begin(), settled.end());
    // Only the rows in sight are filled, however long the list; it stays where the player had scrolled it.
    const int32_t count = static_cast<int32_t>(open.size());
    // A list that has become shorter pulls the position back: first row 12 with 5 mails left gives
    // 4. The inner max keeps the upper bound at 0 for an empty mailbox, as std::clamp needs a
    // range that isn't reversed.
    const int32_t first = std::clamp(m_MailList->view()->firstIndex(), 0, std::max(count - 1, 0));
    m_MailList->SetListData(
        count,
        [open](int32_t index, Ref<Transform> cell) {
            // The fill holds its own copy of the joined list, since rows are filled again as the
            // player scrolls, after this method has returned.
            if (const Ref<MailItem> item = cell->GetComponent<MailItem>()) {
                item->SetMailData(open[index]);
            }
            RedPointBadges::BindIfBadged(cell, CondType::MailNew, SValue::Ctor(open[index]));
        },
        first);
    m_NullMail->SetActive(open.empty());
}

// -- One mail --------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(MailDetailWindow)
{
    ENGINE_FIELDS(m_MailName, m_ContentText, m_ContentTextAward, m_AwardList, m_BtnGet, m_BtnClose, m_BtnGetDesc,
                  m_UIEffectBtnGet);
}

// Builds the body from a text id and its arguments, each argument passed through SentBody first.
// The id 0 means that there is no text to fill in.
std::string MailDetailWindow::BodyOf(const Msg::MailInfo& mail)
{
    const auto& args = mail.m_mailContentParm;
    if (mail.m_mailContent == 0) {
        // A mail without a text carries its body as its one argument; one without either says nothing.
        return args.Count() > 0 ? CommonUtils::SentBody(args[0]) : std::string();
    }
    std::vector<std::string> shown;
    for (const std::string& arg : args) {
        shown.push_back(CommonUtils::SentBody(arg));
    }
    // Without arguments the text is taken as it stands, not run through formatting.
    if (shown.empty()) {
        return DBConfig::Language::GetString(mail.m_mailContent);
    }
    return DBConfig::Language::GetStringFormat(mail.m_mailContent, shown);
}

void MailDetailWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Mail.MailReceive.Subscribe(this, &MailDetailWindow::OnMailReceive));
    m_MailInfo = GetArg<Shared<Msg::MailInfo>>(0);
    // Opened without a mail, the window leaves its elements as they are; Collect tests for the
    // same case.
    if (!m_MailInfo) {
        return;
    }
    const Msg::MailInfo& mail = *m_MailInfo;
    const bool hasItems = mail.m_items.Count() > 0;
    // The window has two text areas, one of them for mails with items, and shows just one. The
    // body's text element is therefore looked up anew at each opening, in the area in use.
    m_ContentText->SetActive(!hasItems);
    m_ContentTextAward->SetActive(hasItems);
    m_AwardList->sceneObject()->SetActive(hasItems);
    m_BtnGet->sceneObject()->SetActive(hasItems);
    const Ref<SceneObject> area = hasItems ? m_ContentTextAward : m_ContentText;
    m_TxtMailContent = area->GetComponentInChildren<UIText>();
    if (hasItems) {
        const auto items = mail.m_items;
        m_AwardList->SetListData<EquipItem>(
            items.Count(), [items](int32_t index, EquipItem& cell) { cell.SetData(items[index], false); });
        m_BtnGetDesc->SetTextById(mail.m_receive ? UITexts::kCollected : kTextCollect);
        UIExtension::OnClickSet(m_BtnGet, {this, &MailDetailWindow::Collect});
        // The factor is 1 for a collected mail and 0 for one still to collect; OnMailReceive sets
        // the same 1 when the collection is confirmed.
        m_UIEffectBtnGet->SetColorFactor(mail.m_receive ? 1.0F : 0.0F);
        BindCollectBadge();
    }
    m_MailName->SetText(MailItem::TitleOf(mail.m_mailTitle));
    if (m_TxtMailContent) {
        m_TxtMailContent->SetText(BodyOf(mail));
        // The body starts at its top, wherever the last mail was scrolled to.
        if (const Ref<RectTransform> content = m_TxtMailContent->transform()->parent().As<RectTransform>()) {
            // Only the height is reset; the horizontal place is kept.
            content->SetAnchoredPosition({content->anchoredPosition().x, 0});
        }
    }
}

void MailDetailWindow::Collect()
{
    // Tested at the click, not when the button is bound, so a mail collected since the opening
    // isn't asked for again.
    if (m_MailInfo && !m_MailInfo->m_receive) {
        NetMail::sharedInstance().RequestReceiveAttachment(m_MailInfo->m_mailId);
    }
}

void MailDetailWindow::OnMailReceive()
{
    m_UIEffectBtnGet->SetColorFactor(1);
    BindCollectBadge();
}

void MailDetailWindow::BindCollectBadge()
{
    // Bound at the opening and again after a collection, so that the badge is set up with the
    // mail's present state.
    RedPointBadges::BindIfBadged(m_BtnGet->transform(), CondType::MailGet, SValue::Ctor(m_MailInfo));
}

} // namespace TansyGame
