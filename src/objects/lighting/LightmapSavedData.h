#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"

#include <optional>
#include <vector>

namespace Engine {
class Mesh;
class Renderer;
class Texture;
} // namespace Engine

namespace GOUtility {

/// A level scene's baked light maps and where each of its renderers lies in them, put in place as the scene wakes. The
/// scene's tools fill it; it also marks the root of the scene's static objects, whose "[static]" child holds them.
class LightmapSavedData final : public Engine::Behaviour {
    ENGINE_TYPE(LightmapSavedData, Engine::Behaviour);

public:
    struct RendererInfo {
        ENGINE_STRUCT(RendererInfo);

        Engine::Ref<Engine::Renderer> renderer;
        /// Negative for none.
        int32_t lightmapIndex = -1;
        /// Scale in x and y, then offset.
        Engine::Vector4 lightmapOffsetScale{1, 1, 0, 0};
        /// Extra per-vertex light-map data for a mesh renderer, or null.
        Engine::Ref<Engine::Mesh> additionalVertexStreams;
    };

    /// Places the renderers and, when the lists hold data, installs the light maps.
    void Load();
    /// The scene's tools write this; the game only reads it.
    void Save();

    std::vector<RendererInfo> m_RendererInfo;
    std::vector<Engine::Ref<Engine::Texture>> m_Lightmaps;
    std::vector<Engine::Ref<Engine::Texture>> m_ShadowMasks;
    std::vector<Engine::Ref<Engine::Texture>> m_LightmapDirs;
    bool valid = false;
    std::optional<bool> renderersEnabled;

protected:
    void OnCreate() override;
};

} // namespace GOUtility
