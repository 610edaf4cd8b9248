#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "kit/base/values/ID.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/PrefabPoolOpArgs.h"
#include "kit/core/presentation/VFXBase.h"

#include <optional>
#include <string>

namespace OrvenKit {

/// What a VFXPlayAtParams is made of, all but the path.
struct VFXPlayAtArgs {
    std::optional<Vector3> position;
    std::optional<Vector3> direction;
    std::optional<Vector3> scale;
    Ref<Transform> parent;
    VFXSpace space = VFXSpace::Auto;
    VFXUseAsyncLoad async = VFXUseAsyncLoad::False;
    VFXPathWithRoot withRootPath = VFXPathWithRoot::True;
    int32_t layer = -1;
    int32_t vfxTag = 0;
    float speedScale = 1;
    bool playOnce = true;
    int32_t assetUsageScopeMask = 0;
    VFXClockSynchronizer userClockSynchronizer;
    int32_t ownerMask = -1;
    VFXLOD maxLod = VFXLOD::_3;
    float particleDensity = 1;
    ID64 subscribeId;
};

/// A request to play an effect at a place. The constructor works out, once, the world position and direction from what
/// is given, the parent and the space.
struct VFXPlayAtParams {
    using Args = VFXPlayAtArgs;

    explicit VFXPlayAtParams(std::string prefabPath, Args args = {});

    std::optional<Vector3> originalPosition() const { return _position; }
    std::optional<Vector3> originalDirection() const { return _direction; }
    /// Looks along the direction, with the parent's up; a zero direction keeps the parent's turn.
    TransformWorldPose GetPose() const;
    /// Plays it through an asset reference, which holds the template while the effect plays and stops the effect when
    /// it is released. Null when the load fails at once.
    HandleRef<AssetReference> LoadVFX(ReferenceCallback asyncCallback = {}) const;

    std::string prefabPath;
    Vector3 position;
    Vector3 direction;
    Vector3 scale = Vector3::One();
    Ref<Transform> parent;
    VFXSpace space = VFXSpace::Auto;
    int32_t layer = -1;
    float speedScale = 1;
    bool playOnce = true;
    VFXPathWithRoot withRootPath = VFXPathWithRoot::True;
    VFXUseAsyncLoad async = VFXUseAsyncLoad::False;
    int32_t vfxTag = 0;
    int32_t assetUsageScopeMask = 0;
    VFXClockSynchronizer userClockSynchronizer;
    int32_t ownerMask = -1;
    VFXLOD maxLod = VFXLOD::_3;
    float particleDensity = 1;
    ID64 subscribeId;
    std::optional<Vector3> _position;
    std::optional<Vector3> _direction;
};

/// A request to play an effect that follows its owner.
struct VFXPlayParams {
    /// The pose that the owner, or `trans`, gives.
    TransformWorldPose GetPose(Ref<Transform> owner) const;

    std::string prefabPath;
    VFXBindType bind = VFXBindType::True;
    /// Placed and bound here instead of at the owner.
    Ref<Transform> trans;
    std::optional<Vector3> direction;
    int32_t layer = -1;
    float speedScale = 1;
    float scaleSize = 1;
    /// In the placing transform's space, when bound.
    std::optional<Vector3> localPosition;
    VFXPathWithRoot withRootPath = VFXPathWithRoot::True;
    VFXUseAsyncLoad async = VFXUseAsyncLoad::False;
    float particleDensity = 1;
    VFXLOD maxLod = VFXLOD::_3;
    int32_t vfxTag = 0;
    bool playOnce = true;
    int32_t assetUsageScopeMask = 0;
    /// Carried for callers.
    bool hideWithPlaceholder = false;
    VFXClockSynchronizer userClockSynchronizer;
    int32_t ownerMask = -1;
    ID64 subscribeId;
};

} // namespace OrvenKit
