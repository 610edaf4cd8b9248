#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"

#include <array>
#include <span>

namespace Engine {

/// The one vertex layout of everything that is drawn.
struct Vertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv;
};

static_assert(sizeof(Vertex) == 24);

/// Four corners in order around the edge.
using Quad = std::array<Vertex, 4>;

/// Clockwise from the bottom left, at depth 0.
constexpr Quad MakeQuad(Rect area, Rect uv, Color32 color)
{
    return {{{{area.xMin(), area.yMin()}, color, {uv.xMin(), uv.yMin()}},
             {{area.xMin(), area.yMax()}, color, {uv.xMin(), uv.yMax()}},
             {{area.xMax(), area.yMax()}, color, {uv.xMax(), uv.yMax()}},
             {{area.xMax(), area.yMin()}, color, {uv.xMax(), uv.yMin()}}}};
}

/// An empty box at the origin when there are none.
inline Bounds BoundsOf(std::span<const Vertex> vertices)
{
    Vector3 min = vertices.empty() ? Vector3() : vertices.front().position;
    Vector3 max = min;
    for (const Vertex& vertex : vertices) {
        min = Min(min, vertex.position);
        max = Max(max, vertex.position);
    }
    return Bounds::MinMax(min, max);
}

} // namespace Engine
