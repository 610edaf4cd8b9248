/*
 * Shows the list of collections, owned or not, in one of three orders. GetCollections takes a
 * snapshot of level, quality and ownership into m_CollectionList, and RefreshList sorts and draws
 * it; changing the order needs the second step alone, while a level or star signal runs both.
 * Opening also starts the run of notices for collections whose condition values have grown, and
 * swaps the resources in the top bar until the window closes.
 */
#include "game/ui/growth/CollectionWindow.h"

#include "game/features/growth/NetCollection.h"
#include "game/features/player/NetItem.h"
#include "game/guides/CondType.h"
#include "game/guides/MenuIds.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/CollectionMessages.h"
#include "game/signals/CollectionSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainMenu.h"
#include "game/tables/growth/Collection.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/TopResWindow.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/growth/CollectionWidgets.h"

#include <algorithm>
#include <array>

namespace TansyGame {

namespace {

constexpr std::array<int32_t, 3> kCollectionTopRes{204002, 204001, 201};

constexpr int32_t kTextSortDefault = 1000346;
constexpr int32_t kTextSortLv = 1000348;
constexpr int32_t kTextSortQuality = 1000347;

// The values serve as sort keys, so a collection ready for activation comes before one ready to
// grow.
constexpr int32_t kRedActive = 2;
constexpr int32_t kRedGrow = 1;

int32_t SortCaption(CollectionWindow::SortType sort)
{
    switch (sort) {
    case CollectionWindow::SortType::Lv:
        return kTextSortLv;
    case CollectionWindow::SortType::Quality:
        return kTextSortQuality;
    default:
        return kTextSortDefault;
    }
}

} // namespace

ENGINE_REGISTER(CollectionWindow)
{
    ENGINE_FIELDS(m_LoopList, m_BtnSort, m_TxtSort, m_BtnGacha, m_BtnTrammal);
}

// Asks NetCollection at the time of the call instead of reading the snapshot. Activation is tested
// first and wins over growth.
int32_t CollectionWindow::CollectionData::red() const
{
    const NetCollection& collections = NetCollection::sharedInstance();
    if (collections.CanActiveCollection(id)) {
        return kRedActive;
    }
    if (collections.CanUpStarCollection(id) || collections.CanUpLvCollection(id)) {
        return kRedGrow;
    }
    return 0;
}

// Builds one key for each entry up front, so red() runs once per entry and not once per
// comparison. By level, two entries at level 10 and quality 3 with ids 7 and 9 get the keys {10,
// 3, -7} and {10, 3, -9}, and id 7 comes first.
std::vector<CollectionWindow::CollectionData> CollectionWindow::Sorted(std::vector<CollectionData> entries,
                                                                       SortType sort)
{
    using Key = std::array<int32_t, 3>;
    std::vector<std::pair<Key, CollectionData>> keyed;
    keyed.reserve(entries.size());
    // Larger keys first: the id goes in negated so that lower ids come first.
    for (const CollectionData& entry : entries) {
        switch (sort) {
        case SortType::Lv:
            keyed.push_back({{entry.lv, entry.quality, -entry.id}, entry});
            break;
        case SortType::Quality:
            keyed.push_back({{entry.quality, entry.lv, -entry.id}, entry});
            break;
        default:
            keyed.push_back({{entry.red(), entry.active ? 1 : 0, -entry.id}, entry});
            break;
        }
    }
    std::ranges::stable_sort(keyed, std::ranges::greater{}, [](const auto& pair) { return pair.first; });
    std::vector<CollectionData> sorted;
    sorted.reserve(keyed.size());
    for (const auto& [key, entry] : keyed) {
        sorted.push_back(entry);
    }
    return sorted;
}

void CollectionWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnSort, {this, &CollectionWindow::NextSort});
    UIExtension::OnClickSet(m_BtnGacha, [] { CommonUtils::JumpToSystem(MenuIds::kDraws, true); });
    UIExtension::OnClickSet(m_BtnTrammal,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::CollectionTrammalWindow()); });
}

void CollectionWindow::OnBeforeOpen()
{
    // The draw is offered only where the game has one.
    m_BtnGacha->sceneObject()->SetActive(static_cast<bool>(DBConfig::MainMenu::Get(MenuIds::kDraws)));
    WhileOpen(Sig().Collection.CollectionUpLevel.Subscribe(this, &CollectionWindow::OnCollectionChange));
    WhileOpen(Sig().Collection.CollectionUpStar.Subscribe(this, &CollectionWindow::OnCollectionChange));
    GetCollections();
    RefreshList();
    // The first id becomes the detail window's row and the rest its queue. With a single id the
    // queue is empty but not null, which still makes the window a notice, the last one.
    OrvenKit::Queue<int32_t> grown = NetCollection::sharedInstance().GetCollectionCondValueChanged();
    if (grown.Count() > 0) {
        const int32_t first = grown.Dequeue();
        const auto rest = Engine::MakeShared<OrvenKit::Queue<int32_t>>(std::move(grown));
        WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::CollectionDetailWindow(),
                                                 {SValue::Ctor(DBConfig::Collection::Get(first)), SValue::Ctor(rest)});
    }
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(kCollectionTopRes));
}

void CollectionWindow::OnBeforeClose()
{
    // Puts the lobby's resources back in place of those raised in OnBeforeOpen.
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(ResCoin::kLobbyCoins));
}

void CollectionWindow::NextSort()
{
    // Steps through the orders and wraps around, which needs the SortType values to be 0, 1 and 2;
    // a further order would need a larger divisor.
    m_CurSortType = static_cast<SortType>((static_cast<int32_t>(m_CurSortType) + 1) % 3);
    RefreshList();
}

void CollectionWindow::GetCollections()
{
    m_CollectionList.clear();
    std::vector<Row<DBConfig::Collection>> rows;
    for (const Row<DBConfig::Collection> row : DBConfig::Collection::All()) {
        rows.push_back(row);
    }
    // Sorting by id makes the snapshot independent of the order in which the table yields its
    // rows.
    std::ranges::sort(rows, {}, [](const Row<DBConfig::Collection>& row) { return row->id; });
    const NetCollection& collections = NetCollection::sharedInstance();
    for (const Row<DBConfig::Collection>& row : rows) {
        const NetCollection::Info info = collections.GetCollectionInfo(row->id);
        // Level 0 marks a collection without a record, so sorting by level puts it after the owned
        // ones of higher level.
        m_CollectionList.push_back({.id = row->id,
                                    .lv = info ? int32_t{info->m_level} : 0,
                                    .quality = row->Quality,
                                    .type = row->CollectionType,
                                    .active = static_cast<bool>(info)});
    }
}

void CollectionWindow::RefreshList()
{
    m_CollectionList = Sorted(std::move(m_CollectionList), m_CurSortType);
    m_TxtSort->SetTextById(SortCaption(m_CurSortType));
    // The cells read m_CollectionList when they are filled, not a copy, so the index is checked
    // against its size at that moment.
    m_LoopList->SetListData(static_cast<int32_t>(m_CollectionList.size()), [this](int32_t index, Ref<Transform> cell) {
        if (index < 0 || index >= static_cast<int32_t>(m_CollectionList.size())) {
            return;
        }
        const Ref<CollectionItem> item = cell->child(0)->GetComponent<CollectionItem>();
        const Row<DBConfig::Collection> row = DBConfig::Collection::Get(m_CollectionList[index].id);
        RedPointBadges::BindIfBadged(item, CondType::Collection, SValue::Ctor(row));
        item->SetData(row, false);
    });
}

// A level or star changes the sort keys, and an activation changes ownership, so the snapshot is
// taken anew before sorting.
void CollectionWindow::OnCollectionChange()
{
    GetCollections();
    RefreshList();
}

} // namespace TansyGame
