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

    /// Gives an empty group room for that many quads in as many meshes as they fill, each of them by a power of two up
    /// to the most that a mesh takes, for a batch whose highs are known ahead of its first frames, and makes their
    /// meshes and renderers at the next Upload, hidden. The room is address space: a mesh's lists are written, and
    /// uploaded, only as far as the quads of a frame have reached, in blocks, so that room for a pile that may come
    /// costs nothing until it does. Appends nothing.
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
        /// The triangles whose vertices and indices are written, which a frame fills without writing more.
        int32_t maxTriangles() const { return static_cast<int32_t>(indices.size() / 3); }
        /// The triangles that the lists have room for, written or not.
        int32_t roomTriangles() const { return static_cast<int32_t>(indices.capacity() / 3); }

        Ref<Mesh> mesh;
        Ref<MeshFilter> filter;
        Ref<MeshRenderer> renderer;

        Mesh::VertexList vertices;
        Mesh::IndexList indices;
        SubMesh filled;
        bool hasNewIndices = false;

        /// AppendMesh has written over the pattern of quads.
        bool hasForeignIndices = false;
    };

    WorkingMesh& RequireMeshToAppendTriangles(int32_t count);
    /// Gives the mesh's lists room for that many triangles, whole quads, writing nothing.
    static void MakeRoom(WorkingMesh& working, int32_t triangles);
    /// Writes the mesh's lists on into their room for that many triangles at least, whole quads, with the pattern of
    /// quads in the new indices.
    static void WriteOn(WorkingMesh& working, int32_t triangles);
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
