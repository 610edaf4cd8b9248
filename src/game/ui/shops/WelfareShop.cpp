/*
 * Fills a window of gift packs on three tabs, with a list of top-up boxes beside them. Opening
 * subscribes to the shop signals and asks for the shop's record; the reply rebuilds the bought
 * counts in m_buy, draws the boxes and leads to the day tab. Each tab takes its table rows from
 * GoodsOf and hands them to the list, whose cells compare the row's limits with m_buy. A
 * successful purchase raises the count and redraws the list, which also renews the tap handlers.
 * The state of the boxes is kept outside the window, in NetShop and TopUpBoxes, and is read again
 * at each draw and tap.
 */
#include "game/ui/shops/WelfareShop.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/TopUpBoxes.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ShopTotal.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/economy/Shop.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/ScrollViewNevigation.h"

#include <fmt/format.h>

namespace TansyGame {

namespace {

constexpr int32_t kTextDayGifts = 1000025;
constexpr int32_t kTextWeekGifts = 1000026;
constexpr int32_t kTextMonthGifts = 1000027;
// A pack shows at most this many items, in the nodes "EquipItem1" to "EquipItem3"; further entries
// of its drop are not drawn.
constexpr int32_t kItemCells = 3;
constexpr int32_t kTextTopUpDays = 3700547;
constexpr int32_t kTextBoxDays = 3700548;
constexpr int32_t kTipBoxWaits = 3700556;
constexpr int32_t kTipBoxClaimed = 3700557;
constexpr int32_t kBoxBadge = 10019;

} // namespace

ENGINE_REGISTER(WelfareShop)
{
    ENGINE_FIELDS(m_rootNode, m_DayBg, m_WeekBg, m_MonthBg, m_DayToggle, m_WeekToggle, m_MonthToggle, m_ShopGoodsList,
                  m_TopUpBoxes, m_TopUpNavigation, m_TopUpDays);
}

// One positive field is enough: a row with AdNum 2 and zeros elsewhere is counted. A purchase of a
// row that is not counted changes neither m_buy nor the list.
bool WelfareShop::IsNeedCount(const DBConfig::Shop& row)
{
    return row.FreeNum > 0 || row.AdNum > 0 || row.CostNum > 0 || row.FirstDrop > 0;
}

void WelfareShop::OnAwake()
{
    // Wraps a tab's method as a toggle callback. The callback also gets the value when a toggle
    // goes off, and drawing then would put the tab being left over the one being opened.
    const auto onTab = [this](void (WelfareShop::*tab)()) {
        return [this, tab](bool isOn) {
            if (isOn) {
                (this->*tab)();
            }
        };
    };
    UIExtension::OnValueChangeSet(m_DayToggle, onTab(&WelfareShop::OnDayShop));
    UIExtension::OnValueChangeSet(m_WeekToggle, onTab(&WelfareShop::OnWeekShop));
    UIExtension::OnValueChangeSet(m_MonthToggle, onTab(&WelfareShop::OnMonthShop));
}

void WelfareShop::OnBeforeOpen()
{
    // The subscriptions come before the request below, so the reply cannot arrive without a
    // listener.
    WhileOpen(Sig().Shop.ShopGoodsInfo.Subscribe(this, &WelfareShop::OnShopGoodsInfo));
    WhileOpen(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(this, &WelfareShop::OnShopGoodsInfoBuyResult));
    WhileOpen(Sig().Shop.ShopTotalRewardResult.Subscribe(this, &WelfareShop::OnShopTotalRewardResult));
    NetShop::sharedInstance().RequestShopGoodsInfo();
    // The month tab is decided here, on opening, from the time left on the card; 0 or less hides
    // it.
    m_MonthToggle->sceneObject()->SetActive(
        NetActivityManager::sharedInstance().GetMonthCardLeftTime(NetActivityManager::kSupplyCard) > 0);
}

void WelfareShop::OnShopGoodsInfo(const Msg::G2U_ShopGoodsInfo& msg)
{
    // The record replaces the old counts. A pack that it does not list then reads as 0, through
    // GetValueOrDefault.
    m_buy.Clear();
    for (const auto& record : msg.m_normal) {
        m_buy.Set(record->m_cfgId, record->m_buyCount);
    }
    SetTopUpBoxes(true);
    // A toggle that is already on has no change to report, so the day tab is drawn directly.
    // Otherwise SetOn leads to OnDayShop through the callback set in OnAwake, and a record that
    // comes while another tab is open moves the player to the day tab.
    if (m_DayToggle->isOn()) {
        OnDayShop();
    } else {
        m_DayToggle->SetOn(true);
    }
}

void WelfareShop::OnShopGoodsInfoBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    const Row<DBConfig::Shop> row = DBConfig::Shop::Get(msg.m_cfgId);
    // The test for a missing row must stay first, since IsNeedCount reads the row's fields.
    if (!row || !IsNeedCount(*row)) {
        return;
    }
    // The count is raised here without asking for the record again: a first purchase goes from the
    // default 0 to 1. This must precede the redraw, which reads m_buy.
    m_buy.Set(msg.m_cfgId, m_buy.GetValueOrDefault(msg.m_cfgId) + 1);
    // Other kinds of shop goods may be counted too, but no list here shows them, so nothing is
    // redrawn.
    if (row->Type == DBConfig::Shop::kDayWelfareShop || row->Type == DBConfig::Shop::kWeekWelfareShop ||
        row->Type == DBConfig::Shop::kMonthWelfareShop) {
        SetShopGoodsList(GoodsOf(row->Type));
    }
}

void WelfareShop::OnShopTotalRewardResult(const Msg::G2U_ShopTotalRewardResult& /*msg*/)
{
    // The shop has set the box's bit already; the boxes stay where the player scrolled them.
    SetTopUpBoxes(false);
}

// Scans the shop table on the first call for a type and keeps the rows in the order of the table's
// keys. A type without rows is kept as an empty list, so it is not scanned for again.
const List<Row<DBConfig::Shop>>& WelfareShop::GoodsOf(int32_t type)
{
    if (const List<Row<DBConfig::Shop>>* rows = m_goods.Find(type)) {
        return *rows;
    }
    List<Row<DBConfig::Shop>> rows;
    for (const int32_t id : DBConfig::Shop::GetKeys()) {
        const Row<DBConfig::Shop> row = DBConfig::Shop::Get(id);
        if (row->Type == type) {
            rows.Add(row);
        }
    }
    m_goods.Add(type, rows);
    // The returned reference has to point into m_goods, as the local list ends with this call.
    return *m_goods.Find(type);
}

// The three tab methods differ in background, title, reset time and type of goods. The time left
// is worked out when the tab is drawn and does not count down afterwards.
void WelfareShop::OnDayShop()
{
    const Vector4Int left = GameTime::GetDayRefreshTime();
    ShowTab(m_DayBg, kTextDayGifts,
            DBConfig::Language::GetStringFormat(UITexts::kResetsIn, CommonUtils::GetShortTimeStr(left)),
            DBConfig::Shop::kDayWelfareShop);
}

void WelfareShop::OnWeekShop()
{
    const Vector4Int left = GameTime::GetWeekRefreshTime();
    ShowTab(m_WeekBg, kTextWeekGifts,
            DBConfig::Language::GetStringFormat(UITexts::kResetsIn, CommonUtils::GetShortTimeStr(left)),
            DBConfig::Shop::kWeekWelfareShop);
}

void WelfareShop::OnMonthShop()
{
    const Vector4Int left = GameTime::GetMonthRefreshTime();
    ShowTab(m_MonthBg, kTextMonthGifts,
            DBConfig::Language::GetStringFormat(UITexts::kResetsIn, CommonUtils::GetShortTimeStr(left)),
            DBConfig::Shop::kMonthWelfareShop);
}

void WelfareShop::ShowTab(Ref<SceneObject> background, int32_t title, std::string_view time, int32_t type)
{
    for (const Ref<SceneObject>& each : {m_DayBg, m_WeekBg, m_MonthBg}) {
        each->SetActive(each == background);
    }
    SetTopShow(DBConfig::Language::GetString(title), time);
    SetShopGoodsList(GoodsOf(type));
}

void WelfareShop::SetTopShow(std::string_view text, std::string_view time)
{
    if (const Ref<Transform> name = m_rootNode->Find("Top/Value/Name")) {
        name->GetComponent<UIText>()->SetText(text);
    }
    if (const Ref<Transform> left = m_rootNode->Find("Top/Value/Time")) {
        left->GetComponent<UIText>()->SetText(time);
    }
}

void WelfareShop::SetShopGoodsList(const List<Row<DBConfig::Shop>>& rows)
{
    // The callback keeps its own `rows` because the list may fill cells after this call has
    // returned.
    m_ShopGoodsList->SetListData(
        rows.Count(), [this, rows](int32_t index, Ref<Transform> cell) { FillCell(cell, rows[index]); }, false, 0);
}

// Free claims are used up first, then those for adverts. With FreeNum 1 and AdNum 2 there are 3
// claims: at 0 bought the tap claims for free, at 1 and 2 it plays an advert, and at 3 the cell is
// blocked.
void WelfareShop::FillCell(Ref<Transform> cell, Row<DBConfig::Shop> row)
{
    const int32_t bought = m_buy.GetValueOrDefault(row->id);
    const int32_t free = row->FreeNum;
    const int32_t claims = row->FreeNum + row->AdNum;
    if (const Ref<Transform> image = cell->Find("Image")) {
        CommonUtils::SetSpriteByConfigPath(image->GetComponent<Image>(), row->Bottom);
    }
    const Ref<Transform> discount = cell->Find("discount");
    UIExtension::Show(discount, row->Discount > 0);
    if (row->Discount > 0 && discount && discount->childCount() > 0) {
        discount->child(0)->GetComponent<UIText>()->SetTextById(row->Discount);
    }
    const auto drop = DBConfig::Drop::GetView(row->Drop);
    for (int32_t i = 0; i < kItemCells; ++i) {
        const Ref<Transform> node = cell->Find(fmt::format("EquipItem{}", i + 1));
        const bool shown = i < drop.Length();
        UIExtension::Show(node, shown);
        // The drop may have fewer than three entries; the index is tested before the drop is read,
        // and the spare nodes are hidden.
        if (shown && node) {
            node->GetComponent<EquipItem>()->SetData(drop[i][0], drop[i][1], true);
        }
    }
    if (const Ref<Transform> limit = cell->Find("limmit")) {
        // A count above the limit, say 4 bought of 3, shows 0 and not -1.
        limit->GetComponent<UIText>()->SetText(
            DBConfig::Language::GetStringFormat(UITexts::kLeft, std::max(0, claims - bought)));
    }
    const bool left = bought < claims;
    if (const Ref<Transform> label = cell->Find("SceneObject/Text")) {
        label->GetComponent<UIText>()->SetTextById(UITexts::kFree);
    }
    // The advert mark waits until the free claims are gone. VIP players do not see it, though
    // their tap goes through the same PlayVideo call.
    UIExtension::Show(cell->Find("SceneObject/adv"), left && bought >= free && !CommonUtils::IsVIP());
    UIExtension::Show(cell->Find("Block"), !left);
    // A pack with no claims left drops its discount tag, so this has to follow the line that shows
    // the tag.
    if (!left) {
        UIExtension::Show(discount, false);
    }
    if (RedPointSystem::valid() && cell->Find("RedPoint")) {
        RedPointSystem& badges = RedPointSystem::sharedInstance();
        // The cell may still carry the badge of a pack drawn in it before, so that one is removed
        // before the new one is bound. Any type other than day or week gets the month's badge.
        badges.UnregisterRedPoint(cell, true);
        const auto [cond, id] =
            row->Type == DBConfig::Shop::kDayWelfareShop    ? std::pair{CondType::DayWelfareFree, 10018}
            : row->Type == DBConfig::Shop::kWeekWelfareShop ? std::pair{CondType::WeekWelfareFree, 10020}
                                                            : std::pair{CondType::MonthWelfareFree, 10022};
        badges.BindRedPointPara(cell, cond, SValue::Ctor(row), id);
    }
    const int32_t id = row->id;
    // The handler keeps the counts as they were at this draw. The redraw after a purchase is what
    // gives it the new ones.
    UIExtension::OnClickSet(cell->GetComponent<Button>(), [this, id, bought, free, claims] {
        if (bought >= claims) {
            return;
        }
        if (bought < free) {
            NetShop::sharedInstance().RequestShopGoodsInfoBuy(id, 1);
            return;
        }
        // The purchase is requested from the callback handed to PlayVideo, not at the tap itself.
        CommonUtils::PlayVideo(Msg::AdvType::Shop,
                               {this, [id] { NetShop::sharedInstance().RequestShopGoodsInfoBuy(id, 1); }}, id);
    });
}

// The full record scrolls the list; a claim's result does not. The day count and the boxes are
// redrawn in both cases.
void WelfareShop::SetTopUpBoxes(bool scroll)
{
    const List<Row<DBConfig::ShopTotal>> boxes = TopUpBoxes::Boxes();
    m_TopUpDays->SetText(
        DBConfig::Language::GetStringFormat(kTextTopUpDays, NetShop::sharedInstance().dayRechargeNum()));
    m_TopUpBoxes->SetListData(
        boxes.Count(), [this, boxes](int32_t index, Ref<Transform> cell) { FillBox(cell, boxes[index]); }, false, 0);
    // Scrolling follows SetListData, so it works on the new cells; with no boxes there is no cell
    // to scroll to.
    if (scroll && boxes.Count() > 0) {
        m_TopUpNavigation->ScrollToCell(
            TopUpBoxes::FirstUnclaimed(NetShop::sharedInstance().dayRechargeReward(), boxes.Count()), 0);
    }
}

void WelfareShop::FillBox(Ref<Transform> cell, Row<DBConfig::ShopTotal> row)
{
    // The state is read once for the three marks, so no two of them can show together.
    const TopUpBoxes::BoxState state = TopUpBoxes::StateOf(row->id);
    if (const Ref<Transform> item = cell->Find("EquipItem")) {
        item->GetComponent<EquipItem>()->SetData(row->ItemId, row->ItemNum, false);
    }
    if (const Ref<Transform> days = cell->Find("Days")) {
        days->GetComponent<UIText>()->SetText(DBConfig::Language::GetStringFormat(kTextBoxDays, row->Days));
    }
    UIExtension::Show(cell->Find("Claim"), state == TopUpBoxes::BoxState::Claimable);
    UIExtension::Show(cell->Find("Waiting"), state == TopUpBoxes::BoxState::Waiting);
    UIExtension::Show(cell->Find("Claimed"), state == TopUpBoxes::BoxState::Claimed);
    if (RedPointSystem::valid() && cell->Find("RedPoint")) {
        RedPointSystem& badges = RedPointSystem::sharedInstance();
        badges.UnregisterRedPoint(cell, true);
        badges.BindRedPointPara(cell, CondType::WelfareShopBox, SValue::Ctor(row->id), kBoxBadge);
    }
    const int32_t box = row->id;
    // The handler keeps the box's id and days but not its state. The state is read at the tap, so
    // a box claimed since the last draw answers as claimed.
    UIExtension::OnClickSet(cell->GetComponent<Button>(), [box, days = row->Days] {
        // Only a box that can be claimed sends its claim; a tap on any other says why it cannot.
        switch (TopUpBoxes::StateOf(box)) {
        case TopUpBoxes::BoxState::Claimable:
            NetShop::sharedInstance().RequestShopTotalReward(box);
            break;
        case TopUpBoxes::BoxState::Waiting:
            CommonUtils::ShowTips(kTipBoxWaits, days);
            break;
        case TopUpBoxes::BoxState::Claimed:
            CommonUtils::ShowTips(kTipBoxClaimed);
            break;
        }
    });
}

} // namespace TansyGame
