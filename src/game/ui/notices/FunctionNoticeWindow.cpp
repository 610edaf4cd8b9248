/*
 * Shows the features that open as the player progresses and lets the reward of an opened one be
 * claimed. An entry looks up its table row, tests it against the stage, level or days reached, and
 * appears as locked, ready to claim or claimed. A tab gathers the entries of its page on the first
 * refresh and records itself as the shared current tab when it is switched on. The window redraws
 * that tab on opening and whenever a reward has been granted, so a claim shows through the signal
 * and not through the click.
 */
#include "game/ui/notices/FunctionNoticeWindow.h"

#include "engine/core/Service.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/MainMenuSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/MainMaps.h"
#include "game/tables/MainMenu.h"
#include "game/ui/UI.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextDaysPlayed = 1000863;
constexpr int32_t kTextFeatureOpensAtLevel = 1513003;
constexpr int32_t kTextStageCleared = 1000013;
constexpr int32_t kQualityStep = 10;

// The values are those of the table's UnlockType column. The node's CheckUnlock takes a value
// outside the enum as unlocked.
enum UnlockType : int32_t { kMainStage = 1, kLevel = 2, kDaysPlayed = 3 };

/// The tab that is on, for the whole run.
struct CurrentTab {
    Ref<FunctionNoticeMenuComponent> tab;
};

void SetActive(Ref<SceneObject> node, bool isActive)
{
    if (node) {
        node->SetActive(isActive);
    }
}

/// The reward, when the row names one item and its count.
Row<DBConfig::Item> RewardItem(Row<DBConfig::MainMenu> row)
{
    return row->UnlockItem.Length() == 2 ? DBConfig::Item::Get(row->UnlockItem[0]) : nullptr;
}

// Reads the second number without checking the length, so call it only for a row that RewardItem
// accepts.
std::string FunctionNoticeCountText(Row<DBConfig::MainMenu> row)
{
    return "×" + std::to_string(row->UnlockItem[1]);
}

} // namespace

// An entry of a page.

ENGINE_REGISTER(FunctionNoticeNodeComponent)
{
    ENGINE_FIELDS(m_mainMenuId, m_name, m_lock_info, m_item_num, m_get_Btn, m_unclock_node, m_lock_node, m_got_node,
                  m_close_node, m_reward_node);
}

bool FunctionNoticeNodeComponent::CheckUnlock(Row<DBConfig::MainMenu> row)
{
    switch (row->UnlockType) {
    case kMainStage: {
        if (!NetStage::valid()) {
            return false;
        }
        // Stage info that is not there yet counts as locked. Progress is compared by stage id, so
        // ids must rise along the way.
        const Shared<Msg::StageMain>& info = NetStage::sharedInstance().stageMainInfo();
        return info && info->m_nowFinishStageId >= row->UnlockValue;
    }
    case kLevel:
        return NetPlayer::valid() && NetPlayer::sharedInstance().playerData().level >= row->UnlockValue;
    case kDaysPlayed: {
        if (!NetPlayer::valid()) {
            return false;
        }
        // Days count from the zero point of the creation day, not from the moment of creation: for
        // a role made at 22:00 on day one and checked at 01:00 on day three, 49 hours give 2,
        // though 27 have passed.
        const int32_t created = NetPlayer::sharedInstance().playerData().createRoleTime;
        const int32_t since = GameTime::GetServerTime(true) - GameTime::GetZeroTimeStamp(created);
        return since / GameTime::DAY_SECONDS >= row->UnlockValue;
    }
    default:
        return true;
    }
}

void FunctionNoticeNodeComponent::Refresh()
{
    m_cfg = DBConfig::MainMenu::Get(m_mainMenuId);
    SetActive(m_reward_node, false);
    if (m_cfg) {
        m_lock_info->sceneObject()->SetActive(true);
        SetActive(m_close_node, false);
        Show(m_cfg);
        return;
    }
    // A feature that the tables do not have yet.
    SetActive(m_lock_node, true);
    SetActive(m_close_node, true);
    SetActive(m_unclock_node, false);
    SetActive(m_got_node, false);
    m_get_Btn->sceneObject()->SetActive(false);
    m_lock_info->sceneObject()->SetActive(false);
}

void FunctionNoticeNodeComponent::Show(Row<DBConfig::MainMenu> row)
{
    m_name->SetTextById(row->Name);
    const bool isMet = CheckUnlock(row);
    // The taken state is looked up by Index while the claim below is sent with id; the two keys
    // are not interchangeable.
    const bool isTaken = NetMainMenu::sharedInstance().CheckRewardGotState(row->Index);
    SetActive(m_unclock_node, isMet);
    SetActive(m_lock_node, !isMet);
    if (RewardItem(row)) {
        m_item_num->SetText(FunctionNoticeCountText(row));
    }
    SetActive(m_got_node, isMet && isTaken);
    // The button and the got mark exclude each other, and neither is on while the entry is locked.
    m_get_Btn->sceneObject()->SetActive(isMet && !isTaken);
    SetActive(m_reward_node, isMet && !isTaken);
    m_lock_info->sceneObject()->SetActive(!isMet);
    if (!isMet) {
        m_lock_info->SetTextById(row->UnlockDes);
    }
    UIExtension::OnClickSet(m_get_Btn, [id = row->id] { NetMainMenu::sharedInstance().RequestGetReward(id); });
}

// An entry by itself.

ENGINE_REGISTER(FunctionNoticeComponent)
{
    ENGINE_FIELDS(m_name, m_desc, m_lock_info, m_item_num, m_icon, m_item_icon, m_item_bg, m_get_Btn, m_unclock_node,
                  m_lock_node, m_got_node);
}

std::string FunctionNoticeComponent::GetLockInfo(Row<DBConfig::MainMenu> row)
{
    using DBConfig::Language;
    switch (row->UnlockType) {
    case kDaysPlayed:
        // The creation day counts as 0 in the node's CheckUnlock, so an UnlockValue of 2 is met on
        // the third day and shown as 3.
        return Language::GetStringFormat(kTextDaysPlayed, row->UnlockValue + 1);
    case kLevel:
        return Language::GetStringFormat(kTextFeatureOpensAtLevel, row->UnlockValue);
    case kMainStage: {
        const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(row->UnlockValue);
        return stage ? Language::GetString(stage->Name) + Language::GetString(kTextStageCleared) : std::string();
    }
    default:
        return {};
    }
}

void FunctionNoticeComponent::ShowUI(Row<DBConfig::MainMenu> row)
{
    // Stored even when empty, because the click handler reads it at the click. An empty row leaves
    // the entry's look as it was and makes the button ask for nothing.
    m_cfg = row;
    if (row) {
        m_name->SetTextById(row->Name);
        m_desc->SetTextById(row->Des);
        CommonUtils::SetSpriteByConfigPath(m_icon, row->Icon);
        const bool isMet = CheckUnlock(row);
        const bool isTaken = NetMainMenu::sharedInstance().CheckRewardGotState(row->Index);
        SetActive(m_unclock_node, isMet);
        SetActive(m_lock_node, !isMet);
        if (const Row<DBConfig::Item> item = RewardItem(row)) {
            CommonUtils::SetSpriteByConfigPath(m_item_icon, item->Icon);
            const int32_t quality = item->Quality;
            // Multiples of ten keep their own frame and the others use the first of their ten: 30
            // gives 30, and 34 gives 34 - 4 + 1 = 31.
            const int32_t frame = quality % kQualityStep == 0 ? quality : quality - quality % kQualityStep + 1;
            UISprites::SetSprite(m_item_bg, "@Common", "ItemQuality_" + std::to_string(frame));
            m_item_num->SetText(FunctionNoticeCountText(row));
        }
        SetActive(m_got_node, isMet && isTaken);
        m_get_Btn->sceneObject()->SetActive(isMet && !isTaken);
        m_lock_info->sceneObject()->SetActive(!isMet);
        if (!isMet) {
            m_lock_info->SetText(GetLockInfo(row));
        }
    }
    UIExtension::OnClickSet(m_get_Btn, [this] {
        if (m_cfg) {
            NetMainMenu::sharedInstance().RequestGetReward(m_cfg->id);
        }
    });
}

// A tab.

ENGINE_REGISTER(FunctionNoticeMenuComponent)
{
    ENGINE_FIELDS(m_page);
}

Ref<FunctionNoticeMenuComponent> FunctionNoticeMenuComponent::curSelect()
{
    return Service<CurrentTab>().tab;
}

void FunctionNoticeMenuComponent::OnCreate()
{
    m_toggle = GetComponent<Toggle>();
    if (!m_toggle) {
        return;
    }
    UIExtension::OnValueChangeSet(m_toggle, {this, &FunctionNoticeMenuComponent::OnValueChange});
    // A tab that starts on is recorded here, as no change of value may follow to do it.
    if (m_toggle->isOn()) {
        Service<CurrentTab>().tab = this;
    }
}

void FunctionNoticeMenuComponent::OnEnabled()
{
    // Has to come before the red point is bound: it fills m_nodes on first use, and the ids are
    // gathered from them.
    RefreshPage();
    List<int32_t> menuIds;
    for (const Ref<FunctionNoticeNodeComponent>& node : m_nodes) {
        menuIds.Add(node->menuId());
    }
    RedPointSystem::sharedInstance().BindRedPointPara(transform(), CondType::SystemPreviewLabel, SValue::Ctor(menuIds),
                                                      0);
}

// Switching off hides the page but leaves the shared tab alone, so the old tab may go off before
// or after the new one goes on.
void FunctionNoticeMenuComponent::OnValueChange(bool isOn)
{
    m_page->SetActive(isOn);
    if (isOn) {
        Service<CurrentTab>().tab = this;
        RefreshPage();
    }
}

void FunctionNoticeMenuComponent::RefreshPage()
{
    // The nodes are gathered from the page's direct children and then kept. While none is found,
    // the next call searches again.
    if (m_nodes.empty()) {
        for (const Ref<Transform> child : m_page->transform()->children()) {
            if (const Ref<FunctionNoticeNodeComponent> node = child->GetComponent<FunctionNoticeNodeComponent>()) {
                m_nodes.push_back(node);
            }
        }
        if (m_nodes.empty()) {
            return;
        }
    }
    for (const Ref<FunctionNoticeNodeComponent>& node : m_nodes) {
        node->Refresh();
    }
}

// The window.

ENGINE_REGISTER(FunctionNoticeWindow) {}

void FunctionNoticeWindow::OnAfterOpen()
{
    WhileOpen(Sig().MainMenu.MainMenuGetReward.Subscribe(this, &FunctionNoticeWindow::OnGetRewardSuccess));
    ShowUI();
}

void FunctionNoticeWindow::ShowUI()
{
    // Until a tab has recorded itself there is none to redraw.
    if (const Ref<FunctionNoticeMenuComponent> tab = FunctionNoticeMenuComponent::curSelect()) {
        tab->RefreshPage();
    }
}

// The id is not needed, since the whole current page is redrawn and its entries ask NetMainMenu
// again what has been taken.
void FunctionNoticeWindow::OnGetRewardSuccess(int32_t /*menuId*/)
{
    ShowUI();
}

} // namespace TansyGame
