#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/render/particles/ParticleModules.h"
#include "kit/base/Kit.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Material;
class Mesh;
class ParticleSystemRenderer;
} // namespace Engine

namespace OrvenKit::Gfx {

using Engine::ParticleSystem;
using Engine::ParticleSystemRenderer;

/// A copy of what a particle renderer draws with and where it sorts.
struct ParticleSystemRendererData {
    static constexpr int32_t Version = 3;

    /// False for a missing renderer.
    bool CopyFrom(Ref<ParticleSystemRenderer> renderer);
    /// With the pool's dynamic sorting on, systems that share a first material share a sorting order.
    bool ApplyTo(Ref<ParticleSystemRenderer> renderer) const;

    int32_t version = 0;
    bool enabled = true;
    int32_t renderMode = 0;
    bool alignToObject = false;
    float lengthScale = 2;
    float velocityScale = 0;
    Vector2 pivot;
    std::vector<Ref<Engine::Material>> materials;
    Ref<Engine::Mesh> mesh;
    int32_t sortingLayerID = 0;
    int32_t sortingOrder = 0;
};

/// A sub-emitter by the position of its system in the effect's list of systems, -1 when it is not there.
struct SubEmitterData {
    int32_t subEmitter = -1;
    Engine::SubEmitterType type = Engine::SubEmitterType::Death;
    float emitProbability = 1;
};

/// A copy of one particle system of an effect: its object's name, place under the effect's root, placement, tag, layer
/// and activity, its seed, and each module that is on. Effects are rebuilt from these on bare pooled systems.
///
/// A record of only `subEmittersModule` is the wiring of a system that a full record elsewhere describes.
struct ParticleSystemData {
    static constexpr int32_t Version = 1;
    /// An emission keeps this many bursts at most.
    static constexpr size_t MaxBursts = 16;

    /// `psArray` gives the positions of sub-emitters. The root is the nearest effect data above the system, added to
    /// the system's own object when there is none.
    void CopyFrom(Ref<ParticleSystem> system, bool subEmitterParentOnly, std::span<const Ref<ParticleSystem>> psArray);
    /// Modules that the record lacks are switched off; sub-emitters resolve through `psArray`.
    void ApplyTo(Ref<ParticleSystem> destination, bool subEmitterParentOnly,
                 std::span<const Ref<ParticleSystem>> psArray) const;

    int32_t version = 0;
    std::string name;
    std::string parentHierarchyPath;
    std::string tag;
    int32_t layer = 0;
    bool active = true;
    /// The system the record was taken from; a copy of the record keeps it.
    Ref<ParticleSystem> source;
    int32_t psArrayIndex = -1;
    int32_t psKeyframeIndex = -1;
    int32_t timelineArrayIndex = -1;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    std::optional<Engine::ParticleMain> mainModule;
    std::optional<ParticleSystemRendererData> renderer;
    std::optional<Engine::ParticleEmission> emissionModule;
    std::optional<Engine::ParticleShape> shapeModule;
    std::optional<std::vector<SubEmitterData>> subEmittersModule;
    std::optional<Engine::ParticleSheet> textureSheetAnimationModule;
    std::optional<Engine::ParticleVelocity> velocityOverLifetimeModule;
    std::optional<Engine::ParticleVelocityLimit> limitVelocityOverLifetimeModule;
    std::optional<Engine::ParticleInheritedVelocity> inheritVelocityModule;
    std::optional<Engine::ParticleForce> forceOverLifetimeModule;
    std::optional<Engine::ParticleTint> colorOverLifetimeModule;
    std::optional<Engine::ParticleTint> colorBySpeedModule;
    std::optional<Engine::ParticleScale> sizeOverLifetimeModule;
    std::optional<Engine::ParticleScale> sizeBySpeedModule;
    std::optional<Engine::ParticleSpin> rotationOverLifetimeModule;
    std::optional<Engine::ParticleSpin> rotationBySpeedModule;
    std::optional<Engine::ParticleNoise> noiseModule;
    /// Its planes are those that were there, in order; they overwrite a system's own, and are not added to a system
    /// that has fewer.
    std::optional<Engine::ParticleCollision> collisionModule;
    /// The same for its colliders. The particles' reach is neither taken nor given.
    std::optional<Engine::ParticleTrigger> triggerModule;

    bool has_mainModule() const { return mainModule.has_value(); }
    bool has_renderer() const { return renderer.has_value(); }
    bool has_subEmittersModule() const { return subEmittersModule.has_value(); }
};

} // namespace OrvenKit::Gfx
