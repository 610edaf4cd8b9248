/*
 * Sorts quads and meshes into one group per material for a frame: Prepare empties the groups,
 * GetGroup and AppendMesh fill them, and Upload hands the current sorting values to each group.
 */
#include "sprites/quads/GOU_BatchQuadRenderer.h"

#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"

namespace GOUtility {

ENGINE_REGISTER(GOU_BatchQuadRenderer)
{
    type.Field("m_SortingLayerID", &GOU_BatchQuadRenderer::m_SortingLayerID);
    type.Field("m_SortingOrder", &GOU_BatchQuadRenderer::m_SortingOrder);
}

void GOU_BatchQuadRenderer::Prepare()
{
    // Invalid groups go before the resets, so that GetGroup cannot hand out one whose node is
    // gone.
    std::erase_if(m_drawingMeshRendererGroups, [](const auto& group) { return !group->isValid(); });
    for (const auto& group : m_drawingMeshRendererGroups) {
        group->Reset();
    }
}

DrawingMeshRendererGroup* GOU_BatchQuadRenderer::GetGroup(Ref<Material> material)
{
    if (!material) {
        return nullptr;
    }
    auto& groups = m_drawingMeshRendererGroups;
    for (const auto& group : groups) {
        // The first match or free group ends the scan. Prepare frees all groups together and they
        // are claimed from the front, so a material's own group never lies behind a free one.
        if (group->material == material || !group->material.isSet()) {
            group->material = material;
            return group.get();
        }
    }
    const auto index = static_cast<int32_t>(groups.size());
    return groups.emplace_back(std::make_unique<DrawingMeshRendererGroup>(transform(), index, material)).get();
}

void GOU_BatchQuadRenderer::AppendMesh(Ref<Mesh> srcMesh, Ref<Material> material)
{
    if (srcMesh && material) {
        GetGroup(material)->AppendMesh(*srcMesh);
    }
}

void GOU_BatchQuadRenderer::Upload()
{
    m_style.sortingLayerId = m_SortingLayerID;
    m_style.sortingOrder = m_SortingOrder;
    for (const auto& group : m_drawingMeshRendererGroups) {
        group->Upload(m_style);
    }
}

} // namespace GOUtility
