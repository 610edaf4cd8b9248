/*
 * Groups renderers by what they must share, then bakes each group of two or more into one mesh in
 * the root's space. Grouping finishes before any mesh is built. Each merged renderer is flagged,
 * which makes Renderer::Place skip it, and a new child of the root draws in its stead.
 */
#include "engine/render/renderers/StaticBatches.h"

#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <map>
#include <tuple>
#include <vector>

namespace Engine {
namespace {

/// What two renderers must share to be drawn as one.
using BatchKey = std::tuple<Material*, int32_t /*layer*/, int32_t /*sorting layer*/, int32_t /*sorting order*/>;

Ref<Mesh> MeshOf(const MeshRenderer& renderer)
{
    const Ref<MeshFilter> filter = renderer.GetComponent<MeshFilter>();
    return filter ? filter->mesh() : nullptr;
}

} // namespace

// Hands over objects rather than renderers; the other overload finds each renderer again and does
// all the filtering.
void StaticBatches::Combine(Ref<SceneObject> root)
{
    std::vector<Ref<SceneObject>> objects;
    for (const Ref<MeshRenderer>& renderer : root->GetComponentsInChildren<MeshRenderer>()) {
        objects.push_back(renderer->sceneObject());
    }
    Combine(objects, root);
}

void StaticBatches::Combine(std::span<const Ref<SceneObject>> objects, Ref<SceneObject> root)
{
    std::map<BatchKey, std::vector<Ref<MeshRenderer>>> batches;
    // The map sorts by key, and so by material address, which can differ from run to run. This
    // list keeps the batches in the order in which they were first met.
    std::vector<BatchKey> order;
    for (const Ref<SceneObject>& object : objects) {
        const Ref<MeshRenderer> renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
        if (!renderer || !renderer->isActiveAndEnabled() || renderer->m_isPartOfStaticBatch ||
            renderer->sharedMaterials().size() != 1 || !MeshOf(*renderer)) {
            continue;
        }
        const BatchKey key{renderer->sharedMaterial().get(), object->layer(), renderer->sortingLayerId(),
                           renderer->sortingOrder()};
        auto& batch = batches[key];
        if (batch.empty()) {
            order.push_back(key);
        }
        // An object may be listed twice. A second entry would double its geometry and could make a
        // batch out of a single renderer.
        if (std::ranges::find(batch, renderer) == batch.end()) {
            batch.push_back(renderer);
        }
    }
    const Matrix4x4 toRoot = root->transform()->worldToLocal();
    for (const BatchKey& key : order) {
        const std::vector<Ref<MeshRenderer>>& batch = batches[key];
        // A lone renderer stays unflagged, so it goes on drawing itself and can still join a later
        // batch.
        if (batch.size() < 2) {
            continue;
        }
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        for (const Ref<MeshRenderer>& renderer : batch) {
            const Ref<Mesh> mesh = MeshOf(*renderer);
            // From the mesh's own space to the world, then into the root's.
            const Matrix4x4 place = toRoot * renderer->transform()->localToWorld();
            // Indices count from the start of their own mesh, so they shift by the vertices
            // already gathered: after a mesh of 4 vertices, index 0 of the next becomes 4.
            const auto first = static_cast<uint32_t>(vertices.size());
            // Taken by value, because the source mesh may be shared and must keep its positions.
            for (Vertex vertex : mesh->vertices()) {
                vertex.position = place.MultiplyPoint(vertex.position);
                vertices.push_back(vertex);
            }
            for (const uint32_t index : mesh->indices()) {
                indices.push_back(first + index);
            }
            renderer->m_isPartOfStaticBatch = true;
        }
        const Ref<MeshRenderer> model = batch.front();
        const Ref<Mesh> combined = Create<Mesh>();
        combined->SetName("Combined Mesh");
        combined->SetVertices(vertices);
        combined->SetIndices(indices);
        const Ref<SceneObject> holder =
            SceneObject::Create("Combined Mesh (root: " + root->name() + ")", root->transform());
        holder->SetLayer(std::get<1>(key));
        // The vertices are in the root's space already, so the holder must add no placement of its
        // own. If the root moves later, the merged mesh moves with it.
        holder->transform()->SetLocalPlacement({}, {}, {1, 1, 1});
        holder->AddComponent<MeshFilter>()->SetMesh(combined);
        const Ref<MeshRenderer> drawer = holder->AddComponent<MeshRenderer>();
        // These values are part of the key, so any member of the batch could serve as the model.
        drawer->SetSharedMaterial(model->sharedMaterial());
        drawer->SetSortingLayerId(model->sortingLayerId());
        drawer->SetSortingOrder(model->sortingOrder());
    }
}

} // namespace Engine
