/*
 * Fills a reward box from one of four kinds of table row and places it along a bar. Each public
 * setter shows the state and the points needed, deals with the featured item, and binds the press,
 * giving it one function that claims and one that lists the rewards. The status is fixed when the
 * press is bound, so a setter must run again after a claim for the box to change. Rows are read
 * without a check and must not be null.
 */
#include "game/ui/widgets/SliderBox.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/social/NetGuild.h"
#include "game/features/tasks/NetTask.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityTaskTotal.h"
#include "game/tables/Drop.h"
#include "game/tables/GuildTaskTotal.h"
#include "game/tables/LoopActivityGachatotal.h"
#include "game/tables/TaskTotal.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"

#include <algorithm>

namespace TansyGame {

namespace {

/// The least room between two boxes of a bar, and how small a box may be drawn to keep it.
constexpr float kBoxesApart = 8;
constexpr float kSmallestBox = 0.5F;

constexpr int32_t kDayBoxBadge = 10034;
constexpr int32_t kWeekBoxBadge = 10037;

/// The three reward pairs of a row, each kept when `keep` says so.
template <class RowType, class Keep>
List<Shared<Msg::Item>> RewardPairs(const RowType& row, Keep keep)
{
    List<Shared<Msg::Item>> items;
    // The pairs (5, 10), (0, 0) and (7, 0) show why the rule is passed in: the activity's test on
    // the id keeps 5 and 7, while the loop activity's test on both numbers keeps only 5.
    for (const auto [id, num] :
         {std::pair{row.Item1, row.Item1Num}, std::pair{row.Item2, row.Item2Num}, std::pair{row.Item3, row.Item3Num}}) {
        if (keep(id, num)) {
            items.Add(CommonUtils::MakeItem(id, num));
        }
    }
    return items;
}

} // namespace

ENGINE_REGISTER(SliderBox)
{
    ENGINE_FIELDS(m_BoxIcon, m_TxtScore, m_BtnItem, m_ViewItem, m_Lock, m_TmpTextScore, m_Light);
}

void SliderBox::PlaceOnBar(float share, float nearest)
{
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    // Hung from that share of the parent's width, so that it stands there however wide the parent is laid out.
    const float x = std::clamp(share, 0.0F, 1.0F);
    // Both horizontal anchors meet at one point, and the offset of 0 below puts the pivot exactly
    // there. The vertical anchors and offset stay as authored.
    rect->SetAnchors({x, rect->anchorMin().y}, {x, rect->anchorMax().y});
    rect->SetAnchoredPosition({0, rect->anchoredPosition().y});

    const Ref<RectTransform> parent = rect->parent() ? rect->parent()->As<RectTransform>() : nullptr;
    const Ref<RectTransform> button = m_BtnItem ? m_BtnItem->transform()->As<RectTransform>() : nullptr;
    // Stays at full size when the parent or button is missing or the button has no width to divide
    // by.
    float scale = 1;
    if (parent && button && button->rect().width > 0) {
        // With a parent 600 wide and a nearest share of 0.15, the room is 90 - 8 = 82, so a button
        // 100 wide is drawn at 0.82. A share of 0.05 leaves 22, and the scale stops at 0.5.
        const float room = std::max(nearest, 0.0F) * parent->rect().width - kBoxesApart;
        scale = std::clamp(room / button->rect().width, kSmallestBox, 1.0F);
    }
    // The picture and its light shrink; the points under them keep the size of every other text.
    if (button) {
        button->SetLocalScale({scale, scale, 1});
    }
    if (m_Light) {
        m_Light->transform()->SetLocalScale({scale, scale, 1});
    }
}

// NotComplete and Overdue look alike: no lock, no light and, when setsBox is true, a closed box.
void SliderBox::ShowStatus(TaskStatus status, bool setsBox)
{
    if (m_Lock) {
        m_Lock->SetActive(status == TaskStatus::Received);
    }
    if (m_Light) {
        m_Light->SetActive(status == TaskStatus::CanReceive);
    }
    if (setsBox && m_BoxIcon) {
        CommonUtils::SetSpriteByConfigPath(m_BoxIcon,
                                           status == TaskStatus::Received ? "Common/box_open" : "Common/box_close");
    }
}

void SliderBox::BindPress(TaskStatus status, std::function<void()> claim, Rewards rewards)
{
    // Status is copied into the handler, while the rewards function runs only when a preview is
    // wanted.
    UIExtension::OnClickSet(m_BtnItem, [this, status, claim = std::move(claim), rewards = std::move(rewards)] {
        if (status == TaskStatus::CanReceive) {
            claim();
        } else {
            CommonUtils::ShowRewardPreview(transform(), rewards());
        }
    });
}

void SliderBox::ShowFeatured(TArrayView<int32_t> showItem, TaskStatus status, bool asRecord)
{
    if (!m_ViewItem) {
        return;
    }
    // The array holds an id and then a count, so fewer than two entries means that there is
    // nothing to feature.
    const bool shown = showItem.Length() > 1;
    m_ViewItem->sceneObject()->SetActive(shown);
    if (!shown || (!asRecord && showItem[0] <= 0)) {
        return;
    }
    if (asRecord) {
        m_ViewItem->SetData(CommonUtils::MakeItem(showItem[0], showItem[1]), false);
    } else {
        m_ViewItem->SetData(showItem[0], showItem[1], true);
    }
    if (const Ref<Button> button = m_ViewItem->button()) {
        // While the box can be claimed, the featured item's own button is switched off; in the
        // other states it responds.
        button->SetInteractable(status != TaskStatus::CanReceive);
    }
}

void SliderBox::SetTaskTotal(Row<DBConfig::TaskTotal> row, TaskStatus status)
{
    ShowStatus(status, true);
    m_TxtScore->SetText(std::to_string(row->NeedTotal));
    if (m_TmpTextScore) {
        m_TmpTextScore->SetText("");
    }
    if (m_ViewItem) {
        m_ViewItem->sceneObject()->SetActive(false);
    }
    if (RedPointSystem::valid()) {
        RedPointSystem& redPoints = RedPointSystem::sharedInstance();
        // A box may be filled again with another row, so the earlier binding goes before the new
        // one is made.
        redPoints.UnregisterRedPoint(transform(), true);
        // Type 0 is a daily total and any other value counts as weekly, which decides both the
        // condition and the badge.
        const bool daily = row->Type == 0;
        redPoints.BindRedPointPara(transform(), daily ? CondType::DayTaskBox : CondType::WeekTaskBox, SValue::Ctor(row),
                                   daily ? kDayBoxBadge : kWeekBoxBadge);
    }
    // The drop is resolved now and the list is kept for the preview, unlike the guild box, which
    // looks it up on each press.
    const List<Shared<Msg::Item>> rewards = DBConfig::Drop::GetDropItems(row->Drop);
    const int32_t id = row->id;
    BindPress(status, [id] { NetTask::sharedInstance().RequestTaskTotalReward(id); }, [rewards] { return rewards; });
}

void SliderBox::SetActivityTaskTotal(Row<DBConfig::ActivityTaskTotal> row, TaskStatus status)
{
    ShowStatus(status, true);
    m_TxtScore->SetText(std::to_string(row->NeedTotal));
    ShowFeatured(row->ShowItem, status, true);
    RedPointBadges::Bind(transform(), CondType::ActivityTaskTotalBox, SValue::Ctor(row));
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(row->ActivityId);
    // Without an activity row the claim is sent with a start type of 0.
    const int32_t startType = activity ? activity->StartType : 0;
    BindPress(
        status,
        [startType, activityId = row->ActivityId, id = row->id] {
            NetActivityManager::sharedInstance().RequestActivityTaskTotalGet(startType, activityId, id);
        },
        [row] { return RewardPairs(*row, [](int32_t id, int32_t) { return id > 0; }); });
}

void SliderBox::SetGuildTaskTotal(Row<DBConfig::GuildTaskTotal> row, TaskStatus status)
{
    ShowStatus(status, true);
    m_TxtScore->SetText(std::to_string(row->NeedTotal));
    if (m_ViewItem) {
        m_ViewItem->sceneObject()->SetActive(false);
    }
    RedPointBadges::Bind(transform(), CondType::GuildTaskTotal, SValue::Ctor(row));
    const int32_t drop = row->Drop;
    BindPress(
        status, [id = row->id] { NetGuild::sharedInstance().RequestGuildTaskTotalReward(id); },
        [drop] {
            // Built anew on each press; the first two columns of the view are the item's id and
            // its count.
            List<Shared<Msg::Item>> items;
            const TArrayView2D<int32_t> view = DBConfig::Drop::GetView(drop);
            for (int32_t i = 0; i < view.Length(); ++i) {
                items.Add(CommonUtils::MakeItem(view[i][0], view[i][1]));
            }
            return items;
        });
}

void SliderBox::SetLoopActivityGachaTotal(Row<DBConfig::LoopActivityGachatotal> row, TaskStatus status)
{
    // False leaves the box picture as it is, whatever the status; only the lock and the light
    // follow it.
    ShowStatus(status, false);
    m_TxtScore->SetText(std::to_string(row->NeedTotal));
    ShowFeatured(row->ShowItem, status, false);
    BindPress(
        status, [id = row->id] { NetLoopActivity::sharedInstance().ReqLoopActivityGachaTotalReward(id); },
        [row] { return RewardPairs(*row, [](int32_t id, int32_t num) { return id != 0 && num != 0; }); });
}

} // namespace TansyGame
