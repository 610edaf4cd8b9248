/*
 * Finds leader skills either by an id put together from leader, slot and level, or by scanning the
 * rows that share a leader.
 */
#include "game/tables/growth/LeaderSkill.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

constexpr int32_t kIdsPerLeader = 10000;
constexpr int32_t kIdsPerSkillSlot = 1000;

Dictionary<int32_t, List<Row<LeaderSkill>>> GroupSlots()
{
    Dictionary<int32_t, List<Row<LeaderSkill>>> slots;
    for (const Row<LeaderSkill> row : LeaderSkill::All()) {
        // A slot's higher levels are passed over, so a slot does not appear once per level.
        if (row->Level == 0) {
            slots.GetOrAdd(row->LeaderMainid).Add(row);
        }
    }
    return slots;
}

} // namespace

const List<Row<LeaderSkill>>& LeaderSkill::GetSkills(int32_t leaderMainId)
{
    return EntryOrEmpty(Indexed<GroupSlots>(), leaderMainId);
}

Row<LeaderSkill> LeaderSkill::GetSkillByLvAndPos(int32_t leaderId, int32_t pos, int32_t lv)
{
    // Leader 12, slot 3, level 5 gives 120000 + 3000 + 5 = 123005. A level of 1000 would run into
    // the next slot's ids.
    return Get(leaderId * kIdsPerLeader + pos * kIdsPerSkillSlot + lv);
}

Row<LeaderSkill> LeaderSkill::GetLeaderSkillMaxLv(int32_t leaderId, int32_t pos)
{
    // A copy, because the other slots' rows are removed from it and the shared index must stay
    // whole.
    List<Row<LeaderSkill>> levels = RowsWith<LeaderSkill, &LeaderSkill::LeaderMainid>(leaderId);
    levels.RemoveAll([&](Row<LeaderSkill> row) { return row->Index != pos; });
    return Highest(levels, &LeaderSkill::Level);
}

} // namespace DBConfig
