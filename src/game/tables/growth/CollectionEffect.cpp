/*
 * Turns a condition count into the steps it has earned, capped at MaxStep.
 */
#include "game/tables/growth/CollectionEffect.h"

#include "engine/core/Arithmetic.h"

#include <algorithm>

namespace DBConfig {

int32_t CollectionEffect::GetSteps(int32_t condCount) const
{
    // With CondStep 5 and MaxStep 3, 10 gives 2 and 40 gives 3; the test for 0 avoids a division
    // by zero.
    return CondStep == 0 ? 0 : std::min(Engine::Divide(condCount, CondStep), MaxStep);
}

} // namespace DBConfig
