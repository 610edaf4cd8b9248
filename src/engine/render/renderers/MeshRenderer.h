#pragma once

#include "engine/render/renderers/Renderer.h"

namespace Engine {

/// Holds the mesh that the MeshRenderer of the same object draws.
class MeshFilter final : public Component {
    ENGINE_TYPE(MeshFilter, Component);

public:
    Ref<Mesh> mesh() const { return m_mesh; }
    void SetMesh(Ref<Mesh> mesh) { m_mesh = mesh; }

private:
    Ref<Mesh> m_mesh;
};

/// Draws each sub-mesh with the material of the same index. Materials beyond the sub-meshes draw the last one again.
/// One with a light-map slot (`lightmapIndex`) draws with that slot's colour map as `_LightMap` and with
/// `lightmapScaleOffset` as `_LightMapST`.
class MeshRenderer final : public Renderer {
    ENGINE_TYPE(MeshRenderer, Renderer);

public:
    void Draw(DrawList& list, const DrawView& view) override;

    /// Extra per-vertex data for this renderer alone, such as baked lighting, for a shader that reads it; the one
    /// vertex layout of the engine draws without it. Null for none.
    Ref<Mesh> additionalVertexStreams() const { return m_additionalVertexStreams; }
    void SetAdditionalVertexStreams(Ref<Mesh> mesh) { m_additionalVertexStreams = std::move(mesh); }

protected:
    std::optional<Bounds> ContentBounds() const override;

private:
    Ref<Mesh> FindMesh() const;

    Ref<Mesh> m_additionalVertexStreams;
    /// The renderer's own values with its light map's, while it has one.
    PropertyBlock m_lit;
};

} // namespace Engine
