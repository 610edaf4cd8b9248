#pragma once

#include "game/tables/runtime/Keys.h"

namespace DBConfig {

/// The skill groups shown beside a skill: those of `whileOwned` that the player has in this battle, then `always`.
List<int32_t> LinkedSkillGroups(TArrayView<int32_t> whileOwned, TArrayView<int32_t> always);

} // namespace DBConfig
