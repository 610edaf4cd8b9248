/*
 * Draws the mesh of the MeshFilter on the same object, and derives the renderer's bounds from that
 * same mesh. Both paths look the filter up anew through FindMesh, so a mesh that is swapped on the
 * filter counts from the next call on. Without a filter or a mesh there are no bounds and nothing
 * is drawn.
 */
#include "engine/render/renderers/MeshRenderer.h"

#include "engine/core/types/Register.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(MeshFilter)
{
    type.Field("mesh", &MeshFilter::m_mesh).Optional();
}

ENGINE_REGISTER(MeshRenderer)
{
    type.Field("additionalVertexStreams", &MeshRenderer::m_additionalVertexStreams).Optional();
}

namespace {

const PropertyId kLightMap = PropertyIdOf("_LightMap");
const PropertyId kLightMapST = PropertyIdOf("_LightMapST");

} // namespace

Ref<Mesh> MeshRenderer::FindMesh() const
{
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh() : nullptr;
}

std::optional<Bounds> MeshRenderer::ContentBounds() const
{
    const Ref<Mesh> mesh = FindMesh();
    return mesh ? std::optional(Transformed(mesh->bounds(), transform()->localToWorld())) : std::nullopt;
}

void MeshRenderer::Draw(DrawList& list, const DrawView&)
{
    const Ref<Mesh> mesh = FindMesh();
    if (!mesh) {
        return;
    }
    DrawState state = MakeState();
    if (const Ref<Texture> lightmap = LightmapSettings::Get().ColorOf(lightmapIndex)) {
        // A fresh copy at each draw takes in later changes to the renderer's own values and keeps
        // the light map out of them. It is a member because the state holds only a pointer to it.
        m_lit = properties();
        m_lit.SetTexture(kLightMap, lightmap);
        m_lit.SetVector(kLightMapST, lightmapScaleOffset);
        state.properties = &m_lit;
    }
    const auto lastSubMesh = static_cast<int32_t>(mesh->subMeshes().size()) - 1;
    // Outside the loop, so that a renderer without materials still draws sub-mesh 0.
    list.AddMesh(state, *mesh, 0, transform()->localToWorld());
    for (size_t i = 1; i < sharedMaterials().size(); ++i) {
        state.material = sharedMaterials()[i];
        // With 2 sub-meshes and 4 materials, i = 1, 2 and 3 all draw sub-mesh 1.
        list.AddMesh(state, *mesh, std::min(static_cast<int32_t>(i), lastSubMesh), transform()->localToWorld());
    }
}

} // namespace Engine
