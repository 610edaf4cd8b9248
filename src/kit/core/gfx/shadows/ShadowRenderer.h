#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/math/MathLib.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class Material;
class Renderer;
class RenderTexture;
class Shader;
} // namespace Engine

namespace OrvenKit {
class ModelInfoCache;
}

namespace OrvenKit::Gfx {

/// Draws the real-time shadows of the models near the main camera. Once a frame, late, it fits its own orthographic
/// camera around the casters in view, draws them into a small square map with a replacement shader, blurs the map in
/// projector mode, and publishes the map and the matrix into it as global shader values. Surfaces sample it in their
/// own shaders; the global keywords, or the keywords on receivers' own copies of their materials, pick the variant.
///
/// Two ways: projector mode (the default) draws casters dark on white and may blur the map; simple mode writes their
/// depth. The shadow casters switch the renderer on and set its mode, resolution and blur; the scene loader aims it
/// after each level load. A renderer made by code has both receiver switches off.
class ShadowRenderer final : public BehaviourSingleton<ShadowRenderer> {
    ENGINE_TYPE(ShadowRenderer, BehaviourSingleton<ShadowRenderer>);

public:
    // The values of a material's "_ShadowType".
    static constexpr float ShadowType_Off = 0;
    static constexpr float ShadowType_Builtin = 1;
    static constexpr float ShadowType_Projector = 2;

    static constexpr std::string_view Shader_ReplacementTag = "CastShadow";
    static constexpr std::string_view Shader_ReplacementTag_Value = "Yes";
    static constexpr std::string_view Shader_WriteDepth = "Hollows/Postprocess/WriteDepth";
    static constexpr std::string_view Shader_Projector = "Hollows/Tansy/Internal-ShadowCaster-Projector";
    static constexpr std::string_view Shader_Blur = "Hollows/Postprocess/GaussianBlur";
    static constexpr std::string_view Keyword_ProjectorShadow = "USE_PROJECTOR_SHADOW";
    static constexpr std::string_view Keyword_SimpleShadow = "USE_SIMPLE_SHADOW";
    static constexpr std::string_view ReceiverTag = "ShadowReceiver";
    /// Parts of the names of the shaders whose materials may be copied for a receiver, tried in this order.
    static constexpr std::array<std::string_view, 4> ShaderTags_ShadowReceiver = {"Master", "Terrain", "litmap",
                                                                                  "terrain"};

    /// The largest tilt of the shadow camera from straight down, and the tilt that ResetProjectDirection gives.
    static constexpr float MaxProjAngleDeg = 30;
    static constexpr float DefaultProjAngleDeg = 45;
    /// 80 units.
    static constexpr float Default_MaxShadowCasterDistanceSq = 6400;

    /// A renderer of a model as this frame found it.
    struct RendererInfo {
        Ref<Renderer> renderer;
        int32_t layer = 0;
        bool castShadows = false;
    };

    /// Raised with the renderer's state when it is enabled or disabled.
    static Event<bool>& onEnabledCallback();

    bool isSupported() const { return m_isSupported; }
    float maxShadowCasterDistanceSq() const { return m_maxShadowCasterDistanceSq; }
    /// 0 stores the default.
    void SetMaxShadowCasterDistanceSq(float value);

    void SetDebugMode(bool on) { m_debug = on; }
    bool projectorMode() const { return m_projectorMode; }
    void SetMode(bool projectMode);
    /// Rebuilds the map and the camera and refreshes the receivers. The argument is not read.
    void DoReset(bool active);

    int32_t GetShadowResolution() const { return m_resolution; }
    /// Rounded up to a power of two, from 64 to the device's largest texture.
    void SetShadowResolution(int32_t size);
    bool blur() const { return m_blur; }
    void SetBlur(bool blur) { m_blur = blur; }

    static int32_t GetPlayModeLayerMask();
    static int32_t GetCutsceneModeLayerMask();
    void SetLayerMask(int32_t layerMask);

    void ResetCullingDistance() { m_maxShadowCasterDistanceSq = Default_MaxShadowCasterDistanceSq; }
    /// Looks down at 45 degrees towards +z.
    void ResetProjectDirection();
    /// Aims the camera down, tilted towards the light by at most 30 degrees. Without a light's transform the scene's
    /// first directional light is taken; false when there is none.
    bool UpdateProjectDirection(std::optional<Vector3> direction, Ref<Transform> light);

    // The receivers.

    bool globalReceiverEnabled() const { return m_globalReceiverEnabled; }
    void SetGlobalReceiverEnabled(bool value);
    bool enableMaterialInstancing() const { return m_enableMaterialInstancing; }
    void SetEnableMaterialInstancing(bool value) { m_enableMaterialInstancing = value; }
    static void DisableGlobalShaders();
    void RefreshShaderKeywords();
    void RefreshShaderKeywords(Ref<Material> material);
    /// Whether the material's "_ShadowType" is 2.
    static bool DoesSupportsProjectorShadow(Ref<Material> material);
    /// Either the global keywords, or copies of the receivers' materials that carry the keywords themselves.
    void RefreshInstancedShadowReceivers(bool on);

    // What a frame found.

    const std::vector<RendererInfo>& renderers() const { return m_renderers; }
    int32_t staticRendererCount() const { return m_staticRendererCount; }
    Ref<Camera> shadowCamera() const { return m_shadowCamera; }
    Ref<RenderTexture> depthMap() const { return m_depthMap; }
    /// -1 before the map was first made, 0 while it is clear, 1 while it holds a picture.
    int32_t targetDirty() const { return m_targetDirty; }

protected:
    void OnInitialize() override;
    void OnResetSingletonProperties() override;
    void OnUninitialize() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;
    void OnAppQuit() override;

private:
    void SetupCamera();
    void CreateRenderBuffers();
    void DestroyBuffers();
    void CheckShader();
    void UpdateProjection();
    void CollectRenderers();
    void CollectRenderers(ModelInfoCache& model);
    bool CheckRenderer(Renderer& renderer, int32_t layerMask);
    void UpdateProjectionFromRenderers(int32_t layerMask);
    void CheckBounders();
    void DestroyBounders();
    void Update(bool force);
    void ClearShadowMap();
    void Blur(Ref<RenderTexture> source);
    void RenderCasters();
    void SetGlobalKeywords() const;
    struct Materials;
    void UpdateMaterialInstance(bool on, Renderer& renderer, Materials& shadowMats, int32_t& matCount);

    Ref<Camera> m_shadowCamera;
    Ref<Transform> m_shadowCameraTransform;
    Ref<Shader> m_renderDepthShader;
    Ref<Material> m_blurMat;
    std::vector<Ref<Transform>> m_bounders;
    int32_t m_resolution = 256;
    float m_texelSize = 1.0F / 256;
    Ref<RenderTexture> m_depthMap;
    bool m_hasQuit = false;
    std::vector<RendererInfo> m_renderers;
    int32_t m_staticRendererCount = 0;
    int32_t m_targetDirty = -1;
    bool m_isSupported = false;
    bool m_globalReceiverEnabled = false;
    bool m_enableMaterialInstancing = false;
    float m_maxShadowCasterDistanceSq = Default_MaxShadowCasterDistanceSq;
    int32_t m_layerMask = 0;
    float m_intensity = 0.4F;
    bool m_projectorMode = true;
    bool m_blur = true;
    float m_blurSize = 0.5F;
    int32_t m_blurRepeat = 1;
    bool m_debug = false;

    // The main camera's view this frame.
    bool m_planesOk = false;
    Vector3 m_cameraPos;
    MathLib::FrustumPlanes m_frustumPlanes{};
};

} // namespace OrvenKit::Gfx
