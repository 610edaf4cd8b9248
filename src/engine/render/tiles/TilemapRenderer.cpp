/*
 * Draws a tilemap by turning the view into a range of cells and walking only the stored cells in
 * that range. CellsInView widens the view by the map's tile reach, so a large tile whose cell lies
 * outside the view is still drawn. Draw relies on the map's order, rows from the top and then left
 * to right, both to layer the tiles and to jump over cells out of view.
 */
#include "engine/render/tiles/TilemapRenderer.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "engine/render/textures/Sprite.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

/// Both ends included.
struct CellRange {
    Vector2Int min;
    Vector2Int max;
};

CellRange CellsInView(const Tilemap& map, const DrawView& view)
{
    const Matrix4x4 clipToLocal = Inverse(view.worldToClip * map.transform()->localToWorld());
    Vector2 low(Math::kInfinity, Math::kInfinity);
    Vector2 high = -low;
    // Taking the corners at both ends of the clip depth gives a box around the whole view volume,
    // even when the map is tilted against the camera.
    for (const float depth : {-1.0f, 1.0f}) {
        for (const Vertex& corner : MakeQuad({-1, -1, 2, 2}, {}, {})) {
            const Vector2 point = clipToLocal.MultiplyPoint({corner.position.xy(), depth}).xy();
            low = Min(low, point);
            high = Max(high, point);
        }
    }
    // Solves for the cells whose centre, give or take the reach, touches the view. With first
    // centre 0.5, reach 0.5 and pitch 1, a view from 3.2 to 6.7 becomes 2.2 to 6.7, and so cells 3
    // to 6.
    low -= map.firstCenter() + map.tileReach();
    high -= map.firstCenter() - map.tileReach();
    const Vector2 pitch = map.pitch();
    return {{CeilToInt(low.x / pitch.x), CeilToInt(low.y / pitch.y)},
            {FloorToInt(high.x / pitch.x), FloorToInt(high.y / pitch.y)}};
}

/// Half a texel inside the sprite, or filtering would draw its neighbours in the atlas as a seam.
Rect InnerUv(const Sprite& sprite)
{
    const Rect uv = sprite.uvRect();
    const Vector2 inset(uv.width / sprite.rect().width / 2, uv.height / sprite.rect().height / 2);
    return Rect::MinMax(uv.min() + inset, uv.max() - inset);
}

} // namespace

ENGINE_REGISTER(TilemapRenderer) {}

std::optional<Bounds> TilemapRenderer::ContentBounds() const
{
    const Ref<Tilemap> map = GetComponent<Tilemap>();
    if (!map || map->cells().empty()) {
        return std::nullopt;
    }
    const RectInt cells = map->cellBounds();
    const Vector2 first = map->firstCenter() + Scale(Vector2(Vector2Int(cells.x, cells.y)), map->pitch());
    // The bounds run between centres, so 3 cells are 2 steps apart; the reach then covers the
    // tiles' own extent.
    const Vector2 last = first + Scale(Vector2(Vector2Int(cells.width - 1, cells.height - 1)), map->pitch());
    return Transformed(Bounds::MinMax(first - map->tileReach(), last + map->tileReach()), transform()->localToWorld());
}

void TilemapRenderer::Draw(DrawList& list, const DrawView& view)
{
    const Ref<Tilemap> map = GetComponent<Tilemap>();
    if (!map) {
        return;
    }
    const CellRange range = CellsInView(*map, view);
    const Vector2 firstCenter = map->firstCenter();
    const Vector2 pitch = map->pitch();
    const Tilemap::Cells& cells = map->cells();
    auto entry = cells.lower_bound({range.min.x, range.max.y});
    while (entry != cells.end() && entry->first.y >= range.min.y) {
        const auto [cell, tile] = *entry;
        if (cell.x < range.min.x) {
            // Both jumps move forward in the map's order, so the walk ends. This one goes to the
            // row's first column in view, or to a lower row if nothing is left there.
            entry = cells.lower_bound({range.min.x, cell.y});
            continue;
        }
        if (cell.x > range.max.x) {
            // No cell of this row sorts after the largest x, so this lands on the next row that
            // holds a tile.
            entry = cells.upper_bound({std::numeric_limits<int32_t>::max(), cell.y});
            continue;
        }
        if (const Sprite* sprite = tile ? tile->sprite().get() : nullptr; sprite && sprite->texture()) {
            const Rect area = sprite->localRect();
            const Rect placed(firstCenter + Scale(Vector2(cell), pitch) + area.position(), area.size());
            list.AddQuads(MakeState(sprite->texture()), MakeQuad(placed, InnerUv(*sprite), tile->color()),
                          transform()->localToWorld());
        }
        ++entry;
    }
}

} // namespace Engine
