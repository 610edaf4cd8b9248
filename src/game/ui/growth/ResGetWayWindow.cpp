/*
 * Fills the window once per opening, in one of two forms chosen by the count needed: a plain
 * description of the item, or a message saying how many are missing. The item cell and the list of
 * places to get it are filled the same way in both forms.
 */
#include "game/ui/growth/ResGetWayWindow.h"

#include "engine/scene/Transform.h"
#include "game/messages/ItemMessages.h"
#include "game/tables/Item.h"
#include "game/tables/MainMenu.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextWhereToGet = 1000739;
constexpr int32_t kTextShortOf = 1620002;

} // namespace

ENGINE_REGISTER(ResGetWayWindow)
{
    ENGINE_FIELDS(m_Title, m_Tips, m_GetWayList, m_Item);
}

void ResGetWayWindow::OnAwake()
{
    UIWindow::OnAwake();
}

void ResGetWayWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    const auto item = GetArg<Row<DBConfig::Item>>(0);
    const int32_t need = GetArg<int32_t>(1);
    const int32_t held = GetArg<int32_t>(2);
    // A need below 1 means that nothing is short, so the item's own description is shown.
    if (need < 1) {
        m_Title->SetTextById(kTextWhereToGet);
        m_Tips->SetText(DBConfig::Language::GetString(item->Des));
    } else {
        m_Title->SetText(DBConfig::Language::GetStringFormat(kTextShortOf, DBConfig::Language::GetString(item->Name)));
        // The text receives the shortfall, not the need: 50 needed with 20 held gives 30.
        m_Tips->SetText(DBConfig::Language::GetStringFormat(item->LackDes, need - held));
    }
    // The item cell takes a record, so one is built just for display with the id and the count
    // held.
    auto record = MakeShared<Msg::Item>();
    record->m_cfgId = item->id;
    record->m_num = held;
    m_Item->SetData(record, false);

    const TArrayView<int32_t> places = item->LackJump;
    m_GetWayList->SetListData(places.Length(), [places](int32_t i, Ref<Transform> cell) {
        const int32_t menu = places[i];
        const Row<DBConfig::MainMenu> row = DBConfig::MainMenu::Get(menu);
        // A place without a menu row shows an empty text, but its button is still set up with the
        // id.
        cell->Find("tips")->GetComponent<UIText>()->SetText(row ? DBConfig::Language::GetString(row->Des) : "");
        // Closes the pop-ups, this one among them, then opens the feature with its unlock check.
        UIExtension::OnClickSet(cell->Find("BtnGo")->GetComponent<Button>(),
                                [menu] { CommonUtils::JumpToSystem(menu, true, false); });
    });
}

} // namespace TansyGame
