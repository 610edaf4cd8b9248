/*
 * Fills the notice board from one server message and keeps its banner strip turning. Enabling the
 * window resets the strip and sends the request; the answer reaches OnNoticeInfo, which stores the
 * banner ids and the sorted notices that the list callbacks then read by index. OnFrame and the
 * end of a drag both move the strip through m_ScrollIndex, so each goes on from where the other
 * left it. A notice draws itself from the folded state held by NetNotice, and a tap changes that
 * state first and then draws again.
 */
#include "game/ui/notices/NoticeWindow.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/lobby/NetNotice.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/NoticeMessages.h"
#include "game/signals/NoticeSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Advert.h"
#include "game/tables/MainMenu.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/LoopList.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr std::string_view kCutMark = "...";
constexpr float kTurnSeconds = 0.3F;
constexpr Vector3 kUnfolded{1, 1, 1};
// The marker is mirrored by a negative y scale, so one picture serves both states.
constexpr Vector3 kFolded{1, -1, 1};

} // namespace

// One notice.

ENGINE_REGISTER(NoticeInfoItem)
{
    ENGINE_FIELDS(m_NoticeName, m_NoticeContent, m_NoticeTag, m_BtnNoticeTitle, m_CommonList);
}

void NoticeInfoItem::OnCreate()
{
    UIExtension::OnClickSet(m_BtnNoticeTitle, {this, &NoticeInfoItem::Flip});
}

// Runs when the list fills a row and again from Flip, so everything that depends on the folded
// state has to be set here. A null notice gives an empty title and an empty text.
void NoticeInfoItem::SetNoticeInfo(Shared<Msg::Notice> info, int32_t index)
{
    m_NoticeData = std::move(info);
    m_Index = index;
    m_NoticeName->SetText(m_NoticeData ? CommonUtils::SentText(m_NoticeData->m_title) : std::string());
    const bool isUnfolded = NetNotice::sharedInstance().GetNoticeStatus(index);
    m_NoticeTag->SetLocalScale(isUnfolded ? kUnfolded : kFolded);
    m_NoticeContent->SetText(GetContent(isUnfolded));
    // The text must be set before the rebuild, as its height differs between folded and unfolded.
    // The item goes first, so that the list, where one is set, is laid out with the item's new
    // size.
    Layout::RebuildNow(transform());
    if (m_CommonList) {
        Layout::RebuildNow(m_CommonList->transform());
    }
}

// Although const, the folded case writes its trial texts into m_NoticeContent and leaves the last
// one there. The caller has to set the returned text afterwards, as SetNoticeInfo does.
std::string NoticeInfoItem::GetContent(bool isShowDetail) const
{
    if (!m_NoticeData) {
        return {};
    }
    const std::string& content = m_NoticeData->m_content;
    if (isShowDetail) {
        return CommonUtils::SentBody(content);
    }
    // The label measures each try, as it shows it: a folded notice fills the first line of its box, whatever the
    // language's widths.
    UIText& label = *m_NoticeContent;
    const float room = label.rectTransform()->rect().width;
    const auto fits = [&label, room](std::string_view shown) {
        label.SetText(shown);
        return label.preferredWidth() <= room;
    };
    const std::string_view firstLine = std::string_view(content).substr(0, content.find('\n'));
    // Only a text without a line break can go without the mark; with a break there is more to read
    // even when the first line fits.
    if (firstLine.size() == content.size() && fits(CommonUtils::SentBody(content))) {
        return CommonUtils::SentBody(content);
    }
    // The longest start that fits with the mark, in 16-bit units.
    size_t low = 0;
    size_t high = Text::Length16(firstLine);
    // A binary search: low is the longest length accepted so far, high the longest still possible.
    // If 6 of 10 units fit, it tries 5, 8, 6 and 7 and ends on 6. Rounding middle up keeps it
    // moving: with low 5 and high 6, rounding down would try 5 again without end.
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (fits(CommonUtils::SentBody(Text::Substring16(firstLine, 0, middle)) + std::string(kCutMark))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    std::string_view shown = Text::Substring16(firstLine, 0, low);
    // A word is not cut where the line holds a space to end on.
    if (const size_t space = shown.rfind(' '); space != std::string_view::npos && space > 0 &&
                                               low < Text::Length16(firstLine) && firstLine[shown.size()] != ' ') {
        shown = shown.substr(0, space);
    }
    return CommonUtils::SentBody(shown) + std::string(kCutMark);
}

void NoticeInfoItem::Flip()
{
    NetNotice& notices = NetNotice::sharedInstance();
    const bool isUnfolded = !notices.GetNoticeStatus(m_Index);
    // The new state has to be stored before the redraw, because SetNoticeInfo reads it from the
    // manager and takes no argument for it.
    notices.SetNoticeStatus(m_Index, isUnfolded);
    if (isUnfolded) {
        // Read once it has been unfolded, which puts out the board's badge when every notice has been.
        RedPointChecks::MarkNoticeRead(m_Index);
    }
    SetNoticeInfo(m_NoticeData, m_Index);
}

// The board.

ENGINE_REGISTER(NoticeWindow)
{
    ENGINE_FIELDS(m_ScrollRect, m_AdvNoticeList, m_NoticeList, m_NoticeListObj, m_None, m_Title, m_ScrollTime);
    type.Property("scrollIndex", &NoticeWindow::scrollIndex);
}

void NoticeWindow::OnAwake()
{
    m_ScrollRect->onBeginDrag.Add(this, &NoticeWindow::OnBeginDragEvent);
    m_ScrollRect->onEndDrag.Add(this, &NoticeWindow::OnEndDragEvent);
}

void NoticeWindow::OnEnabled()
{
    m_ScrollIndex = kFirstStripCell;
    NetNotice::sharedInstance().RequestNoticeInfo();
}

void NoticeWindow::OnBeforeOpen()
{
    // The answer to the request comes with a later frame.
    WhileOpen(Sig().Notice.NoticeInfo.Subscribe(this, &NoticeWindow::OnNoticeInfo));
    // The unlock manager and the menu button both give the row.
    if (const auto row = GetArg<Row<DBConfig::MainMenu>>(0)) {
        m_Title->SetTextById(row->Name);
    }
}

void NoticeWindow::OnAfterClose()
{
    UnlockManager::sharedInstance().CheckSystemUnlock();
}

void NoticeWindow::OnNoticeInfo(const Msg::G2U_NoticeInfo& msg)
{
    m_Adverts.assign(msg.m_advert.begin(),
                     msg.m_advert.begin() + std::min(msg.m_advert.Count(), NetNotice::kMostNotices));
    // FillAdvert divides by this count and uses the result as an index into m_Adverts, so both are
    // set together before the strip asks for cells.
    m_AdvCount = static_cast<int32_t>(m_Adverts.size());
    m_ScrollRect->sceneObject()->SetActive(m_AdvCount >= 1);
    if (m_AdvCount >= 1) {
        // Passing m_ScrollIndex keeps the strip's place if a further answer comes while the board
        // is open.
        m_AdvNoticeList->SetListData(
            RecyclingScrollView::kEndless, [this](int32_t index, Ref<Transform> cell) { FillAdvert(index, cell); },
            m_ScrollIndex);
    }
    m_ScrollRect->SetHorizontal(m_AdvCount > 1);

    m_Notices.assign(msg.m_list.begin(), msg.m_list.end());
    // Higher m_sort comes first, and among equals the higher m_id. Notices given as (sort, id) of
    // (5, 1), (3, 9) and (5, 2) end up as (5, 2), (5, 1), (3, 9).
    std::ranges::stable_sort(m_Notices, [](const Shared<Msg::Notice>& a, const Shared<Msg::Notice>& b) {
        return a->m_sort != b->m_sort ? a->m_sort > b->m_sort : a->m_id > b->m_id;
    });
    // The cut comes after the sort, so the notices dropped are those that rank last.
    m_Notices.resize(std::min(m_Notices.size(), static_cast<size_t>(NetNotice::kMostNotices)));
    const auto count = static_cast<int32_t>(m_Notices.size());
    m_NoticeListObj->SetActive(count > 0);
    m_NoticeList->SetListData<NoticeInfoItem>(
        count, [this](int32_t i, NoticeInfoItem& item) { item.SetNoticeInfo(m_Notices.at(i), i); });
    m_None->SetActive(count == 0 && m_AdvCount == 0);
}

void NoticeWindow::FillAdvert(int32_t index, Ref<Transform> cell)
{
    // The endless strip can hand in an index below zero, for which % gives a negative remainder.
    // With 3 banners, index -1 gives -1, then 2 after adding the count, which is the last banner;
    // the second % brings 3 to 5 back to 0 to 2.
    const int32_t place = ((index % m_AdvCount) + m_AdvCount) % m_AdvCount;
    const Row<DBConfig::Advert> row = DBConfig::Advert::Get(m_Adverts.at(place));
    if (!row) {
        return;
    }
    if (const Ref<Transform> title = cell->Find("title")) {
        title->GetComponent<UIText>()->SetTextById(row->Des);
    }
    // A cell that has a picture of its own shows the banner there, above its title, else on itself.
    const Ref<Transform> picture = cell->Find("Picture");
    CommonUtils::SetSpriteByConfigPath((picture ? picture : cell)->GetComponent<Image>(), row->Icon);
    UIExtension::OnClickSet(cell->GetComponent<Button>(), [row] {
        // The two targets are independent: a banner with both a menu id and a page opens them in
        // this order.
        if (row->MenuId > 0) {
            CommonUtils::JumpToSystem(row->MenuId, true, false, {});
        }
        if (!row->Jump.empty()) {
            CommonUtils::OpenPage(row->Jump);
        }
    });
}

void NoticeWindow::OnFrame()
{
    // A single banner has nothing to turn to, and during a drag the timer stands still so that the
    // strip does not move under the finger.
    if (m_AdvCount < 2 || m_IsDraging) {
        return;
    }
    m_LastScrollTime += Time::fixedDelta();
    if (m_LastScrollTime >= m_ScrollTime) {
        m_LastScrollTime = 0;
        ++m_ScrollIndex;
        m_ScrollRect->ScrollToCellWithinTime(m_ScrollIndex, kTurnSeconds);
    }
}

void NoticeWindow::OnBeginDragEvent()
{
    beginDragX = Input::pointerPosition().x;
    m_IsDraging = true;
}

void NoticeWindow::OnEndDragEvent()
{
    m_IsDraging = false;
    if (m_AdvCount == 0) {
        return;
    }
    // The next turn by itself comes a second later than usual.
    m_LastScrollTime = -1;
    // Only the direction of the drag counts, not its length: ending to the right of the start goes
    // one cell back, and anything else, an unchanged x included, goes one forward.
    m_ScrollIndex += Input::pointerPosition().x > beginDragX ? -1 : 1;
    m_ScrollRect->ScrollToCellWithinTime(m_ScrollIndex, kTurnSeconds);
}

} // namespace TansyGame
