/*
 * Groups the time-line rules by `Group`, drops the unusable ones while the index is built, and
 * serves each group from the result.
 */
#include "game/tables/combat/MapsTimeline.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

Dictionary<int32_t, List<Row<MapsTimeline>>> GroupUsableRules()
{
    auto groups = GroupRows<MapsTimeline, &MapsTimeline::Group>();
    for (auto& [group, rules] : groups) {
        // One negative time is enough to drop a rule, while zero is valid: 0 to 30 stays, -1 to 30
        // goes. A group that loses all its rules keeps an empty list.
        rules.RemoveAll([](Row<MapsTimeline> rule) { return rule->TimeStart < 0 || rule->TimeEnd < 0; });
    }
    return groups;
}

} // namespace

const List<Row<MapsTimeline>>& MapsTimeline::GetListByGroupId(int32_t group)
{
    // An unknown group also gives an empty list, so callers cannot tell it from one whose rules
    // are all switched off.
    return EntryOrEmpty(Indexed<GroupUsableRules>(), group);
}

} // namespace DBConfig
