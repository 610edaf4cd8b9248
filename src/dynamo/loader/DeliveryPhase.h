#pragma once

#include "dynamo/Dynamo.h"
#include "kit/core/assets/records/AssetLoadFlag.h"
#include "kit/core/services/GlobalStatus.h"

namespace Dynamo {

/// Results are delivered in the late update, unless a load asks for the update.
inline bool WantsUpdatePhase(AssetLoadFlag flags)
{
    return HasFlag(flags, AssetLoadFlag::AsyncReturnBehaviourUpdateCall);
}

inline bool IsUpdatePhase()
{
    return GlobalStatus::curBehaviourCallType() == BehaviourCallType::Update;
}

inline bool MayDeliverNow(AssetLoadFlag flags)
{
    return !WantsUpdatePhase(flags) || IsUpdatePhase();
}

} // namespace Dynamo
