/*
 * Fills the activity windows: a gift shop, a sliding line of gifts and a sign-in calendar. Each
 * takes its activity id from the menu row passed as the first argument, gathers the table rows of
 * that activity, splits or sorts them by the player's progress, and hands them to a list that
 * fills its cells through a callback. A signal for a purchase or a sign-in result runs the same
 * path again, so a redraw must work on a window that is already filled. Each redraw also restarts
 * a countdown, and the single timer handle of a window has to be cancelled before a new one is
 * stored in it.
 */
#include "game/ui/activities/ActivityWindows.h"
#include "game/tools/CommonUtils.h"

#include "engine/animation/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityShop.h"
#include "game/tables/ActivitySignin.h"
#include "game/tables/MainMenu.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/rewards/RewardItems.h"
#include "game/ui/widgets/shop/ShopGoodsItems.h"
#include "kit/core/services/Timer.h"

#include <algorithm>
#include <memory>

namespace TansyGame {

using OrvenKit::Timer;

namespace {

constexpr int32_t kTextEndsIn = 1000207;
constexpr int32_t kUnlockByStage = 1;
/// The line's activity when no menu row names one.
constexpr int32_t kDefaultLineActivity = 101;
/// A line with more unclaimed gifts than these keeps sliding.
constexpr int32_t kSlidingGifts = 5;

NetActivityManager& Activities()
{
    return NetActivityManager::sharedInstance();
}

/// "01 days 05 hours" of the time left.
std::string DaysAndHours(int32_t seconds)
{
    return DBConfig::Language::GetStringFormat(kTextEndsIn, CommonUtils::GetShortTimeStr(std::max(seconds, 0)));
}

// Walks the whole shop table on each call and keeps the order of its keys, which later decides
// ties and the place of claimed gifts. Keys without a row are skipped.
OrvenKit::List<Row<DBConfig::ActivityShop>> GiftsOf(int32_t activityId)
{
    OrvenKit::List<Row<DBConfig::ActivityShop>> gifts;
    for (const int32_t id : DBConfig::ActivityShop::GetKeys()) {
        const Row<DBConfig::ActivityShop> gift = DBConfig::ActivityShop::Get(id);
        if (gift && gift->ActivityId == activityId) {
            gifts.Add(gift);
        }
    }
    return gifts;
}

// A missing menu row gives the fallback, but a row that is present wins whatever its SpValue is, 0
// included.
int32_t MenuActivity(const Window& window, int32_t fallback)
{
    const Row<DBConfig::MainMenu> menu = window.GetArg<Row<DBConfig::MainMenu>>(0);
    return menu ? menu->SpValue : fallback;
}

} // namespace

// -- The gifts -------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ActivityGiftWindow)
{
    ENGINE_FIELDS(m_Banner, m_Bg, m_TxtName, m_TxtDesc, m_TxtCountDown, m_BtnClose, m_GiftList);
}

// Hide works as a switch that must be non-zero for the gift to be listed. After that only unlock
// type 1 sets a condition: with an UnlockValue of 10, a highest finished stage of 10 lets the gift
// in and 9 does not. Other unlock types pass.
bool ActivityGiftWindow::CheckGift(const DBConfig::ActivityShop& gift)
{
    if (gift.Hide == 0) {
        return false;
    }
    return gift.UnlockType != kUnlockByStage || NetStage::sharedInstance().historyFinishStageId >= gift.UnlockValue;
}

// Puts gifts that can still be taken first and the used-up ones last, each group by its Order. A
// gift with FreeNum 1 and AdNum 2 is used up from the third purchase on. Without an activity row
// nothing counts as used up, and Order alone decides.
void ActivityGiftWindow::Sort(OrvenKit::List<Row<DBConfig::ActivityShop>>& gifts, Row<DBConfig::Activity> activity)
{
    const auto usedUp = [activity](const Row<DBConfig::ActivityShop>& gift) {
        return activity && Activities().TimesBought(*activity, gift->id) >= gift->FreeNum + gift->AdNum;
    };
    std::vector<Row<DBConfig::ActivityShop>> sorted(gifts.begin(), gifts.end());
    // Being stable, the sort leaves gifts of equal Order as they stood, so they do not swap places
    // when a purchase triggers another refresh.
    std::ranges::stable_sort(sorted,
                             [&usedUp](const Row<DBConfig::ActivityShop>& a, const Row<DBConfig::ActivityShop>& b) {
                                 const bool aUsed = usedUp(a);
                                 const bool bUsed = usedUp(b);
                                 // When just one of the two is used up, the other goes first;
                                 // Order is compared only within the same group.
                                 return aUsed != bUsed ? !aUsed : a->Order < b->Order;
                             });
    gifts.Clear();
    for (const Row<DBConfig::ActivityShop>& gift : sorted) {
        gifts.Add(gift);
    }
}

void ActivityGiftWindow::OnBeforeOpen()
{
    m_ActivityId = MenuActivity(*this, 0);
    m_ActivityCfg = DBConfig::Activity::Get(m_ActivityId);
    m_ShopCfgs.Clear();
    // The unlock check is made here, on opening. RefreshShop merely reorders the list, so a
    // purchase does not add or remove gifts.
    for (const Row<DBConfig::ActivityShop>& gift : GiftsOf(m_ActivityId)) {
        if (CheckGift(*gift)) {
            m_ShopCfgs.Add(gift);
        }
    }
    RefreshShop();
    WhileOpen(Sig().Activity.ActivityShopGoodsBuyResult.Subscribe(this, &ActivityGiftWindow::RefreshShop));
}

void ActivityGiftWindow::OnDisabled()
{
    CancelTimer();
}

void ActivityGiftWindow::CancelTimer()
{
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

// Runs on opening and again after each purchase result. The new sort comes first, so that a gift
// just used up sinks to the end before the list is filled again.
void ActivityGiftWindow::RefreshShop()
{
    Sort(m_ShopCfgs, m_ActivityCfg);
    if (m_ActivityCfg) {
        m_TxtDesc->SetTextById(m_ActivityCfg->Des);
        m_TxtName->SetTextById(m_ActivityCfg->Name);
        CommonUtils::SetSpriteByConfigPath(m_Banner, m_ActivityCfg->Icon);
        CommonUtils::SetSpriteByConfigPath(m_Bg, m_ActivityCfg->Icon);
    }
    // The old timer has to go before its handle is overwritten below, or it could no longer be
    // cancelled and would go on writing the text beside the new one.
    CancelTimer();
    // The remaining seconds live behind a shared pointer, so the callback can change them from
    // tick to tick, and copies of it would share one count. The server side is asked once per
    // refresh; between refreshes the count runs down by the timer's duration. DaysAndHours keeps a
    // count below 0 at 0.
    auto left = std::make_shared<float>(static_cast<float>(Activities().GetActivityTimeLeft(m_ActivityId)));
    m_TxtCountDown->SetText(DaysAndHours(static_cast<int32_t>(*left)));
    m_TimerRef = Timer::Register(1,
                                 {this,
                                  [this, left](Timer& timer) {
                                      *left -= timer.duration();
                                      m_TxtCountDown->SetText(DaysAndHours(static_cast<int32_t>(*left)));
                                  }},
                                 {}, true, true, this);
    const OrvenKit::List<Row<DBConfig::ActivityShop>> gifts = m_ShopCfgs;
    const Row<DBConfig::Activity> activity = m_ActivityCfg;
    // The callback works from its own captures and not from the window's members. A row without an
    // ActivityShopItem still gets its red point.
    m_GiftList->SetListData(gifts.Count(), [gifts, activity](int32_t i, Ref<Transform> row) {
        if (const Ref<ActivityShopItem> item = row->GetComponent<ActivityShopItem>()) {
            item->SetData(activity, gifts[i]);
        }
        RedPointSystem::sharedInstance().BindRedPointPara(row, CondType::ActivityShop, SValue::Ctor(gifts[i]));
    });
}

// -- The line of gifts -----------------------------------------------------------------------------------------------

ENGINE_REGISTER(ActivityLineGiftWindow)
{
    ENGINE_FIELDS(m_BtnClose, m_Title, m_EndTime, m_GiftList, m_FinalPosObj, m_FirstPosObj);
    type.Field("m_MoveSpeed", &ActivityLineGiftWindow::m_MoveSpeed);
}

// Sets the activity id and row that GetShopGoodsList and RefreshShop read, so it has to run before
// OnEnabled.
void ActivityLineGiftWindow::OnAwake()
{
    m_ActivityId = MenuActivity(*this, kDefaultLineActivity);
    m_ActivityCfg = DBConfig::Activity::Get(m_ActivityId);
    if (m_ActivityCfg) {
        m_Title->SetTextById(m_ActivityCfg->Name);
    }
}

void ActivityLineGiftWindow::OnEnabled()
{
    // The argument is evaluated before the call, so the gift list is rebuilt by the time
    // RefreshShop reads it. The result says whether the line has reached its last stretch.
    RefreshShop(GetShopGoodsList());
}

void ActivityLineGiftWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Activity.ActivityShopGoodsBuyResult.Subscribe(this, &ActivityLineGiftWindow::OnReceiveReward));
}

void ActivityLineGiftWindow::OnDisabled()
{
    CancelTimer();
}

void ActivityLineGiftWindow::CancelTimer()
{
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

// Rebuilds the gifts to show, unclaimed ones in table order, and returns true once at most five
// are left, when the line stops sliding. A gift counts as claimed from its first purchase; without
// an activity row all are unclaimed.
bool ActivityLineGiftWindow::GetShopGoodsList()
{
    OrvenKit::List<Row<DBConfig::ActivityShop>> claimed;
    m_ShopCfgs.Clear();
    for (const Row<DBConfig::ActivityShop>& gift : GiftsOf(m_ActivityId)) {
        (m_ActivityCfg && Activities().TimesBought(*m_ActivityCfg, gift->id) > 0 ? claimed : m_ShopCfgs).Add(gift);
    }
    const int32_t unclaimed = m_ShopCfgs.Count();
    const int32_t taken = claimed.Count();
    if (unclaimed > kSlidingGifts) {
        return false;
    }
    // The last stretch is padded to the line's length with the gifts claimed last, the latest first.
    if (unclaimed + taken >= kCells + 1) {
        // Takes the last kCells - unclaimed entries of the claimed gifts, which brings the list to
        // kCells. Each goes in at the front, so their order is reversed. If kCells were 6, with 4
        // unclaimed and 5 claimed, i would run from 3 to 4 and the list would begin with
        // claimed[4], claimed[3]. When all gifts together number just kCells or fewer, nothing is
        // added.
        for (int32_t i = unclaimed + taken - kCells; i < taken; ++i) {
            m_ShopCfgs.Insert(0, claimed[i]);
        }
    }
    return true;
}

// Expects GetShopGoodsList to have run just before, with its result passed as isFinal, since the
// flag and the gift list must describe the same state.
void ActivityLineGiftWindow::RefreshShop(bool isFinal)
{
    CancelTimer();
    auto left = std::make_shared<float>(
        static_cast<float>(Activities().GetActivityEndTime(m_ActivityId) - GameTime::GetServerTime(true)));
    // With no time left the text is not touched and no timer starts.
    if (*left > 0) {
        m_EndTime->SetText(DBConfig::Language::GetStringFormat(
            UITexts::kEndsIn, CommonUtils::GetShortTimeStr(static_cast<int32_t>(*left))));
        m_TimerRef =
            Timer::Register(1,
                            {this,
                             [this, left](Timer& timer) {
                                 *left -= timer.duration();
                                 m_EndTime->SetText(DBConfig::Language::GetStringFormat(
                                     UITexts::kEndsIn, CommonUtils::GetShortTimeStr(static_cast<int32_t>(*left))));
                             }},
                            {}, true, true, this);
    }
    const OrvenKit::List<Row<DBConfig::ActivityShop>> gifts = m_ShopCfgs;
    const Row<DBConfig::Activity> activity = m_ActivityCfg;
    // The first cell waits out of sight for the gift that leaves the line. A full last stretch puts a claimed gift
    // there; a short one, of unclaimed gifts alone, starts in sight like a line that still slides.
    const int32_t first = isFinal && gifts.Count() >= kCells ? 0 : 1;
    m_GiftList->SetListData(kCells, [gifts, activity, first](int32_t k, Ref<Transform> cell) {
        // Shifts the gifts by the waiting cell: with first at 1, cell 1 shows gift 0 and cell 0
        // gets none. With first at 0, cell and gift numbers agree.
        const int32_t entry = k - first;
        if (entry < 0 || entry >= gifts.Count()) {
            return;
        }
        if (const Ref<ActivityShopItem> item = cell->GetComponent<ActivityShopItem>()) {
            item->SetData(activity, gifts[entry]);
        }
        RedPointSystem::sharedInstance().BindRedPointPara(cell, CondType::ActivityLineGiftFree,
                                                          SValue::Ctor(gifts[entry]));
    });
    // A short line has fewer gifts than cells: the cells past its end stay empty.
    const Ref<Transform> cells = m_GiftList->transform();
    // With 3 gifts and first at 1, cells 1 to 3 are filled and those from 4 on are hidden. The
    // limit also respects the child count, as the list may hold fewer children than kCells.
    for (int32_t k = gifts.Count() + first; k < std::min(kCells, cells->childCount()); ++k) {
        cells->child(k)->sceneObject()->SetActive(false);
    }
    // A short last stretch no longer slides, so its empty front cell is hidden. While the line
    // still slides that cell stays active, because SetGetAnima needs it to hold its place.
    if (isFinal && first == 1 && cells->childCount() > 0) {
        cells->child(0)->sceneObject()->SetActive(false);
    }
}

// Rebuilds the gift list first, because its result decides between a plain redraw and the slide.
// In the last stretch no cell is moved or animated.
void ActivityLineGiftWindow::OnReceiveReward()
{
    if (GetShopGoodsList()) {
        RefreshShop(true);
        return;
    }
    // The claimed gift leaves at the front and comes back as the last cell, to be filled with the next gift.
    const Ref<Transform> list = m_GiftList->transform();
    const Ref<Transform> first = list->child(0);
    first->SetPosition(m_FinalPosObj->position());
    // Reordering comes before RefreshShop and SetGetAnima, as both address cells by child index.
    // What was child 1 becomes child 0, and the recycled cell takes the last index.
    first->SetAsLastSibling();
    first->sceneObject()->SetActive(true);
    RefreshShop(false);
    SetGetAnima();
}

// Moves each cell to where the one before it stands, and the front cell to m_FirstPosObj. With
// four cells, cell 0 goes to that marker, cell 1 to the place of cell 0, cell 2 to that of cell 1
// and cell 3 to that of cell 2.
void ActivityLineGiftWindow::SetGetAnima()
{
    const Ref<Transform> list = m_GiftList->transform();
    const int32_t count = list->childCount();
    std::vector<Engine::Vector3> targets;
    targets.push_back(m_FirstPosObj->position());
    // All targets are read before the first tween starts, so no cell aims at a place that its
    // neighbour is already leaving. The last cell's own position is nobody's target, hence the i +
    // 1.
    for (int32_t i = 0; i + 1 < count; ++i) {
        targets.push_back(list->child(i)->position());
    }
    // The claimed gift's cell stays where it has risen to, out of sight above the line, as the cell that waits there
    // for the next one: the line lays its cells out one under the other, and without it the rest would close up
    // under it and take the next gift out of sight too.
    for (int32_t i = 0; i < count; ++i) {
        Engine::Tween::Move(list->child(i), targets[i], m_MoveSpeed);
    }
}

// -- The sign-in -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ActivitySignInWindow)
{
    ENGINE_FIELDS(m_ActivityName, m_ActivityDesc, m_TimeTxt, m_SignInList);
}

void ActivitySignInWindow::OnAwake()
{
    // A claim's answer redraws the window whenever it is alive.
    WhileAlive(Sig().Activity.ActivitySignInResult.Subscribe(this, &ActivitySignInWindow::InitActivityData));
}

// The id must be set before InitActivityData, which selects the record, the rows and the time left
// by it.
void ActivitySignInWindow::OnBeforeOpen()
{
    m_ActivityId = MenuActivity(*this, 0);
    if (const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(m_ActivityId)) {
        m_ActivityName->SetTextById(activity->Name);
        m_ActivityDesc->SetTextById(activity->Des);
    }
    InitActivityData();
}

void ActivitySignInWindow::OnBeforeClose()
{
    CancelTimer();
}

void ActivitySignInWindow::CancelTimer()
{
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

// Redraws everything that depends on the sign-in record: the days, their cells and the countdown.
// It serves both the opening and a claim's answer, so it clears the old rows and cancels the old
// timer itself.
void ActivitySignInWindow::InitActivityData()
{
    NetActivityManager& activities = Activities();
    const Msg::G2U_ActivitySignInInfo* record =
        activities.GetActivitySignInInfo(activities.GetActivityId(m_ActivityId));
    // Without a record the count is -1 and not 0, so that even a row with Day 0 would not pass for
    // signed.
    const int32_t days = record ? int32_t{record->m_days} : -1;
    const int32_t signTime = record ? record->m_signInTime : 0;
    m_CurSignDay = days;

    OrvenKit::List<Row<DBConfig::ActivitySignin>> signed_;
    OrvenKit::List<Row<DBConfig::ActivitySignin>> ahead;
    // With a count of 3, rows with Day 3 or lower go to the signed part and Day 4 goes ahead.
    // Joined below, the signed days lead, and within each part the order of the table's keys
    // remains.
    for (const int32_t id : DBConfig::ActivitySignin::GetKeys()) {
        const Row<DBConfig::ActivitySignin> day = DBConfig::ActivitySignin::Get(id);
        if (day && day->ActivityId == m_ActivityId) {
            (day->Day <= days ? signed_ : ahead).Add(day);
        }
    }
    m_ActivityCfgs.Clear();
    for (const auto* part : {&signed_, &ahead}) {
        for (const Row<DBConfig::ActivitySignin>& day : *part) {
            m_ActivityCfgs.Add(day);
        }
    }
    const OrvenKit::List<Row<DBConfig::ActivitySignin>> rows = m_ActivityCfgs;
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(m_ActivityId);
    m_SignInList->SetListData<ActivitySignItem>(rows.Count(),
                                                [rows, activity, days, signTime](int32_t i, ActivitySignItem& cell) {
                                                    cell.SetData(activity, rows[i], days, signTime);
                                                });

    CancelTimer();
    auto left = std::make_shared<float>(static_cast<float>(activities.GetActivityTimeLeft(m_ActivityId)));
    m_TimeTxt->SetText(DaysAndHours(static_cast<int32_t>(*left)));
    m_TimerRef = Timer::Register(1,
                                 {this,
                                  [this, left](Timer& timer) {
                                      *left -= timer.duration();
                                      m_TimeTxt->SetText(DaysAndHours(static_cast<int32_t>(*left)));
                                  }},
                                 {}, true, true, this);
}

// -- The big prize's notice ------------------------------------------------------------------------------------------

ENGINE_REGISTER(ActivityBigRewardTipsWindow) {}

} // namespace TansyGame
