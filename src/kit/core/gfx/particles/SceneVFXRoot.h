#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <vector>

namespace Engine {
class ParticleSystem;
}

namespace OrvenKit::Gfx {

/// Sits on the root of a level's ambient effects and scales them by a detail level from 1 to 3 and a particle density
/// from 0 to 1. The roots of the levels above the current one are off, and so are the particle systems authored for a
/// higher level; the others may hold their authored maximum times the density. The authoring tools fill it.
class SceneVFXRoot final : public Behaviour {
    ENGINE_TYPE(SceneVFXRoot, Behaviour);

public:
    static constexpr int32_t VFXLOD_Min = 1;
    static constexpr int32_t VFXLOD_Max = 3;
    static constexpr int32_t VFXLOD_Default = 2;
    static constexpr int32_t GlobalMaxParticles = 100;
    static constexpr int32_t GlobalMinParticles = 1;
    /// For the editor's view of the clipped systems.
    static inline bool ShowClipper = false;

    /// What the tools recorded of one particle system.
    struct OriPSInfo {
        ENGINE_STRUCT(OriPSInfo);

        /// Into `m_particleSystems`.
        int32_t psIndex = 0;
        /// The lowest level at which it plays.
        int32_t lod = VFXLOD_Min;
        int32_t maxParticle = 0;
    };

    /// Always false: nothing waits on the level being applied.
    bool SetLOD(int32_t lod);
    float particleDensity() const { return m_particleDensity; }
    /// Clamped to 0 to 1; a change applies the current level again.
    void SetParticleDensity(float density);
    /// Below 2 the maximum stays; otherwise density times maximum, truncated and kept within 1 and the maximum.
    static int32_t FixMaxParticle(float density, int32_t maxParticles, Ref<Transform> trans = nullptr);
    /// The tools gather the statistics; there is nothing to do at run time.
    void InitStat(int32_t /*lod*/) {}

    int32_t maxParticle() const { return m_maxParticle; }
    int32_t materialNum() const { return m_materialNum; }
    int32_t curMaxParticle() const { return m_curMaxParticle; }
    int32_t curLod() const { return m_curLod; }
    int32_t curMaterialNum() const { return m_curMaterialNum; }

    std::vector<OriPSInfo> m_particleSystemsInfo;
    std::vector<Ref<ParticleSystem>> m_particleSystems;
    /// Element j holds what shows from level j + 1.
    std::vector<Ref<Transform>> m_lodRoot;
    int32_t m_maxParticle = 0;
    int32_t m_materialNum = 0;

private:
    float m_particleDensity = 1;
    int32_t m_curMaxParticle = 0;
    int32_t m_curLod = VFXLOD_Default;
    int32_t m_curMaterialNum = 0;
};

} // namespace OrvenKit::Gfx
