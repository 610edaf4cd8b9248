/*
 * Fills one scrolling shop page with draws, timed random offers, chapter gifts, gold packs and
 * normal goods. Opening draws each section from what NetShop and NetStage already hold, then
 * scrolls to the section that the arguments ask for. Server answers arrive as signals and run the
 * same section methods again, so these must stand being called repeatedly. The random offers also
 * own a countdown timer, which requests new state when it runs out and has to be cancelled on
 * closing, on disposal and before each restart.
 */
#include "game/ui/shops/SupermarketWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutHints.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "engine/ui/scrolling/ScrollView.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/CondType.h"
#include "game/guides/MenuIds.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/ShopMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Gacha.h"
#include "game/tables/Global.h"
#include "game/tables/MainMenu.h"
#include "game/tables/economy/Shop.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/MenuComponent.h"
#include "game/ui/lobby/MenuController.h"
#include "game/ui/lobby/TopResWindow.h"
#include "game/ui/shops/GoldWindows.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/ScrollViewNevigation.h"
#include "game/ui/widgets/UIValues.h"
#include "game/ui/widgets/shop/GachaItem.h"
#include "game/ui/widgets/shop/ShopGoodsItems.h"
#include "kit/base/data/Dataset.h"
#include "kit/core/services/Timer.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

namespace {

/// The menu row of the draws, which opens this page on them.
constexpr int32_t kGachaMenu = 100018;
constexpr int32_t kTextRefreshIn = 1000343;
constexpr int32_t kCellsPerRow = 3;
/// Energy, diamonds and gold in the top bar.
constexpr float kSectionMargin = 250;
constexpr float kCellInterval = 0.01f;
constexpr float kGlide = 0.1f;
constexpr float kChapterGlide = 0.2f;

// A node without a MenuComponent counts as no match, so any child of the page may be passed in.
bool HasMenu(Ref<Transform> node, int32_t menuId)
{
    const Ref<MenuComponent> menu = node->GetComponent<MenuComponent>();
    return menu && menu->GetMenuId() == menuId;
}

// A single purchase is enough; the row's own purchase limit plays no part here.
bool Bought(const Row<DBConfig::Shop>& row)
{
    return UIValues::TimesBought(row->id) > 0;
}

} // namespace

ENGINE_REGISTER(SupermarketWindow)
{
    ENGINE_FIELDS(m_ScrollViewNevigation, m_ListContent, m_ChapterGiftNode, m_ChapterGiftScrollRect, m_ChapterLoopList,
                  m_BtnLeft, m_BtnRight, m_RandomShopNode, m_TimeCountDown, m_RandomShopGoodsList, m_GoldShopNode,
                  m_GoldShopGoodsList, m_NormalShopNode, m_NormalShopGoodsList, m_ShopGoodsItem, m_GridLayoutGroup);
    // These may be absent from a layout, so they are tested before use, both in RefreshNomalGacha
    // and when the page opens on the draws.
    ENGINE_OPTIONAL_FIELDS(m_NormalGacha1, m_NormalGacha2, m_TxtNormalGachaName);
}

void SupermarketWindow::OnAwake()
{
    // The rows are fetched once; which of them are on offer is worked out anew by
    // GetChapterShopGoods at each refresh.
    m_ChapterShopGoods = DBConfig::Shop::GetShopGoodsByType(DBConfig::Shop::kChapterGifts);
    UIExtension::OnClickSet(m_BtnLeft, [this] { MoveChapter(-1); });
    UIExtension::OnClickSet(m_BtnRight, [this] { MoveChapter(1); });
}

void SupermarketWindow::OnBeforeOpen()
{
    m_ChapterGiftScrollRect->SetHorizontal(true);
    WhileOpen(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(this, &SupermarketWindow::OnShopGoodsInfoBuyResult));
    WhileOpen(Sig().Shop.ShopGoodsInfo.Subscribe(this, &SupermarketWindow::OnShopGoodsInfo));
    RefreshNomalGacha();
    SetRandomShopData(CurrentRandomOffers());
    SetChapterGift();
    RefreshGoldShop();
    RefreshNormalShop();
    // The second argument is optional and holds a menu id. The sections are filled before this
    // scroll, since filling can hide some of them and change the height of others.
    if (GetArgNum() > 1) {
        m_ScrollViewNevigation->ScrollToCell(GetSubSystemIndex(GetArg<int32_t>(1)), kGlide);
    }
    // The draws' menu opens the page on the first draw, whose section is taller than the view.
    if (const Row<DBConfig::MainMenu> menu = GetArg<Row<DBConfig::MainMenu>>(0);
        menu && menu->id == MenuIds::kDraws && m_NormalGacha1) {
        m_ScrollViewNevigation->Nevigate(m_NormalGacha1->transform().As<RectTransform>(), kGlide);
    }
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(ResCoin::kLobbyCoins));
}

void SupermarketWindow::SetProperties(HandleRef<Dataset> properties)
{
    int32_t menuId = 0;
    if (properties && properties->Get(1, menuId)) {
        // Jumps with no glide, unlike the scroll on opening; a missing property leaves the
        // position alone.
        m_ScrollViewNevigation->ScrollToCell(GetSubSystemIndex(menuId), 0);
    }
}

void SupermarketWindow::OnBeforeClose()
{
    // Back to the top, so that the next opening without a target does not start where this one
    // ended.
    m_ScrollViewNevigation->ScrollToCell(0, 0);
    CancelCountDown();
}

void SupermarketWindow::OnDispose()
{
    CancelCountDown();
}

void SupermarketWindow::CancelCountDown()
{
    OrvenKit::Timer::Cancel(m_RandomRefreshTimerRef);
    // The handle is emptied because this runs on closing, on disposal and before every new
    // countdown, and a later call must not reach for a timer that is already cancelled.
    m_RandomRefreshTimerRef = {};
}

// Gives the index of the page's direct child that holds the menu, not that of a nested entry: a
// match inside the third section returns 2. An id of 0 or one that is not found gives 0, the top
// of the page.
int32_t SupermarketWindow::GetSubSystemIndex(int32_t menuId) const
{
    if (menuId == 0) {
        return 0;
    }
    for (int32_t i = 0; i < m_ListContent->childCount(); ++i) {
        const Ref<Transform> section = m_ListContent->child(i);
        if (HasMenu(section, menuId)) {
            return i;
        }
        if (section->GetComponent<MenuController>()) {
            for (const Ref<Transform>& entry : section->children()) {
                // A hidden entry cannot be a target; the search goes on to the remaining entries
                // and sections.
                if (entry->sceneObject()->activeSelf() && HasMenu(entry, menuId)) {
                    return i;
                }
            }
        }
    }
    return 0;
}

List<Shared<Msg::ShopGoodsInfo>> SupermarketWindow::CurrentRandomOffers() const
{
    List<Shared<Msg::ShopGoodsInfo>> offers;
    for (const auto& [id, offer] : NetShop::sharedInstance().randomShopGoodsInfos()) {
        offers.Add(offer);
    }
    return offers;
}

void SupermarketWindow::RefreshNomalGacha()
{
    // The draws' section is left out of a page without draws.
    if (!m_NormalGacha1 || !m_NormalGacha2) {
        return;
    }
    if (const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(kGachaMenu); menu && m_TxtNormalGachaName) {
        m_TxtNormalGachaName->SetTextById(menu->Name);
    }
    const auto show = [](Ref<GachaItem> item, std::string_view key) {
        // The ids come from the global table, and an id without a `Gacha` row leaves its item as
        // it was.
        if (const Row<DBConfig::Gacha> row = DBConfig::Gacha::Get(DBConfig::Global::GetIntValue(key))) {
            item->SetData(row, 0);
        }
    };
    show(m_NormalGacha1, "NormalGachaID");
    show(m_NormalGacha2, "BestGachaID");
}

void SupermarketWindow::ShowCountDown(float secondsLeft)
{
    m_TimeCountDown->SetText(
        DBConfig::Language::GetStringFormat(kTextRefreshIn, CommonUtils::GetShortTimeStr(std::max(0.0f, secondsLeft))));
}

void SupermarketWindow::SetRandomShopData(List<Shared<Msg::ShopGoodsInfo>> list)
{
    // Each call registers a new timer below, so the old one must go first or both would count and
    // send requests.
    CancelCountDown();
    NetShop& shop = NetShop::sharedInstance();
    const int32_t refreshTime = shop.randomShopRefreshTime();
    // Shared with the timer's callback, which takes the tick off this value each time. A refresh
    // time already past gives a negative number: the text shows zero and the first tick sends the
    // request.
    auto left = std::make_shared<float>(static_cast<float>(refreshTime - GameTime::GetServerTime(false)));
    ShowCountDown(*left);
    // Once the time has come the state is asked on every tick until it comes, so that a lost answer is asked again;
    // the answer's own call here replaces this timer.
    m_RandomRefreshTimerRef = OrvenKit::Timer::Register(1.0f,
                                                        {this,
                                                         [this, left](OrvenKit::Timer& timer) {
                                                             *left -= timer.duration();
                                                             ShowCountDown(*left);
                                                             if (*left <= 0) {
                                                                 NetShop::sharedInstance().RequestShopGoodsInfo();
                                                             }
                                                         }},
                                                        {}, true, true, this);
    // The countdown is already running at this point, so leaving early still lets it ask for the
    // offers later.
    if (!NetStage::sharedInstance().stageMainInfo() || list.Count() == 0) {
        // The section waits for its first offers out of sight; later it keeps the old ones until new ones come.
        m_RandomShopNode->SetActive(m_RandomShopGoodsInfos.Count() > 0);
        return;
    }
    m_RandomShopNode->SetActive(true);
    // Ordering by row id keeps each offer in the same place from one answer to the next, whatever
    // order the offers were collected in.
    std::ranges::sort(list, {}, [](const Shared<Msg::ShopGoodsInfo>& info) { return info->m_cfgId; });
    // The cells read the member by index, so it has to be replaced before the list is told its new
    // count.
    m_RandomShopGoodsInfos = list;
    m_RandomShopGoodsList->SetListData(
        list.Count(),
        [this](int32_t index, Ref<Transform> cell) {
            const Shared<Msg::ShopGoodsInfo>& offer = m_RandomShopGoodsInfos[index];
            RedPointBadges::Bind(cell, CondType::RandomShopFree, SValue::Ctor(offer));
            cell->GetComponent<RandomShopGoodsItem>()->SetData(offer);
        },
        true, kCellInterval);
}

List<Row<DBConfig::Shop>> SupermarketWindow::GetChapterShopGoods(int32_t chapterId) const
{
    List<Row<DBConfig::Shop>> gifts;
    for (const Row<DBConfig::Shop>& row : m_ChapterShopGoods) {
        // A gift is open once its unlock value is reached: with stage 12 finished, values 10 and
        // 12 are in and 13 is out.
        if (!Bought(row) && row->UnlockValue <= chapterId) {
            gifts.Add(row);
        }
    }
    // A stable sort leaves gifts of equal Order as the table query returned them.
    std::ranges::stable_sort(gifts, {}, [](const Row<DBConfig::Shop>& row) { return row->Order; });
    return gifts;
}

// Gives -1 for an empty list, which SetChapterGift takes as the sign to hide the section. Gifts
// from GetChapterShopGoods are already free of bought ones, so for them the result is 0 or -1.
int32_t SupermarketWindow::GetChapterFirstCanBuyGiftIndex(const List<Row<DBConfig::Shop>>& gifts)
{
    for (int32_t i = 0; i < gifts.Count(); ++i) {
        if (!Bought(gifts[i])) {
            return i;
        }
    }
    return -1;
}

void SupermarketWindow::SetChapterGift()
{
    const Shared<Msg::StageMain>& stage = NetStage::sharedInstance().stageMainInfo();
    // Without stage data there is no telling which gifts are unlocked, so the section keeps its
    // present state.
    if (!stage) {
        return;
    }
    m_ChapterGifts = GetChapterShopGoods(stage->m_nowFinishStageId);
    // The choice starts over at each refresh, so buying a gift removes it and brings the page back
    // to the first one left.
    m_CurSelectChapterIndex = GetChapterFirstCanBuyGiftIndex(m_ChapterGifts);
    m_ChapterGiftNode->SetActive(m_CurSelectChapterIndex != -1);
    if (m_CurSelectChapterIndex == -1) {
        return;
    }
    m_ChapterLoopList->SetListData(
        m_ChapterGifts.Count(),
        [this](int32_t index, Ref<Transform> cell) {
            SetChapterArrows();
            // The index is checked against the current gifts, whose number shrinks with purchases;
            // one out of range leaves the cell unfilled.
            if (index >= 0 && index < m_ChapterGifts.Count()) {
                cell->GetComponent<ChapterItem>()->SetData(m_ChapterGifts[index]);
            }
        },
        m_CurSelectChapterIndex);
    SetChapterArrows();
    // Dragging sideways is switched off, which leaves the arrows to change the gift through
    // MoveChapter.
    m_ChapterGiftScrollRect->SetHorizontal(false);
}

void SupermarketWindow::SetChapterArrows()
{
    // With three gifts, index 0 shows the right arrow alone, 1 shows both and 2 the left alone; a
    // single gift shows neither.
    m_BtnLeft->sceneObject()->SetActive(m_CurSelectChapterIndex > 0);
    m_BtnRight->sceneObject()->SetActive(m_CurSelectChapterIndex < m_ChapterGifts.Count() - 1);
}

void SupermarketWindow::MoveChapter(int32_t step)
{
    const int32_t next = m_CurSelectChapterIndex + step;
    // There is no wrapping round: with three gifts, a step of 1 from index 2 gives 3 and is
    // refused. A current index of -1 means that there are no gifts to move through.
    if (m_CurSelectChapterIndex < 0 || next < 0 || next >= m_ChapterGifts.Count()) {
        return;
    }
    m_CurSelectChapterIndex = next;
    SetChapterArrows();
    m_ChapterLoopList->view()->ScrollToCellWithinTime(m_CurSelectChapterIndex, kChapterGlide);
}

void SupermarketWindow::RefreshGoldShop()
{
    const List<Row<DBConfig::Shop>>& rows = DBConfig::Shop::GetShopGoodsByType(DBConfig::Shop::kGoldShop);
    m_GoldShopGoodsList->SetListData(
        rows.Count(),
        [rows](int32_t index, Ref<Transform> cell) {
            RedPointBadges::Bind(cell, CondType::GoldShopFree, SValue::Ctor(rows[index]));
            cell->GetComponent<GoldShopItem>()->SetData(rows[index], index);
        },
        true, kCellInterval);
}

void SupermarketWindow::RefreshNormalShop()
{
    const List<Row<DBConfig::Shop>>& rows = DBConfig::Shop::GetShopGoodsByType(DBConfig::Shop::kNormalShop);
    m_NormalShopGoodsList->SetListData(
        rows.Count(),
        [rows](int32_t index, Ref<Transform> cell) {
            Shared<Msg::ShopGoodsInfo> info = NetShop::sharedInstance().GetShopGoodsInfo(rows[index]->id);
            // Goods for which NetShop holds no record get a stand-alone one with just the row id
            // set, so that the cell always has an info to draw from.
            if (!info) {
                info = std::make_shared<Msg::ShopGoodsInfo>();
                info->m_cfgId = rows[index]->id;
            }
            cell->GetComponent<NormalShopGoodsItem>()->SetData(info);
        },
        true, kCellInterval);
    SetShopHightSize(m_NormalShopNode->transform(), rows.Count());
}

float SupermarketWindow::ShopSectionHeight(int32_t count, float cellHeight, float spacing)
{
    // Rounded up to whole rows: 7 goods at 3 per row make 3 rows. With cells 200 high and a
    // spacing of 10 the section is 30 + 600 + 250 = 880 high. Spacing is counted once per row, not
    // just between rows.
    const int32_t rows = (count + kCellsPerRow - 1) / kCellsPerRow;
    return static_cast<float>(rows) * spacing + static_cast<float>(rows) * cellHeight + kSectionMargin;
}

void SupermarketWindow::SetShopHightSize(Ref<Transform> shopNode, int32_t count)
{
    const Ref<LayoutElement> element = shopNode->GetComponent<LayoutElement>();
    // Without the layout element, the sample cell or the grid there is nothing to measure or set,
    // and the section keeps its height.
    if (!element || !m_ShopGoodsItem || !m_GridLayoutGroup) {
        return;
    }
    element->SetPreferredHeight(
        ShopSectionHeight(count, m_ShopGoodsItem->rect().height, m_GridLayoutGroup->spacing().y));
}

void SupermarketWindow::OnShopGoodsInfoBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg)
{
    // The result names its goods by row id, and the row's type decides which section is drawn
    // again; an id without a row changes nothing.
    const Row<DBConfig::Shop> row = DBConfig::Shop::Get(msg.m_cfgId);
    if (!row) {
        return;
    }
    if (row->Type == DBConfig::Shop::kGoldShop) {
        RefreshGoldShop();
    } else if (row->Type == DBConfig::Shop::kChapterGifts) {
        SetChapterGift();
    }
}

void SupermarketWindow::OnShopGoodsInfo(const Msg::G2U_ShopGoodsInfo& /*msg*/)
{
    // This also restarts the countdown from the new refresh time, which ends the requests that an
    // expired timer repeats.
    SetRandomShopData(CurrentRandomOffers());
    SetChapterGift();
    RefreshGoldShop();
    // The redraw can show or hide sections, so the requested one is looked up and scrolled to
    // again, this time without a glide.
    if (GetArgNum() > 1) {
        m_ScrollViewNevigation->ScrollToCell(GetSubSystemIndex(GetArg<int32_t>(1)), 0);
    }
}

} // namespace TansyGame
