#pragma once

#include "engine/core/types/Enum.h"
#include "engine/render/drawing/DrawList.h"
#include "engine/render/drawing/Drawable.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/scene/Component.h"

#include <span>
#include <vector>

namespace Engine {

class Material;

/// How a renderer takes part in lighting. The 2D pictures are unlit, so these only travel with what a lit port would
/// draw; they are copied and compared as they are.
enum class ShadowCastingMode : uint8_t { Off, On, TwoSided, ShadowsOnly };
ENGINE_ENUM(ShadowCastingMode, Off, On, TwoSided, ShadowsOnly);
enum class LightProbeUsage : uint8_t { Off, BlendProbes, UseProxyVolume, CustomProvided };
ENGINE_ENUM(LightProbeUsage, Off, BlendProbes, UseProxyVolume, CustomProvided);
enum class ReflectionProbeUsage : uint8_t { Off, BlendProbes, BlendProbesAndSkybox, Simple };
ENGINE_ENUM(ReflectionProbeUsage, Off, BlendProbes, BlendProbesAndSkybox, Simple);

/// A component that cameras draw while it runs.
class Renderer : public Component, public Drawable {
    ENGINE_TYPE(Renderer, Component);

public:
    /// The materials as they are, which other renderers may use too. Without one, the plain built-in one is drawn with.
    Ref<Material> sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front(); }
    void SetSharedMaterial(Ref<Material> material);
    std::span<const Ref<Material>> sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { m_materials = std::move(materials); }

    /// The same after replacing each with a copy that is this renderer's alone and ends with it. A copy is a draw call
    /// of its own.
    Ref<Material> material();
    std::span<const Ref<Material>> materials();

    /// Values that override the material's, for this renderer.
    PropertyBlock& properties() { return m_properties; }

    /// See kSortingLayers.
    int32_t sortingLayerId() const { return m_sortingLayerId; }
    void SetSortingLayerId(int32_t id) { m_sortingLayerId = id; }
    /// Empty for an id without a name.
    std::string sortingLayerName() const;
    /// Throws for an unknown name.
    void SetSortingLayerName(const std::string& name);
    int32_t sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int32_t order) { m_sortingOrder = order; }

    /// In the world.
    Bounds bounds() const;
    /// Replaces the bounds of the content, by which it is culled and sorted.
    void SetLocalBounds(std::optional<Bounds> bounds) { m_localBounds = bounds; }
    /// Whether any camera has it in view now.
    bool IsVisible();

    std::optional<SortKey> Place(const DrawView& view) override;

    void OnClonedFrom(const Object& source) override;

protected:
    /// In the world; nothing when there is nothing to draw.
    virtual std::optional<Bounds> ContentBounds() const = 0;

    /// The state for the first material.
    DrawState MakeState(Ref<Texture> texture = nullptr) const { return {sharedMaterial(), texture, &m_properties}; }

    void OnEnabled() override { SetShown(true); }
    void OnDisabled() override { SetShown(false); }
    void OnTeardown() override;

public:
    /// -1 for none: the renderer is lit as it moves, and not from a baked map.
    int32_t lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    bool receiveShadows = true;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    /// The rendering layers that it is drawn in, a bit each.
    uint32_t renderingLayerMask = 1;

    /// Its mesh was merged into a static batch, whose renderer draws it from then on.
    bool isPartOfStaticBatch() const { return m_isPartOfStaticBatch; }

private:
    friend class StaticBatches;

    Ref<Material> MakeOwnCopy(Ref<Material> material);

    std::vector<Ref<Material>> m_materials;
    std::vector<Ref<Material>> m_ownMaterials;
    PropertyBlock m_properties;
    int32_t m_sortingLayerId = 0;
    int32_t m_sortingOrder = 0;
    std::optional<Bounds> m_localBounds;
    bool m_isPartOfStaticBatch = false;
};

} // namespace Engine
