#pragma once

#include "engine/render/renderers/Renderer.h"
#include "game/Game.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/core/gfx/TraceableRenderTexture.h"

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

namespace Engine {
class Camera;
class MeshRenderer;
class RenderTexture;
} // namespace Engine

namespace OrvenKit {
class PrefabPool;
class SpawnPool;
class SValue;
} // namespace OrvenKit

namespace GOUtility {
struct MaterialDynamicBinding;
} // namespace GOUtility

namespace TansyGame {

/// Spares the first draw with a new material and lighting setting its stall: when a template pool gets its template,
/// and when a scene has loaded, every distinct combination found there is drawn once, off the screen, by a hidden
/// camera into a tiny texture. Each template and scene once in the run. Main thread only.
class MaterialWarmupHelper final : public OrvenKit::BehaviourSingleton<MaterialWarmupHelper> {
    ENGINE_TYPE(MaterialWarmupHelper, OrvenKit::BehaviourSingleton<MaterialWarmupHelper>);

public:
    static constexpr int32_t MaxWarmupNumInBatch = 64;
    static constexpr int32_t kReportedMilliseconds = 300;

    /// One material of a renderer, with the renderer's lighting settings.
    struct RendererInfo {
        Ref<Material> material;
        bool receiveShadows = false;
        ReflectionProbeUsage reflectionProbeUsage{};
        ShadowCastingMode shadowCastingMode{};
        LightProbeUsage lightProbeUsage{};
        int8_t lightmapIndex = -1;

        /// Two records with one hash are the same combination.
        int32_t GetHashCode() const;
    };

    /// The template pools' warm-up hook.
    void WarmupPrefabPool(PrefabPool& prefabPool);
    /// After each scene load.
    void WarmupCurrentScene();
    /// Draws the camera's view once.
    void Refresh();

    /// The spawn pools' destroy hooks: a UI instance's canvases are left alone while it is torn down.
    static SValue OnSpawnPoolInstanceDestroy(Ref<SpawnPool> spawnPool, PrefabPool& prefabPool,
                                             Ref<SceneObject> instance);
    static void OnSpawnPoolInstanceDestroyFinished(Ref<SpawnPool> spawnPool, PrefabPool& prefabPool,
                                                   const SValue& context);

    /// A renderer's materials, unless it is lightmapped; `mats` is scratch.
    static void CollectRendererInfo(const Ref<Renderer>& renderer, std::vector<Ref<Material>>& mats,
                                    std::vector<RendererInfo>& output);
    /// For each binding whose slot in `mats` holds one of its pair, a record of the other with the settings of `ri`.
    static void CreateDynamicMaterialRendererInfo(std::span<const GOUtility::MaterialDynamicBinding> bindings,
                                                  std::span<const Ref<Material>> mats, const RendererInfo& ri,
                                                  std::vector<RendererInfo>& output);
    /// Draws the distinct records, at most 64 a render. A template's records are drawn without a lightmap.
    void RunBatch(std::vector<RendererInfo>& records, bool forTemplate);

    Ref<Camera> camera() const { return m_camera; }
    std::span<const Ref<MeshRenderer>> renderers() const { return m_meshRenderers; }
    int32_t renderCount() const { return m_renderCount; }

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    /// False when it was warmed already, or there is nothing to warm with.
    bool TakeFirstTime(std::string_view path);

    Ref<Camera> m_camera;
    std::vector<Ref<MeshRenderer>> m_meshRenderers;
    OrvenKit::Gfx::TraceableRenderTexture m_renderTexture;
    std::unordered_set<size_t> m_records;
    int32_t m_renderCount = 0;

    static inline bool s_uiPrefabABPreUnzipEnabled = false;
};

} // namespace TansyGame
