/*
 * Fills a two-level view: a row of bag tabs and, under it, the item list of the chosen bag.
 * Opening decides whether tabs are needed, and both the single-bag path and a tab's toggle end in
 * ShowBag, which rebuilds the item list. ShowBag also records the bag in m_CurBagType, so an item
 * change while the window is open redraws that same bag.
 */
#include "game/ui/bag/BagWindow.h"

#include "game/features/player/NetItem.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/economy/ItemBag.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"

#include <algorithm>

namespace TansyGame {

ENGINE_REGISTER(BagWindow)
{
    ENGINE_FIELDS(m_ItemList, m_ItemTypeList, m_ItemTypeListScrollView);
}

void BagWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Item.ItemChange.Subscribe(this, &BagWindow::ShowCurrent));
    const List<Row<DBConfig::ItemBag>>& bags = DBConfig::ItemBag::GetBagList();
    // With no bags both lists stay as they were, and m_CurBagType keeps its earlier value.
    if (bags.Count() == 0) {
        return;
    }
    if (bags.Count() == 1) {
        m_ItemTypeListScrollView->SetActive(false);
        ShowBag(bags[0]->id);
        return;
    }
    m_ItemTypeListScrollView->SetActive(true);
    // A copy of the rows, captured by value, so the cell filler does not depend on the table's
    // list after this method returns.
    const List<Row<DBConfig::ItemBag>> tabs = bags;
    m_ItemTypeList->SetListData(tabs.Count(), [this, tabs](int32_t i, Ref<Transform> cell) {
        const int32_t bag = tabs[i]->id;
        UIExtension::OnValueChangeSet(cell->GetComponent<Toggle>(),
                                      {this,
                                       [this, bag](bool on) {
                                           // Switching tabs also reports the toggle that goes off;
                                           // acting on that would draw the bag being left.
                                           if (on) {
                                               ShowBag(bag);
                                           }
                                       }},
                                      DBConfig::Language::GetString(tabs[i]->Name));
        // Both looks of the tab carry the bag's name.
        if (const Ref<Transform> off = cell->Find("LabelOff")) {
            off->GetComponent<UIText>()->SetText(DBConfig::Language::GetString(tabs[i]->Name));
        }
        RedPointSystem::sharedInstance().BindRedPointPara(cell, CondType::ItemBagTab, SValue::Ctor(bag));
    });
    // This path does not call ShowBag itself: the first bag is drawn through its toggle's handler.
    m_ItemTypeList->SelectIndex(0);
}

void BagWindow::ShowBag(int32_t bagType)
{
    // Stored before the list is built, because ShowCurrent has no other record of the bag on show.
    m_CurBagType = bagType;
    List<Shared<Msg::Item>> owned = NetItem::sharedInstance().GetItemsByType(bagType);
    std::vector<Shared<Msg::Item>> items(owned.begin(), owned.end());
    const auto slot = [](const Shared<Msg::Item>& item) {
        const Row<DBConfig::Item> row = DBConfig::Item::Get(item->m_cfgId);
        // An item whose config row is missing counts as slot 0. Slots 0, 3, 1, 3 come out as 3, 3,
        // 1, 0.
        return row ? row->Slot : 0;
    };
    // Higher slots first; equal ones keep the manager's order.
    std::ranges::stable_sort(items, [&slot](const auto& a, const auto& b) { return slot(a) > slot(b); });
    // The filler owns the sorted vector, so indexes keep matching their items until the next
    // ShowBag replaces it.
    m_ItemList->SetListData<EquipItem>(static_cast<int32_t>(items.size()), [items](int32_t i, EquipItem& cell) {
        // A tap opens the item's own window from the bag, where it can be used.
        cell.SetBagData(items[i]);
        RedPointSystem::sharedInstance().BindRedPointPara(cell.transform(), CondType::ItemUse,
                                                          SValue::Ctor(items[i]->m_cfgId));
    });
}

} // namespace TansyGame
