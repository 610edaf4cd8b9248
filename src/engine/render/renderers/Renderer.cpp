/*
 * Keeps what the renderers have in common: material slots, sorting values and bounds, from which
 * Place decides whether a view draws the renderer and where in the order. Materials stay shared
 * until material() or materials() swaps in clones. m_ownMaterials lists those clones, and both
 * cloning and teardown rely on it to tell the renderer's own materials from shared ones.
 */
#include "engine/render/renderers/Renderer.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/renderers/SortingLayers.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(Renderer)
{
    type.Field("materials", &Renderer::m_materials).Optional();
    type.Field("sortingLayerId", &Renderer::m_sortingLayerId);
    type.Field("sortingOrder", &Renderer::m_sortingOrder);
    type.Field("localBounds", &Renderer::m_localBounds);
    type.Field("lightmapIndex", &Renderer::lightmapIndex);
    type.Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset);
    type.Field("receiveShadows", &Renderer::receiveShadows);
    type.Field("shadowCastingMode", &Renderer::shadowCastingMode);
    type.Field("lightProbeUsage", &Renderer::lightProbeUsage);
    type.Field("reflectionProbeUsage", &Renderer::reflectionProbeUsage);
    type.Field("renderingLayerMask", &Renderer::renderingLayerMask);
    // Bound to the shared accessors, so that reading the property makes no copy, as material()
    // would.
    type.Property("material", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial).Optional();
    type.Property("sortingLayer", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName);
}

void Renderer::SetSharedMaterial(Ref<Material> material)
{
    // An empty list grows to one slot; in a longer one the slots after the first keep their
    // materials.
    m_materials.resize(std::max<size_t>(m_materials.size(), 1));
    m_materials.front() = material;
}

Ref<Material> Renderer::material()
{
    return materials().front();
}

std::span<const Ref<Material>> Renderer::materials()
{
    // At least one slot, since material() takes the front one unchecked.
    m_materials.resize(std::max<size_t>(m_materials.size(), 1));
    for (Ref<Material>& material : m_materials) {
        // A copy made earlier is kept, so repeated calls return the same materials. Sharing is
        // undone slot by slot: if two slots hold the same shared material, each gets a clone of
        // its own.
        if (!material || std::ranges::count(m_ownMaterials, material) == 0) {
            material = MakeOwnCopy(material ? material : BuiltinMaterial(BuiltinShader::Plain));
        }
    }
    return m_materials;
}

Ref<Material> Renderer::MakeOwnCopy(Ref<Material> material)
{
    std::erase(m_ownMaterials, nullptr);
    return m_ownMaterials.emplace_back(Clone(material));
}

void Renderer::OnClonedFrom(const Object& source)
{
    // The source's own materials end with it.
    const auto& theirs = static_cast<const Renderer&>(source).m_ownMaterials;
    // Only slots that hold one of the source's own materials get a new copy, owned by this
    // renderer. Shared materials stay shared and empty slots stay empty.
    for (Ref<Material>& material : m_materials) {
        if (material && std::ranges::count(theirs, material) > 0) {
            material = MakeOwnCopy(material);
        }
    }
}

void Renderer::OnTeardown()
{
    for (const Ref<Material> material : m_ownMaterials) {
        Destroy(material);
    }
}

std::string Renderer::sortingLayerName() const
{
    const auto found = std::ranges::find(kSortingLayers, m_sortingLayerId, &SortingLayer::id);
    return found != kSortingLayers.end() ? std::string(found->name) : std::string();
}

void Renderer::SetSortingLayerName(const std::string& name)
{
    const auto found = std::ranges::find(kSortingLayers, name, &SortingLayer::name);
    if (found == kSortingLayers.end()) {
        // Thrown before the assignment, so an unknown name leaves the old layer in place.
        throw ValueError(fmt::format("there is no sorting layer named '{}'", name));
    }
    m_sortingLayerId = found->id;
}

Bounds Renderer::bounds() const
{
    if (m_localBounds) {
        return Transformed(*m_localBounds, transform()->localToWorld());
    }
    // A renderer without content still answers, with a box of no size at its position. Place asks
    // ContentBounds directly, because it has to tell that case apart.
    return ContentBounds().value_or(Bounds(transform()->position(), {}));
}

bool Renderer::IsVisible()
{
    std::vector<Ref<Camera>> cameras;
    Camera::CollectAll(cameras);
    // Uses the same test that places the renderer for drawing, so layers, culling and static
    // batching count here too.
    return isActiveAndEnabled() && std::ranges::any_of(cameras, [this](Ref<Camera> camera) {
               return Place(DrawView::Of(*camera)).has_value();
           });
}

std::optional<SortKey> Renderer::Place(const DrawView& view)
{
    if (m_isPartOfStaticBatch || !view.SeesLayer(sceneObject()->layer())) {
        return std::nullopt;
    }
    // Local bounds yield a box even when there is no content, so Draw can be reached with nothing
    // to draw and has to check for itself.
    const std::optional<Bounds> box = m_localBounds ? bounds() : ContentBounds();
    if (!box || !view.Sees(*box)) {
        return std::nullopt;
    }
    const Ref<Material> first = sharedMaterial();
    // Only the first material decides the queue. The distance is taken to the centre of the box,
    // so local bounds shift the place in the order as well.
    return SortKey{m_sortingLayerId, m_sortingOrder, first ? first->renderQueue() : RenderQueue::kTransparent,
                   view.DistanceTo(box->center)};
}

} // namespace Engine
