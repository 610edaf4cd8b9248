/*
 * Counts the tiles of an example map and the neighbours of each, and writes the result into a
 * module set. Training settles on its map and output, walks the occupied cells in a fixed order,
 * finds or adds the module of each tile, and records up to four neighbours through
 * Module::GetAdjacency. Lookups beyond the map's edge give null, so border cells need no special
 * case. Sorting comes last, once weights and lists are complete.
 */
#include "game/tools/wfc/WFCTilemapTraining.h"

#include "engine/core/types/Register.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/scene/SceneObject.h"
#include "game/tools/wfc/WFCTilemapModuleSet.h"

#include <algorithm>
#include <vector>

namespace WFC {

ENGINE_REGISTER(WFCTilemapTraining)
{
    type.Field("m_tilemap", &WFCTilemapTraining::m_tilemap).Optional();
    type.Field("m_output", &WFCTilemapTraining::m_output).Optional();
    type.Method("Training", &WFCTilemapTraining::Training);
}

namespace {

// The depth of 1 lets z 0 pass Bounds_Contains; with a depth of 0 no cell would.
Engine::BoundsInt BoundsOf(const Engine::Tilemap& tilemap)
{
    const Engine::RectInt cells = tilemap.cellBounds();
    return {{cells.x, cells.y, 0}, {cells.width, cells.height, 1}};
}

} // namespace

void WFCTilemapTraining::OnCreate()
{
    if (!m_tilemap) {
        m_tilemap = sceneObject()->GetComponentInChildren<Engine::Tilemap>();
    }
}

// The lower edge is inside and the upper one outside: from x 2 with width 3, cells 2, 3 and 4
// belong and 5 does not.
bool WFCTilemapTraining::Bounds_Contains(const Engine::BoundsInt& bounds, const Engine::Vector3Int& position)
{
    const Engine::Vector3Int& min = bounds.position;
    const Engine::Vector3Int max = bounds.position + bounds.size;
    return position.x >= min.x && position.x < max.x && position.y >= min.y && position.y < max.y &&
           position.z >= min.z && position.z < max.z;
}

Ref<Engine::Tile> WFCTilemapTraining::Tilemap_GetTileSafe(const Engine::Tilemap& tilemap,
                                                          const Engine::Vector3Int& position,
                                                          const Engine::BoundsInt& bounds)
{
    if (!Bounds_Contains(bounds, position) || position.z != 0) {
        return nullptr;
    }
    return tilemap.GetTile({position.x, position.y});
}

void WFCTilemapTraining::Training(Ref<Engine::Tilemap> tilemap, Ref<WFCTilemapModuleSet> output, bool appendMode)
{
    tilemap = tilemap ? tilemap : m_tilemap;
    output = output ? output : m_output;
    if (!tilemap || !output) {
        return;
    }
    const Engine::BoundsInt bounds = BoundsOf(*tilemap);
    // An empty map returns before the clear below, so the output keeps its old modules even
    // without appendMode.
    if (bounds.size.x == 0 || bounds.size.y == 0) {
        return;
    }
    if (!appendMode) {
        output->modules.clear();
    }
    // Only the cells that hold tiles, in rows from the bottom as the bounds go: a sparse map may span far more cells
    // than it has tiles.
    std::vector<Engine::Vector2Int> cells;
    cells.reserve(tilemap->cells().size());
    for (const auto& [cell, tile] : tilemap->cells()) {
        cells.push_back(cell);
    }
    // Modules are added as their tiles are first met, and the stable sorts at the end keep that
    // order for ties, so the result does not depend on the order in which cells() yields.
    std::ranges::sort(cells,
                      [](Engine::Vector2Int a, Engine::Vector2Int b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (const Engine::Vector2Int at : cells) {
        const Engine::Vector3Int cell{at.x, at.y, 0};
        const Ref<Engine::Tile> tile = Tilemap_GetTileSafe(*tilemap, cell, bounds);
        if (!tile) {
            continue;
        }
        // Good for this cell only: emplace_back in a later round can move the modules.
        WFCTilemapModuleSet::Module* module = output->Find(tile);
        if (!module) {
            // The default weight of 1 counts this first cell, so a tile that stands three times
            // ends at 3. In append mode the count goes on from the old weight.
            module = &output->modules.emplace_back();
            module->tileAsset = tile;
        } else {
            module->weight += 1;
        }
        // Each neighbour once on each side; an empty cell allows nothing.
        for (int32_t side = 0; side < WFCTilemapModuleSet::kSideCount; ++side) {
            Engine::Vector3Int delta;
            WFCTilemapModuleSet::Module::Tiles& allowed = module->GetAdjacency(side, delta);
            const Ref<Engine::Tile> neighbour = Tilemap_GetTileSafe(*tilemap, cell + delta, bounds);
            if (!neighbour) {
                continue;
            }
            if (!allowed) {
                allowed.emplace();
            }
            if (std::ranges::find(*allowed, neighbour) == allowed->end()) {
                allowed->push_back(neighbour);
            }
        }
    }
    for (WFCTilemapModuleSet::Module& module : output->modules) {
        module.Sort();
    }
    output->Sort();
}

} // namespace WFC
