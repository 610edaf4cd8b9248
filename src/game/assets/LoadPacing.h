#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"

#include <cstdint>

namespace OrvenKit {

class DatasetValue;

/// Spreads deferred actions and the steps of bundle loads over frames, by what work of the same kind has cost before.
namespace LoadPacing {

/// Knows what is left of the frame. `action` is a cell that belongs to one piece of work, and is empty at first sight.
class ISmoother {
public:
    virtual ~ISmoother() = default;

    /// Whether the work may run in this frame. Work with the same key is expected to cost the same.
    virtual bool CheckExecutable(DatasetValue& action, int32_t key) = 0;
    virtual void UpdateActionTimeCost(DatasetValue& action) = 0;
};

/// Work that the smoother keeps refusing still runs after a short while.
void Install(Shared<ISmoother> smoother);

} // namespace LoadPacing
} // namespace OrvenKit
