#include "RenderTest.h"

#include "engine/render/textures/Sprite.h"
#include "engine/render/tiles/Grid.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/render/tiles/TilemapRenderer.h"
#include "support/engine/TestBundle.h"

#include <limits>
#include <stdexcept>

using namespace Engine;
using namespace Testing;

namespace {

/// Cells of 16 pixels. The tiles are the red and the green texel of one smooth texture.
class TilemapTest : public RenderTest {
protected:
    TilemapTest()
    {
        const Ref<Grid> grid = SceneObject::Create("Grid")->AddComponent<Grid>();
        grid->SetCellSize({16, 16});
        map = SceneObject::Create("Floor", grid->transform())->AddComponent<Tilemap>();
        map->sceneObject()->AddComponent<TilemapRenderer>();
        const Ref<Texture> texture = FourColors();
        texture->SetFilter(TextureFilter::Bilinear);
        red = Create<Tile>(Create<Sprite>(texture, Rect(0, 1, 1, 1), Vector2(0.5f, 0.5f), 1.0f / 16));
        green = Create<Tile>(Create<Sprite>(texture, Rect(1, 1, 1, 1), Vector2(0.5f, 0.5f), 1.0f / 16));
    }

    Ref<Tilemap> map;
    Ref<Tile> red;
    Ref<Tile> green;
};

} // namespace

TEST_F(TilemapTest, DrawsOnlyTheCellsInViewAndWithoutSeams)
{
    for (int32_t y = -50; y < 50; ++y) {
        for (int32_t x = -50; x < 50; ++x) {
            map->SetTile({x, y}, red);
        }
    }
    map->SetTile({1, 2}, green);
    map->SetTile({2, 2}, nullptr);
    camera->transform()->SetPosition({32.25f, 32.25f, -10});
    EXPECT_EQ(Build().commands().size(), 1u);
    EXPECT_EQ(Build().vertices().size(), 4u * (5 * 5 - 1));

    const Bitmap picture = CaptureScreen();
    EXPECT_EQ(At(picture, 16, 32), kGreen);
    EXPECT_EQ(At(picture, 40, 40), kBlack);
    EXPECT_EQ(std::ranges::count(picture.pixels(), kRed), 64 * 64 - 2 * 16 * 16);
}

TEST_F(TilemapTest, ACloneHasItsOwnTiles)
{
    map->SetTile({-3, 2}, red);
    map->SetTile({1, -1}, green);
    const Ref<Tilemap> copy = Clone(map);
    map->ClearAllTiles();
    EXPECT_EQ(copy->GetTile({-3, 2}), red);
    EXPECT_EQ(copy->cellBounds(), (RectInt{-3, -1, 5, 4}));
    EXPECT_FALSE(map->HasTile({-3, 2}));
    EXPECT_EQ(map->WorldToCell({-0.5f, 33}), Vector2Int(-1, 2));
    EXPECT_EQ(map->CellCenterToWorld({-1, 2}), Vector3(-8, 40));
}

TEST_F(TilemapTest, TilesLieWithinReachSoThatTheirBoundsAreExact)
{
    constexpr int32_t reach = Tilemap::kReach;
    map->SetTile({-reach, reach}, red);
    map->SetTile({reach, -reach}, green);
    EXPECT_EQ(map->cellBounds(),
              (RectInt{-reach, -reach, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}));
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    for (const Vector2Int far : {Vector2Int{reach + 1, 0}, Vector2Int{0, -reach - 1}, Vector2Int{kLowest, kLowest}}) {
        EXPECT_THROW(map->SetTile(far, red), std::out_of_range);
        map->SetTile(far, nullptr);
    }
    EXPECT_EQ(map->cells().size(), 2u);

    // A template that paints a cell beyond reach loses that cell and keeps the others.
    Testing::TestBundle bundle;
    bundle.Data("red.asset", "Tile", R"({"color": [1, 0, 0, 1]})")
        .Template("floor.prefab",
                  {.name = "Floor",
                   .components = {{"Tilemap", R"({"tiles": [{"cell": [1, 2], "tile": {"$asset": "red.asset"}},
                                       {"cell": [-2147483648, 0], "tile": {"$asset": "red.asset"}}]})"}}});
    const Ref<Bundle> opened = bundle.Open();
    const Ref<SceneObject> floor = opened->Load("floor.prefab").As<SceneObject>();
    ASSERT_TRUE(floor);
    const Ref<Tilemap> painted = floor->GetComponent<Tilemap>();
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->cells().size(), 1u);
    EXPECT_TRUE(painted->HasTile({1, 2}));
    EXPECT_EQ(painted->cellBounds(), (RectInt{1, 2, 1, 1}));
    EXPECT_EQ(log.Take("lies beyond reach"), 1);
}

TEST_F(TilemapTest, ATileWhosePictureReachesIntoViewFromACellBeyondItIsDrawnAndOnlyThen)
{
    // A picture of two cells, hung left of its cell's centre, from a cell right of the view.
    const Ref<Texture> texture = FourColors();
    const Ref<Tile> wide = Create<Tile>(Create<Sprite>(texture, Rect(0, 1, 1, 1), Vector2(1, 0.5f), 1.0f / 32));
    map->SetTile({5, 1}, wide);
    EXPECT_EQ(Build().vertices().size(), 4u);

    // Cleared, the map forgets how far its pictures reached.
    map->ClearAllTiles();
    map->SetTile({5, 1}, red);
    EXPECT_TRUE(Build().vertices().empty());

    // Without a grid, cells are of one unit.
    const Ref<Tilemap> loose = SceneObject::Create("Loose")->AddComponent<Tilemap>();
    EXPECT_EQ(loose->CellCenterToWorld({2, -1}), Vector3(2.5f, -0.5f, 0));

    // On a grid of cells wider than they are tall, each axis is measured by its own side.
    const Ref<Grid> wideCells = SceneObject::Create("Wide cells")->AddComponent<Grid>();
    wideCells->SetCellSize({4, 2});
    const Ref<Tilemap> onWideCells = SceneObject::Create("Road", wideCells->transform())->AddComponent<Tilemap>();
    EXPECT_EQ(onWideCells->WorldToCell({9, 5, 0}), Vector2Int(2, 2));

    // A tile whose texture has gone draws nothing, and the map's bounds reach the pictures of its outermost cells.
    const Ref<Texture> gone = FourColors();
    map->ClearAllTiles();
    map->SetTile({0, 0}, Create<Tile>(Create<Sprite>(gone, Rect(0, 1, 1, 1), Vector2(0.5f, 0.5f), 1.0f / 16)));
    map->SetTile({2, 1}, Create<Tile>(green->sprite(), Color(1, 1, 1, 0.5f)));
    DestroyNow(gone);
    ASSERT_EQ(Build().vertices().size(), 4u);
    EXPECT_EQ(Build().vertices()[0].color, Color32(255, 255, 255, 128)) << "tinted by its tile";
    EXPECT_EQ(map->GetComponent<TilemapRenderer>()->bounds(), Bounds::MinMax({0, 0, 0}, {48, 32, 0}));

    // Room made for cells leaves none behind.
    onWideCells->ReserveCells(3);
    EXPECT_TRUE(onWideCells->cells().empty());
}
