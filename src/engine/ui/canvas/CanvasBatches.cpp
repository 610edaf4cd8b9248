/*
 * Turns a canvas's list of placed meshes into batches that share one vertex list, and submits
 * them. Update compares the new list with its copy of the last one and, if they differ, rebuilds
 * in three passes: runs are assigned to batches, the batches get their ranges of vertices, and the
 * vertices are written in the root canvas's space. Pieces, batches and vertices refer to each
 * other by index, so they hold only until the next rebuild.
 */
#include "engine/ui/canvas/CanvasBatches.h"

#include <algorithm>
#include <bit>

namespace Engine {
namespace {

// Bounds the search that each run costs. A like batch further back is not found, and the run opens
// a new one.
constexpr size_t kBatchesToLookBack = 12;

bool DrawsAlike(const DrawState& a, const DrawState& b)
{
    return a.texture == b.texture && a.material == b.material && a.clip == b.clip;
}

template <class T>
void ReserveToPowerOfTwo(std::vector<T>& list, size_t size)
{
    // A request for 100 takes room for 128, and a smaller one later gives nothing back.
    if (size > list.capacity()) {
        list.reserve(std::bit_ceil(size));
    }
}

} // namespace

Rect TransformedBounds(Rect rect, const Matrix4x4& matrix)
{
    const Vector2 across = matrix.columns[0].xy() * rect.width;
    const Vector2 up = matrix.columns[1].xy() * rect.height;
    // The sides' extents add up, whatever their signs: a 100 x 20 rectangle after a quarter turn
    // has across (0, 100) and up (-20, 0), so its box is 20 x 100.
    const Vector2 size(std::abs(across.x) + std::abs(up.x), std::abs(across.y) + std::abs(up.y));
    return {matrix.MultiplyPoint(rect.center()).xy() - size / 2, size};
}

void CanvasBatches::Update(const std::vector<PlacedMesh>& meshes)
{
    // Compares mesh pointers and revisions, not vertices, so a mesh that changes in place must
    // come with a new revision.
    if (meshes == m_meshes) {
        return;
    }
    // Comes before the copy and the fills, so that the lists grow here, to powers of two, and not
    // by their own steps.
    MakeRoom(meshes);
    m_meshes = meshes;
    m_batches.clear();
    m_pieces.clear();
    ++m_revision;
    for (uint32_t mesh = 0; mesh < m_meshes.size(); ++mesh) {
        for (uint32_t run = 0; run < m_meshes[mesh].mesh->runs().size(); ++run) {
            Add(mesh, run);
        }
    }
    // Each batch's vertices follow those of the batch before.
    size_t vertices = 0;
    // Has to wait for all runs, since a run may still join an early batch after later ones have
    // begun. Counts of 8, 4 and 12 give starts of 0, 8 and 20, and 24 vertices in all.
    for (Batch& batch : m_batches) {
        batch.firstVertex = std::exchange(vertices, vertices + batch.vertexCount);
    }
    m_vertices.resize(vertices);
    for (Batch& batch : m_batches) {
        FillVertices(batch);
    }
}

void CanvasBatches::MakeRoom(const std::vector<PlacedMesh>& meshes)
{
    size_t runs = 0;
    size_t quads = 0;
    for (const PlacedMesh& placed : meshes) {
        runs += placed.mesh->runs().size();
        quads += placed.mesh->quads().size();
    }
    ReserveToPowerOfTwo(m_meshes, meshes.size());
    ReserveToPowerOfTwo(m_pieces, runs);
    // No more batches than runs.
    ReserveToPowerOfTwo(m_batches, runs);
    ReserveToPowerOfTwo(m_vertices, quads * 4);
}

void CanvasBatches::MakeRoomForMore(Room more)
{
    // `batches` counts the runs to come, each of which may take a batch of its own.
    ReserveToPowerOfTwo(m_meshes, m_meshes.size() + more.meshes);
    ReserveToPowerOfTwo(m_pieces, m_pieces.size() + more.batches);
    // Reckons from the pieces, not from the batches there are now, because the present runs may
    // fall into a batch each next time.
    ReserveToPowerOfTwo(m_batches, m_pieces.size() + more.batches);
    ReserveToPowerOfTwo(m_vertices, m_vertices.size() + more.vertices);
}

void CanvasBatches::Submit(DrawList& list, const Matrix4x4& canvasToWorld) const
{
    // The list takes the room of all that the batches may hold, and so grows no more than they do.
    list.MakeRoomForQuads(m_batches.capacity(), m_vertices.capacity());
    for (const Batch& batch : m_batches) {
        list.AddQuads(batch.state, std::span(m_vertices).subspan(batch.firstVertex, batch.vertexCount), canvasToWorld);
    }
}

void CanvasBatches::Add(uint32_t mesh, uint32_t run)
{
    const PlacedMesh& placed = m_meshes[mesh];
    const QuadMesh::Run& drawn = placed.mesh->runs()[run];
    Batch& batch =
        BatchFor({.material = placed.material, .texture = drawn.texture, .clip = placed.clip}, placed.bounds);
    // A batch's pieces may lie apart in the list, so each names the next: if one batch takes runs
    // 0 and 2 and another takes run 1, piece 0 points to piece 2. The piece is pushed before the
    // link is written, as pushing may move the list.
    const auto piece = static_cast<uint32_t>(m_pieces.size());
    m_pieces.push_back({mesh, run});
    (batch.lastPiece == kNone ? batch.firstPiece : m_pieces[batch.lastPiece].next) = piece;
    batch.lastPiece = piece;
    batch.vertexCount += (drawn.end - drawn.begin) * 4;
}

CanvasBatches::Batch& CanvasBatches::BatchFor(const DrawState& state, Rect bounds)
{
    // Searches from the newest batch back. Likeness is tested before overlap, since a run may lie
    // over its own batch, where it is drawn last. An unlike batch that it overlaps ends the
    // search: joining anything earlier would put the run beneath it.
    for (size_t back = 1; back <= std::min(m_batches.size(), kBatchesToLookBack); ++back) {
        Batch& batch = m_batches[m_batches.size() - back];
        if (DrawsAlike(batch.state, state)) {
            return batch;
        }
        if (Covers(batch, bounds)) {
            break;
        }
    }
    return m_batches.emplace_back(Batch{.state = state});
}

bool CanvasBatches::Covers(const Batch& batch, Rect bounds) const
{
    for (uint32_t piece = batch.firstPiece; piece != kNone; piece = m_pieces[piece].next) {
        // Tests the bounds of the whole mesh, not of the run, which can cost an extra batch but
        // never a wrong order.
        if (m_meshes[m_pieces[piece].mesh].bounds.Overlaps(bounds)) {
            return true;
        }
    }
    return false;
}

void CanvasBatches::FillVertices(Batch& batch)
{
    // Needs `firstVertex` and the resized list from Update. The loops write as many vertices as
    // Add counted for the same runs.
    auto out = m_vertices.begin() + static_cast<ptrdiff_t>(batch.firstVertex);
    for (uint32_t piece = batch.firstPiece; piece != kNone; piece = m_pieces[piece].next) {
        const PlacedMesh& placed = m_meshes[m_pieces[piece].mesh];
        const QuadMesh::Run& run = placed.mesh->runs()[m_pieces[piece].run];
        // A white tint changes nothing, so the colour is spared the way to floats and back.
        const bool isTinted = placed.tint != Color::White();
        for (const Quad& quad : placed.mesh->quads().subspan(run.begin, run.end - run.begin)) {
            for (const Vertex& corner : quad) {
                const Color32 color = isTinted ? Color32(Color(corner.color) * placed.tint) : corner.color;
                *out++ = {placed.toCanvas.MultiplyPoint(corner.position), color, corner.uv};
            }
        }
    }
}

} // namespace Engine
