// Reads the input as the cells of an example tile map, as a scene paints them, and learns a module set from it. Each
// cell is a byte that picks its tile and says whether its coordinates are two bytes or two four-byte numbers, which
// lets the input reach both crowded maps and far-flung cells. The map's bounds hold every cell, every tile is counted
// once, and a module allows only tiles that the map holds.

#include "engine/render/tiles/Tilemap.h"
#include "engine/scene/SceneObject.h"
#include "game/tools/wfc/WFCTilemapModuleSet.h"
#include "game/tools/wfc/WFCTilemapTraining.h"
#include "kit/base/data/FastestBinaryReader.h"
#include "support/engine/TestRun.h"

#include <cstdlib>

using Engine::Ref;
using Engine::Tile;
using WFC::WFCTilemapModuleSet;

namespace {

constexpr size_t kTileKinds = 4;
constexpr uint8_t kFarBit = 4;

struct Example {
    Example()
    {
        for (size_t i = 0; i < kTileKinds; ++i) {
            tiles[i] = Engine::Create<Tile>();
            // Two tiles share a name, as copies of one asset do.
            tiles[i]->SetName(i == 3 ? "a_1" : std::string(1, static_cast<char>('a' + i)) + "_" + std::to_string(i));
        }
        map = Engine::SceneObject::Create("Map")->AddComponent<Engine::Tilemap>();
        training = map->sceneObject()->AddComponent<WFC::WFCTilemapTraining>();
        set = Engine::Create<WFCTilemapModuleSet>();
    }

    Ref<Tile> tiles[kTileKinds];
    Ref<Engine::Tilemap> map;
    Ref<WFC::WFCTilemapTraining> training;
    Ref<WFCTilemapModuleSet> set;
};

void Paint(Engine::Tilemap& map, std::span<const uint8_t> input, std::span<const Ref<Tile>> tiles)
{
    OrvenKit::FastestBinaryReader reader(input);
    try {
        while (reader.Remaining() > 0) {
            const uint8_t kind = reader.ReadByte();
            Engine::Vector2Int cell;
            if ((kind & kFarBit) != 0) {
                cell = {reader.ReadInt32(), reader.ReadInt32()};
            } else {
                cell = {static_cast<int8_t>(reader.ReadByte()), static_cast<int8_t>(reader.ReadByte())};
            }
            // As a template's painting does, a cell beyond reach is left out.
            if (Engine::Tilemap::IsWithinReach(cell)) {
                map.SetTile(cell, tiles[kind % kTileKinds]);
            }
        }
    } catch (const std::out_of_range&) {
        // The last cell is cut short.
    }
}

/// The bounds hold every cell, and nothing beyond reach.
void CheckBounds(const Engine::Tilemap& map)
{
    const Engine::RectInt bounds = map.cellBounds();
    for (const auto& [cell, tile] : map.cells()) {
        if (bounds.width <= 0 || bounds.height <= 0 || cell.x < bounds.x || cell.y < bounds.y ||
            cell.x - bounds.x >= bounds.width || cell.y - bounds.y >= bounds.height) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Testing::TestRun run;
    static const Example example;
    run.log.Clear();
    Engine::Tilemap& map = *example.map;
    map.ClearAllTiles();
    Paint(map, {data, size}, example.tiles);
    CheckBounds(map);

    // An empty map leaves the set as it was.
    example.set->modules.clear();
    example.training->Training(nullptr, example.set);
    float counted = 0;
    for (const WFCTilemapModuleSet::Module& module : example.set->modules) {
        counted += module.weight;
        for (const auto* side : {&module.top, &module.right, &module.bottom, &module.left}) {
            for (const Ref<Tile>& tile : side->value_or(std::vector<Ref<Tile>>{})) {
                if (example.set->Find(tile) == nullptr) {
                    std::abort();
                }
            }
        }
    }
    if (counted != static_cast<float>(map.cells().size())) {
        std::abort();
    }
    return 0;
}
