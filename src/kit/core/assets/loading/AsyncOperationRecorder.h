#pragma once

#include "engine/assets/AsyncOperation.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"

#include <optional>
#include <string_view>

/// Watches the engine's running loads, and keeps its loading priority at the highest that any of them asked for.
namespace OrvenKit::AsyncOperationRecorder {

/// False for an operation that is null or done. A time-out is only logged.
bool Add(const Shared<AsyncOperation>& op, EnginePriority priority, int32_t timeoutMS = 0,
         std::optional<int32_t> nowMS = {}, std::string_view hint = {});

/// Returns the engine's number for the priority, and gives it to the operation if there is one.
int32_t SetAsyncOperationPriority(const Shared<AsyncOperation>& op, EnginePriority priority);

/// Looks at one operation, and returns whether it has dropped it.
bool Sweep();

} // namespace OrvenKit::AsyncOperationRecorder
