/*
 * Turns a play request into a world pose and hands it to the asset loader. For an effect played at
 * a place, the space flags are settled first against the presence of a parent, and the constructor
 * then uses them to fix position and direction once, so a parent that moves later changes neither.
 * The pose of a following effect is read from its transform at each call instead.
 */
#include "kit/core/presentation/VFXPlayParams.h"

#include "engine/scene/Transform.h"
#include "kit/core/presentation/VFXManager.h"

namespace OrvenKit {

namespace {

// Compared with a squared length, so directions shorter than about 1e-5 count as zero.
constexpr float kZeroDirection = 1e-10F;

bool VFXPlayParamsHas(VFXSpace space, VFXSpace bit)
{
    return (static_cast<int32_t>(space) & static_cast<int32_t>(bit)) != 0;
}

// Without a parent the Local bits are removed: LocalRotation | WorldPosition (6) becomes
// WorldPosition (4), while Local (3) and Auto (0) leave nothing and become World. A Local bit in
// the result therefore implies a parent, which the constructor dereferences without a check. With
// a parent, Auto becomes 1 | 8 = 9: position in the parent's space, direction in the world's.
VFXSpace VFXPlayParamsResolve(VFXSpace space, bool hasParent)
{
    if (!hasParent) {
        const int32_t world = static_cast<int32_t>(space) & ~static_cast<int32_t>(VFXSpace::Local);
        return world == 0 ? VFXSpace::World : static_cast<VFXSpace>(world);
    }
    if (space == VFXSpace::Auto) {
        return static_cast<VFXSpace>(static_cast<int32_t>(VFXSpace::LocalPosition) |
                                     static_cast<int32_t>(VFXSpace::WorldRotation));
    }
    return space;
}

} // namespace

VFXPlayAtParams::VFXPlayAtParams(std::string path, Args args)
    : prefabPath(std::move(path)),
      scale(args.scale.value_or(Vector3::One())),
      parent(args.parent),
      space(VFXPlayParamsResolve(args.space, static_cast<bool>(args.parent))),
      layer(args.layer),
      speedScale(args.speedScale),
      playOnce(args.playOnce),
      withRootPath(args.withRootPath),
      async(args.async),
      vfxTag(args.vfxTag),
      assetUsageScopeMask(args.assetUsageScopeMask),
      userClockSynchronizer(std::move(args.userClockSynchronizer)),
      ownerMask(args.ownerMask),
      maxLod(args.maxLod),
      particleDensity(args.particleDensity),
      subscribeId(args.subscribeId),
      _position(args.position),
      _direction(args.direction)
{
    if (VFXPlayParamsHas(space, VFXSpace::LocalPosition)) {
        position = parent->TransformPoint(_position.value_or(Vector3::Zero()));
    } else {
        // A position left out falls back to the parent's own, then to the origin.
        position = _position.value_or(parent ? parent->position() : Vector3::Zero());
    }
    if (VFXPlayParamsHas(space, VFXSpace::LocalRotation)) {
        direction = parent->rotation() * _direction.value_or(Vector3::Forward());
    } else {
        direction = _direction.value_or(parent ? parent->forward() : Vector3::Forward());
    }
}

TransformWorldPose VFXPlayAtParams::GetPose() const
{
    TransformWorldPose pose{.position = position};
    if (LengthSquared(direction) < kZeroDirection) {
        pose.rotation = parent ? parent->rotation() : Quaternion::Identity();
    } else {
        pose.rotation = Quaternion::LookRotation(direction, parent ? parent->up() : Vector3::Up());
    }
    return pose;
}

HandleRef<AssetReference> VFXPlayAtParams::LoadVFX(ReferenceCallback asyncCallback) const
{
    // The reference resolves the path; the effect then plays from the template it holds.
    const auto play = [request = *this](std::string_view fullPath) {
        if (!VFXManager::valid()) {
            return 0;
        }
        VFXPlayAtParams resolved = request;
        resolved.prefabPath = fullPath;
        resolved.withRootPath = VFXPathWithRoot::Full;
        resolved.async = VFXUseAsyncLoad::False;
        return VFXManager::sharedInstance()->PlayAt(resolved);
    };
    return AssetLoader::LoadVFX(prefabPath, {.withRootPath = withRootPath == VFXPathWithRoot::True,
                                             .async = async == VFXUseAsyncLoad::True,
                                             .asyncCallback = std::move(asyncCallback),
                                             .assetUsageScopeMask = assetUsageScopeMask,
                                             .play = play});
}

TransformWorldPose VFXPlayParams::GetPose(Ref<Transform> owner) const
{
    // `trans` wins over the owner; with neither, the pose keeps its defaults.
    const Ref<Transform> placing = trans ? trans : owner;
    TransformWorldPose pose;
    if (placing) {
        pose.position = placing->position();
        pose.rotation = placing->rotation();
    }
    if (direction && LengthSquared(*direction) >= kZeroDirection) {
        pose.rotation = Quaternion::LookRotation(*direction);
    }
    // A set owner guarantees that `placing` is set too, so it needs no check of its own.
    if (bind == VFXBindType::True && owner && localPosition) {
        pose.position = placing->TransformPoint(*localPosition);
    }
    return pose;
}

} // namespace OrvenKit
