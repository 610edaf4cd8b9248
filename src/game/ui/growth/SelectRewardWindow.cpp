/*
 * Lets the player pick one option for each position of a pack, keeping the picks in
 * m_SelectedIndex until Confirm hands them to NetShop. The upper list shows the positions and the
 * lower one the options of the current position, which GetItems loads into m_Items. Choosing a
 * position reloads the options and redraws both lists, while choosing an option stores its id and
 * redraws only the upper one. Positions are counted without the pack's empty columns, so ColumnOf
 * translates whenever picks are read from or given to the shop.
 */
#include "game/ui/growth/SelectRewardWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/lobby/NetShop.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/OptionalDrop.h"
#include "game/tables/OptionalItem.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"

#include <algorithm>
#include <array>

namespace TansyGame {

namespace {

constexpr int32_t kTextChooseOne = 1000777;

// An id of 0 stands for no choice yet and gives null without a table lookup.
Row<DBConfig::OptionalDrop> Option(int32_t id)
{
    return id > 0 ? DBConfig::OptionalDrop::Get(id) : nullptr;
}

} // namespace

ENGINE_REGISTER(SelectRewardWindow)
{
    ENGINE_FIELDS(m_BtnOk, m_SelectItemList, m_ItemList, m_ItemDesc);
}

std::vector<int32_t> SelectRewardWindow::PositionGroups(const DBConfig::OptionalItem& cfg)
{
    // A pack with only its second column filled has one position, of that column's group.
    std::vector<int32_t> groups;
    for (const int32_t group : {cfg.OptionalDrop1, cfg.OptionalDrop2}) {
        if (group > 0) {
            groups.push_back(group);
        }
    }
    return groups;
}

void SelectRewardWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_BtnOk, {this, &SelectRewardWindow::Confirm});
}

void SelectRewardWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    m_CurSelectPos = 0;
    m_OptionalItemCfg = GetArg<Row<DBConfig::OptionalItem>>(0);
    if (!m_OptionalItemCfg) {
        return;
    }
    // SetSelectItemNum comes first because it sizes the picks the other steps read. SetItemList
    // comes last because it draws m_Items, which RefreshSelectItem loads again on its way.
    SetSelectItemNum();
    GetItems(0);
    RefreshSelectItem();
    SetItemList();
}

void SelectRewardWindow::SetSelectItemNum()
{
    // Each position starts at 0, not chosen, which is also what remains when the shop holds no
    // earlier choice for this pack.
    m_SelectedIndex.assign(PositionGroups(*m_OptionalItemCfg).size(), 0);
    const OptionalItemSelectData* stored = NetShop::sharedInstance().GetOptionalItemSelectInfo(m_OptionalItemCfg->id);
    if (!stored) {
        return;
    }
    for (size_t position = 0; position < m_SelectedIndex.size(); ++position) {
        const int32_t pick = ColumnOf(position) == 0 ? stored->optional1Drop : stored->optional2Drop;
        if (pick > 0) {
            m_SelectedIndex[position] = pick;
        }
    }
}

size_t SelectRewardWindow::ColumnOf(size_t position) const
{
    // The picks are kept by the pack's columns, as the pack's contents, its buy button and the server read them.
    return m_OptionalItemCfg->OptionalDrop1 > 0 ? position : position + 1;
}

void SelectRewardWindow::GetItems(int32_t index)
{
    // Clearing comes before the range check, so a pack without positions ends with an empty list
    // and not with the options loaded before.
    m_Items.clear();
    const std::vector<int32_t> groups = PositionGroups(*m_OptionalItemCfg);
    if (index < 0 || index >= static_cast<int32_t>(groups.size())) {
        return;
    }
    for (const Row<DBConfig::OptionalDrop>& row : DBConfig::OptionalDrop::All()) {
        if (row->Group == groups[static_cast<size_t>(index)]) {
            m_Items.push_back(row);
        }
    }
}

bool SelectRewardWindow::IsSelected(int32_t selectId) const
{
    return std::find(m_SelectedIndex.begin(), m_SelectedIndex.end(), selectId) != m_SelectedIndex.end();
}

// Makes a position current, loads its options and shows the description of its pick, or a prompt
// to choose when it has none. It draws neither list; that is left to the caller.
void SelectRewardWindow::OnClickSelectItemPos(int32_t index)
{
    m_CurSelectPos = index;
    GetItems(index);
    // For a pack without positions, index 0 is already out of range, and the prompt is shown.
    const Row<DBConfig::OptionalDrop> chosen = index < static_cast<int32_t>(m_SelectedIndex.size())
                                                   ? Option(m_SelectedIndex[static_cast<size_t>(index)])
                                                   : nullptr;
    if (chosen) {
        SelectedItem(*chosen);
    } else {
        m_ItemDesc->SetTextById(kTextChooseOne);
    }
}

void SelectRewardWindow::SelectedItem(const DBConfig::OptionalDrop& item)
{
    // Only the description changes here. An option whose item has no row leaves the previous text
    // standing.
    if (const Row<DBConfig::Item> row = DBConfig::Item::Get(item.ObjectId)) {
        m_ItemDesc->SetText(DBConfig::Language::GetString(row->Des));
    }
}

void SelectRewardWindow::RefreshSelectItem()
{
    m_SelectItemList->SetListData(
        static_cast<int32_t>(m_SelectedIndex.size()), [this](int32_t idx, Ref<Transform> cell) {
            cell->Find("Select")->sceneObject()->SetActive(idx == m_CurSelectPos);
            // The position is made current before the redraw, since the cells compare their index
            // with m_CurSelectPos. SetItemList must follow, because RefreshSelectItem reloads the
            // options without drawing them.
            UIExtension::OnClickSet(cell->GetComponent<Button>(), [this, idx] {
                OnClickSelectItemPos(idx);
                RefreshSelectItem();
                SetItemList();
            });
            const Row<DBConfig::OptionalDrop> chosen = Option(m_SelectedIndex.at(static_cast<size_t>(idx)));
            // The empty sign and the item are never shown together: the cell has one or the other,
            // depending on whether the position has a pick.
            cell->Find("Null")->sceneObject()->SetActive(!chosen);
            const Ref<Transform> item = cell->Find("item");
            item->sceneObject()->SetActive(static_cast<bool>(chosen));
            if (chosen) {
                item->GetComponent<EquipItem>()->SetData(chosen->ObjectId, chosen->ObjectNum, true);
            }
        });
    OnClickSelectItemPos(m_CurSelectPos);
}

void SelectRewardWindow::SetItemList()
{
    m_ItemList->SetListData(static_cast<int32_t>(m_Items.size()), [this](int32_t index, Ref<Transform> cell) {
        const Row<DBConfig::OptionalDrop> option = m_Items.at(static_cast<size_t>(index));
        cell->GetComponent<EquipItem>()->SetData(option->ObjectId, option->ObjectNum, true);
        cell->Find("Select")->sceneObject()->SetActive(IsSelected(option->id));
        // The handler keeps the row itself, because m_Items is refilled by later refreshes. The
        // pick is stored before RefreshSelectItem, which reads it to draw the position's cell.
        UIExtension::OnClickSet(cell->GetComponent<Button>(), [this, option, index] {
            if (m_CurSelectPos < static_cast<int32_t>(m_SelectedIndex.size())) {
                m_SelectedIndex[static_cast<size_t>(m_CurSelectPos)] = option->id;
            }
            SelectedItem(*option);
            SetSelectItem(index);
            RefreshSelectItem();
        });
    });
}

// Moves the mark to the clicked option without filling the list again. It relies on the children
// of the list standing in the order of the options.
void SelectRewardWindow::SetSelectItem(int32_t index)
{
    for (int32_t i = 0; i < m_ItemList->transform()->childCount(); ++i) {
        const Ref<Transform> cell = m_ItemList->transform()->child(i);
        if (const Ref<Transform> mark = cell->Find("Select")) {
            mark->sceneObject()->SetActive(i == index);
        }
    }
}

void SelectRewardWindow::Confirm()
{
    if (m_OptionalItemCfg) {
        // Both picks start at 0, so a column without a position or without a choice is passed on
        // as 0. For a pack with columns 0 and 7 and option 31 chosen, the shop gets 0 and 31.
        std::array<int32_t, 2> picks{};
        for (size_t position = 0; position < m_SelectedIndex.size(); ++position) {
            picks.at(ColumnOf(position)) = m_SelectedIndex[position];
        }
        NetShop::sharedInstance().SetOptinalItem(m_OptionalItemCfg->id, picks[0], picks[1]);
    }
    // Raised after the picks are handed over, so that listeners asking the shop find the new
    // choice.
    Sig().Shop.OnOptionalItem.Raise();
    Close();
}

} // namespace TansyGame
