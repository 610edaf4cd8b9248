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
class MeshRenderer final : public Renderer {
    ENGINE_TYPE(MeshRenderer, Renderer);

public:
    void Draw(DrawList& list, const DrawView& view) override;

protected:
    std::optional<Bounds> ContentBounds() const override;

private:
    Ref<Mesh> FindMesh() const;
};

} // namespace Engine
