/*
 * Merges two columns of skill groups into one list, dropping entries of 0 or less and keeping
 * duplicates.
 */
#include "game/tables/combat/SkillLinks.h"

namespace DBConfig {

List<int32_t> LinkedSkillGroups(TArrayView<int32_t> whileOwned, TArrayView<int32_t> always, const OwnsSkillGroup& owns)
{
    List<int32_t> groups;
    for (const int32_t group : whileOwned) {
        // Calling an empty std::function throws, so without a predicate no conditional group is
        // listed.
        if (group > 0 && owns && owns(group)) {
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
