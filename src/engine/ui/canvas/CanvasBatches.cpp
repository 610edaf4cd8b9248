#include "engine/ui/canvas/CanvasBatches.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr size_t kBatchesToLookBack = 12;

bool DrawsAlike(const DrawState& a, const DrawState& b)
{
    return a.texture == b.texture && a.material == b.material && a.clip == b.clip;
}

} // namespace

Rect TransformedBounds(Rect rect, const Matrix4x4& matrix)
{
    const Vector2 across = matrix.columns[0].xy() * rect.width;
    const Vector2 up = matrix.columns[1].xy() * rect.height;
    const Vector2 size(std::abs(across.x) + std::abs(up.x), std::abs(across.y) + std::abs(up.y));
    return {matrix.MultiplyPoint(rect.center()).xy() - size / 2, size};
}

void CanvasBatches::Update(const std::vector<PlacedMesh>& meshes)
{
    if (meshes == m_meshes) {
        return;
    }
    m_meshes = meshes;
    m_count = 0;
    ++m_revision;
    for (const PlacedMesh& placed : meshes) {
        for (const QuadMesh::Run& run : placed.mesh->runs()) {
            Add(placed, run);
        }
    }
}

void CanvasBatches::Submit(DrawList& list, const Matrix4x4& canvasToWorld) const
{
    for (const Batch& batch : std::span(m_batches).first(m_count)) {
        list.AddQuads(batch.state, batch.vertices, canvasToWorld);
    }
}

void CanvasBatches::Add(const PlacedMesh& placed, const QuadMesh::Run& run)
{
    Batch& batch = BatchFor({.material = placed.material, .texture = run.texture, .clip = placed.clip}, placed.bounds);
    batch.covered.push_back(placed.bounds);
    const bool isTinted = placed.tint != Color::White();
    for (const Quad& quad : placed.mesh->quads().subspan(run.begin, run.end - run.begin)) {
        for (const Vertex& corner : quad) {
            const Color32 color = isTinted ? Color32(Color(corner.color) * placed.tint) : corner.color;
            batch.vertices.push_back({placed.toCanvas.MultiplyPoint(corner.position), color, corner.uv});
        }
    }
}

CanvasBatches::Batch& CanvasBatches::BatchFor(const DrawState& state, Rect bounds)
{
    for (size_t back = 1; back <= std::min(m_count, kBatchesToLookBack); ++back) {
        Batch& batch = m_batches[m_count - back];
        if (DrawsAlike(batch.state, state)) {
            return batch;
        }
        if (std::ranges::any_of(batch.covered, [bounds](Rect covered) { return covered.Overlaps(bounds); })) {
            break;
        }
    }
    m_batches.resize(std::max(m_batches.size(), m_count + 1));
    Batch& batch = m_batches[m_count++];
    batch.state = state;
    batch.vertices.clear();
    batch.covered.clear();
    return batch;
}

} // namespace Engine
