/*
 * Shows an item and lets the player use it, open it as a box, or choose what a chest gives. The
 * base window fills in the item, the count and the buttons; the box window adds the contents of
 * its drop, and the chest window a row for each option. Each row reports its number to the chest
 * window, which adds them all up, and the row reads that total back to find how many it may still
 * take. A use only sends a request, and the ItemUse signal closes the window.
 */
#include "game/ui/growth/ItemUseWindows.h"

#include "engine/core/Text.h"
#include "engine/ui/controls/InputField.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/OptionalDrop.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/growth/Equip.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <charconv>

namespace TansyGame {

namespace {

constexpr int32_t kTextNowhereToGet = 1010282;
constexpr int32_t kTipChooseACount = 3640008;
constexpr int32_t kTipChooseOptions = 3640009;
constexpr int32_t kTypeChoiceChest = 10;

using UIExtension::Show;

} // namespace

ENGINE_REGISTER(ItemUseBaseWindow)
{
    ENGINE_FIELDS(m_Items, m_ItemName, m_OwnNum, m_ItemDes, m_BtnUse, m_UseNode, m_BtnGo);
    // A layout may leave out the count controls, which is why OnBeforeOpen tests the buttons and
    // the input before it wires them.
    type.Field("m_SelectNumNode", &Self::m_SelectNumNode).Optional();
    type.Field("m_BtnLess", &Self::m_BtnLess).Optional();
    type.Field("m_BtnAdd", &Self::m_BtnAdd).Optional();
    type.Field("m_BtnMax", &Self::m_BtnMax).Optional();
    type.Field("m_InputUseCount", &Self::m_InputUseCount).Optional();
}

void ItemUseBaseWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Item.ItemUse.Subscribe(this, [this] { Close(); }));
    m_SelectCount = 1;
    if (m_InputUseCount) {
        m_InputUseCount->SetTextSilently("1");
    }
    m_MainItemCfg = GetArg<Row<DBConfig::Item>>(0);
    const bool isBag = GetArg<bool>(1, false);
    if (!m_MainItemCfg) {
        return;
    }
    const Row<DBConfig::Item> row = m_MainItemCfg;
    m_owned = CommonUtils::GetItemNum(row->id);
    SetItemInfo(row);
    // Has to follow SetItemInfo, which writes the held number less the selected one: with 10 held
    // and 1 selected it writes 9, and this puts 10 back.
    m_OwnNum->SetText(std::to_string(m_owned));
    OnBuyClick();
    UIExtension::OnClickSet(m_BtnGo, [row] {
        if (row->LackJump.Length() == 0) {
            CommonUtils::ShowTips(kTextNowhereToGet);
        } else {
            CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ResGetWayWindow(), row);
        }
    });
    // A choice chest can be used only from the bag, unless its UseType or UseJump allows it
    // anyway. The count is offered only from the bag, and not for an item that jumps to another
    // system.
    Show(m_UseNode, (isBag && row->Type == kTypeChoiceChest) || row->UseType > 0 || row->UseJump > 0);
    Show(m_SelectNumNode, isBag && row->UseType > 0 && row->UseJump < 1);
    if (m_BtnLess) {
        UIExtension::OnClickSet(m_BtnLess, [this] {
            if (m_SelectCount > 1) {
                SetCount(m_SelectCount - 1);
            }
        });
    }
    if (m_BtnAdd) {
        UIExtension::OnClickSet(m_BtnAdd, [this] {
            if (m_SelectCount < m_owned) {
                SetCount(m_SelectCount + 1);
            }
        });
    }
    if (m_BtnMax) {
        UIExtension::OnClickSet(m_BtnMax, [this] { SetCount(m_owned); });
    }
    if (m_InputUseCount) {
        // Cleared first, because the window can be opened again and the handlers would add up.
        m_InputUseCount->onValueChanged.Clear();
        m_InputUseCount->onValueChanged.Add(this, [this](const std::string& text) { OnCountTyped(text); });
    }
}

void ItemUseBaseWindow::SetCount(int32_t count)
{
    m_SelectCount = count;
    if (m_InputUseCount) {
        m_InputUseCount->SetTextSilently(std::to_string(m_SelectCount));
    }
}

// The whole text must be a number, so "12a" or an empty text brings the former count back. With
// 120 owned, 300 becomes 120 and -5 becomes 0. The text is written back silently so that this
// handler is not called again.
void ItemUseBaseWindow::OnCountTyped(const std::string& text)
{
    // Letters and numbers too large for a count leave the count as it was.
    int64_t typed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
    if (error == std::errc() && end == text.data() + text.size()) {
        m_SelectCount = static_cast<int32_t>(std::clamp<int64_t>(typed, 0, m_owned));
    }
    m_InputUseCount->SetTextSilently(std::to_string(m_SelectCount));
}

void ItemUseBaseWindow::SetItemInfo(Row<DBConfig::Item> row)
{
    // An item that is also equipment is shown as a temporary piece of level 1, made only for the
    // display.
    if (DBConfig::Equip::Get(row->id)) {
        auto piece = Engine::MakeShared<Msg::Equip>();
        piece->m_cfgId = row->id;
        piece->m_level = 1;
        m_Items->SetEquip(piece, false);
    } else {
        m_Items->SetData(row->id, 0, false);
    }
    if (const Ref<Button> cell = m_Items->GetComponent<Button>()) {
        UIExtension::OnClickSet(cell, [row] { CommonUtils::ShowItemInfo(row, false); });
    }
    m_ItemName->SetTextById(row->Name);
    m_ItemDes->SetTextById(row->Des);
    m_OwnNum->SetText(std::to_string(CommonUtils::GetItemNum(row->id) - m_SelectCount));
}

void ItemUseBaseWindow::OnBuyClick()
{
    const Row<DBConfig::Item> row = m_MainItemCfg;
    UIExtension::OnClickSet(m_BtnUse, [this, row] {
        // A jump comes before a use. The count can be 0 here, since typing allows it although the
        // less button stops at 1, and then only a tip is shown.
        if (row->UseJump > 0) {
            CommonUtils::JumpToSystem(row->UseJump);
        } else if (m_SelectCount > 0) {
            NetItem::sharedInstance().RequestUseItem(row->id, m_SelectCount);
        } else {
            CommonUtils::ShowTips(kTipChooseACount);
        }
    });
}

ENGINE_REGISTER(ItemBoxUseWindow)
{
    ENGINE_FIELDS(m_ItemList);
}

void ItemBoxUseWindow::OnBeforeOpen()
{
    ItemUseBaseWindow::OnBeforeOpen();
    // UseValue[0] is the drop whose items are listed. For an item of another use type, or without
    // a value, the list is not filled.
    if (!m_MainItemCfg || m_MainItemCfg->UseType != CommonUtils::kUseTypeBox || m_MainItemCfg->UseValue.Length() == 0) {
        return;
    }
    const List<Shared<Msg::Item>> contents = DBConfig::Drop::GetDropItems(m_MainItemCfg->UseValue[0]);
    m_ItemList->SetListData(contents.Count(), [contents](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<EquipItem>()->SetItem(contents[i]);
    });
}

// Choice chests.

ENGINE_REGISTER(SelectMoreItemWindow)
{
    ENGINE_FIELDS(m_ItemList);
}

void SelectMoreItemWindow::OnBeforeOpen()
{
    ItemUseBaseWindow::OnBeforeOpen();
    // The base window has just set the count to 1, but a chest starts with nothing chosen, and the
    // rows take their limit from this total.
    m_SelectCount = 0;
    m_SelectedItemNums.Clear();
    const Row<DBConfig::Item> row = m_MainItemCfg;
    if (!row) {
        OrvenKit::ULogFile::sharedInstance().LogError("道具详情界面没得道具配置");
        Close();
        return;
    }
    if (row->Type != kTypeChoiceChest || row->UseValue.Length() == 0 || row->UseValue[0] == 0) {
        Close();
        return;
    }
    SetOptionContent(row);
}

void SelectMoreItemWindow::SetOptionContent(Row<DBConfig::Item> itemCfg)
{
    GetOptionList(itemCfg->UseValue[0]);
    const int32_t box = itemCfg->id;
    const Ref<SelectMoreItemWindow> self = this;
    m_ItemList->SetListData(static_cast<int32_t>(m_List.size()), [this, box, self](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<ItemSelectItemComponent>()->SetItemData(m_List.at(static_cast<size_t>(i)), box, self);
    });
}

void SelectMoreItemWindow::GetOptionList(int32_t optionGroup)
{
    m_List.clear();
    for (const Row<DBConfig::OptionalDrop> option : DBConfig::OptionalDrop::All()) {
        if (option->Group == optionGroup) {
            m_List.push_back(option);
        }
    }
}

// Replaces the option's number and adds up all options again: 2 of one and 3 of another make 5,
// and setting the first to 0 leaves 3. The sum is taken in 64 bits and capped, so it cannot
// overflow. SetItemInfo then shows the boxes left.
void SelectMoreItemWindow::SelectItemNum(int32_t id, int32_t num)
{
    m_SelectedItemNums.Set(id, num);
    int64_t total = 0;
    for (const auto& [option, count] : m_SelectedItemNums) {
        total += count;
    }
    m_SelectCount = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    if (m_MainItemCfg) {
        SetItemInfo(m_MainItemCfg);
    }
}

OrvenKit::List<Shared<Msg::ItemSelect>> SelectMoreItemWindow::GetSelectItem() const
{
    OrvenKit::List<Shared<Msg::ItemSelect>> picks;
    for (const auto& [option, count] : m_SelectedItemNums) {
        // Options set back to 0 stay in the map but are not sent.
        if (count >= 1) {
            auto pick = Engine::MakeShared<Msg::ItemSelect>();
            pick->m_optionalCfgId = option;
            pick->m_num = count;
            picks.Add(pick);
        }
    }
    return picks;
}

void SelectMoreItemWindow::OnBuyClick()
{
    UIExtension::OnClickSet(m_BtnUse, [this] {
        if (!m_MainItemCfg) {
            return;
        }
        const OrvenKit::List<Shared<Msg::ItemSelect>> picks = GetSelectItem();
        if (picks.Count() == 0) {
            CommonUtils::ShowTips(kTipChooseOptions);
            return;
        }
        NetItem::sharedInstance().RequestSelectItem(m_MainItemCfg->id, picks);
    });
}

ENGINE_REGISTER(ItemSelectItemComponent)
{
    ENGINE_FIELDS(m_Item, m_ItemName, m_OwnNum, m_BtnLess, m_BtnAdd, m_BtnLess10, m_BtnAdd10, m_BtnMax);
    ENGINE_OPTIONAL_FIELDS(m_InputFieldSelectCount);
}

void ItemSelectItemComponent::SetSelectedNum(int32_t value)
{
    m_SelectedNum = value;
    // A new row has no window yet when SetItemData first resets it.
    if (m_Window) {
        m_Window->SelectItemNum(m_ItemId, value);
    }
    if (m_InputFieldSelectCount && m_InputFieldSelectCount->text() != std::to_string(value)) {
        m_InputFieldSelectCount->SetTextSilently(std::to_string(value));
    }
}

// The highest number this row may take: the boxes held now, less those the other rows have taken.
// With 10 boxes, 3 here and a total of 5, the others have 2 and this row may go up to 8.
int32_t ItemSelectItemComponent::Most() const
{
    const int32_t others = m_Window ? m_Window->GetSelectNum() - m_SelectedNum : 0;
    // Boxes spent since the picks were made would otherwise let Max and +10 choose fewer than none.
    return std::max(0, CommonUtils::GetItemNum(m_mainItemId) - others);
}

void ItemSelectItemComponent::SetItemData(Row<DBConfig::OptionalDrop> cfg, int32_t mainItemId,
                                          Ref<SelectMoreItemWindow> window)
{
    // A reused row first tells its former window that its former option has none.
    SetSelectedNum(0);
    m_Window = window;
    m_ItemId = cfg->id;
    m_mainItemId = mainItemId;
    m_Item->SetData(cfg->ObjectId, cfg->ObjectNum, true);
    m_ItemName->SetText(CommonUtils::GetItemName(cfg->ObjectId));
    m_OwnNum->SetText(std::to_string(CommonUtils::GetItemNum(cfg->ObjectId)));
    UIExtension::OnClickSet(m_BtnLess, [this] {
        if (m_SelectedNum > 0) {
            SetSelectedNum(m_SelectedNum - 1);
        }
    });
    UIExtension::OnClickSet(m_BtnAdd, [this] {
        if (m_SelectedNum < Most()) {
            SetSelectedNum(m_SelectedNum + 1);
        }
    });
    UIExtension::OnClickSet(m_BtnLess10, [this] { SetSelectedNum(std::max(0, m_SelectedNum - 10)); });
    // With 3 chosen and 8 allowed, this gives 8 and not 13. If the limit has fallen below the
    // present number, the number goes down to it.
    UIExtension::OnClickSet(m_BtnAdd10, [this] { SetSelectedNum(std::min(m_SelectedNum + 10, Most())); });
    UIExtension::OnClickSet(m_BtnMax, [this] { SetSelectedNum(Most()); });
    if (m_InputFieldSelectCount) {
        // Rows are reused, so the former handler is removed before a new one is added.
        m_InputFieldSelectCount->onValueChanged.Clear();
        m_InputFieldSelectCount->onValueChanged.Add(this, [this](const std::string& text) { OnCountTyped(text); });
    }
}

// An emptied field stays empty and the former number still counts. A negative number becomes 0 and
// one above Most() is cut to it, so 50 with 8 allowed gives 8. The cut is made in 64 bits, before
// the value is narrowed.
void ItemSelectItemComponent::OnCountTyped(const std::string& text)
{
    // Text that is no whole number, or too large for one, is left as it is.
    int64_t typed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
    if (error != std::errc() || end != text.data() + text.size() || typed == m_SelectedNum) {
        return;
    }
    SetSelectedNum(typed < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(typed, Most())));
}

} // namespace TansyGame
