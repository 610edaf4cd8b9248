#pragma once

#include "game/tables/columns/SkillPassiveColumns.h"
#include "game/tables/combat/PropertySums.h"
#include "game/tables/combat/SkillLinks.h"

#include <string_view>

namespace DBConfig {

class SkillPassive final : public SkillPassiveColumns {
public:
    /// The error of a group granted without a first level, with the group.
    static constexpr std::string_view kNoRowLine = "被动技能配置不正确，找不到配置，id:{0}";
    /// The error of a standing property bonus whose value lacks the property, the amount or the rate, with the row's
    /// id.
    static constexpr std::string_view kBadValueLine = "被动技能配置参数不正确,id = {0}";

    /// A skill's levels, lowest first.
    static const List<Row<SkillPassive>>& GetWithGroup(int32_t group);
    static Row<SkillPassive> GetSkillByGroupAndLevel(int32_t group, int32_t lv);
    /// The skill groups that are shown as linked to a row, of those that depend on the hero's the ones it holds.
    static List<int32_t> GetSkillComposite(int32_t skillId, const OwnsSkillGroup& owns);

    /// Replaces what the two sums hold with the bonus that a row gives outside battle, if any.
    static void GetProperty(int32_t id, PropertySums& addProps, PropertySums& percents);
    /// Lists a group among `passives`, and adds the bonus of its first level. A group without one is logged instead.
    static void Grant(int32_t group, PropertySums& addProps, PropertySums& percents, List<int32_t>& passives);

    /// Whether an activation takes place, for a roll from 0 to 9999.
    bool IsTriggeredBy(int32_t roll) const { return roll < Pro; }

private:
    void AddBonus(PropertySums& addProps, PropertySums& percents) const;
};

} // namespace DBConfig
