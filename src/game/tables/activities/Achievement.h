#pragma once

#include "game/tables/columns/AchievementColumns.h"

namespace DBConfig {

class Achievement final : public AchievementColumns {
public:
    /// The types of condition that achievements have, in the order of their lowest ids.
    static List<int32_t> GetAllType();
    /// By ascending id. Throws for a type that `GetAllType` does not list.
    static const List<Row<Achievement>>& GetAchievementByType(int32_t type);
};

} // namespace DBConfig
