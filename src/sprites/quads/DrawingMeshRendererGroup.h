#pragma once

#include "engine/render/meshes/Mesh.h"
#include "engine/scene/Transform.h"
#include "kit/base/Kit.h"

#include <algorithm>
#include <span>
#include <vector>

namespace Engine {
class Material;
class MeshFilter;
class MeshRenderer;
} // namespace Engine

namespace GOUtility {

using namespace OrvenKit;

/// A quad is four of these: top left, bottom left, bottom right, top right.
using MeshVertex = Vertex;

constexpr int32_t MaxTrianglesPerMesh = 10000;
constexpr int32_t MaxVerticesPerMesh = 20000;

/// What a group's scene objects are called, and where they sort.
struct MeshGroupStyle {
    std::string_view meshName;
    std::string_view rendererName;
    int32_t sortingLayerId = 0;
    int32_t sortingOrder = 0;
};

/// The quads of one material in one frame, in as few meshes as will hold them. Each frame: Reset, append, Upload.
/// Meshes, renderers and memory are kept from frame to frame, and whatever was destroyed from outside is made again.
class DrawingMeshRendererGroup {
public:
    DrawingMeshRendererGroup(Ref<Transform> parent, int32_t index, Ref<Material> material);
    DrawingMeshRendererGroup(const DrawingMeshRendererGroup&) = delete;
    DrawingMeshRendererGroup& operator=(const DrawingMeshRendererGroup&) = delete;

    /// Destroys the meshes and the group's node at the end of the frame.
    ~DrawingMeshRendererGroup();

    bool isValid() const { return static_cast<bool>(m_root); }
    int32_t meshCount() const { return static_cast<int32_t>(m_workingMeshes.size()); }

    /// Room for whole quads, good until the next call. One request always lies in one mesh.
    std::span<MeshVertex> RequireMeshToAppendQuads(int32_t vertexCount)
    {
        // A crowd's sprites ask for a quad each, nearly always in the mesh being filled, with room made for them and
        // the pattern of quads in its indices already: that case is a step of the counts.
        if (m_curWorkingMeshIndex < m_workingMeshes.size()) {
            WorkingMesh& working = m_workingMeshes[m_curWorkingMeshIndex];
            if (!working.hasForeignIndices &&
                working.usedTriangles() + vertexCount / 2 <= std::min(working.maxTriangles(), MaxTrianglesPerMesh)) {
                return AppendQuads(working, vertexCount);
            }
        }
        return RequireMeshToAppendQuadsElsewhere(vertexCount);
    }

    /// Gives the mesh being filled room for that many more quads at once, as far as a mesh takes them, so that a batch
    /// of a known size does not make it grow by steps as its crowd reaches new highs. Appends nothing.
    void ReserveQuads(int32_t quads);

    /// Gives an empty group room for that many quads in as many meshes as they fill, each of them by a power of two up
    /// to the most that a mesh takes, for a batch whose highs are known ahead of its first frames. Appends nothing.
    void ReserveQuadsInMeshes(int32_t quads);

    /// Appends any triangles.
    void AppendMesh(const Mesh& source);

    /// Hands what was appended to the meshes, and shows those that got any.
    void Upload(const MeshGroupStyle& style);

    /// Empties and hides the meshes, and frees the group for any material.
    void Reset();

    /// Null while the group is free.
    Ref<Material> material;

private:
    struct WorkingMesh {
        int32_t usedTriangles() const { return std::max(filled.indexCount / 3, (filled.vertexCount + 1) / 2); }
        int32_t maxTriangles() const { return static_cast<int32_t>(indices.size() / 3); }

        Ref<Mesh> mesh;
        Ref<MeshFilter> filter;
        Ref<MeshRenderer> renderer;

        std::vector<MeshVertex> vertices;
        std::vector<uint32_t> indices;
        SubMesh filled;
        bool hasNewIndices = false;

        /// AppendMesh has written over the pattern of quads.
        bool hasForeignIndices = false;
    };

    WorkingMesh& RequireMeshToAppendTriangles(int32_t count);
    /// Gives the mesh room for that many triangles, whole quads, with the pattern of quads in the new indices.
    static void Grow(WorkingMesh& working, int32_t triangles);
    /// The quads of a request that the mesh being filled has no room or no pattern for.
    std::span<MeshVertex> RequireMeshToAppendQuadsElsewhere(int32_t vertexCount);

    static std::span<MeshVertex> AppendQuads(WorkingMesh& working, int32_t vertexCount)
    {
        SubMesh& filled = working.filled;
        filled.indexCount += vertexCount / 4 * 6;
        filled.vertexCount += vertexCount;
        return std::span(working.vertices)
            .subspan(static_cast<size_t>(filled.vertexCount - vertexCount), static_cast<size_t>(vertexCount));
    }

    void SetupMeshRenderer(WorkingMesh& working, int32_t index, const MeshGroupStyle& style);

    Ref<Transform> m_root;
    std::vector<WorkingMesh> m_workingMeshes;
    size_t m_curWorkingMeshIndex = 0;
};

} // namespace GOUtility
