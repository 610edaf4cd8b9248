/*
 * Applies a detail level and a particle density to the effects listed under a level's root. SetLOD
 * does the work: it switches level roots and single systems on or off, gives each running system
 * its particle budget and sums those budgets. SetParticleDensity stores a changed density and runs
 * SetLOD again, so both settings take the same path.
 */
#include "kit/core/gfx/particles/SceneVFXRoot.h"

#include "engine/core/types/Register.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OrvenKit::Gfx {

ENGINE_REGISTER(SceneVFXRoot::OriPSInfo)
{
    type.Field("psIndex", &SceneVFXRoot::OriPSInfo::psIndex);
    type.Field("lod", &SceneVFXRoot::OriPSInfo::lod);
    type.Field("maxParticle", &SceneVFXRoot::OriPSInfo::maxParticle);
}

ENGINE_REGISTER(SceneVFXRoot)
{
    type.Field("ShowClipper", &SceneVFXRoot::ShowClipper);
    type.Field("m_particleSystemsInfo", &SceneVFXRoot::m_particleSystemsInfo).Optional();
    type.Field("m_particleSystems", &SceneVFXRoot::m_particleSystems).Optional();
    type.Field("m_lodRoot", &SceneVFXRoot::m_lodRoot).Optional();
    type.Field("m_maxParticle", &SceneVFXRoot::m_maxParticle).Optional();
    type.Field("m_materialNum", &SceneVFXRoot::m_materialNum).Optional();
    type.Property("particleDensity", &SceneVFXRoot::particleDensity, &SceneVFXRoot::SetParticleDensity);
    type.Property("curMaxParticle", &SceneVFXRoot::curMaxParticle);
    type.Property("curLod", &SceneVFXRoot::curLod);
    type.Method("SetLOD", &SceneVFXRoot::SetLOD);
    type.Method("SetParticleDensity", &SceneVFXRoot::SetParticleDensity);
}

bool SceneVFXRoot::SetLOD(int32_t lod)
{
    lod = std::clamp(lod, VFXLOD_Min, VFXLOD_Max);
    m_curMaxParticle = 0;
    m_curLod = lod;
    for (size_t j = 0; j < m_lodRoot.size(); ++j) {
        if (const Ref<Transform> root = m_lodRoot[j]) {
            // Element 0 needs level 1, so at level 2 elements 0 and 1 are on and element 2 is off.
            root->sceneObject()->SetActive(lod >= static_cast<int32_t>(j) + 1);
        }
    }
    for (const OriPSInfo& info : m_particleSystemsInfo) {
        // Stale or out-of-range indices are skipped, so one bad record does not stop the rest.
        if (info.psIndex < 0 || static_cast<size_t>(info.psIndex) >= m_particleSystems.size()) {
            continue;
        }
        const Ref<ParticleSystem> system = m_particleSystems[static_cast<size_t>(info.psIndex)];
        if (!system) {
            continue;
        }
        if (lod < info.lod) {
            system->sceneObject()->SetActive(false);
            continue;
        }
        system->sceneObject()->SetActive(true);
        // The budget starts from the recorded maximum, not from the system's present one;
        // otherwise repeated calls would shrink it further each time.
        system->main.maxParticles = FixMaxParticle(m_particleDensity, info.maxParticle);
        m_curMaxParticle += system->main.maxParticles;
    }
    return false;
}

void SceneVFXRoot::SetParticleDensity(float density)
{
    // NaN is kept out: it would never equal itself, and every set would apply the level again.
    density = std::isnan(density) ? 0.0F : std::clamp(density, 0.0F, 1.0F);
    if (density != m_particleDensity) {
        // Stored before the call because SetLOD reads the density from the member.
        m_particleDensity = density;
        SetLOD(m_curLod);
    }
}

int32_t SceneVFXRoot::FixMaxParticle(float density, int32_t maxParticles, Ref<Transform> /*trans*/)
{
    // This also guarantees that the upper bound of the final clamp is not below its lower bound of
    // 1.
    if (maxParticles < 2) {
        return maxParticles;
    }
    // A product that no 32-bit integer holds, infinity and NaN included, falls to the smallest one, so the budget
    // becomes 1.
    const float product = density * static_cast<float>(maxParticles);
    constexpr float kBeyond = 2147483648.0F;
    // Converting a float outside the integer's range is undefined, hence the test before the cast.
    const int32_t budget = std::isfinite(product) && product > -kBeyond && product < kBeyond
                               ? static_cast<int32_t>(product)
                               : std::numeric_limits<int32_t>::min();
    // A density of 0.5 with a maximum of 7 gives 3.5, cut to 3; 0.1 with 5 gives 0.5, cut to 0 and
    // raised to 1.
    return std::clamp(budget, 1, maxParticles);
}

} // namespace OrvenKit::Gfx
