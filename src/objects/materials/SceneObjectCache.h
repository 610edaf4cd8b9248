#pragma once

#include "engine/core/Event.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/Kit.h"
#include "kit/base/collections/ArrayView.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace GOUtility {

class LightmapSavedData;

/// One material slot of one renderer that a scene switches between two materials at run time.
struct MaterialDynamicBinding {
    ENGINE_STRUCT(MaterialDynamicBinding);

    Engine::Ref<Engine::Renderer> renderer;
    int32_t matIndex = 0;
    /// Placed when the switch is off.
    Engine::Ref<Engine::Material> srcMaterial;
    /// Placed when the switch is on.
    Engine::Ref<Engine::Material> dstMaterial;
    /// The slot is shared with other material effects: the renderer's own material is changed instead of swapped.
    bool overlapped = false;

    bool operator==(const MaterialDynamicBinding&) const = default;
};

/// Sits on the root of a level scene: switches the authored material bindings of its scenery, and hides and shows
/// all the scene's renderers under a counted request.
class SceneObjectCache final : public Engine::Behaviour {
    ENGINE_TYPE(SceneObjectCache, Engine::Behaviour);

public:
    static constexpr int32_t Version = 2;
    static constexpr std::string_view kHideCounter = "HideSceneRoot";

    /// Byte counts of the scene, as its authoring tools measured them.
    struct Memory {
        ENGINE_STRUCT(Memory);

        int64_t total = 0;
        int64_t textures = 0;
        int64_t lightmaps = 0;
        int64_t reflectProbes = 0;
        int64_t lightProbes = 0;
        int64_t meshes = 0;
        int64_t staticBatchingMeshes = 0;
        int64_t skinnedMeshes = 0;
        int64_t others = 0;
    };

    /// A renderer as it was found, so that showing the scene again puts back what the scene itself had off.
    struct RendererInfo {
        Engine::Ref<Engine::Renderer> renderer;
        bool enabled = false;
        Engine::ReflectionProbeUsage reflectionProbeUsage = Engine::ReflectionProbeUsage::Off;
        Engine::ShadowCastingMode shadowCastingMode = Engine::ShadowCastingMode::On;
    };

    /// (flag, the renderer's own material, source, destination).
    using MatPropsTransfer = std::function<void(bool, Engine::Ref<Engine::Material>, Engine::Ref<Engine::Material>,
                                                Engine::Ref<Engine::Material>)>;

    /// The live caches; destroyed ones are dropped on each read.
    static std::vector<Engine::Ref<SceneObjectCache>>& sharedInstances();
    static Engine::Ref<SceneObjectCache> firstSharedInstance();
    static Engine::Event<SceneObjectCache&>& onAwake();
    static Engine::Event<SceneObjectCache&>& onEnable();

    OrvenKit::TArrayView<MaterialDynamicBinding> shadowReceivers() const { return {m_shadowReceivers}; }
    OrvenKit::TArrayView<MaterialDynamicBinding> graphicOccluders() const { return {m_graphicOccluders}; }
    OrvenKit::TArrayView<MaterialDynamicBinding> terrainRenderers() const { return {m_terrainRenderers}; }
    OrvenKit::TArrayView<MaterialDynamicBinding> planarReflectionRenderers() const
    {
        return {m_planarReflectionRenderers};
    }
    OrvenKit::TArrayView<MaterialDynamicBinding> variantMaterials() const { return {m_variantMaterials}; }
    Memory memory() const { return m_memory; }

    /// The "[baked]" child of the scene root, or null.
    static Engine::Ref<Engine::SceneObject> GetBakedDataRoot();

    /// `enable` places the destination material, else the source. `buff` is scratch space; null takes a shared one.
    static bool ActiveMaterialDynamicBinding(const MaterialDynamicBinding& binding, bool enable,
                                             const MatPropsTransfer& matPropsTransfer,
                                             std::vector<Engine::Ref<Engine::Material>>* buff = nullptr);
    /// The number that switched. An exception ends the batch and is logged.
    static int32_t ActiveMaterialDynamicBindings(std::span<const MaterialDynamicBinding> bindings, bool enable,
                                                 const MatPropsTransfer& matPropsTransfer);

    int32_t ActiveShadowReceivers(bool enable);
    int32_t DeactiveShadowReceivers();
    int32_t ActiveGraphicOccluders(bool enable);
    int32_t DeactiveGraphicOccluders();
    int32_t ActiveLowQualityTerrains(bool enable);
    int32_t DeactiveLowQualityTerrains();
    /// Reflectors show their source material while on.
    int32_t ActivePlanarReflectors(bool enable);
    int32_t DeactivePlanarReflectors();

    /// Whether the keyword changed.
    static bool SetKeywordEnable(Engine::Ref<Engine::Material> mat, std::string_view keyword, bool enable);
    /// False for a material whose shader has no "_ShadowType".
    static bool SetShadowType(Engine::Ref<Engine::Material> mat, int32_t type, bool& dirty);
    static bool SetShadowType(Engine::Ref<Engine::Material> mat, int32_t type);
    /// False for a missing material or one whose shader has no "_PlaneReflection".
    static bool SetPlanarReflectionType(Engine::Ref<Engine::Material> mat, int32_t type, bool& dirty);
    static bool SetPlanarReflectionType(Engine::Ref<Engine::Material> mat, int32_t type);

    /// Once: later calls keep the lists found first.
    void CollectAllRenderers();
    /// Counted: each hide needs its show. Showing puts back each renderer's own flag as it was found.
    void EnableAllRenderers(bool enable);
    void ToggleAllRenderers_On() { EnableAllRenderers(true); }
    void ToggleAllRenderers_Off() { EnableAllRenderers(false); }
    bool IsHidden() const;

    const std::vector<RendererInfo>& allDynamicRendererInfos() const { return m_allDynamicRendererInfos; }
    const std::vector<RendererInfo>& allStaticRendererInfos() const { return m_allStaticRendererInfos; }

    // Written by the scene's authoring tools.
    std::vector<MaterialDynamicBinding> m_shadowReceivers;
    std::vector<MaterialDynamicBinding> m_graphicOccluders;
    std::vector<MaterialDynamicBinding> m_terrainRenderers;
    std::vector<MaterialDynamicBinding> m_planarReflectionRenderers;
    std::vector<MaterialDynamicBinding> m_variantMaterials;
    Memory m_memory;
    int32_t m_version = Version;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnTeardown() override;

private:
    void SwitchAllRenderers(bool enable);

    std::vector<RendererInfo> m_allDynamicRendererInfos;
    std::vector<RendererInfo> m_allStaticRendererInfos;
    Engine::Ref<LightmapSavedData> m_staticObjectsRoot;
    Engine::Ref<Engine::SceneObject> m_staticRenderersRoot;
};

} // namespace GOUtility
