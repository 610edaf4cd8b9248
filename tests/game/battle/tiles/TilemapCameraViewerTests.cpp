/*
 * Checks the component that keeps a floor tiled wherever a camera looks. The fixture sets up a
 * camera, a grid with one floor layer and a viewer with weighted tiles; a frame then makes the
 * viewer fill the cells in view and a ring around them. Each choice is recorded under an id that
 * packs the cell's x and y, so a cell seen again gets the same tile. Borders go on a layer of
 * their own above the floor, and regions somewhat larger than the view serve to empty tiles far
 * from the first region.
 */
#include "game/battle/tiles/TilemapCameraViewer.h"

#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/tiles/Grid.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/render/tiles/TilemapRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using Engine::Rect;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Tile;
using Engine::Tilemap;
using Engine::Vector2Int;

/// A camera that shows 8 by 4 unit cells around the origin, over a floor of two kinds of tile.
struct TilemapViewerTest : Testing::KitTest {
    TilemapViewerTest()
    {
        Engine::Screen::SetSize(200, 100);
        const Ref<SceneObject> eye = SceneObject::Create("camera");
        camera = eye->AddComponent<Engine::Camera>();
        // The orthographic size is half the height, so the view is 4 units high; the screen's 200
        // by 100 makes it 8 wide.
        camera->SetOrthographicSize(2);

        const Ref<SceneObject> map = SceneObject::Create("map");
        map->AddComponent<Engine::Grid>();
        const Ref<SceneObject> ground = SceneObject::Create("floor");
        // The floor hangs below the object with the grid and the viewer, not on it.
        ground->transform()->SetParent(map->transform());
        floor = ground->AddComponent<Tilemap>();
        ground->AddComponent<Engine::TilemapRenderer>();
        viewer = map->AddComponent<TilemapCameraViewer>();
        viewer->m_camera = camera;
        // Weights, not percentages: 3 against 1 gives grass about three cells in four.
        viewer->m_randomTiles = {{.tileAsset = grass, .probability = 3}, {.tileAsset = stone, .probability = 1}};
        // Called once the camera and the tiles are set.
        viewer->Check();
    }

    int32_t Count(const Ref<Tilemap>& map, const Ref<Tile>& tile) const
    {
        int32_t count = 0;
        for (const auto& [cell, held] : map->cells()) {
            count += held == tile ? 1 : 0;
        }
        return count;
    }

    Ref<Tile> grass = Engine::Create<Tile>();
    Ref<Tile> stone = Engine::Create<Tile>();
    Ref<Engine::Camera> camera;
    Ref<Tilemap> floor;
    Ref<TilemapCameraViewer> viewer;
};

TEST(TileIds, EncodeAndDecodeEveryCellOfTheRange)
{
    for (const Vector2Int cell : {Vector2Int(0, 0), Vector2Int(-32768, -32768), Vector2Int(32767, 32767),
                                  Vector2Int(-1, 5), Vector2Int(12, -300)}) {
        const int32_t id = TilemapCameraViewer::EncodeTileId(cell);
        // Each axis is shifted by 32768 into 0 to 65535, with y in the upper half: (-32768,
        // -32768) gives 0 and (0, 0) gives 0x80008000. The work is done unsigned, because a y of
        // 32767 would overflow a signed shift.
        EXPECT_EQ(id, static_cast<int32_t>(static_cast<uint32_t>(cell.y + 32768) << 16 |
                                           static_cast<uint32_t>(cell.x + 32768)));
        EXPECT_EQ(TilemapCameraViewer::DecodeTileId(id), cell);
    }
}

TEST_F(TilemapViewerTest, FillsTheViewAndARingAroundItAndKeepsEachChoice)
{
    EXPECT_EQ(TilemapCameraViewer::GetCameraRect(*camera), Rect::MinMax(-4, -2, 4, 2));
    // The 1 widens the orthographic size from 2 to 3, which makes the half extents 6 and 3, and
    // the 3 is then added on each side: 9 and 6.
    EXPECT_EQ(TilemapCameraViewer::GetCameraRect(*camera, 3, 1), Rect::MinMax(-9, -6, 9, 6));
    RunFrames();
    // Cells -4..4 by -2..2 are in view, and one more all round.
    EXPECT_EQ(floor->cells().size(), 11U * 7U);
    EXPECT_TRUE(floor->HasTile({-5, -3}));
    EXPECT_FALSE(floor->HasTile({-6, 0}));
    EXPECT_EQ(viewer->tileRecorder().Count(), 77);
    // The draw is random, but with weights of 3 to 1 over 77 cells stone will hardly ever come out
    // ahead.
    EXPECT_GT(Count(floor, grass), Count(floor, stone));

    const Ref<Tile> before = floor->GetTile({1, 1});
    // Emptying the cell leaves its record alone, and the record is what brings the old tile back.
    floor->SetTile({1, 1}, nullptr);
    floor->SetTile({2, 1}, stone);
    // A new seed would lead to other draws, so the same tile can hardly come from drawing again.
    viewer->m_seed = 99;
    viewer->OnValueChanged_seed();
    RunFrames();
    EXPECT_EQ(floor->GetTile({1, 1}), before) << "a cell seen again gets its old tile";
}

TEST_F(TilemapViewerTest, WeightsBelowZeroCountNothingAndAllZeroDrawEvenly)
{
    // Weights below zero are first raised to 0. As the sum is then 0, each weight becomes 1, and
    // this is written back to the list.
    viewer->m_randomTiles = {{.tileAsset = grass, .probability = -4}, {.tileAsset = stone, .probability = 0}};
    viewer->SelectRandomIndex();
    EXPECT_EQ(viewer->m_randomTiles[0].probability, 1);
    EXPECT_EQ(viewer->m_randomTiles[1].probability, 1);

    // With one weight above zero the negative one only becomes 0, so it is never drawn and index 1
    // comes up in all 20 draws.
    viewer->m_randomTiles = {{.tileAsset = grass, .probability = -4}, {.tileAsset = stone, .probability = 2}};
    for (int32_t draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(viewer->SelectRandomIndex(), 1);
    }
    EXPECT_EQ(viewer->m_randomTiles[0].probability, 0);
    // An empty list gives -1, and then no tile is generated and nothing is recorded.
    viewer->m_randomTiles.clear();
    EXPECT_EQ(viewer->SelectRandomIndex(), -1);
    TilemapCameraViewer::TileRecords records;
    EXPECT_FALSE(viewer->GenerateRandomTile({0, 0}, records));
    EXPECT_EQ(records.Count(), 0);
}

TEST_F(TilemapViewerTest, TheBorderIsDrawnOnALayerAboveTheFloorAndNeverReplaced)
{
    const Ref<Tile> north = Engine::Create<Tile>();
    const Ref<Tile> corner = Engine::Create<Tile>();
    const Ref<Tile> west = Engine::Create<Tile>();
    // Only north, west and the corner between them are set, so the other sides show what happens
    // without a tile.
    viewer->m_borderTiles = {.N = north, .W = west, .WN = corner};
    // Inside: cells -2..1 by -1..0, so the ring runs along x -3 and 2 and y -2 and 1.
    viewer->SetTileBounds(Rect::MinMax(-2, -1, 2, 1));
    const Ref<Tilemap> layer = viewer->TryGetBorderLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->GetComponent<Engine::TilemapRenderer>()->sortingOrder(),
              floor->GetComponent<Engine::TilemapRenderer>()->sortingOrder() + 1);
    const Ref<Tile> painted = Engine::Create<Tile>();
    // Painted before the viewer has drawn the border. The ring fills empty cells only, so this one
    // stays.
    layer->SetTile({0, 1}, painted);
    RunFrames();
    EXPECT_EQ(layer->GetTile({-3, 1}), corner);
    EXPECT_EQ(layer->GetTile({-1, 1}), north);
    EXPECT_EQ(layer->GetTile({0, 1}), painted);
    EXPECT_EQ(layer->GetTile({-3, 0}), west);
    EXPECT_FALSE(layer->HasTile({2, 0})) << "no east tile is set";
    EXPECT_FALSE(layer->HasTile({0, 0}));
    EXPECT_FALSE(layer->HasTile({-4, 1}));
    EXPECT_TRUE(floor->HasTile({-3, 1})) << "the floor goes on under the border";
}

TEST_F(TilemapViewerTest, RegionsAreALittleLargerThanTheViewAndAllButTheFirstCanBeEmptied)
{
    // Until the view has given the regions their size, there is no region to look over.
    const int32_t home = TilemapCameraViewer::EncodeTileId({0, 0});
    // Starts as true, so the false below shows that the method writes it even when it finds no
    // region.
    bool hasHole = true;
    EXPECT_FALSE(viewer->CheckInitialTilemapRegion(home, hasHole));
    EXPECT_FALSE(hasHole);
    // The view is 8 cells by 4: 8 + 8 / 4 + 2 = 12 cells a side.
    EXPECT_EQ(viewer->UpdateRegionSize(), 12);
    const int32_t east = TilemapCameraViewer::EncodeTileId({1, 0});
    // The first region is centred on the origin and runs from -6 to 6, so its eastern neighbour
    // starts at -6 + 12 = 6.
    EXPECT_EQ(viewer->GetRegionGridRect(east), (Engine::RectInt{6, -6, 12, 12}));

    RunFrames();
    EXPECT_TRUE(viewer->CheckInitialTilemapRegion(home, hasHole));
    EXPECT_TRUE(hasHole) << "only the view and its ring are tiled";
    // Lies in the eastern region, whose cells run from x 6 to 17, and outside the area that the
    // view has tiled.
    floor->SetTile({10, 0}, grass);
    viewer->regionRecorder().Add(home, home);
    viewer->regionRecorder().Add(east, east);
    viewer->SetInitialRegionId(home);
    // Empties the recorded regions except the initial one and drops their records, so the id of
    // the first must be set before.
    viewer->ResetRegionRecords();
    EXPECT_FALSE(floor->HasTile({10, 0}));
    EXPECT_TRUE(floor->HasTile({0, 0}));
    EXPECT_EQ(viewer->regionRecorder().Count(), 1);
    // The new entry starts with the tile of the last one in the list, here stone.
    EXPECT_EQ(viewer->AddNewRandomTileSettings().tileAsset, stone);
}

} // namespace
} // namespace TansyGame
