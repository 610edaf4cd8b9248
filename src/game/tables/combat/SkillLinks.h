#pragma once

#include "game/tables/runtime/Keys.h"

#include <functional>

namespace DBConfig {

/// Whether the hero holds a skill of a group in the running battle.
using OwnsSkillGroup = std::function<bool(int32_t group)>;

/// The skill groups shown beside a skill: those of `whileOwned` that the hero holds, then `always`.
List<int32_t> LinkedSkillGroups(TArrayView<int32_t> whileOwned, TArrayView<int32_t> always, const OwnsSkillGroup& owns);

} // namespace DBConfig
