#pragma once

#include "engine/core/Object.h"
#include "engine/core/math/Bounds.h"
#include "engine/platform/RoomAllocator.h"
#include "engine/render/meshes/Vertex.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

/// The run of a mesh's indices that one material draws.
struct SubMesh {
    int32_t indexStart = 0;
    int32_t indexCount = 0;
    /// How many vertices the run uses. For the mesh's owner; drawing does not read it.
    int32_t vertexCount = 0;

    bool operator==(const SubMesh&) const = default;
};

/// Triangles, which may change every frame. While an index lies beyond the vertices the mesh is not drawn.
class Mesh final : public Object {
    ENGINE_TYPE(Mesh, Object);

public:
    /// A large list is address space whose pages take memory only as they are written, so that a mesh given the room
    /// of the most it may hold costs what it holds.
    using VertexList = std::vector<Vertex, RoomAllocator<Vertex>>;
    using IndexList = std::vector<uint32_t, RoomAllocator<uint32_t>>;

    std::span<const Vertex> vertices() const { return m_vertices; }
    void SetVertices(std::span<const Vertex> vertices);
    /// Keeps the vertices that remain.
    void SetVertexCount(size_t count);
    /// Overwrites some of the vertices. Throws unless they fit.
    void WriteVertices(size_t first, std::span<const Vertex> vertices);
    /// Trades the vertices for `vertices`, with no copy: for a mesh that its owner fills anew every frame in a list of
    /// its own.
    void SwapVertices(VertexList& vertices);

    std::span<const uint32_t> indices() const { return m_indices; }
    /// Also makes them the only sub-mesh.
    void SetIndices(std::span<const uint32_t> indices);

    /// How many vertices and indices the mesh holds before its lists grow.
    size_t vertexRoom() const { return m_vertices.capacity(); }
    size_t indexRoom() const { return m_indices.capacity(); }
    /// Gives the lists room for that many, changing nothing that is drawn.
    void Reserve(size_t vertices, size_t indices);

    std::span<const SubMesh> subMeshes() const { return m_subMeshes; }
    void SetSubMeshCount(size_t count) { m_subMeshes.resize(count); }
    void SetSubMesh(size_t index, SubMesh subMesh) { m_subMeshes.at(index) = subMesh; }

    /// Those of the vertices, unless they were set: setting them saves a changing mesh the search.
    Bounds bounds() const;
    void SetBounds(const Bounds& bounds) { m_fixedBounds = bounds; }

    void Clear();

    bool CanDraw(size_t firstIndex, size_t indexCount) const;
    /// Empty when there is no such sub-mesh or it cannot be drawn.
    std::span<const uint32_t> DrawableIndices(int32_t subMesh) const;

    void OnFieldsLoaded() override;
    void OnClonedFrom(const Object& source) override;

    // For the device.
    uint64_t vertexRevision() const { return m_vertexRevision; }
    uint64_t indexRevision() const { return m_indexRevision; }

private:
    void OnVerticesChanged();
    void OnIndicesChanged();

    VertexList m_vertices;
    IndexList m_indices;
    std::vector<SubMesh> m_subMeshes;
    std::optional<Bounds> m_fixedBounds;
    mutable std::optional<Bounds> m_foundBounds;
    uint32_t m_highestIndex = 0;
    uint64_t m_vertexRevision = 1;
    uint64_t m_indexRevision = 1;
};

} // namespace Engine
