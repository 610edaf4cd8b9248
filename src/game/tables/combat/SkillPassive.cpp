/*
 * Looks passive skills up by group and level, and turns those that are plain property bonuses into
 * sums of amounts and percents. GetProperty and Grant both end in AddBonus, which adds to the
 * caller's sums. GetProperty empties them first, while Grant leaves them as they are, so that
 * several grants can accumulate.
 */
#include "game/tables/combat/SkillPassive.h"

#include "game/tables/combat/SkillLinks.h"
#include "game/tables/runtime/Indexes.h"
#include "kit/base/logging/LogFile.h"

namespace DBConfig {

namespace ULogFile = OrvenKit::ULogFile;

namespace {

constexpr int32_t kTriggerAtOnce = 0;
constexpr int32_t kActionChangeProperty = 1;
constexpr int32_t kCountsOutsideBattle = 1;

} // namespace

const List<Row<SkillPassive>>& SkillPassive::GetWithGroup(int32_t group)
{
    return RowsWith<SkillPassive, &SkillPassive::GroupId, &SkillPassive::Lv>(group);
}

Row<SkillPassive> SkillPassive::GetSkillByGroupAndLevel(int32_t group, int32_t lv)
{
    return FirstWith(GetWithGroup(group), &SkillPassive::Lv, lv);
}

List<int32_t> SkillPassive::GetSkillComposite(int32_t skillId, const OwnsSkillGroup& owns)
{
    const Row<SkillPassive> skill = Get(skillId);
    return skill ? LinkedSkillGroups(skill->DynamicSkill, skill->StaticSkill, owns) : List<int32_t>();
}

void SkillPassive::GetProperty(int32_t id, PropertySums& addProps, PropertySums& percents)
{
    // Cleared before the lookup, so an unknown id leaves both sums empty.
    addProps.Clear();
    percents.Clear();
    if (const Row<SkillPassive> passive = Get(id)) {
        passive->AddBonus(addProps, percents);
    }
}

void SkillPassive::Grant(int32_t group, PropertySums& addProps, PropertySums& percents, List<int32_t>& passives)
{
    const Row<SkillPassive> passive = GetSkillByGroupAndLevel(group, 1);
    if (!passive) {
        ULogFile::sharedInstance().LogError(kNoRowLine, group);
        return;
    }
    // The group is listed even when AddBonus then adds nothing, as for a passive with another
    // trigger or action.
    passives.Add(group);
    passive->AddBonus(addProps, percents);
}

void SkillPassive::AddBonus(PropertySums& addProps, PropertySums& percents) const
{
    // All three columns must match. Other passives are valid rows without a standing bonus, so
    // they are passed over without a log line.
    if (TriggerCond != kTriggerAtOnce || ActionType != kActionChangeProperty ||
        ArithmeticType != kCountsOutsideBattle) {
        return;
    }
    if (ActionValue.Length() < 3) {
        ULogFile::sharedInstance().LogError(kBadValueLine, id);
        return;
    }
    const int32_t property = ActionValue[0];
    // An ActionValue of {3, 50, 200} adds 50 to property 3 in addProps and 200 to property 3 in
    // percents.
    addProps.GetOrAdd(property) += static_cast<float>(ActionValue[1]);
    percents.GetOrAdd(property) += static_cast<float>(ActionValue[2]);
}

} // namespace DBConfig
