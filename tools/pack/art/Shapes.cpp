/*
 * Computes how much of each pixel a shape or a noise pattern covers, and paints the fill's ink in
 * that proportion. Shape::Paint asks Distance for the signed distance to the edge and turns it
 * into coverage, so strokes, soft edges and growth are all small changes to one number. PaintNoise
 * instead blends hashed values at the corners of a grid. Both pass Surface::Fill a function of the
 * pixel, and Gradient::At supplies the ink.
 */
#include "pack/art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Pack {
namespace {

// Eases 0 to 1 with no slope at either end: 0.25 gives about 0.16, and 0.5 stays 0.5.
float Smooth(float amount)
{
    return amount * amount * (3 - 2 * amount);
}

float BoxDistance(Point offset, Point half, float radius)
{
    // A radius beyond half the shorter side would turn the inner box inside out.
    radius = std::min({radius, half.x, half.y});
    const Point beyond{std::abs(offset.x) - half.x + radius, std::abs(offset.y) - half.y + radius};
    const float outside = Point{std::max(beyond.x, 0.0f), std::max(beyond.y, 0.0f)}.Length();
    // Measures to a box shrunk by the radius, then takes the radius off, which rounds the corners.
    // With a half size of 8, a radius of 2 and an offset of (10, 0), that is 4 - 2 = 2. The middle
    // term counts only inside the shrunken box.
    return outside + std::min(std::max(beyond.x, beyond.y), 0.0f) - radius;
}

/// Exact for a circle, and close near the edge of any ellipse.
float EllipseDistance(Point offset, Point half)
{
    const Point unit{offset.x / half.x, offset.y / half.y};
    const float slope = Point{unit.x / half.x, unit.y / half.y}.Length();
    // The slope is zero only at the centre. For a circle of radius 10 and an offset of (5, 0): 0.5
    // * -0.5 / 0.05 = -5.
    return slope > 0 ? unit.Length() * (unit.Length() - 1) / slope : -std::min(half.x, half.y);
}

float SegmentDistance(Point point, Point from, Point to)
{
    const Point along = to - from;
    const float squaredLength = along.Dot(along);
    // Clamping keeps the nearest point between the ends. When both ends coincide, the share is 0
    // and the distance is to that point.
    const float share = squaredLength > 0 ? std::clamp((point - from).Dot(along) / squaredLength, 0.0f, 1.0f) : 0;
    return (point - from - along * share).Length();
}

float PathDistance(Point point, const std::vector<Point>& points, bool closed)
{
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // A closed path starts with the edge from the last point to the first; an open one leaves it
    // out.
    for (size_t index = closed ? 0 : 1; index < points.size(); ++index) {
        const Point from = points[(index + points.size() - 1) % points.size()];
        const Point to = points[index];
        nearest = std::min(nearest, SegmentDistance(point, from, to));
        // Each edge crossed to the right of the point flips `inside`. Comparing with > on both
        // ends counts a shared corner once, and skips level edges, which would divide by zero.
        if ((from.y > point.y) != (to.y > point.y)) {
            inside ^= point.x < from.x + (to.x - from.x) * (point.y - from.y) / (to.y - from.y);
        }
    }
    return closed && inside ? -nearest : nearest;
}

// The same corner and seed give the same value, from 0 to 1 inclusive. Unsigned arithmetic wraps
// by definition, so the overflow is harmless.
float LatticeValue(int x, int y, unsigned seed)
{
    uint32_t hash = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ (seed + 1) * 0xC2B2AE3Du;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    hash = (hash ^ hash >> 12) * 0x297A2D39u;
    return static_cast<float>(hash >> 16) / 0xFFFF;
}

} // namespace

Ink Gradient::At(Point point) const
{
    if (stops.size() == 1) {
        return stops.front().ink;
    }
    const Point span = to - from;
    const Point offset = point - from;
    // Radial positions reach 1 on the ellipse that the box encloses. Otherwise it is the share
    // along the span: for a span of (0, 50) and an offset of (7, 25), 1250 / 2500 = 0.5.
    const float position =
        radial ? Point{offset.x / span.x, offset.y / span.y}.Length() : offset.Dot(span) / span.Dot(span);

    const auto next = std::ranges::find_if(stops, [&](const Stop& stop) { return stop.position > position; });
    if (next == stops.begin()) {
        return next->ink;
    }
    if (next == stops.end()) {
        return stops.back().ink;
    }
    const Stop& previous = *(next - 1);
    // The next stop lies strictly beyond the position and the previous one does not, so the
    // divisor is above zero.
    return Mix(previous.ink, next->ink, (position - previous.position) / (next->position - previous.position));
}

Point Shape::low() const
{
    return {std::ranges::min(points, {}, &Point::x).x, std::ranges::min(points, {}, &Point::y).y};
}

Point Shape::high() const
{
    return {std::ranges::max(points, {}, &Point::x).x, std::ranges::max(points, {}, &Point::y).y};
}

float Shape::Distance(Point point) const
{
    if (kind == Kind::Polygon || kind == Kind::Line) {
        // An open path has no inside, so a line gets its thickness from grow: 3 makes it 6 wide.
        return PathDistance(point, points, kind == Kind::Polygon) - grow;
    }
    const Point half = (points[1] - points[0]) * 0.5f;
    const Point offset = point - points[0] - half;
    return (kind == Kind::Box ? BoxDistance(offset, half, radius) : EllipseDistance(offset, half)) - grow;
}

void Shape::Paint(Surface& surface, const Gradient& fill, Blend blend, float opacity) const
{
    const auto coverage = [&](float distance) {
        // Coverage is one half right on the edge. Without blur the ramp is one pixel wide; with a
        // blur of 8, a distance of 2 gives 0.25 before smoothing.
        const float linear = std::clamp(0.5f - distance / std::max(blur, 1.0f), 0.0f, 1.0f);
        return blur > 1 ? Smooth(linear) : linear;
    };
    const float reach = std::max(grow, 0.0f) + blur / 2;
    surface.Fill(low() - Point{reach, reach}, high() + Point{reach, reach}, blend, [&](Point pixel) {
        const float distance = Distance(pixel);
        // Subtracting the same shape drawn in by the stroke leaves a band. With a stroke of 2, a
        // distance of -1 gives 1 - 0, and -5 gives 1 - 1.
        const float covered = coverage(distance) - (stroke > 0 ? coverage(distance + stroke) : 0);
        return covered > 0 ? fill.At(pixel) * (covered * opacity) : Ink{};
    });
}

void PaintNoise(Surface& surface, float cell, unsigned seed, const Gradient& fill, Blend blend, float opacity)
{
    const Point size = surface.centre() * 2;
    // A whole number of cells must fit for the pattern to tile, so the cell stretches: 100 pixels
    // at 30 give 3 columns.
    const int columns = std::max(1, static_cast<int>(size.x / cell));
    const int rows = std::max(1, static_cast<int>(size.y / cell));
    surface.Fill({}, size, blend, [&](Point pixel) {
        const Point place{pixel.x / size.x * static_cast<float>(columns), pixel.y / size.y * static_cast<float>(rows)};
        const int x = static_cast<int>(place.x);
        const int y = static_cast<int>(place.y);
        const auto across = [&](int row) {
            // The remainder makes the last column blend into the first.
            return std::lerp(LatticeValue(x % columns, row % rows, seed),
                             LatticeValue((x + 1) % columns, row % rows, seed), Smooth(place.x - std::floor(place.x)));
        };
        const float value = std::lerp(across(y), across(y + 1), Smooth(place.y - std::floor(place.y)));
        return fill.At(pixel) * (Smooth(value) * opacity);
    });
}

} // namespace Pack
