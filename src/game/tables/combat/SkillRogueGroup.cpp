/*
 * Keeps a cached two-level index, from pool to skill group to entry, and answers both lookups from
 * it. An unknown pool reads as an empty one, so the lookup of a skill group in it needs no check
 * of its own.
 */
#include "game/tables/combat/SkillRogueGroup.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

Dictionary<int32_t, SkillRogueGroup::Pool> GatherPools()
{
    Dictionary<int32_t, SkillRogueGroup::Pool> pools;
    for (const Row<SkillRogueGroup> entry : SkillRogueGroup::All()) {
        // TryAdd keeps the first entry when a pool names a skill group twice.
        pools.GetOrAdd(entry->RogueGroupId).TryAdd(entry->SkillId, entry);
    }
    return pools;
}

} // namespace

const SkillRogueGroup::Pool& SkillRogueGroup::GetSkillRogueGroupByRogueGroup(int32_t group)
{
    return EntryOrEmpty(Indexed<GatherPools>(), group);
}

Row<SkillRogueGroup> SkillRogueGroup::GetSkillRogueGroupBySkillGroup(int32_t skillGroup, int32_t rogueGroup)
{
    return GetSkillRogueGroupByRogueGroup(rogueGroup).GetValueOrDefault(skillGroup);
}

} // namespace DBConfig
