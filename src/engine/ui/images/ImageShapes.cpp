/*
 * Turns a picture and a place into textured quads. Positions and texture coordinates are worked
 * out side by side, from the same shares where the picture stretches, so that a cut place shows
 * the matching cut of the picture.
 */
#include "engine/ui/images/ImageShapes.h"

#include "engine/ui/Alignment.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float kMostTilesAcross = 64;
constexpr int32_t kEighthsInTurn = 8;

/// Where the edge of the unit square is met by a ray from its middle, `eighths` of a turn clockwise from the top.
Vector2 EdgePoint(float eighths, bool clockwise)
{
    const float angle = eighths * 2 * Math::kPi / kEighthsInTurn;
    const Vector2 ray(clockwise ? std::sin(angle) : -std::sin(angle), std::cos(angle));
    // Dividing by the longer component pushes the ray out to the square's edge: one eighth
    // clockwise gives the corner (1, 1), two give (1, 0.5).
    return (Vector2::One() + ray / std::max(std::abs(ray.x), std::abs(ray.y))) / 2;
}

} // namespace

void ImageShapes::AddPart(QuadMesh& mesh, Rect place, Rect part) const
{
    mesh.Add(texture, PartOf(place, part), PartOf(uv, part), color);
}

void ImageShapes::AddSliced(QuadMesh& mesh, Rect place) const
{
    const Vector2 low(border.x, border.y);
    const Vector2 high(border.z, border.w);
    // A middle that was squeezed between unshrunk borders would be drawn from a blurrier copy of the texture.
    const float shrink = Math::Clamp01(std::min(place.width / size.x, place.height / size.y));
    const Vector2 uvPerUnit(uv.width / size.x, uv.height / size.y);

    // Only the positions shrink, while the texture cuts stay at the full border. A picture 100
    // wide in a place 50 wide draws a border of 20 as 10, and on both axes alike, so corners keep
    // their shape.
    const std::array cuts{place.min(), place.min() + low * shrink, place.max() - high * shrink, place.max()};
    const std::array uvs{uv.min(), uv.min() + Scale(low, uvPerUnit), uv.max() - Scale(high, uvPerUnit), uv.max()};
    mesh.Reserve(mesh.quads().size() + 9, mesh.runs().size() + 1);
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            const auto cell = [&](const std::array<Vector2, 4>& grid) {
                return Rect::MinMax(grid[column].x, grid[row].y, grid[column + 1].x, grid[row + 1].y);
            };
            mesh.Add(texture, cell(cuts), cell(uvs), color);
        }
    }
}

void ImageShapes::AddTiled(QuadMesh& mesh, Rect place) const
{
    // Tiles grow when the place would need more than about 64 of them on an axis, which bounds the
    // quads: in a place 6400 wide a picture 10 wide is drawn 100 wide.
    const Vector2 tile = Max(size, place.size() / kMostTilesAcross);
    for (float y = 0; y < place.height; y += tile.y) {
        for (float x = 0; x < place.width; x += tile.x) {
            // The last tile is cut, not squeezed: with tiles of 100 in a width of 250, the third
            // shows its left half.
            const Vector2 shown = Min(Vector2::One(), {(place.width - x) / tile.x, (place.height - y) / tile.y});
            AddPart(mesh, {place.min() + Vector2(x, y), tile}, {{}, shown});
        }
    }
}

void ImageShapes::AddSector(QuadMesh& mesh, Rect place, float share, bool clockwise) const
{
    const auto corner = [&](Vector2 point) {
        // An empty rectangle at the point maps that point alone, into the place and into the
        // texture region.
        return Vertex{PartOf(place, {point, {}}).min(), color, PartOf(uv, {point, {}}).min()};
    };
    const float end = share * kEighthsInTurn;
    // Each quad spans a quarter turn with the square's corner as its middle edge point. Capping at
    // the end folds the last one: a share of 0.3 ends at 2.4 eighths, so the second quad has edge
    // points 2, 2.4 and 2.4.
    const auto edge = [&](float eighths) { return corner(EdgePoint(std::min(eighths, end), clockwise)); };
    for (float start = 0; start < end; start += 2) {
        mesh.Add(texture, {corner({0.5f, 0.5f}), edge(start), edge(start + 1), edge(start + 2)});
    }
}

} // namespace Engine
