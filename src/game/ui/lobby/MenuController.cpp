/*
 * Fills one bar of the lobby with menu buttons and keeps it laid out. The MainMenu table is
 * filtered by the bar's bit in ShowButton, by its collapsed state, which the unlock manager holds,
 * and by whether a tap would open a window; the remaining rows then reuse or create a button each.
 * Whether a button is visible is not decided here but in its SetLockState, whose signal brings the
 * bar back to lay itself out again. Buttons are added and rebound as the bar opens and collapses,
 * and are let go at teardown.
 */
#include "game/ui/lobby/MenuController.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/Layout.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/guides/UnlockManager.h"
#include "game/signals/MainMenuSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ActivityGacha.h"
#include "game/tables/Gacha.h"
#include "game/tables/MainMenu.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/PresentationComponents.h"
#include "game/ui/widgets/shop/GachaItem.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <algorithm>

namespace TansyGame {

ENGINE_REGISTER(MenuController)
{
    ENGINE_FIELDS(m_MeunPrefab, m_MenuType, m_BtnHideMenu, m_Up, m_Down, m_IsShowSpecial);
    ENGINE_OPTIONAL_FIELDS(m_FitIntoParent);
}

void MenuController::OnCreate()
{
    for (const Ref<Transform> child : transform()->children()) {
        // Buttons already placed under the bar are taken over and stay hidden until their lock
        // state is set; LoadMenu later finds them by id instead of creating a second one.
        if (const Ref<MenuComponent> menu = child->GetComponent<MenuComponent>()) {
            child->sceneObject()->SetActive(false);
            m_MenuObjs.push_back(menu);
        }
    }
    if (m_BtnHideMenu) {
        UIExtension::OnClickSet(m_BtnHideMenu, {this, &MenuController::OnClickMenuHide});
    }
    // True is the value OnClickMenuHide passes for a collapsed bar, so the bar starts out
    // collapsed.
    UnlockManager::sharedInstance().SetMenuShowAllByType(static_cast<int32_t>(m_MenuType), true);
    WhileAlive(Sig().MainMenu.UnlockMenu.Subscribe(this, &MenuController::RelayoutMenuList));
}

void MenuController::OnEnabled()
{
    SetMenus();
    SetDropDownState(UnlockManager::sharedInstance().IsMenuHideByType(static_cast<int32_t>(m_MenuType)));
}

// Shrinks the bar evenly to fit its parent and never enlarges it past 1. A bar of 1200 by 200 in a
// room of 900 by 300 gets 0.75 from its width, and its height already fits. Starting from 1 on
// every frame lets it grow back when there is room again.
void MenuController::OnLateFrame()
{
    if (!m_FitIntoParent) {
        return;
    }
    const Ref<RectTransform> bar = GetComponent<RectTransform>();
    const Ref<Transform> parent = transform()->parent();
    const Ref<RectTransform> room = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!bar || !room) {
        return;
    }
    const Vector2 needed = bar->rect().size();
    const Vector2 available = room->rect().size();
    float scale = 1;
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (needed[axis] > available[axis] && needed[axis] > 0) {
            scale = std::min(scale, available[axis] / needed[axis]);
        }
    }
    // Written only on a change, so a bar that fits is not touched on every frame.
    if (bar->localScale().x != scale) {
        bar->SetLocalScale({scale, scale, 1});
    }
}

void MenuController::OnTeardown()
{
    // The pool holds just the buttons loaded from a file of their own, which must go back through
    // the loader; clones of the shared prefab are not in it.
    for (auto& [id, special] : m_PoolObjs) {
        PrefabLoader::Unload(special);
    }
    m_PoolObjs.clear();
    if (UnlockManager::valid()) {
        for (const Ref<MenuComponent>& menu : m_MenuObjs) {
            // Entries of the list may have died with their objects, and a button without an id was
            // never registered.
            if (menu && menu->GetMenuId() > 0) {
                UnlockManager::sharedInstance().RemoveUnlockSystem(menu->GetMenuId());
            }
        }
    }
    m_MenuObjs.clear();
}

namespace {

/// Whether a tap on the row's button opens a window. A feature whose window is not in the game yet gets no button,
/// rather than one that does nothing.
bool OpensAWindow(const Row<DBConfig::MainMenu>& row)
{
    const auto opens = [](const Ref<WindowID>& id) { return id && id->HasTemplate(); };
    switch (row->SpCond) {
    case kSpGuild:
        // Both are needed, because the tap picks one or the other by whether the player has a
        // guild.
        return opens(WindowIDsStatic::GuildMainWindow()) && opens(WindowIDsStatic::GuildCreateWindow());
    case kSpCompetition:
        // The sign-up window is what a player who has not joined gets; the window for one who has
        // is named by the competition's row and is not tested here.
        return opens(WindowIDsStatic::CompetitionSignUpWindow());
    default:
        return !row->WindowName.empty() && opens(WindowIDsStaticCache::GetID(row->WindowName));
    }
}

} // namespace

std::vector<Row<DBConfig::MainMenu>> MenuController::GetMenusByType() const
{
    const UnlockManager& unlocks = UnlockManager::sharedInstance();
    const int32_t type = static_cast<int32_t>(m_MenuType);
    const bool collapsed = unlocks.IsMenuHideByType(type);
    std::vector<Row<DBConfig::MainMenu>> rows;
    for (const Row<DBConfig::MainMenu>& row : DBConfig::MainMenu::All()) {
        // ShowButton is a set of bits, so one row can serve several bars: 12 is 4 + 8, Left and
        // Right. A collapsed bar keeps only rows with a non-zero IfScale.
        if ((row->ShowButton & type) == 0 || (collapsed && row->IfScale == 0)) {
            continue;
        }
        if (row->SpCond == kSpActivity && !NetActivityManager::sharedInstance().CheckActivityIsActive(row->SpValue)) {
            continue;
        }
        if (!OpensAWindow(row)) {
            continue;
        }
        rows.push_back(row);
    }
    // Highest Order first, and rows of equal Order keep the table's order: 10, 30, 10 becomes 30,
    // 10, 10.
    std::ranges::stable_sort(rows, std::ranges::greater{},
                             [](const Row<DBConfig::MainMenu>& row) { return row->Order; });
    return rows;
}

void MenuController::SetMenus()
{
    const std::vector<Row<DBConfig::MainMenu>> rows = GetMenusByType();
    if (m_MenuType == MenuType::Gacha) {
        SetGachaMenus(rows);
        return;
    }
    // Only adds: a button whose row no longer passes the filter stays in m_MenuObjs, and its own
    // SetLockState hides it.
    for (const Row<DBConfig::MainMenu>& row : rows) {
        LoadMenu(row);
    }
}

Ref<MenuComponent> MenuController::LoadMenu(Row<DBConfig::MainMenu> row)
{
    // Makes repeated calls harmless, as SetMenus runs twice whenever the bar is enabled.
    for (const Ref<MenuComponent>& menu : m_MenuObjs) {
        if (menu && menu->GetMenuId() == row->id) {
            return menu;
        }
    }
    Ref<Transform> button;
    // The row's own prefab is used only where the bar allows special buttons and the row names
    // one; otherwise the shared prefab is cloned. The clone stays inactive until its lock state is
    // known.
    if (!m_IsShowSpecial || row->ButtonRes.empty()) {
        if (m_MeunPrefab) {
            button = m_MeunPrefab->sceneObject()->CloneUnder(nullptr)->transform();
            button->sceneObject()->SetActive(false);
        }
    } else if (const auto pooled = m_PoolObjs.find(row->id); pooled != m_PoolObjs.end() && pooled->second) {
        button = pooled->second;
    } else {
        button = PrefabLoader::LoadModelFromFile(row->ButtonRes, AssetLoadOption::InstantiatePrefab,
                                                 AssetLoadFlag::StrongReferences, 0)
                     .transform();
        if (button) {
            m_PoolObjs[row->id] = button;
        }
    }
    if (!button) {
        ULogFile::sharedInstance().LogError("菜单按钮没得预制体,id: " + std::to_string(row->id));
        return nullptr;
    }
    Ref<MenuComponent> menu = button->GetComponent<MenuComponent>();
    // A prefab without the component gets a bare one, whose icon, name and button references are
    // empty; MenuComponent tests for those before use.
    if (!menu) {
        menu = button->sceneObject()->AddComponent<MenuComponent>();
    }
    button->SetParent(transform(), KeepWorld::No);
    button->SetLocalScale({1, 1, 1});
    menu->SetMenuId(row->id);
    m_MenuObjs.push_back(menu);
    if (m_MenuType == MenuType::Flotage) {
        if (const Ref<FloatageMenu> floating = button->GetComponent<FloatageMenu>()) {
            floating->StartAnima();
        }
    }
    return menu;
}

namespace {

/// The first pool of the activity, in table order, that names a gacha of its own is shown on the button.
void ShowActivityGacha(const Ref<MenuComponent>& menu, int32_t activityId)
{
    // Inactive objects are included because a new button may still be switched off at this point.
    const Ref<GachaItem> display = menu->sceneObject()->GetComponentInChildren<GachaItem>(Engine::Inactive::Include);
    if (!display) {
        return;
    }
    for (const int32_t id : DBConfig::ActivityGacha::GetKeys()) {
        const Row<DBConfig::ActivityGacha> pool = DBConfig::ActivityGacha::Get(id);
        if (pool->ActivityId != activityId) {
            continue;
        }
        if (const Row<DBConfig::Gacha> gacha = DBConfig::Gacha::Get(pool->GachaId)) {
            display->SetData(gacha, activityId);
            return;
        }
    }
}

} // namespace

void MenuController::SetGachaMenus(const std::vector<Row<DBConfig::MainMenu>>& rows)
{
    for (const Row<DBConfig::MainMenu>& row : rows) {
        if (const Ref<MenuComponent> menu = LoadMenu(row)) {
            ShowActivityGacha(menu, row->SpValue);
            menu->sceneObject()->SetName(std::to_string(row->id));
        }
    }
}

void MenuController::SetDropDownState(bool isHide)
{
    if (!m_BtnHideMenu) {
        return;
    }
    const Ref<Transform> hideButton = m_BtnHideMenu->transform();
    if (hideButton->childCount() > 0) {
        hideButton->child(0)->SetLocalEulerAngles(isHide ? m_Down : m_Up);
    }
    if (const Ref<Transform> redPoint = hideButton->Find("RedPoint")) {
        redPoint->sceneObject()->SetActive(isHide);
    }
    SetMenus();
    // Binding a button can raise signals, so the loop runs over a copy that a change to m_MenuObjs
    // cannot disturb. Binding again makes each button judge its place by the new collapsed state.
    for (const Ref<MenuComponent>& menu : std::vector(m_MenuObjs)) {
        if (menu) {
            menu->SetMenuId(menu->GetMenuId());
        }
    }
    RelayoutMenuList();
}

void MenuController::OnClickMenuHide()
{
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    const int32_t type = static_cast<int32_t>(m_MenuType);
    const bool isHide = !unlocks.IsMenuHideByType(type);
    // Must be stored before SetDropDownState, whose SetMenus reads it back from the manager to
    // choose the rows.
    unlocks.SetMenuShowAllByType(type, isHide);
    SetDropDownState(isHide);
}

// Runs for a lock change on any bar, not just this one. The bar comes first, so that the parent is
// laid out with the bar's new size.
void MenuController::RelayoutMenuList()
{
    Layout::RebuildNow(transform());
    if (const Ref<Transform> parent = transform()->parent()) {
        Layout::RebuildNow(parent);
    }
}

} // namespace TansyGame
