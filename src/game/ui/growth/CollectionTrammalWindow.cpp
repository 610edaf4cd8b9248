/*
 * Lists the collection bonds, with those that can level up at the top. Opening the window
 * subscribes to the bonds' level-up signal and draws once; each signal then runs ShowUI again,
 * which collects the data anew, has Order sort it and fills the cells from m_trammals.
 */
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/NetCollection.h"
#include "game/signals/CollectionSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/growth/CollectionTrammels.h"
#include "game/ui/UI.h"
#include "game/ui/growth/CollectionWindow.h"
#include "game/ui/widgets/growth/CollectionWidgets.h"

#include <algorithm>
#include <array>

namespace TansyGame {

ENGINE_REGISTER(CollectionTrammalWindow)
{
    ENGINE_FIELDS(m_list);
}

// Sorts in place by descending key, compared from left to right: a bond with {1, 0, 2} comes
// before one with {0, 1, 9}. Equal bonds keep their order.
void CollectionTrammalWindow::Order(OrvenKit::List<Shared<CollectionTrammalData>>& bonds)
{
    std::vector<Shared<CollectionTrammalData>> sorted(bonds.begin(), bonds.end());
    std::ranges::stable_sort(sorted, std::ranges::greater{}, [](const Shared<CollectionTrammalData>& bond) {
        return std::array<int32_t, 3>{bond->CheckLevelUp() ? 1 : 0, bond->CheckActive() ? 1 : 0, bond->lv()};
    });
    bonds.Clear();
    for (const Shared<CollectionTrammalData>& bond : sorted) {
        bonds.Add(bond);
    }
}

void CollectionTrammalWindow::OnAwake() {}

void CollectionTrammalWindow::OnAfterOpen()
{
    WhileOpen(Sig().Collection.CollectionTrammalLevelUp.Subscribe(this, [this](int32_t) { ShowUI(); }));
    ShowUI();
}

void CollectionTrammalWindow::ShowUI()
{
    m_trammals.Clear();
    NetCollection& collections = NetCollection::sharedInstance();
    for (const int32_t group : DBConfig::CollectionTrammels::GetAllGroup()) {
        // Groups for which NetCollection returns no data are left out.
        if (const Shared<CollectionTrammalData> bond = collections.GetCollectionTrammalData(group)) {
            m_trammals.Add(bond);
        }
    }
    Order(m_trammals);
    // Cells look their bond up in m_trammals by index, so it must be sorted before this call.
    m_list->SetListData(m_trammals.Count(), [this](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<CollectionTrammalGroupComponent>()->ShowUI(m_trammals[i]);
    });
}

} // namespace TansyGame
