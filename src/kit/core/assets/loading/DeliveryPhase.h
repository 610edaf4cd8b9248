#pragma once

#include "engine/core/Application.h"
#include "kit/core/assets/records/AssetLoadFlag.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace OrvenKit::AssetLoader {

/// When the result of an asynchronous load with these flags reaches its callback.
inline UpdateType DeliveryPhase(AssetLoadFlag flags)
{
    const bool isEarly = HasFlag(flags, AssetLoadFlag::AsyncReturnBehaviourUpdateCall);
    return isEarly && Application::profile().isPlaying ? UpdateType::Update : UpdateType::LateUpdate;
}

} // namespace OrvenKit::AssetLoader
