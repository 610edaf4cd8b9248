#pragma once

#include "dynamo/Dynamo.h"
#include "engine/core/Application.h"

#include <optional>

namespace Dynamo {

/// The time that the manager's update of this frame has taken, and whether it may take more.
class UpdateStep {
public:
    UpdateStep() { Begin(); }

    void Begin();
    int32_t elapsedMS() const;

    /// False after 5 ms, for work that names a priority below high and for all work while background loading is low.
    bool ItsTimeToABMStepFoward(std::optional<LoadingPriority> priority = {}) const;

private:
    int32_t m_lastTickTime = 0;
};

} // namespace Dynamo
