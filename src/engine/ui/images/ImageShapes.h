#pragma once

#include "engine/ui/canvas/QuadMesh.h"

namespace Engine {

/// A picture to be laid over a rectangle, and the ways to do so.
struct ImageShapes {
    Ref<Texture> texture;
    Rect uv{0, 0, 1, 1};
    Vector2 size{1, 1}; ///< In canvas units, as is the border.
    Vector4 border;     ///< Left, bottom, right, top.
    Color32 color;

    /// Stretches the picture over `place` and draws the part of it that is given in shares of its size.
    void AddPart(QuadMesh& mesh, Rect place, Rect part) const;

    /// Stretches the middle and keeps the corners, which shrink only in a place that is smaller than the picture.
    void AddSliced(QuadMesh& mesh, Rect place) const;

    /// Repeats the picture from the bottom-left corner.
    void AddTiled(QuadMesh& mesh, Rect place) const;

    /// Draws a share of a full turn, starting from the top.
    void AddSector(QuadMesh& mesh, Rect place, float share, bool clockwise) const;
};

} // namespace Engine
