/*
 * Shows two items and a count from the window's arguments and runs the action that belongs to the
 * button pressed. Both buttons go through Answer, which closes the window before it calls the
 * action, so the action finds the window already closing or closed.
 */
#include "game/ui/growth/ItemChangeConfirmWindow.h"

#include "game/messages/ItemMessages.h"
#include "game/tables/Item.h"
#include "game/ui/UI.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextExchange = 1000350;
// Positions among the window's arguments, after the two items at 0 and 1 and the count at 2.
constexpr int32_t kYesAction = 3;
constexpr int32_t kNoAction = 4;

void ShowItem(const Ref<Transform>& node, const Shared<Msg::Item>& item)
{
    const Row<DBConfig::Item> row = item ? DBConfig::Item::Get(item->m_cfgId) : nullptr;
    if (!row) {
        return;
    }
    CommonUtils::SetSpriteByConfigPath(node->Find("icon")->GetComponent<Image>(), row->Icon);
    node->Find("num")->GetComponent<UIText>()->SetText(std::to_string(item->m_num));
}

} // namespace

ENGINE_REGISTER(ItemChangeConfirmWindow)
{
    ENGINE_FIELDS(m_TipsContent, m_BtnYes, m_BtnNo, m_ItemFrom, m_ItemTo);
}

void ItemChangeConfirmWindow::OnBeforeOpen()
{
    m_TipsContent->SetText(DBConfig::Language::GetStringFormat(kTextExchange, GetArg<int32_t>(2)));
    ShowItem(m_ItemFrom, GetArg<Shared<Msg::Item>>(0));
    ShowItem(m_ItemTo, GetArg<Shared<Msg::Item>>(1));
    UIExtension::OnClickSet(m_BtnYes, [this] { Answer(kYesAction); });
    UIExtension::OnClickSet(m_BtnNo, [this] { Answer(kNoAction); });
}

void ItemChangeConfirmWindow::Answer(int32_t argument)
{
    // A press that comes after the window has closed must not run an action a second time.
    if (!IsOpen()) {
        return;
    }
    // Read before closing, which lets the arguments go.
    const Delegate<> action = GetArg<Delegate<>>(argument);
    Close();
    if (action) {
        action();
    }
}

} // namespace TansyGame
