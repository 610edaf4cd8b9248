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
class CanvasBatches {
public:
    void Update(const std::vector<PlacedMesh>& meshes);
    void Submit(DrawList& list, const Matrix4x4& canvasToWorld) const;
    /// Moves whenever the batches do.
    uint64_t revision() const { return m_revision; }

private:
    struct Batch {
        DrawState state;
        std::vector<Vertex> vertices;
        std::vector<Rect> covered;
    };

    void Add(const PlacedMesh& placed, const QuadMesh::Run& run);
    Batch& BatchFor(const DrawState& state, Rect bounds);

    std::vector<PlacedMesh> m_meshes;
    std::vector<Batch> m_batches; ///< Those beyond `m_count` only keep their memory.
    size_t m_count = 0;
    uint64_t m_revision = 0;
};

} // namespace Engine
