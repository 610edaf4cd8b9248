#include "kit/base/runtime/scene/CachedBehaviour.h"

#include "engine/core/types/Register.h"

namespace OrvenKit {
namespace {

/// Takes a copy, as the function may replace itself.
void CallQuietly(std::function<void()> function)
{
    try {
        if (function) {
            function();
        }
    } catch (const std::exception&) {
        // A tracker only watches: its failure is no fault of the object that it is on.
    }
}

} // namespace

ENGINE_REGISTER(CachedBehaviour) {}

ENGINE_REGISTER(BehaviourTracker) {}

void BehaviourTracker::OnCreate()
{
    CallQuietly(onAwake);
}

void BehaviourTracker::OnTeardown()
{
    CallQuietly(onDestroy);
}

} // namespace OrvenKit
