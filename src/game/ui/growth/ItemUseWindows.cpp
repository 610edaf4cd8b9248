#include "game/ui/growth/ItemUseWindows.h"

#include "engine/core/Text.h"
#include "engine/ui/controls/InputField.h"
#include "game/features/player/NetItem.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/growth/Equip.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"

#include <algorithm>
#include <charconv>

namespace TansyGame {

namespace {

constexpr int32_t kTextNowhereToGet = 1010282;
constexpr int32_t kTypeChoiceChest = 10;
constexpr int32_t kUseTypeBox = 3;

void Show(const Ref<SceneObject>& node, bool isShown)
{
    if (node) {
        node->SetActive(isShown);
    }
}

} // namespace

ENGINE_REGISTER(ItemUseBaseWindow)
{
    ENGINE_FIELDS(m_Items, m_ItemName, m_OwnNum, m_ItemDes, m_BtnUse, m_UseNode, m_BtnClose, m_BtnGo);
    type.Field("m_SelectNumNode", &Self::m_SelectNumNode).Optional();
    type.Field("m_BtnLess", &Self::m_BtnLess).Optional();
    type.Field("m_BtnAdd", &Self::m_BtnAdd).Optional();
    type.Field("m_BtnMax", &Self::m_BtnMax).Optional();
    type.Field("m_InputUseCount", &Self::m_InputUseCount).Optional();
}

void ItemUseBaseWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnClose, {this, &UIWindow::Close});
}

void ItemUseBaseWindow::OnBeforeOpen()
{
    m_itemUse = Sig().Item.ItemUse.Subscribe(this, [this] { Close(); });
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
    m_OwnNum->SetText(std::to_string(m_owned));
    OnBuyClick();
    UIExtension::OnClickSet(m_BtnGo, [row] {
        if (row->LackJump.Length() == 0) {
            CommonUtils::ShowTips(kTextNowhereToGet);
        } else {
            CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ResGetWayWindow(), row);
        }
    });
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
        m_InputUseCount->onValueChanged.Clear();
        m_InputUseCount->onValueChanged.Add(this, [this](const std::string& text) { OnCountTyped(text); });
    }
}

void ItemUseBaseWindow::OnAfterClose()
{
    m_itemUse.Reset();
}

void ItemUseBaseWindow::SetCount(int32_t count)
{
    m_SelectCount = count;
    if (m_InputUseCount) {
        m_InputUseCount->SetTextSilently(std::to_string(m_SelectCount));
    }
}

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
        if (row->UseJump > 0) {
            CommonUtils::JumpToSystem(row->UseJump);
        } else if (m_SelectCount > 0) {
            NetItem::sharedInstance().RequestUseItem(row->id, m_SelectCount);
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
    if (!m_MainItemCfg || m_MainItemCfg->UseType != kUseTypeBox || m_MainItemCfg->UseValue.Length() == 0) {
        return;
    }
    const List<Shared<Msg::Item>> contents = DBConfig::Drop::GetDropItems(m_MainItemCfg->UseValue[0]);
    m_ItemList->SetListData(contents.Count(), [contents](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<EquipItem>()->SetItem(contents[i]);
    });
}

} // namespace TansyGame
