/*
 * Compares experience with what a level needs.
 */
#include "game/tables/growth/RoleComexp.h"

namespace DBConfig {

int32_t RoleComexp::GetNextLv(int32_t lv, int32_t exp)
{
    const Row<RoleComexp> next = Get(lv + 1);
    // If level 6 needs 500, then 500 at level 5 gives 6 and 499 stays at 5.
    return next && exp >= next->ExpNeed ? lv + 1 : lv;
}

int32_t RoleComexp::GetExpByLv(int32_t lv)
{
    const Row<RoleComexp> level = Get(lv);
    return level ? level->ExpNeed : 0;
}

} // namespace DBConfig
