#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Ref.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace OrvenKit {
class FastBinaryWriter;
}

namespace Engine {
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Shape2D;
class TrailRenderer;
class Transform;
} // namespace Engine

/// Captures of component state, taken once so that a model or an effect can be put back as it was without asking
/// the engine again.
namespace OrvenKit::Gfx {

/// A renderer with its enabled flag and its object's layer.
struct RendererInfo {
    /// A dead renderer leaves the record cleared.
    void Init(Ref<Renderer> r);

    bool enabled() const { return _enabled != 0; }
    void SetEnabled(bool enabled) { _enabled = enabled ? 1 : 0; }

    Ref<Renderer> renderer;
    int32_t layer = 0;
    uint8_t _enabled = 0;
};

/// A collider with its enabled flag and its object's layer.
struct ColliderInfo {
    /// A dead collider leaves the record cleared.
    void Init(Ref<Shape2D> c);

    Ref<Shape2D> collider;
    bool enabled = false;
    int32_t layer = 0;
};

namespace VFXInfo_Utils {

/// The level, 1 to 3, of the topmost name "level_<n>" on the way from below `root` down to `cur`; 1 and false when
/// there is none.
bool ParseLOD(Ref<Transform> cur, Ref<Transform> root, int32_t& lod);
int32_t ParseLOD(Ref<Transform> cur, Ref<Transform> root);

} // namespace VFXInfo_Utils

/// A particle system of an effect: where it is in the owner's list, its level and its authored particle cap.
struct VFXInfo_PS {
    void Init(int32_t index, Ref<ParticleSystem> ps, Ref<Transform> root);

    int32_t GetLOD() const { return lod; }
    void SetLOD(int32_t value) { lod = static_cast<int16_t>(value & 0xFF); }
    int32_t GetIndex() const { return index; }
    void SetIndex(int32_t value) { index = static_cast<int16_t>(value); }

    int16_t index = 0;
    int16_t lod = 0;
    int32_t maxParticle = 0;
};

/// A trail of an effect, with the time and widths it had.
struct VFXInfo_TR {
    void Init(int32_t index, Ref<TrailRenderer> tr, Ref<Transform> root);

    int32_t GetLOD() const { return lod; }
    void SetLOD(int32_t value) { lod = static_cast<int16_t>(value); }

    int16_t index = 0;
    int16_t lod = 0;
    float time = 0;
    float startWidth = 0;
    float endWidth = 0;
};

/// The bone ids of one part of a skinned mesh.
struct SkinnedMeshBones {
    std::optional<Bytes> boneIds;
};

/// A mesh that is drawn either by the renderer of its skinned form or by a plain mesh renderer of its static form,
/// with the bone tables of the static form.
struct SkinnedMeshInfo {
    /// A copy with bone tables of its own, in which a table that is empty becomes none; the copy's static form is off.
    SkinnedMeshInfo Clone() const;
    /// The four sizes as bytes, the number of tables as a 32-bit integer and each table as a 16-bit count and its ids,
    /// little-endian. A failure is logged, and what was written stays: a table without ids is one.
    void Save(FastBinaryWriter& writer) const;
    /// Switches to the static form, which needs both renderers, or back to the skinned one. False when the static form
    /// was asked for and cannot be had.
    bool EnableSMesh(bool enable);
    bool staticFormEnabled() const { return enabled; }

    uint8_t bonePaletteSize = 0;
    uint8_t boneNum = 0;
    uint8_t maxPaletteSize = 0;
    uint8_t maxVertexInfluences = 0;
    std::optional<std::vector<SkinnedMeshBones>> bones;
    /// Whatever draws the skinned form.
    Ref<Renderer> skinnedMeshRenderer;
    Ref<MeshRenderer> staticMeshRenderer;

private:
    bool enabled = false;
};

} // namespace OrvenKit::Gfx
