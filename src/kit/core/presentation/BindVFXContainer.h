#pragma once

#include "engine/core/Ref.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Transform;
}

namespace OrvenKit {

class VFXffect;
struct VFXPlayParams;

/// The effects that one owner has started, by id, so that it can stop them all or by tag, or let one go. It asks the
/// manager for the effect of an id each time, so an effect that has been recycled simply drops out.
class BindVFXContainer {
public:
    /// Another owner stops every effect of the old one first.
    void Bind(Ref<Transform> owner);
    Ref<Transform> owner() const { return m_owner; }

    /// Drops the ids of ended effects, and returns how many are left.
    int32_t Update();
    /// The effect's id, or 0.
    int32_t Play(const VFXPlayParams& param);
    Ref<VFXffect> Play(const VFXPlayParams& param, int32_t& vfxId);
    bool Stop(int32_t id);
    int32_t StopWithTags(int32_t tagMask);
    int32_t StopAll();
    /// Only those that still follow an object.
    int32_t StopAllBinded();
    int32_t StopAllBindedWithTags(int32_t tagMask);
    /// Takes the effect out of the container and off its parent; it plays on by itself.
    bool SeparateBindedVFXId(int32_t id);

    const std::vector<int32_t>& ids() const { return m_vfxIds; }
    int32_t tagMask() const { return m_tagMask; }

private:
    Ref<Transform> m_owner;
    std::vector<int32_t> m_vfxIds;
    int32_t m_tagMask = 0;
};

} // namespace OrvenKit
