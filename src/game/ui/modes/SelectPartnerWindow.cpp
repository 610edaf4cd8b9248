/*
 * Lets the player pick partners for a boss-rush battle and starts it. Opening the window clears
 * the picks, rebuilds the partner list and works out the free attempts and the price of the next
 * bought one. A click on an unused partner or on a filled slot goes through SelectedRole, which
 * changes the picks and redraws both lists from them. The start may pass two questions, about
 * empty slots and about the purchase, before StartBattle hands over the picks with the boss's type
 * and map.
 */
#include "game/ui/modes/SelectPartnerWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetBossRush.h"
#include "game/messages/BossRushMessages.h"
#include "game/tables/BossRush.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/system/Global.h"
#include "game/tools/TextManager.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/growth/PartnerHeadItem.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>
#include <optional>

namespace TansyGame {

namespace {

constexpr int32_t kTextCount = 1000059;
constexpr int32_t kTextAskEmptySlots = 1000546;
constexpr int32_t kTextAskPurchase = 1000547;
constexpr int32_t kHidden = 1;
constexpr float kStartDelay = 0.1f;

} // namespace

ENGINE_REGISTER(SelectPartnerWindow)
{
    ENGINE_FIELDS(m_Partners, m_SelectedPartner, m_BtnStartBattle, m_Cost, m_TxtCount);
}

void SelectPartnerWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_BtnStartBattle, {this, &SelectPartnerWindow::ClickStart});
}

void SelectPartnerWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    Init();
    NetBossRush& bossRush = NetBossRush::sharedInstance();
    m_info = bossRush.GetBossRushInfo();
    m_boss = GetArg<Shared<Msg::BossRushInfo>>(0);
    // A missing boss record or table row counts as 0 attempts allowed. Otherwise 3 allowed with 1
    // used leave 2, shown as 2/3.
    const Row<DBConfig::BossRush> row = m_boss ? DBConfig::BossRush::Get(m_boss->m_type) : Row<DBConfig::BossRush>{};
    const int32_t allowed = row ? row->ChallengeNum : 0;
    m_freeCount = allowed - (m_boss ? m_boss->m_count : 0);
    m_TxtCount->SetText(m_freeCount >= 1 ? DBConfig::Language::GetStringFormat(
                                               kTextCount, StringUtils::Format("{0}/{1}", m_freeCount, allowed))
                                         : std::string());
    m_maxBuyCount = DBConfig::Global::GetBossRushBuyNum(NetPlayer::readings());
    const int32_t bought = NetBossRush::BoughtToday(m_info);
    // Empty once the day's limit is reached, and also when there is no price for this count.
    const std::optional<int32_t> price = bought < m_maxBuyCount ? NetBossRush::PriceAfter(bought) : std::nullopt;
    if (price) {
        // The price is set even while free attempts are left, but shown only when they are gone.
        m_Cost->SetCostInfo(CommonUtils::kItemDiamonds, *price, 0);
        m_Cost->sceneObject()->SetActive(m_freeCount < 1);
        return;
    }
    m_Cost->sceneObject()->SetActive(false);
    // While free attempts are left, they still count.
    if (m_freeCount < 1) {
        m_TxtCount->SetTextById(UITexts::kNoPurchaseLeft);
    }
}

// 0 marks an empty slot. The picks are cleared first because the partner cells show whether they
// are picked, and the list has to be gathered before it is drawn.
void SelectPartnerWindow::Init()
{
    m_SelectedRoles.fill(0);
    GetPartnerList();
    SetPartnerList();
    SetSelectedRoles();
}

void SelectPartnerWindow::GetPartnerList()
{
    m_RoleList.clear();
    IsHaveCanUseRole = false;
    NetBossRush& bossRush = NetBossRush::sharedInstance();
    for (const auto& [id, partner] : NetRole::sharedInstance().partners()) {
        const Row<DBConfig::PartnerMain> main = partner->partnerMainCfg();
        if ((main && main->IfHide == kHidden) || !partner->IsUnlocked()) {
            continue;
        }
        // Used partners stay in the list and are shown locked; only an unused one sets the flag.
        m_RoleList.push_back(partner);
        if (!bossRush.CheckRoleIsUsed(partner->id())) {
            IsHaveCanUseRole = true;
        }
    }
    // Unused partners come first and each group keeps its order: with A and C used, A B C D
    // becomes B D A C.
    std::ranges::stable_sort(m_RoleList, [&bossRush](const Shared<PartnerData>& a, const Shared<PartnerData>& b) {
        return !bossRush.CheckRoleIsUsed(a->id()) && bossRush.CheckRoleIsUsed(b->id());
    });
}

void SelectPartnerWindow::SetPartnerList()
{
    // The callback looks up m_RoleList by index when it runs, so the list must be set again
    // whenever m_RoleList changes.
    m_Partners->SetListData(static_cast<int32_t>(m_RoleList.size()),
                            [this](int32_t index, Ref<Transform> cell) { SetPartnerInfo(cell, m_RoleList[index]); });
}

void SelectPartnerWindow::SetPartnerInfo(Ref<Transform> cell, const Shared<PartnerData>& partner)
{
    const int32_t id = partner->id();
    const bool selected = IsSelected(id);
    const bool locked = NetBossRush::sharedInstance().CheckRoleIsUsed(id);
    const Ref<PartnerHeadItem> head = cell->GetComponent<PartnerHeadItem>();
    head->SetInfo(id, selected, locked);
    head->Select(selected);
    // The handler carries the id and the lock as they were when the cell was filled, so each fill
    // has to set it anew.
    UIExtension::OnClickSet(cell->GetComponent<Button>(), [this, id, locked] {
        if (!locked) {
            SelectedRole(id);
        }
    });
}

void SelectPartnerWindow::SetSelectedRoles()
{
    m_SelectedPartner->SetListData(c_MaxSelectRoleCount, [this](int32_t index, Ref<Transform> slot) {
        // An empty slot hides its icon and gets no partner info, since 0 is no partner's id here.
        const int32_t id = m_SelectedRoles[index];
        if (const Ref<Transform> icon = slot->Find("Icon")) {
            icon->sceneObject()->SetActive(id >= 1);
        }
        if (id >= 1) {
            slot->GetComponent<PartnerHeadItem>()->SetInfo(id, false, false);
        }
        UIExtension::OnClickSet(slot->GetComponent<Button>(), [this, id] {
            if (id >= 1) {
                SelectedRole(id);
            }
        });
    });
}

bool SelectPartnerWindow::IsSelected(int32_t roleId) const
{
    // Asking for 0 would match an empty slot, so pass a partner's id.
    return std::ranges::find(m_SelectedRoles, roleId) != m_SelectedRoles.end();
}

// Slots are not closed up: from {5, 0, 7}, picking 9 gives {5, 9, 7}, taking out 5 then gives {0,
// 9, 7}, and the next pick goes into the first slot.
void SelectPartnerWindow::SelectedRole(int32_t roleId)
{
    if (const auto slot = std::ranges::find(m_SelectedRoles, roleId); slot != m_SelectedRoles.end()) {
        *slot = 0;
    } else if (const auto empty = std::ranges::find_if(m_SelectedRoles, [](int32_t id) { return id < 1; });
               empty != m_SelectedRoles.end()) {
        *empty = roleId;
    }
    SetSelectedRoles();
    SetPartnerList();
}

bool SelectPartnerWindow::CheckSelectedRoleMaxNum() const
{
    // With no unused partner no slot could be filled, so there is nothing to ask. A single unused
    // partner is enough for the question, even if there are too few for three slots.
    if (!IsHaveCanUseRole) {
        return true;
    }
    return std::ranges::none_of(m_SelectedRoles, [](int32_t id) { return id < 1; });
}

void SelectPartnerWindow::ClickStart()
{
    const int32_t bought = NetBossRush::BoughtToday(m_info);
    // The day's purchases matter only once the free attempts are used; an empty price list sells none.
    if (m_freeCount < 1 && (bought >= m_maxBuyCount || !NetBossRush::PriceAfter(bought))) {
        CommonUtils::ShowTips(UITexts::kNoPurchaseLeft);
        return;
    }
    const int32_t freeCount = m_freeCount;
    const int32_t maxBuy = m_maxBuyCount;
    const Shared<Msg::BossRushInfo> boss = m_boss;
    if (CheckSelectedRoleMaxNum()) {
        OnClickStartBattle(freeCount, maxBuy, bought, boss);
        return;
    }
    // The question may outlive the window.
    const Ref<SelectPartnerWindow> self = this;
    const Delegate<> start{[self, freeCount, maxBuy, bought, boss] {
        if (!self) {
            return;
        }
        // The start is posted with a short delay instead of being made inside the answer. The
        // window may go in the meantime, so the posted action tests it again.
        DeferredActionQueue::PostSmoothAction(
            self.get(),
            [self, freeCount, maxBuy, bought, boss] {
                if (self) {
                    self->OnClickStartBattle(freeCount, maxBuy, bought, boss);
                }
                return true;
            },
            kStartDelay, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate);
    }};
    CommonUtils::OpenConfirmWindow(TextManager::GetText(UITexts::kNotice), TextManager::GetText(kTextAskEmptySlots),
                                   TextManager::GetText(UITexts::kNoticeOk),
                                   TextManager::GetText(UITexts::kDialogCancel), start);
}

void SelectPartnerWindow::OnClickStartBattle(int32_t freeCount, int32_t maxBuyCount, int32_t buyCount,
                                             Shared<Msg::BossRushInfo> bossInfo)
{
    if (!bossInfo) {
        return;
    }
    if (freeCount > 0) {
        StartBattle(bossInfo);
        return;
    }
    const Ref<SelectPartnerWindow> self = this;
    const Delegate<> buy{[self, buyCount, bossInfo] {
        const std::optional<int32_t> price = NetBossRush::PriceAfter(buyCount);
        if (!price) {
            CommonUtils::ShowTips(UITexts::kNoPurchaseLeft);
            return;
        }
        // The window is tested first: once it is gone, the diamonds are not checked and no battle
        // starts.
        if (self && CommonUtils::CheckResEnough(CommonUtils::kItemDiamonds, *price, true, "")) {
            self->StartBattle(bossInfo);
        }
    }};
    // The question names the purchases left and the limit: 2 bought of 5 gives 3 and 5.
    CommonUtils::OpenConfirmWindow(
        TextManager::GetText(UITexts::kNotice),
        DBConfig::Language::GetStringFormat(kTextAskPurchase, maxBuyCount - buyCount, maxBuyCount),
        TextManager::GetText(UITexts::kNoticeOk), TextManager::GetText(UITexts::kDialogCancel), buy);
}

void SelectPartnerWindow::StartBattle(const Shared<Msg::BossRushInfo>& bossInfo)
{
    // Gaps are dropped and the slot order is kept: {5, 0, 7} sends 5 and 7. With nothing picked
    // the list is empty.
    OrvenKit::List<int32_t> roles;
    for (const int32_t id : m_SelectedRoles) {
        if (id >= 1) {
            roles.Add(id);
        }
    }
    // Plain copies, so the delegate below needs neither the window nor the boss record.
    const int32_t type = bossInfo->m_type;
    const int32_t mapId = bossInfo->m_mapCfgId;
    CommonUtils::StartBattle(BattleArgs::Type::BossRush, Delegate<>([type, roles, mapId] {
                                 NetBossRush::sharedInstance().RequestBossRushStageBegin(type, roles, mapId);
                             }));
}

} // namespace TansyGame
