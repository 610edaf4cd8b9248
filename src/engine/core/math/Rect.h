#pragma once

#include "engine/core/math/Vector.h"

namespace Engine {

/// An axis-aligned rectangle, given by its lowest corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}

    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min, max - min}; }
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax)
    {
        return MinMax({xMin, yMin}, {xMax, yMax});
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 center() const { return min() + size() / 2; }

    /// The low edges are inside, the high edges outside.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    /// Touching is not overlapping.
    constexpr bool Overlaps(Rect r) const { return r.xMax() > x && r.x < xMax() && r.yMax() > y && r.y < yMax(); }

    constexpr bool operator==(const Rect&) const = default;
};

/// What two rectangles share; its width or height is 0 when they are apart.
constexpr Rect Intersection(Rect a, Rect b)
{
    const Vector2 min = Max(a.min(), b.min());
    return Rect::MinMax(min, Max(min, Min(a.max(), b.max())));
}

/// A rectangle of whole cells or pixels.
struct RectInt {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr int32_t xMax() const { return x + width; }
    constexpr int32_t yMax() const { return y + height; }
    constexpr bool Contains(Vector2Int p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }

    constexpr bool operator==(const RectInt&) const = default;
};

} // namespace Engine
