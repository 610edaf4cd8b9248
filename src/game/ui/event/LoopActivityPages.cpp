/*
 * Runs three event pages: tasks, exchanges and a shop. Each follows the same path: GetActivityData
 * filters a table by the current round into m_DataList, and RefreshActivityUI passes that list to
 * cells whose SetData works out texts, buttons and click handlers. Progress and purchase counts
 * are read from the network singletons and helpers while cells are filled, and taps send requests
 * back. The pages subscribe to the signals for claims, exchanges and purchases while enabled, and
 * so repaint with new counts. Handlers keep some values from the last fill, so the repaint matters
 * for behaviour as well as looks.
 */
#include "game/ui/event/LoopActivityPages.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/tools/CommonUtils.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/lobby/NetShop.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Cond.h"
#include "game/tables/LoopActivityExchange.h"
#include "game/tables/LoopActivityShop.h"
#include "game/tables/LoopActivityShow.h"
#include "game/tables/LoopActivityTask.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/economy/Shop.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "game/ui/widgets/UILists.h"
#include "game/ui/widgets/UIValues.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kDailyTask = 1;
// These texts take arguments: kTextResetsIn a formatted time, kTextSpendFirst the list built by
// MissingUnlock, and kTextItemCount an item's name and a count, in that order.
constexpr int32_t kTextResetsIn = 1000707;
constexpr int32_t kTextSpendFirst = 1000667;
constexpr int32_t kTextItemCount = 1010784;
constexpr int32_t kTextListSeparator = 1010785;
// This one and the next go to ShowTips as plain ids, without arguments.
constexpr int32_t kTextNotEnoughMaterials = 1010233;
constexpr int32_t kTipExchangesSpent = 1010787;

} // namespace

// -- Tasks -----------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(LoopTaskItem)
{
    ENGINE_FIELDS(m_RewardList, m_TxtTaskDes, m_BtnGet, m_Got);
    ENGINE_OPTIONAL_FIELDS(m_BtnGo);
}

void LoopTaskItem::SetData(Row<DBConfig::LoopActivityTask> row)
{
    // A task whose goal is missing leaves the cell as it was, handlers included. GetActivityData
    // lists no such task.
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(row->CondId);
    if (!cond) {
        return;
    }
    const int32_t progress = NetLoopActivity::sharedInstance().GetLoopTaskProgress(row->id);
    const int32_t target = cond->Count;
    // A claimed task carries a marker instead of a count. Showing the target in its place makes a
    // claimed task with a goal of 5 read as 5 of 5.
    const int32_t shown = progress == Msg::kClaimedProgress ? target : progress;
    m_TxtTaskDes->SetText(
        CommonUtils::GetGoalText(DBConfig::Language::GetStringFormat(cond->Des, target), shown, target));
    UIExtension::Show(m_BtnGet, progress >= target);
    if (m_BtnGo) {
        // The way to the feature needs a menu to go to and a goal still open: with a target of 5
        // and a menu set, progress 3 shows this button, while progress 5 shows the claim button
        // instead.
        UIExtension::Show(m_BtnGo, progress >= 0 && row->MenuId >= 1 && progress < target);
    }
    m_Got->SetActive(progress == Msg::kClaimedProgress);

    UIExtension::OnClickSet(m_BtnGet, [id = row->id] { NetLoopActivity::sharedInstance().ReqLoopActivityTaskGet(id); });
    if (m_BtnGo) {
        // Only the menu id is captured, so the handler does not depend on the row or the cell.
        UIExtension::OnClickSet(m_BtnGo, [menu = row->MenuId] {
            Sig().LoopActivity.BackMainUI.Raise();
            CommonUtils::JumpToSystem(menu, true, false);
        });
    }
    // The rewards' columns are numbered, and read by their names up to the first that the table lacks.
    OrvenKit::List<Shared<Msg::Item>> rewards;
    // The loop has no upper bound and ends at the first number for which either column is absent.
    // An empty pair is skipped without ending it: item 7 twice, then 0, then item 9 once gives two
    // rewards.
    for (int32_t k = 1;; ++k) {
        const std::optional<int32_t> item = row->Property(StringUtils::Format("Item{0}", k));
        const std::optional<int32_t> num = row->Property(StringUtils::Format("Item{0}Num", k));
        if (!item || !num) {
            break;
        }
        if (*item >= 1 && *num >= 1) {
            rewards.Add(CommonUtils::MakeItem(*item, *num));
        }
    }
    m_RewardList->SetItemListData(rewards);
}

ENGINE_REGISTER(LoopActivityTask)
{
    ENGINE_FIELDS(m_TaskList);
    ENGINE_OPTIONAL_FIELDS(m_TxtRefreshTime);
}

void LoopActivityTask::OnEnabled()
{
    WhileEnabled(Sig().LoopActivity.TaskGetAward.Subscribe(this, &LoopActivityTask::RefreshActivityUI));
}

void LoopActivityTask::GetActivityData()
{
    // Without a tab row the method leaves before clearing, so the earlier list stays.
    if (!m_LoopActivityShow) {
        return;
    }
    m_DataList.Clear();
    m_FirstTask = nullptr;
    // The three lists are joined into m_DataList only after the whole table has been read, which
    // is why a return from inside the loop leaves no half-filled page. Within each list the
    // table's order is kept.
    OrvenKit::List<Row<DBConfig::LoopActivityTask>> claimable;
    OrvenKit::List<Row<DBConfig::LoopActivityTask>> underWay;
    OrvenKit::List<Row<DBConfig::LoopActivityTask>> claimed;
    const int32_t loop = CurrentLoop();
    for (const Row<DBConfig::LoopActivityTask>& row : DBConfig::LoopActivityTask::All()) {
        if (row->LoopId != loop || row->ShowId != m_LoopActivityShow->id) {
            continue;
        }
        const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(row->CondId);
        // A task without its goal is a fault of the tables, which leaves the whole page empty.
        if (!cond) {
            return;
        }
        // Taken in the table's order, before the split by state, so claiming a task does not
        // change which one decides on the daily timer.
        if (!m_FirstTask) {
            m_FirstTask = row;
        }
        // The marker is tested before any comparison with the goal, since it is not a count. For a
        // goal of 5, progress 3 is under way and 5 can be claimed.
        const int32_t progress = NetLoopActivity::sharedInstance().GetLoopTaskProgress(row->id);
        (progress == Msg::kClaimedProgress ? claimed : progress < cond->Count ? underWay : claimable).Add(row);
    }
    for (const auto* part : {&claimable, &underWay, &claimed}) {
        for (const Row<DBConfig::LoopActivityTask>& row : *part) {
            m_DataList.Add(row);
        }
    }
}

void LoopActivityTask::RefreshActivityUI()
{
    LoopActivityBase::RefreshActivityUI();
    // Copied after the base refresh, so any change that makes to m_DataList is included.
    const OrvenKit::List<Row<DBConfig::LoopActivityTask>> tasks = m_DataList;
    m_TaskList->SetListData<LoopTaskItem>(tasks.Count(),
                                          [tasks](int32_t i, LoopTaskItem& cell) { cell.SetData(tasks[i]); });
    if (!m_TxtRefreshTime) {
        return;
    }
    // The first task alone tells whether the page's tasks start again each day.
    const bool daily = m_FirstTask && m_FirstTask->Type == kDailyTask;
    // The parent is switched rather than the text, so whatever else sits under it appears and
    // disappears with the time.
    if (const Ref<Transform> parent = m_TxtRefreshTime->transform()->parent()) {
        parent->sceneObject()->SetActive(daily);
    }
    // The time is worked out when the page is refreshed, as the seconds left until midnight by
    // GameTime.
    if (daily) {
        m_TxtRefreshTime->SetText(DBConfig::Language::GetStringFormat(
            kTextResetsIn, CommonUtils::GetShortTimeStr(GameTime::GetNow2ZeroTimeSec())));
    }
}

// -- Exchanges -------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(LoopExchangeItem)
{
    ENGINE_FIELDS(m_TxtDes, m_Unlock, m_TxtUnlockTips, m_GetItemList, m_CostItemList, m_BtnExchange,
                  m_BtnExchangeEffect, m_RedPoint);
}

// Each pair is an item and the amount to be spent. Once one of them is short, the text names every
// valid pair: needing 10 and 5 with 4 and 5 spent lists 6 and 0. SetData takes an empty result to
// mean that the trade is open, so a row without valid pairs is never locked.
std::string LoopExchangeItem::MissingUnlock(const DBConfig::LoopActivityExchange& row)
{
    std::string missing;
    bool locked = false;
    for (int32_t i = 0; i < row.Unlock.Length(); ++i) {
        const OrvenKit::TArrayView<int32_t> pair = row.Unlock[i];
        if (pair.Length() < 2) {
            continue;
        }
        const int32_t spent = NetLoopActivity::sharedInstance().GetLoopActivityExchangeItemCount(pair[0]);
        locked = locked || spent < pair[1];
        if (!missing.empty()) {
            missing += DBConfig::Language::GetString(kTextListSeparator);
        }
        // Spending beyond the need is cut to 0, so 12 spent of 10 does not show as -2.
        missing += DBConfig::Language::GetStringFormat(kTextItemCount, CommonUtils::GetItemName(pair[0]),
                                                       std::max(pair[1] - spent, 0));
    }
    return locked ? missing : std::string();
}

bool LoopExchangeItem::CheckRedPoint(const DBConfig::LoopActivityExchange& row)
{
    // Stops at the first cost the player cannot meet. A row without valid costs passes.
    for (int32_t i = 0; i < row.CostItem.Length(); ++i) {
        const OrvenKit::TArrayView<int32_t> cost = row.CostItem[i];
        if (cost.Length() >= 2 && !CommonUtils::CheckResEnough(cost[0], cost[1], false)) {
            return false;
        }
    }
    return true;
}

void LoopExchangeItem::SetData(Row<DBConfig::LoopActivityExchange> row)
{
    const int32_t made = NetLoopActivity::sharedInstance().GetLoopActivityExchangeCount(row->id);
    const std::string missing = MissingUnlock(*row);
    const bool locked = !missing.empty();
    m_Unlock->SetActive(locked);
    if (locked) {
        m_TxtUnlockTips->SetText(DBConfig::Language::GetStringFormat(kTextSpendFirst, missing));
    }
    // A LimitNum of 0 means no limit, so no number is shown. With a limit of 5 and 3 made, the
    // text says 2.
    m_TxtDes->SetText(row->LimitNum != 0 ? DBConfig::Language::GetStringFormat(UITexts::kLeft, row->LimitNum - made)
                                         : std::string());
    UILists::ShowPairs(m_GetItemList, row->GetItem);
    UILists::ShowPairs(m_CostItemList, row->CostItem);
    // The limit counts only when it is not 0; without that test an unlimited trade would look
    // spent from the start.
    const bool canExchange = !locked && (row->LimitNum == 0 || made < row->LimitNum);
    m_BtnExchangeEffect->SetColorFactor(canExchange ? 0 : 1);
    // A locked exchange lies under its veil, which says what unlocks it; a spent one says so, and sends nothing.
    UIExtension::OnClickSet(m_BtnExchange, [row, canExchange] {
        if (!canExchange) {
            CommonUtils::ShowTips(kTipExchangesSpent);
            return;
        }
        for (int32_t i = 0; i < row->CostItem.Length(); ++i) {
            const OrvenKit::TArrayView<int32_t> cost = row->CostItem[i];
            if (cost.Length() >= 2 && !CommonUtils::CheckResEnough(cost[0], cost[1], false)) {
                CommonUtils::ShowTips(kTextNotEnoughMaterials);
                return;
            }
        }
        NetLoopActivity::sharedInstance().ReqLoopActivityExchange(row->id);
    });
    // The red dot needs both an open trade and enough items, so a spent or locked trade stays
    // without it even when its costs are covered.
    m_RedPoint->SetActive(canExchange && CheckRedPoint(*row));
}

ENGINE_REGISTER(LoopActivityExchange)
{
    ENGINE_FIELDS(m_ItemList, m_CostItemList);
}

void LoopActivityExchange::OnEnabled()
{
    // An exchange changes the counts, and with them the locks of other trades that wait for an
    // item to be spent, so the whole page is redrawn and not one cell.
    WhileEnabled(Sig().LoopActivity.Exchange.Subscribe(this, &LoopActivityExchange::RefreshActivityUI));
}

void LoopActivityExchange::GetActivityData()
{
    m_DataList.Clear();
    m_CostItems.clear();
    const int32_t loop = CurrentLoop();
    for (const Row<DBConfig::LoopActivityExchange>& row : DBConfig::LoopActivityExchange::All()) {
        // Rows are matched by round alone, not by tab, so this page needs no m_LoopActivityShow to
        // gather its data.
        if (row->LoopId != loop) {
            continue;
        }
        m_DataList.Add(row);
        for (int32_t i = 0; i < row->CostItem.Length(); ++i) {
            const OrvenKit::TArrayView<int32_t> cost = row->CostItem[i];
            // Only costs with a real item and amount count, each item once: costs of items 7 and 8
            // followed by another of item 7 give 7, 8.
            if (cost.Length() >= 2 && cost[0] > 0 && cost[1] > 0 &&
                std::ranges::find(m_CostItems, cost[0]) == m_CostItems.end()) {
                m_CostItems.push_back(cost[0]);
            }
        }
    }
}

void LoopActivityExchange::RefreshActivityUI()
{
    LoopActivityBase::RefreshActivityUI();
    const OrvenKit::List<Row<DBConfig::LoopActivityExchange>> rows = m_DataList;
    m_ItemList->SetListData<LoopExchangeItem>(rows.Count(),
                                              [rows](int32_t i, LoopExchangeItem& cell) { cell.SetData(rows[i]); });
    const std::vector<int32_t> costs = m_CostItems;
    m_CostItemList->SetListData<BtnCost>(static_cast<int32_t>(costs.size()), [costs](int32_t i, BtnCost& cell) {
        const int32_t id = costs[static_cast<size_t>(i)];
        // The amount held goes where the shop's cells pass a price, so the same widget serves here
        // as a display of what the player owns.
        cell.SetCostInfo(id, CommonUtils::GetItemNum(id), 0);
    });
}

// -- The shop --------------------------------------------------------------------------------------------------------

LoopShopTier LoopShopTier::Of(int32_t bought, int32_t freeNum, int32_t adNum, int32_t costNum)
{
    // What is left counts the takes of every tier, as the server counts them together: a count of one tier's takes
    // would rise as the next tier begins.
    const int32_t left = std::max(0, freeNum + adNum + costNum - bought);
    // The limits add up from tier to tier. With 1 free, 2 advert and 3 paid takes, 0 bought is
    // Free with 6 left, 2 bought is Advert with 4 left, 3 bought is Paid with 3 left, and 6 bought
    // is SoldOut.
    if (freeNum > 0 && bought < freeNum) {
        return {Free, left};
    }
    if (adNum > 0 && bought < freeNum + adNum) {
        return {Advert, left};
    }
    if (costNum > 0 && bought < freeNum + adNum + costNum) {
        return {Paid, left};
    }
    return {SoldOut, 0};
}

ENGINE_REGISTER(LoopShopItem)
{
    ENGINE_FIELDS(m_BtnFree, m_BtnAdv, m_BtnBuy, m_BtnCost, m_BtnReceived, m_GiftItemList);
    ENGINE_OPTIONAL_FIELDS(m_TxtCount, m_TxtDes, m_OriginalPrice, m_TxtDiscount);
}

void LoopShopItem::SetData(int32_t shopId)
{
    const Row<DBConfig::Shop> row = DBConfig::Shop::Get(shopId);
    // Goods without a shop row leave the cell unchanged; LoopActivityShop::GetActivityData drops
    // such goods before they get here.
    if (!row) {
        return;
    }
    const int32_t bought = UIValues::TimesBought(shopId);
    const int32_t total = row->FreeNum + row->AdNum + row->CostNum;
    const LoopShopTier tier = LoopShopTier::Of(bought, row->FreeNum, row->AdNum, row->CostNum);
    // The kind has a single value, so exactly one of these four is on at a time.
    UIExtension::Show(m_BtnFree, tier.kind == LoopShopTier::Free);
    UIExtension::Show(m_BtnAdv, tier.kind == LoopShopTier::Advert);
    UIExtension::Show(m_BtnBuy, tier.kind == LoopShopTier::Paid);
    m_BtnReceived->SetActive(tier.kind == LoopShopTier::SoldOut);
    if (tier.kind == LoopShopTier::Paid) {
        m_BtnCost->SetCostInfo(row->CostType, row->CostValue, 0);
    }
    // The number left covers all tiers together and goes blank once everything is taken.
    if (m_TxtCount) {
        m_TxtCount->SetText(bought < total ? DBConfig::Language::GetStringFormat(UITexts::kLeft, tier.left)
                                           : std::string());
    }
    if (m_TxtDes) {
        m_TxtDes->SetTextById(row->Name);
    }
    // The price struck through and the discount speak of the price, so they stand beside it, not beside a free or an
    // advert's take.
    const bool paid = tier.kind == LoopShopTier::Paid;
    if (m_OriginalPrice) {
        m_OriginalPrice->sceneObject()->SetActive(paid && row->ShowCostValue >= 1);
        if (paid && row->ShowCostValue >= 1) {
            m_OriginalPrice->SetCostInfo(row->CostType, row->ShowCostValue, 0);
        }
    }
    if (m_TxtDiscount) {
        if (row->Discount > 0) {
            // Discount is the id of a text, not a percentage to calculate with; 0 or less means
            // there is none.
            m_TxtDiscount->SetTextById(row->Discount);
        }
        if (const Ref<Transform> parent = m_TxtDiscount->transform()->parent()) {
            parent->sceneObject()->SetActive(paid && row->Discount > 0);
        }
    }
    UIExtension::OnClickSet(m_BtnFree, [shopId] { NetShop::sharedInstance().RequestShopGoodsInfoBuy(shopId, 1); });
    UIExtension::OnClickSet(m_BtnAdv, [shopId] {
        // The purchase is requested from the callback given to PlayVideo, not at the tap itself.
        CommonUtils::PlayVideo(
            Msg::AdvType::ActivityShop, [shopId] { NetShop::sharedInstance().RequestShopGoodsInfoBuy(shopId, 1); },
            shopId);
    });
    UIExtension::OnClickSet(m_BtnBuy, [row, shopId] {
        const DBConfig::Shop& goods = *row;
        // The count is read again at the tap, as purchases may have been made since the cell was
        // filled. The price is checked after it, so goods already used up never reach the check
        // for money.
        if (UIValues::TimesBought(shopId) >= goods.FreeNum + goods.AdNum + goods.CostNum) {
            return;
        }
        if (CommonUtils::CheckResEnough(goods.CostType, goods.CostValue, true)) {
            NetShop::sharedInstance().RequestShopGoodsInfoBuy(shopId, 1);
        }
    });
    OrvenKit::List<Shared<Msg::Item>> contents;
    // The goods' contents come from the drop table as pairs of item and count; shorter entries are
    // passed over.
    const OrvenKit::TArrayView2D<int32_t> drop = DBConfig::Drop::GetView(row->Drop);
    for (int32_t i = 0; i < drop.Length(); ++i) {
        if (drop[i].Length() >= 2) {
            contents.Add(CommonUtils::MakeItem(drop[i][0], drop[i][1]));
        }
    }
    m_GiftItemList->SetItemListData(contents);
}

ENGINE_REGISTER(LoopActivityShop)
{
    ENGINE_FIELDS(m_ShopgoodsList);
    ENGINE_OPTIONAL_FIELDS(m_BtnBack);
}

void LoopActivityShop::OnEnabled()
{
    WhileEnabled(Sig().LoopActivity.ShopBuy.Subscribe(this, &LoopActivityShop::RefreshActivityUI));
    if (m_BtnBack) {
        // This handler uses the page itself, so it is passed together with its owner; the other
        // handlers here capture only values. Going back hides the page and also the button's
        // parent, so the button goes away even where it does not lie under the page.
        UIExtension::OnClickSet(m_BtnBack, {this, [this] {
                                                sceneObject()->SetActive(false);
                                                if (const Ref<Transform> parent = m_BtnBack->transform()->parent()) {
                                                    parent->sceneObject()->SetActive(false);
                                                }
                                            }});
    }
}

void LoopActivityShop::GetActivityData()
{
    // Cleared before the test for a tab row, so without one the shop is empty and does not keep
    // its old goods.
    m_DataList.Clear();
    if (!m_LoopActivityShow) {
        return;
    }
    OrvenKit::List<Row<DBConfig::LoopActivityShop>> soldOut;
    const int32_t loop = CurrentLoop();
    for (const Row<DBConfig::LoopActivityShop>& row : DBConfig::LoopActivityShop::All()) {
        if (row->LoopId != loop || row->ShowId != m_LoopActivityShow->id) {
            continue;
        }
        const Row<DBConfig::Shop> goods = DBConfig::Shop::Get(row->ShopId);
        // Goods missing from the shop table are left out one by one, whereas a task without its
        // goal empties its whole page.
        if (!goods) {
            continue;
        }
        (UIValues::TimesBought(goods->id) < goods->FreeNum + goods->AdNum + goods->CostNum ? m_DataList : soldOut)
            .Add(row);
    }
    for (const Row<DBConfig::LoopActivityShop>& row : soldOut) {
        m_DataList.Add(row);
    }
}

void LoopActivityShop::RefreshActivityUI()
{
    LoopActivityBase::RefreshActivityUI();
    const OrvenKit::List<Row<DBConfig::LoopActivityShop>> rows = m_DataList;
    // The cell gets the shop id alone and looks up its row and purchase count itself, so each
    // refill shows the current tier.
    m_ShopgoodsList->SetListData<LoopShopItem>(
        rows.Count(), [rows](int32_t i, LoopShopItem& cell) { cell.SetData(rows[i]->ShopId); });
}

} // namespace TansyGame
