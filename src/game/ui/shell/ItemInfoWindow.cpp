/*
 * Shows one of two bubbles beside a target node and closes on the next press. The window picks the
 * bubble by whether an Item row was passed, and SetInfo fills and places it.
 */
#include "game/ui/shell/ItemInfoWindow.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/tables/Item.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/PopSafeBorderController.h"

namespace TansyGame {

ENGINE_REGISTER(ItemInfoItem)
{
    ENGINE_FIELDS(m_ItemName, m_ItemDes, m_PopSafeBorderController);
    ENGINE_OPTIONAL_FIELDS(m_ItemNumTitle, m_Item);
}

ENGINE_REGISTER(ItemInfoWindow)
{
    ENGINE_FIELDS(m_ItemInfo, m_TipsInfo);
}

// Keeps the bubble from flashing at its old place before SetInfo positions it.
void ItemInfoItem::OnEnabled()
{
    m_PopSafeBorderController->MoveOutOfSight();
}

void ItemInfoItem::SetInfo(Ref<Transform> target, std::string_view name, std::string_view des, Row<DBConfig::Item> item)
{
    m_ItemName->SetText(name);
    m_ItemDes->SetText(des);
    if (item) {
        const int32_t held = CommonUtils::GetItemNum(item->id);
        if (m_Item) {
            m_Item->SetData(item->id, held, true);
        }
        // The title of the count shows only when the player holds at least one.
        m_ItemNumTitle->sceneObject()->SetActive(held > 0);
    }
    const Vector3 anchor = target->position();
    m_PopSafeBorderController->SetPopPosition(anchor.x, anchor.y);
}

void ItemInfoWindow::OnAfterOpen()
{
    m_openedFrame = Time::frameCount();
    const auto item = GetArg<Row<DBConfig::Item>>(3);
    // The switch comes before SetInfo, because an OnEnabled after it would move the bubble out of
    // sight again.
    m_ItemInfo->sceneObject()->SetActive(item != nullptr);
    m_TipsInfo->sceneObject()->SetActive(item == nullptr);
    const Ref<ItemInfoItem> shown = item ? m_ItemInfo : m_TipsInfo;
    shown->SetInfo(GetArg<Ref<Transform>>(0), GetArg<std::string>(1), GetArg<std::string>(2), item);
}

void ItemInfoWindow::OnFrame()
{
    // A quick tap may go down, come up and open the window all in one frame.
    if (Input::WasPointerPressed() && Time::frameCount() != m_openedFrame) {
        Close();
    }
}

} // namespace TansyGame
