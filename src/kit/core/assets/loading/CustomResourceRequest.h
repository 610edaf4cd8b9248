#pragma once

#include "engine/assets/AssetRequest.h"
#include "kit/base/Kit.h"

namespace OrvenKit {

/// A resource request that the engine does not drive: it advances whenever it is asked whether it is done.
class CustomResourceRequest : public AssetRequest {
public:
    static bool CheckDone(const AsyncOperation& op) { return op.isDone(); }

    /// Leaves a custom request alone.
    static void SetPriority(AsyncOperation& op, int32_t priority)
    {
        if (dynamic_cast<CustomResourceRequest*>(&op) == nullptr) {
            op.SetPriority(priority);
        }
    }

    bool isDone() const final { return !keepWaiting(); }

protected:
    virtual bool keepWaiting() const { return false; }
};

} // namespace OrvenKit
