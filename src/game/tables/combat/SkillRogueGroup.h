#pragma once

#include "game/tables/columns/SkillRogueGroupColumns.h"
#include "kit/base/collections/Dictionary.h"

namespace DBConfig {

class SkillRogueGroup final : public SkillRogueGroupColumns {
public:
    /// A pool's entries by skill group, in the order of their ids.
    using Pool = OrvenKit::Dictionary<int32_t, Row<SkillRogueGroup>>;

    static const Pool& GetSkillRogueGroupByRogueGroup(int32_t group);
    static Row<SkillRogueGroup> GetSkillRogueGroupBySkillGroup(int32_t skillGroup, int32_t rogueGroup);
};

} // namespace DBConfig
