#pragma once

#include "game/tables/runtime/Keys.h"

#include <functional>

namespace DBConfig {

/// Whether the player holds a skill of this group in the running battle. The battle's skill pool fills it while it
/// lives; while it is empty the player holds none.
inline std::function<bool(int32_t group)> playerHasSkillGroup;

/// The skill groups shown beside a skill: those of `whileOwned` that the player has in this battle, then `always`.
List<int32_t> LinkedSkillGroups(TArrayView<int32_t> whileOwned, TArrayView<int32_t> always);

} // namespace DBConfig
