#include "game/tables/combat/SkillLinks.h"

#include "game/tables/runtime/PlayerReadings.h"

namespace DBConfig {

namespace {

bool PlayerHasSkill(int32_t group)
{
    const std::function<bool(int32_t)>& hasSkillGroup = PlayerReadings::Get().hasSkillGroup;
    return hasSkillGroup && hasSkillGroup(group);
}

} // namespace

List<int32_t> LinkedSkillGroups(TArrayView<int32_t> whileOwned, TArrayView<int32_t> always)
{
    List<int32_t> groups;
    for (const int32_t group : whileOwned) {
        if (group > 0 && PlayerHasSkill(group)) {
            groups.Add(group);
        }
    }
    for (const int32_t group : always) {
        if (group > 0) {
            groups.Add(group);
        }
    }
    return groups;
}

} // namespace DBConfig
