/*
 * Groups the tutorial rows by GroupId and finds a group's steps in that index.
 */
#include "game/tables/system/Guide.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const Dictionary<int32_t, Guide::Steps>& Guide::GetAllGuide()
{
    return Indexed<GroupRows<Guide, &Guide::GroupId>>();
}

const Guide::Steps& Guide::GetGuideByGroup(int32_t group)
{
    return EntryOrEmpty(GetAllGuide(), group);
}

// An unknown group has an empty list, so the result is null.
Row<Guide> Guide::GetFirstGuideByGroup(int32_t group)
{
    return FirstWith(GetGuideByGroup(group), &Guide::Order, 1);
}

} // namespace DBConfig
