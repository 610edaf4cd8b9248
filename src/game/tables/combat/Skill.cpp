/*
 * Finds skill rows through a cached index by skill group, and follows a row's links to its
 * missile, linked groups and sub-skills. The level lookups all go through GetListByGroupId, so an
 * unknown group gives an empty list there, and no row or type 0 in the methods built on it.
 */
#include "game/tables/combat/Skill.h"

#include "game/tables/SkillMissile.h"
#include "game/tables/combat/SkillLinks.h"
#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

Dictionary<int32_t, List<Row<Skill>>> GroupLevels()
{
    auto groups = GroupRows<Skill, &Skill::GroupId, &Skill::Lv>();
    // Rows with GroupId 0 belong to no group, so they must not read as levels of one skill;
    // GetSubSkills picks its rows from among them.
    groups.Remove(0);
    return groups;
}

} // namespace

const List<Row<Skill>>& Skill::GetListByGroupId(int32_t groupId)
{
    return EntryOrEmpty(Indexed<GroupLevels>(), groupId);
}

Row<Skill> Skill::GetSkillByGroupAndLevel(int32_t groupId, int32_t lv)
{
    return FirstWith(GetListByGroupId(groupId), &Skill::Lv, lv);
}

int32_t Skill::GetTypeByGroupId(int32_t groupId)
{
    const List<Row<Skill>>& levels = GetListByGroupId(groupId);
    return levels.empty() ? 0 : levels[0]->SkillType;
}

List<int32_t> Skill::GetSkillComposite(int32_t skillId, const OwnsSkillGroup& owns)
{
    const Row<Skill> skill = Get(skillId);
    return skill ? LinkedSkillGroups(skill->DynamicSkill, skill->StaticSkill, owns) : List<int32_t>();
}

Row<SkillMissile> Skill::GetMissileCfg() const
{
    return !SkillPara.empty() && SkillPara[0] > 0 ? SkillMissile::Get(SkillPara[0]) : nullptr;
}

bool Skill::CheckHasSubSkill() const
{
    // Only the first entry decides: {0, 7} counts as having no sub-skills.
    return !SkillGroup.empty() && SkillGroup[0] > 0;
}

List<Row<Skill>> Skill::GetSubSkills() const
{
    List<Row<Skill>> subSkills;
    for (const int32_t subId : SkillGroup) {
        const Row<Skill> sub = Get(subId);
        // Skipping rows that have sub-skills keeps the result one level deep.
        if (sub && !sub->CheckHasSubSkill() && sub->GroupId == 0) {
            subSkills.Add(sub);
        }
    }
    return subSkills;
}

} // namespace DBConfig
