#pragma once

#include "engine/core/Delegate.h"
#include "kit/base/Kit.h"

#include <cstdint>

/// The three registers of callbacks that run every frame: by ascending order value, and equal values in the order of
/// registration. A callback registered during a run waits for the next; one whose target is gone is dropped.
/// Main thread only.
///
///     EngineUtils::RegisterGlobalUpdate({this, &Sky::Tick}, kSkyOrder);
namespace OrvenKit::EngineUtils {

inline constexpr int32_t kLastUpdateOrder = INT32_MAX;

/// These answer false while no register is installed.
bool RegisterGlobalPreUpdate(const Delegate<>& func, int32_t orderId = kLastUpdateOrder);
bool RegisterGlobalUpdate(const Delegate<>& func, int32_t orderId = kLastUpdateOrder);
bool RegisterGlobalLateUpdate(const Delegate<>& func, int32_t orderId = kLastUpdateOrder);

/// These need the order value of the registration, and answer whether they found it.
bool UnregisterGlobalPreUpdate(const Delegate<>& func, int32_t orderId = kLastUpdateOrder);
bool UnregisterGlobalUpdate(const Delegate<>& func, int32_t orderId = kLastUpdateOrder);
bool UnregisterGlobalLateUpdate(const Delegate<>& func, int32_t orderId = kLastUpdateOrder);

/// What stands behind a register; see UpdateProxies.h.
struct UpdateRegister {
    bool (*add)(const Delegate<>& func, int32_t orderId) = nullptr;
    bool (*remove)(const Delegate<>& func, int32_t orderId) = nullptr;
};

/// An incomplete pair withdraws the register, and is answered with false.
bool SetGlobalPreUpdateRegister(UpdateRegister funcs);
bool SetGlobalUpdateRegister(UpdateRegister funcs);
bool SetGlobalLateUpdateRegister(UpdateRegister funcs);

} // namespace OrvenKit::EngineUtils
