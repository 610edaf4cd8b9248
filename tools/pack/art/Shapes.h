#pragma once

#include "pack/art/Surface.h"

#include <vector>

namespace Pack {

/// A colour that may change along a line or away from a centre. One stop is a flat colour.
struct Gradient {
    struct Stop {
        float position;
        Ink ink;
    };

    std::vector<Stop> stops; ///< In rising order, and at least one.
    Point from;
    Point to; ///< For a radial gradient, the corner of the box around its ellipse.
    bool radial = false;

    Ink At(Point point) const;
};

/// An outline, known by the distance of any point from it. That gives smooth edges, strokes and soft shadows alike.
struct Shape {
    enum class Kind { Box, Ellipse, Polygon, Line };

    Kind kind = Kind::Box;
    std::vector<Point> points; ///< Two corners for a box or an ellipse.
    float radius = 0;          ///< Of a box's corners.
    float grow = 0;            ///< Moves the edge outwards, and so rounds a polygon and thickens a line.
    float stroke = 0;          ///< When above 0, only a band this wide inside the edge is painted.
    float blur = 0;            ///< Width of the fade across the edge.

    Point low() const;
    Point high() const;

    /// Negative inside.
    float Distance(Point point) const;

    void Paint(Surface& surface, const Gradient& fill, Blend blend, float opacity) const;
};

/// Paints soft blotches about `cell` pixels wide, which continue across the surface's edges so that it tiles.
void PaintNoise(Surface& surface, float cell, unsigned seed, const Gradient& fill, Blend blend, float opacity);

} // namespace Pack
