/*
 * Groups the achievements by the type of their condition; both lookups read the same index, so a
 * type that the first one lists is valid for the second.
 */
#include "game/tables/activities/Achievement.h"

#include "game/tables/Cond.h"
#include "game/tables/runtime/Indexes.h"
#include "kit/base/logging/LogFile.h"

namespace DBConfig {

namespace {

Dictionary<int32_t, List<Row<Achievement>>> GroupByConditionType()
{
    Dictionary<int32_t, List<Row<Achievement>>> types;
    for (const Row<Achievement> achievement : Achievement::All()) {
        // The type is stored in the condition's row, not in the achievement's. An achievement
        // whose condition is missing is logged and appears in neither lookup.
        if (const Row<Cond> condition = Cond::Get(achievement->CondId)) {
            // A type's list is created by its first achievement: ids 1, 2 and 3 with types 5, 2
            // and 5 give the keys 5, 2 and the lists {1, 3} and {2}.
            types.GetOrAdd(condition->Type).Add(achievement);
        } else {
            OrvenKit::ULogFile::sharedInstance().LogError("Achievement {0} has no condition", achievement->id);
        }
    }
    return types;
}

} // namespace

List<int32_t> Achievement::GetAllType()
{
    return Indexed<GroupByConditionType>().Keys();
}

const List<Row<Achievement>>& Achievement::GetAchievementByType(int32_t type)
{
    return Indexed<GroupByConditionType>()[type];
}

} // namespace DBConfig
