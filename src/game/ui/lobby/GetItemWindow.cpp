/*
 * Shows what the player gained and prepares the flight of its icons to the counters. Once open,
 * the window empties the registry of flight starts, sorts the gains into m_Items and fills the
 * list, where each item cell registers itself as a start. The back button closes the window and
 * opens the icon flight, which depends on those registrations. Closing also checks for system
 * unlocks, and disabling the window turns the guides on.
 */
#include "game/ui/lobby/GetItemWindow.h"

#include "engine/ui/layout/LayoutGroup.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/widgets/EquipItem.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

namespace {

/// Shown, but it does not fly to the bar.
constexpr int32_t kNoFlyItem = 200002;
/// Of the screen's height, what the list may take.
constexpr float kMostOfScreen = 0.64102566F;
/// Reasons of a change that have an effect of their own: equipment mixed, one at a time or all together, and a video
/// watched.
constexpr int32_t kMixReason = 14;
constexpr int32_t kMixAllReason = 34;
constexpr int32_t kAdvertReason = 40;

} // namespace

ENGINE_REGISTER(GetItemWindow)
{
    ENGINE_FIELDS(m_ItemList, m_ScrollViewRect, m_GridLayout, m_Back);
}

// Null entries are dropped here, so the cell callback can dereference what it gets. Items 201,
// null and 101 with equipment 9 and 3 come out as 101, 201, 3, 9: equipment follows the items
// whatever its ids.
std::vector<GetItemWindow::Gained> GetItemWindow::Order(const List<Shared<Msg::Item>>& items,
                                                        const List<Shared<Msg::Equip>>& equips)
{
    std::vector<Shared<Msg::Item>> sortedItems;
    for (const Shared<Msg::Item>& item : items) {
        if (item) {
            sortedItems.push_back(item);
        }
    }
    std::vector<Shared<Msg::Equip>> sortedEquips;
    for (const Shared<Msg::Equip>& equip : equips) {
        if (equip) {
            sortedEquips.push_back(equip);
        }
    }
    // Stable, so entries with the same id keep the order in which they were given.
    std::ranges::stable_sort(sortedItems, {}, [](const Shared<Msg::Item>& item) { return item->m_cfgId; });
    std::ranges::stable_sort(sortedEquips, {}, [](const Shared<Msg::Equip>& equip) { return equip->m_cfgId; });
    std::vector<Gained> ordered(sortedItems.begin(), sortedItems.end());
    ordered.insert(ordered.end(), sortedEquips.begin(), sortedEquips.end());
    return ordered;
}

float GetItemWindow::ViewHeight(int32_t count, int32_t columns, float cellHeight, float spacing, float screenHeight)
{
    // A grid that reports no columns counts as one, which keeps the division below from dividing
    // by zero.
    const int32_t perRow = std::max(columns, 1);
    // Rounds up, so a part-filled row counts in full: 7 cells in 3 columns make (7 + 2) / 3 = 3
    // rows. At 100 a cell and 10 of spacing that is 330, one gap being counted for each row. Ten
    // such rows would be 1100, which a screen 1000 high cuts to about 641.
    const int32_t rows = (count + perRow - 1) / perRow;
    const float height = static_cast<float>(rows) * cellHeight + static_cast<float>(rows) * spacing;
    return std::min(height, kMostOfScreen * screenHeight);
}

void GetItemWindow::OnAwake()
{
    UIExtension::OnClickSet(m_Back, {this, &GetItemWindow::Back});
}

void GetItemWindow::PlayReasonEffect()
{
    const auto reason = GetArg<int32_t>(2);
    // Both mixing reasons share one effect. A reason other than these three leaves the path empty,
    // and nothing is played.
    const std::string_view path = reason == kMixReason || reason == kMixAllReason ? "UI/equip_mix_success"
                                  : reason == kAdvertReason                       ? "UI/watchtv_success"
                                                                                  : "";
    if (!path.empty()) {
        PlayUIEffect(vfxPlayer(), path, transform());
    }
}

// The flight starts from this button alone; OnAfterClose does not open it.
void GetItemWindow::Back()
{
    Close();
    CommonUtils::OpenIconFlyWindow();
}

void GetItemWindow::OnAfterOpen()
{
    PlayReasonEffect();
    // Must come before the list is filled: the cells register while they are being set, and starts
    // left by an earlier window would otherwise fly again.
    IconFlyDataManager::ClearFlyFromCache();
    if (!m_ItemList) {
        return;
    }
    // Kept in a member because the cell callback reads it by index through the window, and cells
    // may still be filled after this method has returned.
    m_Items = Order(GetArg<List<Shared<Msg::Item>>>(0), GetArg<List<Shared<Msg::Equip>>>(1));
    const Ref<CommonList> list = m_ItemList;
    m_ItemList->SetListData(
        static_cast<int32_t>(m_Items.size()),
        [this, list](int32_t i, Ref<Transform> cell) {
            const Ref<EquipItem> view = cell->GetComponent<EquipItem>();
            if (const auto* item = std::get_if<Shared<Msg::Item>>(&m_Items[i])) {
                // Equipment has no such step, so only items can fly. The registry holds one start
                // for each id, so of two cells with the same item the one filled later counts.
                if ((*item)->m_cfgId != kNoFlyItem) {
                    IconFlyDataManager::RegisterFlyIconFromItem((*item)->m_cfgId, list->transform()->child(i));
                }
                view->SetData(*item, true);
            } else {
                view->SetData(std::get<Shared<Msg::Equip>>(m_Items[i]), true);
            }
            view->PlayItemAnima();
            PlayUIEffect(vfxPlayer(), "UI/item_get_show", cell);
        },
        true, 0.1F);
    // The height comes from the number of gains, not from the cells present, so it is right even
    // while cells are still appearing. The width is left as it was.
    if (m_ScrollViewRect && m_GridLayout) {
        const float screenHeight = CommonUtils::GetWindowManager()->canvasRect()->rect().height;
        const float height = ViewHeight(static_cast<int32_t>(m_Items.size()), m_GridLayout->childrenPerLine(),
                                        m_GridLayout->cellSize().y, m_GridLayout->spacing().y, screenHeight);
        m_ScrollViewRect->SetSizeDelta({m_ScrollViewRect->sizeDelta().x, height});
    }
}

void GetItemWindow::OnAfterClose()
{
    if (UnlockManager::valid()) {
        UnlockManager::sharedInstance().CheckSystemUnlock();
    }
}

void GetItemWindow::OnDisabled()
{
    // The game may be quitting, with the guides gone before the windows.
    if (GuideSystem::valid()) {
        // Does not look at the former state: the guides are on after this, whoever had turned them
        // off.
        GuideSystem::sharedInstance().SetIsOn(true);
    }
}

} // namespace TansyGame
