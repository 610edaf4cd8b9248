#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace Engine {
class MeshRenderer;
}

namespace GOUtility {

/// Hands the static meshes under an object to the engine's static batching: all of them, or only those that share
/// every setting that drawing them together needs with at least one other.
class GOU_StaticBatchingBaker final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_StaticBatchingBaker, Engine::Behaviour);

public:
    /// Looks at the present children each time.
    void Bake();
    /// What two renderers must share to be batched together; empty for one that is never batched.
    std::string KeyOf(const Engine::MeshRenderer& renderer) const;
    static int32_t ShaderPropId_GlossyReflections();

    bool m_auto = false;
    bool m_simple = false;
    Engine::Ref<Engine::Transform> m_targetRoot;
    bool m_ignoreLightProbes = true;
    bool m_ignoreReflectionProbe = false;
    /// Meshes of this many thousand vertices or more are left out.
    int32_t m_maxKVertexPerMesh = 4;

protected:
    void OnFirstFrame() override;
};

} // namespace GOUtility
