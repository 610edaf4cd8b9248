#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "kit/base/Kit.h"
#include "kit/base/values/ID.h"

#include <functional>
#include <optional>

namespace OrvenKit {

class PrefabPool;

struct TransformWorldPose {
    Vector3 position;
    Quaternion rotation;
};

/// With `SubscribePrefab`, reserves `count` instances under `id`; a spawn without that option redeems one.
struct SubscribeArgs {
    using PermissionHook =
        std::function<std::optional<bool>(const SubscribeArgs&, const PrefabPool&, std::optional<int32_t> count)>;

    static constexpr int32_t DefaultSubscribeThreshold = 4;
    static constexpr int32_t DefaultExpireFrame = 150;
    static constexpr float DefaultExpireTime = 5;
    /// Any spawn that finds no free instance may redeem a reservation with this id.
    static constexpr ID64 GenericId = INT64_MAX;

    static SubscribeArgs FromSubscribeId(ID64 id) { return {.id = id == ID64::Zero ? GenericId : id}; }

    /// Its answer, if it gives one, replaces the rule below for this run.
    static PermissionHook& CheckSubscribePermissionHook();
    /// Refuses once the pool holds about as many instances in reserve as it is likely to need.
    bool CheckSubscribePermission(const PrefabPool& pool, std::optional<int32_t> countOverwrite = {}) const;

    ID64 id;
    int32_t count = 0;
    /// A reservation lapses when both have passed. 0 means the default.
    float expireTime = 0;
    int32_t expireFrame = 0;
};

struct PrefabPoolOpArgs {
    /// Where the instance is placed, before it wakes.
    std::optional<TransformWorldPose> pose;
    std::optional<SubscribeArgs> subscribeArgs;
};

} // namespace OrvenKit
