/*
 * Answers whether the player has something to do with collections: activate one, raise its level
 * or star, or activate or raise a set. Apart from the property-change count, the checks that take
 * a parameter test only the bound value if there is one, and otherwise walk the candidates and
 * stop at the first hit. The walks rely on the single-collection checks, which give 1 or 0 from
 * the ownership held by NetCollection and the costs in the tables.
 */
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/RedPointGrowthCosts.h"
#include "game/features/player/NetItem.h"
#include "game/guides/RedPointChecks.h"
#include "game/messages/CollectionMessages.h"
#include "game/tables/Collection.h"
#include "game/tables/CollectionLv.h"
#include "game/tables/CollectionStar.h"
#include "game/tables/CollectionTrammels.h"

namespace TansyGame::RedPointChecks {

namespace {

// Null for a collection that is not owned. CheckOneCollectionUpStar reads its row without a null
// test, so ownership has to be settled before this result is passed on.
Row<DBConfig::CollectionStar> CurrentStar(int32_t collection)
{
    const NetCollection::Info owned = NetCollection::sharedInstance().GetCollectionInfo(collection);
    return owned ? DBConfig::Collection::GetStarCfg(collection, owned->m_star) : nullptr;
}

bool Owned(int32_t collection)
{
    return NetCollection::sharedInstance().GetCollectionInfo(collection) != nullptr;
}

} // namespace

int32_t CheckOneCollectionUpLevel(Row<DBConfig::Collection> row)
{
    const NetCollection& collections = NetCollection::sharedInstance();
    const NetCollection::Info owned = row ? collections.GetCollectionInfo(row->id) : nullptr;
    if (!owned || owned->m_level >= collections.GetMaxLv(row->id)) {
        return 0;
    }
    // The cost of leaving a level is read from that level's own row, so the lookup takes the
    // current level and not the next one.
    return BothCostsAffordable(*DBConfig::Collection::GetLevelCfg(row->GroupLv, owned->m_level)) ? 1 : 0;
}

// A bound row settles the answer even when it gives 0; the walk runs only when no row is bound.
int32_t CheckCollectionUpLevel(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Collection>>(para)) {
        return CheckOneCollectionUpLevel(*row);
    }
    for (const auto& [id, owned] : NetCollection::sharedInstance().GetCollectionInfos()) {
        const Row<DBConfig::Collection> row = DBConfig::Collection::Get(id);
        if (row && CheckOneCollectionUpLevel(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOneCollectionUpStar(Row<DBConfig::CollectionStar> starRow)
{
    const Row<DBConfig::Collection> collection = DBConfig::Collection::Get(starRow->GroupId);
    if (!collection || starRow->Star >= collection->MaxStar) {
        return 0;
    }
    // A shortfall in the first cost item can be made up one for one with the replacement: with 3
    // held and 5 needed, 2 of ReplaceId are enough.
    const int32_t have = NetItem::sharedInstance().GetItemNumByID(starRow->CostId1);
    if (have >= starRow->CostNum1) {
        return 1;
    }
    return CommonUtils::CheckResEnough(starRow->ReplaceId, starRow->CostNum1 - have, false) ? 1 : 0;
}

int32_t CheckCollectionUpStar(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Collection>>(para)) {
        return *row && Owned((*row)->id) ? CheckOneCollectionUpStar(CurrentStar((*row)->id)) : 0;
    }
    for (const auto& [id, owned] : NetCollection::sharedInstance().GetCollectionInfos()) {
        if (CheckOneCollectionUpStar(CurrentStar(id)) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOneCollectionActive(Row<DBConfig::Collection> row)
{
    return row && !Owned(row->id) && CommonUtils::CheckResEnough(row->ActivateItem, row->ActivateNum, false) ? 1 : 0;
}

int32_t CheckCollectionActive(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Collection>>(para)) {
        return CheckOneCollectionActive(*row);
    }
    // Goes through the table and not the player's infos, because only a collection without an info
    // can pass.
    for (const Row<DBConfig::Collection> row : DBConfig::Collection::All()) {
        if (CheckOneCollectionActive(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOneCollection(Row<DBConfig::Collection> row)
{
    if (CheckOneCollectionActive(row) == 1) {
        return 1;
    }
    // Activation needs the collection to be missing and the upgrades need it to be owned, so the
    // two never apply together. Stopping here also keeps the star check below from getting a null
    // row for want of an info.
    if (!row || !Owned(row->id)) {
        return 0;
    }
    return CheckOneCollectionUpStar(CurrentStar(row->id)) == 1 || CheckOneCollectionUpLevel(row) == 1 ? 1 : 0;
}

int32_t CheckCollection(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Collection>>(para)) {
        return CheckOneCollection(*row);
    }
    for (const Row<DBConfig::Collection> row : DBConfig::Collection::All()) {
        if (CheckOneCollection(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckCollectionPropertyChange(const SValue& /*para*/)
{
    // This is a count and can exceed 1, so comparing it with 1, as the walks here do with the
    // other checks, would miss larger values.
    return NetCollection::sharedInstance().GetCollectionCondValueChanged().Count();
}

int32_t CheckOneCollectionTrammal(const CollectionTrammalData* set)
{
    return set && (set->CheckActive() || set->CheckLevelUp()) ? 1 : 0;
}

int32_t CheckCollectionTrammal(const SValue& para)
{
    if (const auto set = Bound<Engine::Shared<CollectionTrammalData>>(para)) {
        return CheckOneCollectionTrammal(set->get());
    }
    NetCollection& collections = NetCollection::sharedInstance();
    for (const int32_t group : DBConfig::CollectionTrammels::GetAllGroup()) {
        // The shared pointer returned here lives until the end of the whole condition, so the raw
        // pointer stays valid during the check.
        if (CheckOneCollectionTrammal(collections.GetCollectionTrammalData(group).get()) == 1) {
            return 1;
        }
    }
    return 0;
}

} // namespace TansyGame::RedPointChecks
