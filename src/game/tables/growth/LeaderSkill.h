#pragma once

#include "game/tables/columns/LeaderSkillColumns.h"

namespace DBConfig {

class LeaderSkill final : public LeaderSkillColumns {
public:
    /// A leader's slots, each at level 0.
    static const List<Row<LeaderSkill>>& GetSkills(int32_t leaderMainId);
    static Row<LeaderSkill> GetSkillByLvAndPos(int32_t leaderId, int32_t pos, int32_t lv);
    /// The highest level of a slot, or null.
    static Row<LeaderSkill> GetLeaderSkillMaxLv(int32_t leaderId, int32_t pos);
};

} // namespace DBConfig
