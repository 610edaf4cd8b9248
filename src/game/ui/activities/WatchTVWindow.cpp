/*
 * Runs a window that gives a reward for each advert video, with a daily limit, a cool-down and a
 * carousel of possible rewards. SetTVUI draws everything from the activity manager's state and
 * sets the click handlers. A click passes a short guard and then either plays a video that ends in
 * Claim or, with a month card, claims at once. The success signal plays an effect and draws the
 * window again after a delay. OnFrame runs the guard down and turns the carousel, while a timer
 * counts the cool-down and outlives closing.
 */
#include "game/ui/activities/WatchTVWindow.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/ui/framework/UIEffects.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityTv.h"
#include "game/tables/ActivityTvTotal.h"
#include "game/tables/MainMenu.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/ItemRows.h"
#include "game/ui/widgets/LoopList.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/Timer.h"

#include <cmath>
#include <fmt/format.h>

namespace TansyGame {

namespace {

constexpr int32_t kTextReady1 = 1910005;
constexpr int32_t kTextReady2 = 1000010;
constexpr int32_t kTextVideosLeftToday = 1000298;
/// Below this speed a drag counts as over.
constexpr float kRestingSpeed = 100;
constexpr float kRedrawAfterSuccess = 1;
/// A claim that is refused, or never sent, gives the close button back after this long.
constexpr float kCloseBackAfter = 3;

} // namespace

ENGINE_REGISTER(WatchTVWindow)
{
    ENGINE_FIELDS(m_TxtTitle, m_TodayCount, m_AwardList, m_FinalAward, m_BtnAdv, m_BtnAdv2, m_BtnFree, m_BtnClose,
                  m_TxtCd1, m_TxtCd2, m_StarList);
}

Row<DBConfig::ActivityTv> WatchTVWindow::GetTVConfig(int32_t activityId)
{
    // The first row in table order wins when several name the same activity.
    for (const Row<DBConfig::ActivityTv> row : DBConfig::ActivityTv::All()) {
        if (row->ActivityId == activityId) {
            return row;
        }
    }
    return nullptr;
}

std::string WatchTVWindow::CoolDownText(float seconds)
{
    return CommonUtils::GetShortTimeStr(seconds);
}

int32_t WatchTVWindow::LeftToday() const
{
    // Before any state has arrived, no video counts as watched; without a config the limit is 0.
    // The result can fall below zero if the count exceeds the limit, so callers test for at least
    // 1.
    const auto& info = NetActivityManager::sharedInstance().tvInfo();
    return (m_Config ? m_Config->AdCount : 0) - (info ? info->m_count : 0);
}

void WatchTVWindow::OnAwake()
{
    // A drag stops the carousel's own scrolling at once. The flag set here makes OnFrame hold back
    // the automatic turn until the list has come to rest.
    WhileAlive(m_AwardList->view()->onBeginDrag.Subscribe([this] {
        m_AwardList->view()->StopMovement();
        isDrag = true;
    }));
}

void WatchTVWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Activity.WatchTVSuccess.Subscribe(this, &WatchTVWindow::WatchTvSuccess_slot));
    const auto menu = GetArg<Row<DBConfig::MainMenu>>(0);
    if (menu) {
        m_TxtTitle->SetTextById(menu->Name);
    }
    // An activity id of 0 counts as none, and a missing config closes the window before anything
    // is drawn. SetTVUI reads the config without checking it, so it must not run earlier.
    m_Config = menu && menu->SpValue != 0 ? GetTVConfig(menu->SpValue) : nullptr;
    if (!m_Config) {
        Close();
        return;
    }
    m_ActivityId = menu->SpValue;
    // Closing cancels the delayed call that would give the button back after a claim, so a window
    // closed in between could otherwise open again with it disabled.
    m_BtnClose->SetInteractable(true);
    SetTVUI();
}

void WatchTVWindow::OnBeforeClose()
{
    // The cool-down runs on while the window is closed, so that the lobby's badge lights once the next video is
    // ready; it ends with the window.
    OrvenKit::DeferredActionQueue::Cancel(m_closeBack);
    // A redraw still waiting from the last success would otherwise run after the window has
    // closed.
    OrvenKit::DeferredActionQueue::Cancel(m_redraw);
}

void WatchTVWindow::OnDispose()
{
    StopCoolDown();
}

void WatchTVWindow::SetClaimsUsable(bool usable)
{
    m_BtnAdv->SetInteractable(usable);
    m_BtnAdv2->SetInteractable(usable);
    m_BtnFree->SetInteractable(usable);
}

void WatchTVWindow::StopCoolDown()
{
    OrvenKit::Timer::Cancel(m_TimerRef);
    // The handle is emptied as well as cancelled, because SetTVUI starts a new timer only when it
    // is empty.
    m_TimerRef = {};
}

void WatchTVWindow::StartCoolDown(float seconds)
{
    // The remaining time is kept here and reduced by the timer's own period at each tick. From 3
    // with a period of one second, the texts show 2, then 1, and the third tick makes the buttons
    // usable.
    m_CoolDownLeft = seconds;
    m_TimerRef = OrvenKit::Timer::Register(GameTime::kSecondTick,
                                           {this,
                                            [this](OrvenKit::Timer& timer) {
                                                m_CoolDownLeft -= timer.duration();
                                                if (m_CoolDownLeft > 0) {
                                                    m_TxtCd1->SetText(CoolDownText(m_CoolDownLeft));
                                                    m_TxtCd2->SetText(CoolDownText(m_CoolDownLeft));
                                                    return;
                                                }
                                                StopCoolDown();
                                                m_TxtCd1->SetTextById(kTextReady1);
                                                m_TxtCd2->SetTextById(kTextReady2);
                                                SetClaimsUsable(true);
                                                // Has the badge condition checked again at the
                                                // moment the next video is ready, which also matters
                                                // while the window is closed.
                                                RedPointSystem::sharedInstance().TriggerCondCheck(CondType::TV);
                                            }},
                                           {}, true, true, this);
}

void WatchTVWindow::SetTVUI()
{
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    const auto& info = activities.tvInfo();
    const int32_t left = LeftToday();
    const int32_t card = activities.GetMonthCardLeftTime(NetActivityManager::kAdventurersCard);

    // Without state the last watch time is taken as 0. Anything below 1 counts as ready.
    const int32_t cd = CommonUtils::GetAdvCD(info ? info->m_time : 0, m_Config->AdCd);
    if (cd < 1) {
        SetClaimsUsable(true);
        m_TxtCd1->SetTextById(kTextReady1);
        m_TxtCd2->SetTextById(kTextReady2);
        StopCoolDown();
    } else {
        m_TxtCd1->SetText(CoolDownText(static_cast<float>(cd)));
        m_TxtCd2->SetText(CoolDownText(static_cast<float>(cd)));
        // The timer starts only if a video is left today and none is running. Once the day's
        // videos are used up, the text stands still and the buttons stay disabled.
        if (left > 0 && !m_TimerRef) {
            StartCoolDown(static_cast<float>(cd));
        }
        SetClaimsUsable(false);
    }
    for (const Ref<Button>& button : {m_BtnFree, m_BtnAdv}) {
        RedPointBadges::BindIfBadged(button, CondType::TV, SValue::Ctor(0));
    }

    // The drop is resolved once and kept, so later redraws use the same rewards.
    if (!m_itemList) {
        m_itemList = DBConfig::Drop::GetDropItems(m_Config->Drop);
    }
    // The callback keeps its own copy of the list for cells that are filled later, as the carousel
    // scrolls.
    const List<Shared<Msg::Item>> items = *m_itemList;
    m_AwardList->SetListData(
        -1,
        [items](int32_t index, Ref<Transform> cell) {
            if (index < 0 || items.Count() == 0) {
                return;
            }
            // The carousel repeats its rewards by wrapping the index: with 6 rewards, index 100000
            // shows the one at 4. The check above keeps out negative indices and a division by
            // zero.
            cell->GetComponent<EquipItem>()->SetData(items[index % items.Count()], false);
            if (const Ref<ItemData> data = cell->GetComponent<ItemData>()) {
                // The unwrapped index is stored in the cell, so that OnFrame can read where a drag
                // has left the list.
                data->SetIndex(index);
            }
        },
        m_ScrollIndex);

    const auto [stars, lit, band] = activities.GetLoopDay(m_Config);
    if (band) {
        const auto final = DBConfig::Drop::GetDropItems(band->Drop);
        if (final.Count() > 0) {
            m_FinalAward->SetData(final[0], false);
        }
    }
    // The first lit stars are switched on: with 3 lit, those at 0, 1 and 2. The number of stars is
    // kept from going below zero.
    m_StarList->SetListData(std::max(0, stars), [lit = lit](int32_t index, Ref<Transform> cell) {
        if (cell->childCount() > 0) {
            cell->child(0)->sceneObject()->SetActive(index < lit);
        }
    });

    m_TodayCount->sceneObject()->SetActive(left > 0);
    if (left > 0) {
        m_TodayCount->SetText(DBConfig::Language::GetStringFormat(kTextVideosLeftToday, left));
    }
    // With videos left, the month card decides which of these two buttons shows; with none left,
    // both are hidden. The second advert button is not hidden here, so its handler checks the
    // count and the card itself.
    m_BtnFree->sceneObject()->SetActive(left >= 1 && card > 0);
    m_BtnAdv->sceneObject()->SetActive(left >= 1 && card < 1);

    UIExtension::OnClickSet(m_BtnAdv, [this] {
        if (PassGuard()) {
            Watch(false);
        }
    });
    UIExtension::OnClickSet(m_BtnAdv2, [this] {
        // The guard is asked first, so a click with no videos left starts it as well.
        if (!PassGuard() || LeftToday() < 1) {
            return;
        }
        // The card is looked up at the click and not at the last redraw, so one that has begun or
        // run out since then is taken into account.
        if (NetActivityManager::sharedInstance().GetMonthCardLeftTime(NetActivityManager::kAdventurersCard) > 0) {
            Claim();
        } else {
            Watch(true);
        }
    });
    UIExtension::OnClickSet(m_BtnFree, [this] {
        if (PassGuard() && LeftToday() >= 1) {
            Claim();
        }
    });
}

bool WatchTVWindow::PassGuard()
{
    if (m_CurTime > 0) {
        return false;
    }
    // Starts the guard, which OnFrame runs down; a further click on any of the three reward
    // buttons is ignored until it reaches zero.
    m_CurTime = m_GetCD;
    return true;
}

void WatchTVWindow::Watch(bool /*closeAtClick*/)
{
    // The close button stays usable until the video has been watched: a video that is not ready, or not watched to
    // its end, sends nothing and leaves the window as it was.
    CommonUtils::PlayVideo(Msg::AdvType::TV, {this, [this] { Claim(); }});
}

void WatchTVWindow::Claim()
{
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(m_ActivityId);
    // A missing activity row sends 0 as the start type instead of dropping the claim.
    NetActivityManager::sharedInstance().RequestTvReward(activity ? activity->StartType : 0, m_ActivityId,
                                                         m_Config->id);
    m_BtnClose->SetInteractable(false);
    // A refused claim raises no success: the close button comes back in any case.
    OrvenKit::DeferredActionQueue::Cancel(m_closeBack);
    m_closeBack = OrvenKit::DeferredActionQueue::DelayAction(
        this, [this] { m_BtnClose->SetInteractable(true); }, kCloseBackAfter);
}

void WatchTVWindow::WatchTvSuccess_slot()
{
    const auto& info = NetActivityManager::sharedInstance().tvInfo();
    // When the day's limit is reached, the day is added to the local state here, before the
    // delayed redraw. With a limit of 5, a count of 4 changes nothing and a count of 5 adds one.
    if (m_Config && info && info->m_count >= m_Config->AdCount) {
        ++info->m_days;
    }
    PlayUIEffect(vfxPlayer(), "UI/watchtv_start", transform());
    // Only one redraw is left waiting, so a second success restarts the delay.
    OrvenKit::DeferredActionQueue::Cancel(m_redraw);
    m_redraw = OrvenKit::DeferredActionQueue::PostSmoothAction(
        this,
        [this] {
            m_BtnClose->SetInteractable(true);
            SetTVUI();
        },
        kRedrawAfterSuccess, OrvenKit::DeferredActionQueue::kDefaultMaxDelay, OrvenKit::UpdateType::LateUpdate);
}

void WatchTVWindow::OnFrame()
{
    if (!m_itemList || m_itemList->Count() == 0) {
        return;
    }
    m_CurTime = std::max(0.0F, m_CurTime - Time::delta());
    const Ref<RecyclingScrollView> view = m_AwardList->view();
    if (isDrag) {
        // The drag counts as over only when the list has slowed down, so a swipe can run out
        // before the carousel takes over again.
        if (std::abs(view->velocity().x) <= kRestingSpeed) {
            isDrag = false;
            const Ref<RectTransform> content = view->content();
            if (content && content->childCount() > 0) {
                if (const Ref<ItemData> first = content->child(0)->GetComponent<ItemData>()) {
                    // The automatic turn goes on from where the list was left: if the first cell
                    // holds index 100004, this stores 100005 and the next turn scrolls to 100006.
                    m_ScrollIndex = first->GetIndex() + 1;
                }
            }
            // A full interval passes after a drag before the next automatic turn.
            m_LastScrollTime = 0;
        }
        return;
    }
    m_LastScrollTime += Time::fixedDelta();
    if (m_LastScrollTime >= m_Interval) {
        m_LastScrollTime = 0;
        // The index only grows here; SetTVUI wraps it when a cell is filled.
        ++m_ScrollIndex;
        view->ScrollToCellWithinTime(m_ScrollIndex, m_ScrollSpeed);
    }
}

} // namespace TansyGame
