#pragma once

#include "engine/render/drawing/DrawList.h"
#include "engine/ui/canvas/QuadMesh.h"

namespace Engine {

/// The upright box around a rectangle that has been moved, turned and scaled.
Rect TransformedBounds(Rect rect, const Matrix4x4& matrix);

/// A graphic's mesh as it appears on its canvas in one frame.
struct PlacedMesh {
    const QuadMesh* mesh = nullptr;
    uint64_t revision = 0; ///< Differs whenever the mesh does.
    Matrix4x4 toCanvas;
    Rect bounds; ///< On the canvas, as is the clip.
    std::optional<Rect> clip;
    Color tint;
    Ref<Material> material;

    bool operator==(const PlacedMesh&) const = default;
};

/// Sorts a canvas's meshes into few draw calls: a mesh joins an earlier batch with the same texture when nothing that
/// is drawn in between lies under it. The batches are kept until the meshes change.
///
/// The batches share their lists (of the meshes, of the runs that each batch draws and of the vertices), so that the
/// room that they keep is that of the most that the canvas has shown at once, however its graphics fall into batches
/// from one picture to the next. A list that needs more takes it to a power of two at once.
class CanvasBatches {
public:
    /// What the lists have room for.
    struct Room {
        size_t meshes = 0;
        size_t batches = 0;
        size_t vertices = 0;
    };

    void Update(const std::vector<PlacedMesh>& meshes);
    /// Gives the lists the room of what they hold now and of `more` besides, whose `batches` count the runs of its
    /// meshes (each may take a batch of its own): for what is to show over what shows now.
    void MakeRoomForMore(Room more);
    void Submit(DrawList& list, const Matrix4x4& canvasToWorld) const;
    /// Moves whenever the batches do.
    uint64_t revision() const { return m_revision; }
    Room room() const { return {m_meshes.capacity(), m_batches.capacity(), m_vertices.capacity()}; }

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Batch {
        DrawState state;
        uint32_t firstPiece = kNone;
        uint32_t lastPiece = kNone;
        size_t firstVertex = 0;
        size_t vertexCount = 0;
    };
    /// A run of one of the meshes, in the batch that draws it.
    struct Piece {
        uint32_t mesh = 0;
        uint32_t run = 0;
        uint32_t next = kNone; ///< The batch's next piece.
    };

    void MakeRoom(const std::vector<PlacedMesh>& meshes);
    void Add(uint32_t mesh, uint32_t run);
    Batch& BatchFor(const DrawState& state, Rect bounds);
    bool Covers(const Batch& batch, Rect bounds) const;
    void FillVertices(Batch& batch);

    std::vector<PlacedMesh> m_meshes;
    std::vector<Batch> m_batches;
    std::vector<Piece> m_pieces;
    std::vector<Vertex> m_vertices;
    uint64_t m_revision = 0;
};

} // namespace Engine
