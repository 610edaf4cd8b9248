#pragma once

#include "engine/core/Arithmetic.h"
#include "sprites/quads/DrawingMeshRendererGroup.h"

namespace GOUtility {

/// Writes the four vertices of an upright quad at depth 0. A negative width mirrors it.
inline void WriteQuad(std::span<MeshVertex> quad, Rect area, Rect uv, Color32 color)
{
    quad[0] = {{area.xMin(), area.yMax()}, color, {uv.xMin(), uv.yMax()}};
    quad[1] = {{area.xMin(), area.yMin()}, color, {uv.xMin(), uv.yMin()}};
    quad[2] = {{area.xMax(), area.yMin()}, color, {uv.xMax(), uv.yMin()}};
    quad[3] = {{area.xMax(), area.yMax()}, color, {uv.xMax(), uv.yMax()}};
}

/// A fraction as a colour's byte. What is not a number counts as 1.
inline uint8_t ToColorByte(float fraction)
{
    return static_cast<uint8_t>(RoundToInt((fraction < 1 ? std::max(fraction, 0.0F) : 1) * 255));
}

} // namespace GOUtility
