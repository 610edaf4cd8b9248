/*
 * Looks recipes up in both directions, from the mixed skill to its recipe and from the main
 * ingredient to the mixed skill; the first match wins.
 */
#include "game/tables/combat/SkillMix.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

Row<SkillMix> SkillMix::GetSkillMixRecipeByGroup(int32_t mixSkillGroup)
{
    return FirstWith(Indexed<&SkillMix::All>(), &SkillMix::MixSkillId, mixSkillGroup);
}

int32_t SkillMix::GetMixSkillGroupBySkillGroup(int32_t skillGroup)
{
    const Row<SkillMix> recipe = FirstWith(Indexed<&SkillMix::All>(), &SkillMix::MainSkillId, skillGroup);
    return recipe ? recipe->MixSkillId : 0;
}

} // namespace DBConfig
