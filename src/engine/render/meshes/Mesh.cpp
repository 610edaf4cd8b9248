/*
 * Holds the vertices, indices and sub-meshes of a mesh and answers which index ranges can be
 * drawn. Every change to a list ends in OnVerticesChanged or OnIndicesChanged, which renew what is
 * derived from it and raise its revision. A new method that changes a list must do the same, or
 * bounds, the draw check and the device's copy go stale.
 */
#include "engine/render/meshes/Mesh.h"

#include "engine/core/types/Register.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace {

// Compares with the room left instead of adding, so a huge `first` cannot wrap around: with 10
// items and `first` 8, three more exceed the 2 left. It throws before anything is written.
template <class T, class Allocator>
void Overwrite(std::vector<T, Allocator>& items, size_t first, std::span<const T> source)
{
    if (first > items.size() || source.size() > items.size() - first) {
        throw std::out_of_range("The data does not fit the mesh.");
    }
    std::ranges::copy(source, items.begin() + static_cast<ptrdiff_t>(first));
}

} // namespace

/// `{position = ..., uv = ..., color = ...}`; the last two may be left out.
template <>
struct Codec<Vertex> {
    static constexpr Shape kShape{};

    static Value Write(const Vertex& vertex)
    {
        return Value::Map{{"position", ToValue(vertex.position)},
                          {"uv", ToValue(vertex.uv)},
                          {"color", ToValue<Color>(vertex.color)}};
    }

    static void Read(const Value& value, Vertex& vertex)
    {
        vertex.position = FromValue<Vector3>(value["position"]);
        vertex.uv = FromValue<std::optional<Vector2>>(value["uv"]).value_or(Vector2());
        vertex.color = FromValue<std::optional<Color>>(value["color"]).value_or(Color::White());
    }
};

template <>
struct Codec<Mesh::VertexList> : ListCodec<Mesh::VertexList, Vertex> {};
template <>
struct Codec<Mesh::IndexList> : ListCodec<Mesh::IndexList, uint32_t> {};

ENGINE_REGISTER(Mesh)
{
    type.Field("vertices", &Mesh::m_vertices);
    type.Field("indices", &Mesh::m_indices);
}

// Loading fills the lists directly, past the setters, so their follow-up work is done here.
// Sub-meshes are not a registered field; without any, one is made over all the indices.
void Mesh::OnFieldsLoaded()
{
    OnVerticesChanged();
    OnIndicesChanged();
    if (m_subMeshes.empty()) {
        m_subMeshes = {{0, static_cast<int32_t>(m_indices.size()), static_cast<int32_t>(m_vertices.size())}};
    }
}

// Copies the state that is not among the registered fields.
void Mesh::OnClonedFrom(const Object& source)
{
    m_subMeshes = static_cast<const Mesh&>(source).m_subMeshes;
    m_fixedBounds = static_cast<const Mesh&>(source).m_fixedBounds;
}

void Mesh::SetVertices(std::span<const Vertex> vertices)
{
    m_vertices.assign(vertices.begin(), vertices.end());
    OnVerticesChanged();
}

void Mesh::SetVertexCount(size_t count)
{
    m_vertices.resize(count);
    OnVerticesChanged();
}

void Mesh::WriteVertices(size_t first, std::span<const Vertex> vertices)
{
    Overwrite(m_vertices, first, vertices);
    OnVerticesChanged();
}

void Mesh::SwapVertices(VertexList& vertices)
{
    m_vertices.swap(vertices);
    OnVerticesChanged();
}

void Mesh::SetIndices(std::span<const uint32_t> indices)
{
    m_indices.assign(indices.begin(), indices.end());
    // Records the present vertex count, so set the vertices first.
    m_subMeshes.assign(1, {0, static_cast<int32_t>(m_indices.size()), static_cast<int32_t>(m_vertices.size())});
    OnIndicesChanged();
}

void Mesh::Reserve(size_t vertices, size_t indices)
{
    m_vertices.reserve(vertices);
    m_indices.reserve(indices);
}

void Mesh::Clear()
{
    // Vertices go first so that the one sub-mesh left counts none. Bounds given to SetBounds stay.
    SetVertices({});
    SetIndices({});
}

void Mesh::OnVerticesChanged()
{
    m_foundBounds.reset();
    ++m_vertexRevision;
}

void Mesh::OnIndicesChanged()
{
    // Found once per change, so that CanDraw need not search the indices.
    m_highestIndex = m_indices.empty() ? 0 : std::ranges::max(m_indices);
    ++m_indexRevision;
}

Bounds Mesh::bounds() const
{
    if (m_fixedBounds) {
        return *m_fixedBounds;
    }
    if (!m_foundBounds) {
        m_foundBounds = BoundsOf(m_vertices);
    }
    return *m_foundBounds;
}

// The highest index is that of the whole mesh: with 4 vertices, a single index of 4 rules out
// every range. A mesh without vertices fails as well, since 0 < 0 is false.
bool Mesh::CanDraw(size_t firstIndex, size_t indexCount) const
{
    return m_highestIndex < m_vertices.size() && firstIndex <= m_indices.size() &&
           indexCount <= m_indices.size() - firstIndex;
}

std::span<const uint32_t> Mesh::DrawableIndices(int32_t subMesh) const
{
    // A negative number becomes a huge one in the cast and so counts as missing. CanDraw turns
    // away negative starts and counts in the same way.
    if (static_cast<size_t>(subMesh) >= m_subMeshes.size()) {
        return {};
    }
    const auto first = static_cast<size_t>(m_subMeshes[static_cast<size_t>(subMesh)].indexStart);
    const auto count = static_cast<size_t>(m_subMeshes[static_cast<size_t>(subMesh)].indexCount);
    return CanDraw(first, count) ? indices().subspan(first, count) : std::span<const uint32_t>();
}

} // namespace Engine
