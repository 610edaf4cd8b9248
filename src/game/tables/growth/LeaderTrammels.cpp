/*
 * Answers which leaders form a bond, from lists gathered out of the five leader columns of each
 * row and indexed by the bond's id.
 */
#include "game/tables/growth/LeaderTrammels.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

Dictionary<int32_t, List<int32_t>> GatherMembers()
{
    Dictionary<int32_t, List<int32_t>> members;
    for (const Row<LeaderTrammels> bond : LeaderTrammels::All()) {
        List<int32_t> leaders{bond->Leader1Mainid, bond->Leader2Mainid, bond->Leader3Mainid, bond->Leader4Mainid,
                              bond->Leader5Mainid};
        // A place below 1 names no leader: 7, 0, 9, 0, 0 leaves 7 and 9.
        leaders.RemoveAll([](int32_t leader) { return leader < 1; });
        members.Add(bond->id, std::move(leaders));
    }
    return members;
}

} // namespace

const List<int32_t>& LeaderTrammels::GetMasterList(int32_t id)
{
    return EntryOrEmpty(Indexed<GatherMembers>(), id);
}

} // namespace DBConfig
