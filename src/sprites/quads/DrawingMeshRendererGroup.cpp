#include "sprites/quads/DrawingMeshRendererGroup.h"

#include "engine/render/materials/Material.h"
#include "engine/render/renderers/MeshRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

namespace GOUtility {

namespace {

constexpr int32_t kLeastTriangles = 64;

/// What a mesh's lists are first written for, within their room: more than the draw lists take into their own (256
/// vertices), so that whether a mesh is drawn as it is or copied there depends on its room, not on the frame's quads.
constexpr int32_t kFirstWrittenTriangles = 512;

/// The meshes are never culled, which saves measuring them.
constexpr float kBoundsSize = 20000;

constexpr int32_t Align16(int32_t count)
{
    return (count + 15) & ~15;
}

void WriteQuadIndices(std::span<uint32_t> indices, uint32_t firstVertex)
{
    constexpr std::array<uint32_t, 6> kPattern{0, 3, 1, 1, 3, 2};
    for (uint32_t i = 0; i < indices.size(); ++i) {
        indices[i] = firstVertex + i / 6 * 4 + kPattern[i % 6];
    }
}

} // namespace

DrawingMeshRendererGroup::DrawingMeshRendererGroup(Ref<Transform> parent, int32_t index, Ref<Material> material)
    : material(material),
      m_root(SceneObject::Create(fmt::format("<Group[{0}]-({1})>", index, material->name()), parent)->transform())
{}

DrawingMeshRendererGroup::~DrawingMeshRendererGroup()
{
    for (const WorkingMesh& working : m_workingMeshes) {
        Destroy(working.mesh);
    }
    if (m_root) {
        Destroy(m_root->sceneObject());
    }
}

std::span<MeshVertex> DrawingMeshRendererGroup::RequireMeshToAppendQuadsElsewhere(int32_t vertexCount)
{
    WorkingMesh& working = RequireMeshToAppendTriangles(vertexCount / 2);
    if (working.hasForeignIndices) {
        WriteQuadIndices(std::span(working.indices).subspan(working.filled.indexCount, vertexCount / 4 * 6),
                         working.filled.vertexCount);
    }
    return AppendQuads(working, vertexCount);
}

void DrawingMeshRendererGroup::ReserveQuadsInMeshes(int32_t quads)
{
    for (int32_t index = 0, left = 2 * std::max(quads, 0); left > 0; ++index, left -= MaxTrianglesPerMesh) {
        if (index == meshCount()) {
            m_workingMeshes.emplace_back();
        }
        WorkingMesh& working = m_workingMeshes[index];
        const auto triangles =
            std::min(static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(left))), MaxTrianglesPerMesh);
        if (working.usedTriangles() == 0 && triangles > working.roomTriangles()) {
            MakeRoom(working, std::max(triangles, kLeastTriangles));
        }
    }
}

void DrawingMeshRendererGroup::AppendMesh(const Mesh& source)
{
    const auto vertexCount = static_cast<int32_t>(source.vertices().size());
    const auto indexCount = static_cast<int32_t>(source.indices().size() / 3 * 3);
    WorkingMesh& working = RequireMeshToAppendTriangles(std::max(indexCount / 3, (vertexCount + 1) / 2));
    SubMesh& filled = working.filled;

    std::ranges::copy(source.vertices(), working.vertices.begin() + filled.vertexCount);
    std::ranges::transform(source.indices().first(indexCount), working.indices.begin() + filled.indexCount,
                           [&](uint32_t index) { return index + filled.vertexCount; });
    filled.vertexCount += vertexCount;
    filled.indexCount += indexCount;
    working.hasForeignIndices = true;
    working.hasNewIndices = true;
}

DrawingMeshRendererGroup::WorkingMesh& DrawingMeshRendererGroup::RequireMeshToAppendTriangles(int32_t count)
{
    if (m_curWorkingMeshIndex < m_workingMeshes.size()) {
        const int32_t used = m_workingMeshes[m_curWorkingMeshIndex].usedTriangles();
        m_curWorkingMeshIndex += used > 0 && used + count > MaxTrianglesPerMesh;
    }
    if (m_curWorkingMeshIndex == m_workingMeshes.size()) {
        m_workingMeshes.emplace_back();
    }
    WorkingMesh& working = m_workingMeshes[m_curWorkingMeshIndex];
    const int32_t needed = working.usedTriangles() + count;
    if (needed <= working.maxTriangles()) {
        return working;
    }
    if (const int32_t room = working.roomTriangles(); needed > room) {
        // A new mesh has room for the request in steps of 16, and at least 64; a full one doubles what it holds. A
        // single request beyond the most that a mesh takes gets a mesh of its own size.
        const int32_t grown = room == 0 ? std::max(kLeastTriangles, Align16(count))
                                        : std::min(std::max(2 * working.usedTriangles(), needed), MaxTrianglesPerMesh);
        MakeRoom(working, std::max(grown, needed));
    }
    WriteOn(working, needed);
    return working;
}

void DrawingMeshRendererGroup::MakeRoom(WorkingMesh& working, int32_t triangles)
{
    // Whole quads, so that the pattern of the indices added lines up with the one before.
    const auto whole = static_cast<size_t>((triangles + 1) & ~1);
    working.vertices.reserve(2 * whole);
    working.indices.reserve(3 * whole);
}

void DrawingMeshRendererGroup::WriteOn(WorkingMesh& working, int32_t triangles)
{
    // Doubled each time, so that the mesh, and the driver's copy of it, change their size a few times as the quads in
    // view reach new highs and not at every new high.
    const int32_t written = working.maxTriangles();
    const int32_t wanted = std::min(std::max({triangles, 2 * written, kFirstWrittenTriangles}),
                                    std::max(working.roomTriangles(), triangles));
    const int32_t whole = (wanted + 1) & ~1;
    working.vertices.resize(static_cast<size_t>(2 * whole));
    working.indices.resize(static_cast<size_t>(3 * whole));
    WriteQuadIndices(std::span(working.indices).subspan(static_cast<size_t>(3 * written)),
                     static_cast<uint32_t>(2 * written));
    working.hasNewIndices = true;
}

void DrawingMeshRendererGroup::Upload(const MeshGroupStyle& style)
{
    for (int32_t index = 0; index < meshCount(); ++index) {
        WorkingMesh& working = m_workingMeshes[index];
        // A mesh with room and nothing in it this frame (its quads all out of view, or none written yet) is still made,
        // and kept hidden, so that it is made with its room as before and not in the frame in which its first quad
        // comes into view; and one that has grown empty, as a sheet given a crowd's room before its first sprite does,
        // takes its new room. The mesh's own lists take the same room as the group's, since the two trade places.
        const bool isEmpty = working.filled.indexCount == 0;
        const bool hasNewRoom = working.mesh ? working.mesh->vertexRoom() < working.vertices.capacity() ||
                                                   working.mesh->indexRoom() < working.indices.capacity()
                                             : working.roomTriangles() > 0;
        if (isEmpty && !working.hasNewIndices && !hasNewRoom) {
            continue;
        }
        SetupMeshRenderer(working, index, style);
        working.mesh->Reserve(working.vertices.capacity(), working.indices.capacity());
        if (std::exchange(working.hasNewIndices, false)) {
            working.mesh->SetIndices(working.indices);
        }
        // The lists trade places rather than copy a crowd's quads: the next frame writes its own over the last but
        // one's. The list taken back is as long as the one given, unless the mesh was made or grew since.
        working.mesh->SwapVertices(working.vertices);
        working.vertices.resize(working.mesh->vertices().size());
        working.mesh->SetSubMesh(0, working.filled);
        working.renderer->SetEnabled(!isEmpty);
    }
}

void DrawingMeshRendererGroup::SetupMeshRenderer(WorkingMesh& working, int32_t index, const MeshGroupStyle& style)
{
    if (!working.mesh) {
        working.mesh = Create<Mesh>();
        working.mesh->SetName(fmt::format("{}_{}", style.meshName, index));
        working.mesh->SetBounds({{}, Vector3::One() * kBoundsSize});
        working.hasNewIndices = true;
    }
    if (!working.renderer || !working.filter) {
        const Ref<SceneObject> node = SceneObject::Create(fmt::format("{}_{}", style.rendererName, index), m_root);
        working.filter = node->AddComponent<MeshFilter>();
        working.renderer = node->AddComponent<MeshRenderer>();
    }
    working.filter->SetMesh(working.mesh);
    working.renderer->SetSharedMaterial(material);
    working.renderer->SetSortingLayerId(style.sortingLayerId);
    working.renderer->SetSortingOrder(style.sortingOrder + index);
    working.renderer->SetEnabled(true);
}

void DrawingMeshRendererGroup::Reset()
{
    material = nullptr;
    m_curWorkingMeshIndex = 0;
    for (WorkingMesh& working : m_workingMeshes) {
        working.filled = {};
        if (std::exchange(working.hasForeignIndices, false)) {
            WriteQuadIndices(working.indices, 0);
            working.hasNewIndices = true;
        }
        if (working.renderer) {
            working.renderer->SetEnabled(false);
        }
    }
}

} // namespace GOUtility
