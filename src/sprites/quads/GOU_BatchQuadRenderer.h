#pragma once

#include "sprites/quads/DrawingMeshRendererGroup.h"

namespace GOUtility {

/// Draws great numbers of quads in its object's space with a draw call for each material. Each frame: Prepare, append
/// to the groups, Upload.
class GOU_BatchQuadRenderer : public Component {
    ENGINE_TYPE(GOU_BatchQuadRenderer, Component);

public:
    GOU_BatchQuadRenderer() : m_style{"<BatchQuadMesh>", "[BatchQuadMeshRenderer]"} {}

    int32_t sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int32_t order) { m_SortingOrder = order; }

    /// Hides the last frame's quads, and drops the groups whose node is gone.
    void Prepare();

    /// This frame's group of the material, good until the next Prepare; null without a material. Groups are handed out
    /// in the order in which their materials are first asked for.
    DrawingMeshRendererGroup* GetGroup(Ref<Material> material);

    /// Does nothing unless both exist.
    void AppendMesh(Ref<Mesh> srcMesh, Ref<Material> material);

    void Upload();

    /// Frees every group.
    void Destory() { m_drawingMeshRendererGroups.clear(); }

protected:
    explicit GOU_BatchQuadRenderer(MeshGroupStyle style) : m_style(style) {}

    void OnTeardown() override { Destory(); }

private:
    int32_t m_SortingLayerID = 0;
    int32_t m_SortingOrder = 0;
    MeshGroupStyle m_style;
    std::vector<std::unique_ptr<DrawingMeshRendererGroup>> m_drawingMeshRendererGroups;
};

} // namespace GOUtility
