/*
 * Fills a bubble with items and places it by the node that opened it, kept out of sight until its
 * contents are laid out.
 */
#include "game/ui/shell/RewardPreviewWindow.h"

#include "engine/ui/layout/Layout.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/PopSafeBorderController.h"

namespace TansyGame {

ENGINE_REGISTER(RewardPreviewWindow)
{
    ENGINE_FIELDS(m_ItemList, m_PopSafeBorderController);
}

void RewardPreviewWindow::OnBeforeOpen()
{
    m_PopSafeBorderController->MoveOutOfSight();
    const Vector3 anchor = GetArg<Ref<Transform>>(0)->position();
    SetData(anchor.x, anchor.y, GetArg<List<Shared<Msg::Item>>>(1));
}

void RewardPreviewWindow::SetData(float x, float y, const List<Shared<Msg::Item>>& items)
{
    m_ItemList->SetItemListData(items);
    // Laid out at once, so that the bubble is placed with its new cells already measured.
    Layout::RebuildNow(m_ItemList->transform());
    m_PopSafeBorderController->SetPopPosition(x, y);
}

} // namespace TansyGame
