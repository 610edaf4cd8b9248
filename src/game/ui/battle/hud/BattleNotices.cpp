/*
 * Shows short notices during a battle and takes them down again through the deferred action queue.
 * The handlers that Listen subscribes switch nodes on, fill their texts from the map event's table
 * row and post a hide; the help and boss notices work alike without a table. Each kind of notice
 * keeps the id of its hide in a member, through which CancelHides stops what is still waiting. The
 * count-down has no timed hide and goes when its event finishes.
 */
#include "game/ui/battle/hud/BattleNotices.h"

#include "engine/core/Service.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/tables/MapsEvent.h"
#include "game/ui/UI.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextEventCountDown = 1000355;
constexpr float kEventNoticeSeconds = 6;

} // namespace

// With `clearsId` the address of `pending` is kept until the hide runs, so `pending` has to live
// as long as `owner`, as a member of it does.
void HideLater(DelegateTarget owner, ID64& pending, Ref<SceneObject> node, float seconds, bool clearsId)
{
    // Cancelled before the id is overwritten, or the old hide could no longer be named. A notice
    // of 3 seconds shown again after 2 thus stays until second 5, not 3.
    DeferredActionQueue::Cancel(pending);
    ID64* id = clearsId ? &pending : nullptr;
    pending = DeferredActionQueue::PostSmoothAction(
        owner,
        [node, id] {
            // The node may have been destroyed during the wait.
            if (node) {
                node->SetActive(false);
            }
            // Without `clearsId`, `pending` keeps the id of a hide that has already run until it
            // is next replaced or reset.
            if (id != nullptr) {
                *id = {};
            }
        },
        seconds, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate, TimeType::RealTime);
}

ENGINE_REGISTER(BattleNotices)
{
    ENGINE_FIELDS(m_warning_eventNode, m_warning_event_active_Node, m_warning_event_finished_Node, m_event_name,
                  m_event_desc, m_event_finished_text, m_event_success_node, m_event_failed_node, m_event_failed_text,
                  m_event_time_node, m_event_time_text);
    // A layout may leave these out.
    ENGINE_OPTIONAL_FIELDS(m_helpNodeGo, m_bossDeadTipsNodeGo);
}

void BattleNotices::Listen(UIWindow& window)
{
    // The subscriptions are handed to the window, which ends them as it closes; the hides already
    // posted are left to CancelHides.
    window.WhileOpen(BattleUIOpt::sharedInstance()->onAdItemSkillUse.Subscribe(this, &BattleNotices::OnAdItemSkillUse));
    window.WhileOpen(BattleEvents::onMapEventActived.Subscribe(this, &BattleNotices::OnMapEventActived));
    window.WhileOpen(BattleEvents::onMapEventFinished.Subscribe(this, &BattleNotices::OnMapEventFinished));
    window.WhileOpen(
        BattleEvents::onMapEventFailedCountDown.Subscribe(this, &BattleNotices::OnMapEventFailedCountDown));
}

void BattleNotices::Reset()
{
    if (m_helpNodeGo) {
        m_helpNodeGo->SetActive(false);
    }
    m_event_time_node->SetActive(false);
}

void BattleNotices::ShowNoticesAhead()
{
    ShowNoticeAhead(m_bossDeadTipsNodeGo);
    ShowNoticeAhead(m_helpNodeGo);
}

void BattleNotices::CancelHides()
{
    // A new kind of notice with its own id has to be added here, or its hide is not cancelled with
    // the others.
    for (ID64* pending : {&m_showHelpNode, &m_showBossDeadWarning, &m_eventStart, &m_eventEnd}) {
        DeferredActionQueue::Cancel(*pending);
        *pending = {};
    }
}

void BattleNotices::ShowNoticeAhead(const Ref<SceneObject>& notice)
{
    // Its text is read as it first wakes, and shaped as it is first drawn: in the frame that first shows it.
    if (!notice || notice->activeSelf()) {
        // A notice that is showing must not reach the last step, which would hide it.
        return;
    }
    notice->SetActive(true);
    // Has to stand between the two switches, because room is made for what shows at that moment.
    Engine::Service<Engine::Canvases>().MakeRoomForWhatShows();
    notice->SetActive(false);
}

void BattleNotices::OnMapEventActived(int32_t /*unitId*/, int32_t eventId)
{
    m_warning_eventNode->SetActive(true);
    // The success node serves the start as well: inside the notice, the active and finished nodes
    // tell the start from a success. All are set here, since the last event may have left them in
    // another state.
    m_event_success_node->SetActive(true);
    m_warning_event_active_Node->SetActive(true);
    m_event_failed_node->SetActive(false);
    m_warning_event_finished_Node->SetActive(false);
    // An event without a table row still shows the notice, with the texts it had before.
    if (const Row<DBConfig::MapsEvent> row = DBConfig::MapsEvent::Get(eventId)) {
        m_event_name->SetTextById(row->Name);
        m_event_desc->SetTextById(row->Des);
    }
    HideLater(this, m_eventStart, m_warning_eventNode, kEventNoticeSeconds, false);
}

void BattleNotices::OnMapEventFinished(int32_t /*unitId*/, int32_t eventId, bool success)
{
    // The count-down ends with the event, whether it succeeded or failed.
    m_event_time_node->SetActive(false);
    m_warning_eventNode->SetActive(true);
    m_event_success_node->SetActive(success);
    m_event_failed_node->SetActive(!success);
    const Row<DBConfig::MapsEvent> row = DBConfig::MapsEvent::Get(eventId);
    if (success) {
        // Only a success swaps the active node for the finished one; a failure shows the failed
        // node in place of the success node.
        m_warning_event_active_Node->SetActive(false);
        m_warning_event_finished_Node->SetActive(true);
        if (row) {
            m_event_finished_text->SetTextById(row->Complete);
        }
    } else if (row) {
        m_event_failed_text->SetTextById(row->Fail);
    }
    // The end stays 3 seconds, half as long as the start, which has a name and a description to
    // read.
    HideLater(this, m_eventEnd, m_warning_eventNode, kNoticeSeconds, false);
}

void BattleNotices::OnMapEventFailedCountDown(int32_t /*eventId*/, int32_t seconds)
{
    // No hide is posted: the count-down stays up until OnMapEventFinished or Reset takes it down.
    m_event_time_node->SetActive(true);
    m_event_time_text->SetText(DBConfig::Language::GetStringFormat(kTextEventCountDown, seconds));
}

void BattleNotices::OnAdItemSkillUse()
{
    if (!m_helpNodeGo) {
        return;
    }
    m_helpNodeGo->SetActive(true);
    // The hide sets the id back to none, so a later use of an item finds nothing to cancel.
    HideLater(this, m_showHelpNode, m_helpNodeGo, kNoticeSeconds, true);
}

void BattleNotices::ShowBossDead()
{
    if (!m_bossDeadTipsNodeGo) {
        return;
    }
    m_bossDeadTipsNodeGo->SetActive(true);
    // Two deaths within the notice's time leave both hides pending: the first one ends the notice.
    const Ref<SceneObject> notice = m_bossDeadTipsNodeGo;
    // Posted directly, as HideLater would cancel the earlier hide and prolong the notice. With
    // deaths at seconds 0 and 2 the notice goes at 3, and the second hide at 5 changes nothing
    // unless another death has shown it again.
    m_showBossDeadWarning = DeferredActionQueue::PostSmoothAction(
        this,
        [this, notice] {
            notice->SetActive(false);
            m_showBossDeadWarning = {};
        },
        kNoticeSeconds, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate, TimeType::RealTime);
}

} // namespace TansyGame
