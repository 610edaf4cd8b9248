/*
 * Decides whether a bond of collections can be activated or raised, and counts how far its members
 * have come towards either step. The members are read once from the row the bond is built from,
 * while their ownership and stars are asked of NetCollection on every call, so nothing here has to
 * be refreshed when a collection changes. Activation comes first: until then the level-up check
 * fails and its progress stays at 0.
 */
#include "game/features/growth/CollectionTrammalData.h"

#include "game/features/growth/NetCollection.h"
#include "game/messages/CollectionMessages.h"
#include "game/tables/growth/CollectionTrammels.h"

namespace TansyGame {

CollectionTrammalData::CollectionTrammalData(const DBConfig::CollectionTrammels& row)
    : m_group(row.Group), m_lv(row.Level)
{
    // A cell below 1 is an empty slot: cells 11, 12, 0, 0, 0 make a bond of two members.
    for (const int32_t member : {row.Collection1Mainid, row.Collection2Mainid, row.Collection3Mainid,
                                 row.Collection4Mainid, row.Collection5Mainid}) {
        if (member >= 1) {
            m_collections.Add(member);
        }
    }
}

void CollectionTrammalData::LevelUp(int32_t cfgId)
{
    // Runs even when the row is missing. The level is copied from the row rather than counted up,
    // so applying the same id twice changes nothing more.
    Active();
    if (const Row<DBConfig::CollectionTrammels> row = DBConfig::CollectionTrammels::Get(cfgId)) {
        m_lv = row->Level;
    }
}

bool CollectionTrammalData::CheckActive() const
{
    if (m_active) {
        return false;
    }
    const NetCollection& owned = NetCollection::sharedInstance();
    for (const int32_t member : m_collections) {
        if (!owned.GetCollectionInfo(member)) {
            return false;
        }
    }
    return true;
}

bool CollectionTrammalData::CheckLevelUp() const
{
    // Group 3 at level 2 looks for row 303. Without such a row the bond cannot rise, whatever
    // stars its members have.
    const Row<DBConfig::CollectionTrammels> next = DBConfig::CollectionTrammels::Get(nextId());
    if (!m_active || !next) {
        return false;
    }
    const NetCollection& owned = NetCollection::sharedInstance();
    for (const int32_t member : m_collections) {
        const auto info = owned.GetCollectionInfo(member);
        if (!info || info->m_star < next->Stars) {
            return false;
        }
    }
    return true;
}

std::pair<int32_t, int32_t> CollectionTrammalData::GetActiveProgress() const
{
    const NetCollection& owned = NetCollection::sharedInstance();
    int32_t done = 0;
    for (const int32_t member : m_collections) {
        done += owned.GetCollectionInfo(member) ? 1 : 0;
    }
    return {done, m_collections.Count()};
}

std::pair<int32_t, int32_t> CollectionTrammalData::GetLevelUpProgress() const
{
    const Row<DBConfig::CollectionTrammels> next = DBConfig::CollectionTrammels::Get(nextId());
    if (!m_active || !next) {
        // The total still counts all members, so a display can show 0 of 3.
        return {0, m_collections.Count()};
    }
    const NetCollection& owned = NetCollection::sharedInstance();
    int32_t done = 0;
    for (const int32_t member : m_collections) {
        const auto info = owned.GetCollectionInfo(member);
        done += info && info->m_star >= next->Stars ? 1 : 0;
    }
    return {done, m_collections.Count()};
}

} // namespace TansyGame
