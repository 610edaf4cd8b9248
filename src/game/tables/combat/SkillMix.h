#pragma once

#include "game/tables/columns/SkillMixColumns.h"

namespace DBConfig {

class SkillMix final : public SkillMixColumns {
public:
    /// The recipe that gives a group; null unless that is a super skill.
    static Row<SkillMix> GetSkillMixRecipeByGroup(int32_t mixSkillGroup);
    /// The super skill of the first recipe whose first ingredient is that group, or 0.
    static int32_t GetMixSkillGroupBySkillGroup(int32_t skillGroup);
};

} // namespace DBConfig
