/*
 * Draws the sign-in days, the total boxes and the bar between them from the state in NetSignIn,
 * which the window reads afresh at each draw and tap. Opening subscribes to the two refresh
 * signals, finds the root node, draws the parts and sets the tap handlers. A tap either sends a
 * claim or explains itself with a tip or a reward preview, and the picture changes when a refresh
 * signal comes back. Box rows are looked up by an id made of loop and box number, and a loop
 * beyond the table is shown as the last one, fully claimed.
 */
#include "game/ui/signin/SignInWindow.h"

#include "engine/animation/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/Sig.h"
#include "game/signals/SignInSignals.h"
#include "game/tables/Signin.h"
#include "game/tables/SigninTotal.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"

#include <fmt/format.h>

namespace TansyGame {

namespace {

constexpr int32_t kTextFirstDay = 1000035;
constexpr int32_t kTipDayClaimed = 3700303;
constexpr int32_t kTipComeTomorrow = 3700304;
constexpr int32_t kTipDayLater = 3700305;
constexpr int32_t kTextSignedDays = 3700302;
constexpr int32_t kTextSignedDay = 3700306;
constexpr int32_t kFirstBoxRow = 10000;
// The stride must stay above the number of boxes, or the ids of neighbouring loops would overlap.
// Loop 0 has rows 10001 to 10005 and loop 1 has 10011 to 10015.
constexpr int32_t kLoopStride = 10;
constexpr float kFillSeconds = 0.2F;

// Loops count from 0 and boxes from 1: loop 2, box 3 is row 10000 + 20 + 3 = 10023.
int32_t BoxRowId(int32_t loop, int32_t box)
{
    return kFirstBoxRow + loop * kLoopStride + box;
}

/// The current loop's row of a box; past the table's last loop, the last loop's, which is all claimed.
Row<DBConfig::SigninTotal> ShownBox(int32_t box, bool* pastTheEnd = nullptr)
{
    const int32_t loop = NetSignIn::sharedInstance().GetTotalLoop();
    if (const Row<DBConfig::SigninTotal> row = DBConfig::SigninTotal::Get(BoxRowId(loop, box))) {
        return row;
    }
    // The flag is set to true here but never to false, so the caller has to start it at false.
    if (pastTheEnd != nullptr) {
        *pastTheEnd = true;
    }
    // The loop before may lack this box too, so the result can still be empty and callers must
    // test it.
    return DBConfig::SigninTotal::Get(BoxRowId(loop - 1, box));
}

bool IsBoxClaimed(int32_t box)
{
    // Box 1 is the lowest bit. A value of 5, binary 101, means that boxes 1 and 3 are claimed. The
    // bits belong to the current loop.
    return ((static_cast<uint8_t>(NetSignIn::sharedInstance().GetTotalLoopReward()) >> (box - 1)) & 1U) != 0;
}

} // namespace

// No fields are bound here; the nodes are looked up by path when the window opens.
ENGINE_REGISTER(SignInWindow) {}

bool SignInWindow::IsCanSignin(int32_t day)
{
    const NetSignIn& signIn = NetSignIn::sharedInstance();
    if (signIn.GetDaySignIn()) {
        return false;
    }
    const int32_t next = signIn.GetDayReward() + 1;
    // The claimable day is the one after the last claimed. When the table has no row for it, the
    // count starts over: after day 2 it is day 3, but after day 7, with no row 8, it is day 1.
    return day == (DBConfig::Signin::Get(next) ? next : 1);
}

// Looks at the current loop alone, without ShownBox's step back, so past the table's last loop no
// box can be received.
bool SignInWindow::CanReceive(int32_t box)
{
    const NetSignIn& signIn = NetSignIn::sharedInstance();
    const Row<DBConfig::SigninTotal> row = DBConfig::SigninTotal::Get(BoxRowId(signIn.GetTotalLoop(), box));
    return row && signIn.GetTotalSignin() >= row->Days && !IsBoxClaimed(box);
}

// For the part from 5 to 10 days, a total of 3 gives 0, a total of 7 gives 2 / 5 = 0.4, and 10 or
// more gives 1.
float SignInWindow::SegmentFill(int32_t total, int32_t prev, int32_t cur)
{
    if (total > cur) {
        return 1;
    }
    if (total < prev) {
        return 0;
    }
    // After the two tests above, `cur` can fail to exceed `prev` only when both equal `total`.
    // That empty part counts as full and the division by zero is avoided.
    return cur > prev ? static_cast<float>(total - prev) / static_cast<float>(cur - prev) : 1.0F;
}

// Gives null until OnBeforeOpen has set the root, and callers test the result.
Ref<Transform> SignInWindow::Find(std::string_view path) const
{
    return m_rootNode ? m_rootNode->Find(path) : nullptr;
}

void SignInWindow::OnBeforeOpen()
{
    // The day signal redraws the days, the boxes, the count and the bar; the total signal redraws
    // the boxes alone.
    WhileOpen(Sig().SignIn.SignInDayRefresh.Subscribe(this, &SignInWindow::OnDayRefresh));
    WhileOpen(Sig().SignIn.SignInTotalRefresh.Subscribe(this, &SignInWindow::DrawBoxes));
    // The root must be set before the first draw, since each lookup below goes through it and
    // would otherwise find nothing.
    m_rootNode = transform()->Find("Mask/SceneObject");
    DrawDays();
    for (int32_t day = 1; day <= SignInDayNum; ++day) {
        if (const Ref<Transform> cell = Find(fmt::format("DaySignIn/Day{}", day))) {
            // The cell's handler is set once per opening. It stays valid across redraws because
            // DayButtonClick reads the sign-in state at the tap.
            UIExtension::OnClickSet(cell->GetComponent<Button>(), [day] { DayButtonClick(day); });
        }
    }
    const Vector4Int left = GameTime::GetDayRefreshTime();
    if (const Ref<Transform> time = Find("DaySignIn/Time/Text")) {
        time->GetComponent<UIText>()->SetText(
            DBConfig::Language::GetStringFormat(UITexts::kResetsIn, CommonUtils::GetShortTimeStr(left)));
    }
    DrawBoxes();
    for (int32_t box = 1; box <= kBoxes; ++box) {
        if (const Ref<Transform> cell = Find(fmt::format("TotalSignIn/Total{}", box))) {
            if (const Ref<Transform> button = cell->Find("Box")) {
                UIExtension::OnClickSet(button->GetComponent<Button>(), [this, cell, box] { BoxClick(cell, box); });
            }
        }
    }
    SetTotalSignInInfo();
}

void SignInWindow::OnAfterClose()
{
    UnlockManager::sharedInstance().CheckSystemUnlock();
}

void SignInWindow::OnDisabled()
{
    // Stops the bar's tweens, which SetTotalProcess starts with this window as their owner, so
    // that none goes on changing the images.
    Tween::KillAll(this);
}

// Signing in also changes the total of days, which can open a box and move the bar, so more than
// the day cells is redrawn.
void SignInWindow::OnDayRefresh()
{
    DrawDays();
    DrawBoxes();
    SetTotalSignInInfo();
}

void SignInWindow::DrawDays()
{
    for (int32_t day = 1; day <= SignInDayNum; ++day) {
        if (const Ref<Transform> cell = Find(fmt::format("DaySignIn/Day{}", day))) {
            DayInfoSet(cell, day);
        }
    }
}

void SignInWindow::DayInfoSet(Ref<Transform> cell, int32_t day)
{
    RedPointBadges::BindIfBadged(cell, CondType::DaySign, SValue::Ctor(day));
    const bool claimable = IsCanSignin(day);
    UIExtension::Show(cell->Find("light"), claimable);
    if (const Ref<Transform> label = cell->Find("Day/Text")) {
        // The day names have consecutive text ids: day 1 is 1000035 and day 7 is 1000041.
        label->GetComponent<UIText>()->SetTextById(kTextFirstDay - 1 + day);
    }
    UIExtension::Show(cell->Find("Day/Geted"), NetSignIn::sharedInstance().GetDayReward() >= day);
    const Row<DBConfig::Signin> row = DBConfig::Signin::Get(day);
    // Without a table row the label and marks above are still right, but the icons are left as
    // they are.
    if (!row) {
        return;
    }
    const auto showIcon = [claimable, day](Ref<Transform> node, int32_t item, int32_t num) {
        if (!node) {
            return;
        }
        // An item id or an amount of 0 marks an unused reward slot, whose node is hidden.
        const bool shown = item != 0 && num != 0;
        UIExtension::Show(node, shown);
        if (!shown) {
            return;
        }
        const Ref<EquipItem> icon = node->GetComponent<EquipItem>();
        icon->SetData(item, num, true);
        // The icon has a button of its own on top of the cell, so on the claimable day it gets the
        // same action as the cell.
        if (claimable && icon->button()) {
            UIExtension::OnClickSet(icon->button(), [day] { DayButtonClick(day); });
        }
    };
    // Days before the last have one icon, "EquipItem"; the last day has up to four, "EquipItem1"
    // to "EquipItem4".
    if (day < SignInDayNum) {
        showIcon(cell->Find("Day/EquipItem"), row->Item1, row->Item1Num);
        return;
    }
    const std::pair<int32_t, int32_t> rewards[] = {{row->Item1, row->Item1Num},
                                                   {row->Item2, row->Item2Num},
                                                   {row->Item3, row->Item3Num},
                                                   {row->Item4, row->Item4Num}};
    for (size_t i = 0; i < std::size(rewards); ++i) {
        showIcon(cell->Find(fmt::format("Day/EquipItem{}", i + 1)), rewards[i].first, rewards[i].second);
    }
}

void SignInWindow::DayButtonClick(int32_t day)
{
    if (IsCanSignin(day)) {
        NetSignIn::sharedInstance().RequestSignInDayReward();
        return;
    }
    // A day that cannot be claimed says why, since it sends nothing.
    const NetSignIn& signIn = NetSignIn::sharedInstance();
    // The order of the tests matters. With day 3 claimed today, days 1 to 3 say claimed, day 4
    // says tomorrow and day 5 says later. If today is still open, the next day has been claimed
    // above.
    if (day <= signIn.GetDayReward()) {
        CommonUtils::ShowTips(kTipDayClaimed, day);
    } else if (signIn.GetDaySignIn() && day == signIn.GetDayReward() + 1) {
        CommonUtils::ShowTips(kTipComeTomorrow, day);
    } else {
        CommonUtils::ShowTips(kTipDayLater, day);
    }
}

void SignInWindow::DrawBoxes()
{
    for (int32_t box = 1; box <= kBoxes; ++box) {
        if (const Ref<Transform> cell = Find(fmt::format("TotalSignIn/Total{}", box))) {
            TotalInfoSet(cell, box);
        }
    }
}

void SignInWindow::TotalInfoSet(Ref<Transform> cell, int32_t box)
{
    const int32_t loop = NetSignIn::sharedInstance().GetTotalLoop();
    // The badge follows the current loop's row and gets an empty value when there is none, while
    // the label below uses the row from ShownBox.
    const Row<DBConfig::SigninTotal> current = DBConfig::SigninTotal::Get(BoxRowId(loop, box));
    RedPointBadges::BindIfBadged(cell, CondType::SignBox, current ? SValue::Ctor(current) : SValue());
    bool pastTheEnd = false;
    const Row<DBConfig::SigninTotal> row = ShownBox(box, &pastTheEnd);
    // Past the last loop the reward bits say nothing about the row on show, so the claimed mark is
    // forced.
    UIExtension::Show(cell->Find("Geted"), pastTheEnd || IsBoxClaimed(box));
    UIExtension::Show(cell->Find("light"), CanReceive(box));
    if (const Ref<Transform> label = cell->Find("Text"); label && row) {
        label->GetComponent<UIText>()->SetText(std::to_string(row->Days));
    }
}

// The claim sends the row id and not the box number: box 2 of loop 1 is sent as 10012. A box that
// cannot be received previews its reward, and past the last loop a tap does nothing.
void SignInWindow::BoxClick(Ref<Transform> cell, int32_t box)
{
    const int32_t loop = NetSignIn::sharedInstance().GetTotalLoop();
    if (CanReceive(box)) {
        NetSignIn::sharedInstance().RequestSignInTotalReward(BoxRowId(loop, box));
        return;
    }
    if (const Row<DBConfig::SigninTotal> row = DBConfig::SigninTotal::Get(BoxRowId(loop, box))) {
        CommonUtils::ShowRewardPreview(cell, {CommonUtils::MakeItem(row->Item, row->ItemNum)});
    }
}

void SignInWindow::SetTotalSignInInfo()
{
    const int32_t total = NetSignIn::sharedInstance().GetTotalSignin();
    if (const Ref<Transform> days = Find("TotalSignIn/Days/Text")) {
        days->GetComponent<UIText>()->SetText(std::to_string(total));
    }
    // The word under the count agrees with it: one day, two days.
    if (const Ref<Transform> unit = Find("TotalSignIn/Days/Unit")) {
        unit->GetComponent<UIText>()->SetTextById(total == 1 ? kTextSignedDay : kTextSignedDays);
    }
    SetTotalProcess();
}

void SignInWindow::SetTotalProcess()
{
    const int32_t total = NetSignIn::sharedInstance().GetTotalSignin();
    const int32_t loop = NetSignIn::sharedInstance().GetTotalLoop();
    // Box 1 stands for its whole loop: if its row is missing, the bar shows the loop before.
    const bool pastTheEnd = !DBConfig::SigninTotal::Get(BoxRowId(loop, 1));
    const int32_t shownLoop = pastTheEnd ? loop - 1 : loop;
    // Days are counted across loops, so the first part of the bar starts at the last box of the
    // loop before. For loop 0 the id is 9995, and without such a row the bar starts at 0.
    const Row<DBConfig::SigninTotal> lastOfBefore = DBConfig::SigninTotal::Get(BoxRowId(shownLoop - 1, kBoxes));
    int32_t prev = lastOfBefore ? lastOfBefore->Days : 0;
    for (int32_t box = 1; box <= kBoxes; ++box) {
        const Row<DBConfig::SigninTotal> row = DBConfig::SigninTotal::Get(BoxRowId(shownLoop, box));
        const Ref<Transform> node = Find(fmt::format("TotalSignIn/Process/Fill{}", box));
        // A skipped box leaves `prev` alone, so the next part is measured from the last box drawn.
        if (!row || !node) {
            continue;
        }
        const float fill = SegmentFill(total, prev, row->Days);
        const Ref<Image> image = node->GetComponent<Image>();
        // Starts from the present fill, so a redraw in mid-movement goes on from there without a
        // jump.
        Tween::Between(this, image->fillAmount(), fill, kFillSeconds,
                       [image](float value) { image->SetFillAmount(value); });
        prev = row->Days;
    }
}

} // namespace TansyGame
