#pragma once

#include "engine/core/Ref.h"

#include <functional>

namespace Engine {

enum class TimerId : uint64_t { None };

/// Calls in scaled time. A timer ends with its owner (if it was given one), but not when the owner is merely disabled.
namespace Timers {

TimerId After(Ref<Object> owner, float delay, std::function<void()> callback);

/// Calls after `delay` and then every `period`, at most once a frame.
TimerId Every(Ref<Object> owner, float delay, float period, std::function<void()> callback);

bool IsPending(TimerId id);
void Cancel(TimerId id);
void CancelAll(Ref<Object> owner);

/// Runs what is due. The frame loop calls it.
void Tick();

} // namespace Timers

} // namespace Engine
