/*
 * Lists every `OptionalItem` row as a pack and fills each cell according to whether the pack is
 * free. Opening subscribes to the two shop signals, requests the server's state and draws at once
 * from the table; either signal then draws the same m_Packs again.
 */
#include "game/ui/shops/SelectRewardShopWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/lobby/NetShop.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/OptionalItem.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/ItemRows.h"
#include "game/ui/widgets/rewards/RewardItems.h"

namespace TansyGame {

namespace {

constexpr int32_t kFreePack = 1;

} // namespace

ENGINE_REGISTER(SelectRewardShopWindow)
{
    ENGINE_FIELDS(m_PackList);
}

void SelectRewardShopWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    const auto redraw = [this](auto&&...) { SetPackList(); };
    WhileOpen(Sig().Shop.OnOptionalItem.Subscribe(redraw));
    WhileOpen(Sig().Shop.OnOptionalItemSelect.Subscribe(redraw));
    NetShop::sharedInstance().RequestOptionalItem();
    // The list is a member and outlives one opening, so without clearing it a second opening would
    // show each pack twice.
    m_Packs.Clear();
    for (const Row<DBConfig::OptionalItem>& row : DBConfig::OptionalItem::All()) {
        m_Packs.Add(row);
    }
    SetPackList();
}

void SelectRewardShopWindow::SetPackList()
{
    m_PackList->SetListData(static_cast<int32_t>(m_Packs.Count()),
                            [this](int32_t i, Ref<Transform> cell) { FillPack(cell, m_Packs[i]); });
}

void SelectRewardShopWindow::FillPack(Ref<Transform> cell, Row<DBConfig::OptionalItem> row)
{
    cell->GetComponent<OpentionalItemComponent>()->SetData(row);
    const bool isFree = row->Type == kFreePack;
    // Set for both kinds of pack, so a cell that showed a free pack before gets its button back
    // when it is filled with another.
    cell->Find("BtnBuy")->sceneObject()->SetActive(!isFree);
    const Ref<FreeRewardComponent> strip = cell->Find("Free")->GetComponent<FreeRewardComponent>();
    if (isFree) {
        strip->SetData(row->CostValue);
    } else {
        strip->sceneObject()->SetActive(false);
    }
}

} // namespace TansyGame
