#pragma once

#include "game/tables/Rows.h"
#include "game/tables/columns/SkillColumns.h"
#include "game/tables/combat/SkillLinks.h"

namespace DBConfig {

class Skill final : public SkillColumns {
public:
    /// A skill's levels, lowest first. Group 0 has none.
    static const List<Row<Skill>>& GetListByGroupId(int32_t groupId);
    static Row<Skill> GetSkillByGroupAndLevel(int32_t groupId, int32_t lv);
    /// The `SkillType` of its lowest level, or 0.
    static int32_t GetTypeByGroupId(int32_t groupId);
    /// The skill groups that are shown as linked to a row, of those that depend on the hero's the ones it holds.
    static List<int32_t> GetSkillComposite(int32_t skillId, const OwnsSkillGroup& owns);
    /// The missile that the first parameter names, whatever the skill's type; or null.
    Row<SkillMissile> GetMissileCfg() const;
    bool CheckHasSubSkill() const;
    /// Leaves out rows that belong to a group, or that have sub-skills of their own.
    List<Row<Skill>> GetSubSkills() const;
};

} // namespace DBConfig
