/*
 * Checks the generator that turns rectangles, ellipses and the camera's view into wall tiles and
 * collider entities. A call picks the cells of an outline, paints them on the tile map and creates
 * entities in the battle's world, so the tests look at both the map and the world. TileInfo on an
 * entity holds its side and its kind, and the kind decides what a later clear or delete takes
 * away. Most tests run a frame first, so that the generator is awake and has its grid. The viewer
 * joins in where the map's border is turned into walls.
 */
#include "game/battle/tiles/TilemapColliderGenerator.h"

#include "engine/core/Arithmetic.h"
#include "engine/entities/EntityQuery.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/tiles/Grid.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/render/tiles/TilemapRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/tiles/CameraBoundsColliders.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/world/GameWorld.h"
#include "support/kit/KitTest.h"

#include <set>
#include <utility>

namespace TansyGame {
namespace {

using Engine::Entity;
using Engine::Rect;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Tile;
using Engine::Tilemap;
using Engine::Vector2;
using Engine::Vector2Int;
using Rook::Fix2D::PhysicsColliderBlob;
using Rook::Fix2D::Position2D;
using Direction = ECS::TileInfo::Direction;
using Type = ECS::TileInfo::ColliderType;
using Entities = std::vector<Entity>;

// Orders cells by x and then by y, the strict order that std::set and std::map need for their
// keys.
struct CellOrder {
    bool operator()(Vector2Int a, Vector2Int b) const { return std::pair(a.x, a.y) < std::pair(b.x, b.y); }
};
using CellSet = std::set<Vector2Int, CellOrder>;

/// A generator on a grid of unit cells, in the battle's world, under a camera that shows 8 by 4 units.
struct TilemapColliderGeneratorTest : Testing::KitTest {
    TilemapColliderGeneratorTest()
    {
        // The colliders are created in this world, so it is set up before the generator and taken
        // down after the test.
        game.Init();
        Engine::Screen::SetSize(200, 100);
        const Ref<SceneObject> eye = SceneObject::Create("camera");
        camera = eye->AddComponent<Engine::Camera>();
        // Half the height, so with the screen's two to one the view is 8 by 4 units around the
        // origin.
        camera->SetOrthographicSize(2);

        const Ref<SceneObject> map = SceneObject::Create("walls");
        map->AddComponent<Engine::Grid>();
        const Ref<SceneObject> layer = SceneObject::Create("wall tiles");
        layer->transform()->SetParent(map->transform());
        tiles = layer->AddComponent<Tilemap>();
        layer->AddComponent<Engine::TilemapRenderer>();
        generator = map->AddComponent<TilemapColliderGenerator>();
        generator->m_camera = camera;
        // The tests pass a null tile in their calls, and the cells then get this one.
        generator->m_defaultTile = brick;
    }
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    Engine::EntityWorld& world() { return game.world(); }

    /// The kinds and sides of the generator's entities, by cell.
    std::map<Vector2Int, std::multiset<std::pair<Direction, Type>>, CellOrder> Colliders()
    {
        std::map<Vector2Int, std::multiset<std::pair<Direction, Type>>, CellOrder> found;
        // A multiset, because the solid box and the trigger of one cell carry the same side and
        // kind; a set would hide one of them.
        world().Query<>().ForEach([&](Entity, const Position2D& position, const ECS::TileInfo& info) {
            // A tile's box stands at the centre of its cell, so rounding down gives the cell back:
            // (5.5, 1.5) belongs to (5, 1).
            const Vector2Int cell(Engine::FloorToInt(position.Value.x), Engine::FloorToInt(position.Value.y));
            found[cell].insert({info.Value, info.Type});
        });
        return found;
    }

    // Counts the entities of any kind that carry a TileInfo, the camera's boxes included.
    int32_t Count() { return world().Query<ECS::TileInfo>().Count(); }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<Tile> brick = Engine::Create<Tile>();
    Ref<Engine::Camera> camera;
    Ref<Tilemap> tiles;
    Ref<TilemapColliderGenerator> generator;
};

TEST_F(TilemapColliderGeneratorTest, ARectangleGetsARingOfSolidBoxesAndLargerTriggersOnItsKeptSides)
{
    struct Case {
        const char* name;
        Rect rect;
        // Picks the sides that are kept between the corners. With 0 only the corners remain, 1
        // adds the left column, and -1 has all bits set and keeps the whole ring.
        int32_t borderMask;
        CellSet cells;
    };
    // Cells are chosen by their centres: a rectangle from 0 to 3 holds cells 0, 1 and 2.
    const CellSet corners{{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    // A width of 0.4 ends before the first centre at 0.5, so nothing is made. From 5 to 6 only the
    // centre 5.5 lies inside, so the ring shrinks to a single column.
    const Case cases[] = {
        {"corners only", Rect::MinMax(0, 0, 3, 3), 0, corners},
        {"and the left column", Rect::MinMax(0, 0, 3, 3), 1, {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 1}}},
        {"the whole ring",
         Rect::MinMax(0, 0, 3, 3),
         -1,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"too small", Rect::MinMax(0, 0, 0.4f, 3), -1, {}},
        {"a column", Rect::MinMax(5, 0, 6, 3), -1, {{5, 0}, {5, 1}, {5, 2}}},
    };
    RunFrames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the map so that the painted cells compared below come from this case alone.
        tiles->ClearAllTiles();
        Entities made;
        // The 1 is the size of the solid box and the 1.5 that of the trigger around it. The true
        // clears the colliders of the call before.
        generator->CreateTiledCollidersFromRect(c.rect, nullptr, &made, 1, 1.5f, true, c.borderMask);
        EXPECT_EQ(made.size(), 2 * c.cells.size()) << "a solid box and a trigger for each cell";
        CellSet painted;
        for (const auto& [cell, tile] : tiles->cells()) {
            painted.insert(cell);
        }
        EXPECT_EQ(painted, c.cells);
    }
    // The last ring made is the column; the call before it was cleared first.
    const auto colliders = Colliders();
    EXPECT_EQ(colliders.size(), 3U);
    // In a ring one cell wide the middle cell lies on the left and the right side at once. Both
    // its box and its trigger are marked left.
    EXPECT_EQ(colliders.at({5, 1}).count({Direction::left, Type::DynamicBlock}), 2U) << "left is tested first";
    // The ends of the column count as corners, and corners face no side.
    EXPECT_EQ(colliders.at({5, 0}).count({Direction::none, Type::DynamicBlock}), 2U);
}

TEST_F(TilemapColliderGeneratorTest, RingCellsFaceTheirSide)
{
    RunFrames();
    // A trigger size of 0 leaves the triggers out, so each cell has exactly one entity and the
    // multisets below hold one pair.
    generator->CreateTiledCollidersFromRect(Rect::MinMax(0, 0, 3, 3), nullptr, nullptr, 1, 0);
    const auto colliders = Colliders();
    const std::pair<Vector2Int, Direction> expected[] = {{{0, 0}, Direction::none}, {{1, 0}, Direction::down},
                                                         {{0, 1}, Direction::left}, {{2, 1}, Direction::right},
                                                         {{1, 2}, Direction::up},   {{2, 2}, Direction::none}};
    for (const auto& [cell, direction] : expected) {
        EXPECT_EQ(colliders.at(cell), (std::multiset<std::pair<Direction, Type>>{{direction, Type::DynamicBlock}}))
            << cell.x << "," << cell.y;
    }
    // Without triggers all the boxes of one call share one collider.
    std::set<const Rook::Fix2D::Collider*> blobs;
    // Compares the addresses of the colliders and not their shapes, so equal copies would count as
    // several.
    world().Query<>().ForEach([&](const PhysicsColliderBlob& blob) { blobs.insert(blob.Collider.get()); });
    EXPECT_EQ(blobs.size(), 1U);
}

TEST(TilemapColliderGenerator, TheMidpointEllipseMirrorsEachStep)
{
    // Takes the centre, the two half axes and the list to fill.
    std::vector<Vector2Int> points;
    // a = 2, b = 1, worked by hand: (0, 1), then (1, 1) and (2, 0) in the first region, and no second region.
    TilemapColliderGenerator::DrawEllipse(10, 20, 2, 1, points);
    // Each step adds four points, for the signs ++, -+, +- and --. On an axis two of them
    // coincide: (0, 1) gives (10, 21) twice and (10, 19) twice. Callers must therefore expect
    // duplicates.
    const std::vector<Vector2Int> expected{{10, 21}, {10, 21}, {10, 19}, {10, 19}, {11, 21}, {9, 21},
                                           {11, 19}, {9, 19},  {12, 20}, {8, 20},  {12, 20}, {8, 20}};
    EXPECT_EQ(points, expected);

    points.clear();
    TilemapColliderGenerator::DrawEllipse(3, 4, 5, 0, points);
    // With no height the ellipse is its centre alone and not a line of 11 cells. The points go
    // through a set because the mirrored ones repeat.
    EXPECT_EQ(CellSet(points.begin(), points.end()), (CellSet{{3, 4}})) << "b = 0";
}

TEST_F(TilemapColliderGeneratorTest, AnEllipseFillsOnlyCellsWithoutATile)
{
    RunFrames();
    Entities made;
    generator->CreateTiledCollidersFromEllipse({0, 0}, 2, 1, nullptr, &made);
    // The twelve points of this ellipse fall on 8 different cells: two above and below the centre,
    // four at the diagonals and two at the ends. A repeated point gets no second box, so there are
    // 8 * 2 = 16 entities.
    EXPECT_EQ(tiles->cells().size(), 8U);
    EXPECT_EQ(made.size(), 16U);
    made.clear();
    // The false keeps what the first call made, so its tiles still fill the cells. No tile to
    // paint means no collider either.
    generator->CreateTiledCollidersFromEllipse({0, 0}, 2, 1, nullptr, &made, 1, 1.5f, false);
    EXPECT_TRUE(made.empty()) << "every cell holds a tile already";
    made.clear();
    generator->CreateTiledCollidersFromEllipse({0, 0}, 3, 0.5f, nullptr, &made, 1, 0);
    EXPECT_EQ(made.size(), 1U) << "below one cell across, only the centre; and cleared first";
}

TEST_F(TilemapColliderGeneratorTest, ClearingRemovesTheChosenKindsAndEmptiesTheirCellsIfAsked)
{
    RunFrames();
    generator->CreateTiledCollidersFromRect(Rect::MinMax(0, 0, 3, 3), nullptr, nullptr);
    generator->CreateCameraCollisionBounds();
    // The ring of a 3 by 3 rectangle has 8 cells with a box and a trigger each; the camera adds
    // one box for each side of its view.
    EXPECT_EQ(Count(), 16 + 4);

    // Matches nothing here, so neither the ring nor the camera's boxes go.
    generator->ClearTilemapCollidersWithType(ColliderTypeMask::CameraBounds);
    EXPECT_EQ(Count(), 20) << "the camera's boxes are of the default kind";
    // The false leaves the tiles on the map, so only the 16 ring entities disappear and the
    // camera's four remain.
    generator->ClearTilemapCollidersWithType(ColliderTypeMask::DynamicBlock, false);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(tiles->cells().size(), 8U) << "the tiles stay";

    generator->CreateTiledCollidersFromRect(Rect::MinMax(0, 0, 3, 3), nullptr, nullptr);
    // Without the second argument, the cells of the removed colliders are emptied too.
    generator->ClearTilemapCollidersWithType(ColliderTypeMask::DynamicBlock);
    EXPECT_TRUE(tiles->cells().empty());
    // The mask for all kinds also takes the camera's four boxes, which the narrower masks left
    // standing.
    generator->ClearTilemapCollidersWithType(ColliderTypeMask::All);
    EXPECT_EQ(Count(), 0);
}

TEST_F(TilemapColliderGeneratorTest, ALayerThatComesAfterTheGeneratorWokeIsFoundWhenItIsFirstAskedFor)
{
    const Ref<SceneObject> map = SceneObject::Create("late walls");
    map->AddComponent<Engine::Grid>();
    const Ref<TilemapColliderGenerator> late = map->AddComponent<TilemapColliderGenerator>();
    late->m_camera = camera;
    late->m_defaultTile = brick;
    // Lets the generator wake while its grid has no layer, so the look-up at that time finds
    // nothing.
    RunFrames();
    const Ref<SceneObject> layer = SceneObject::Create("late tiles");
    layer->transform()->SetParent(map->transform());
    const Ref<Tilemap> laid = layer->AddComponent<Tilemap>();
    layer->AddComponent<Engine::TilemapRenderer>();
    // The fixture's world is shared by both generators, so only the difference is compared.
    const int32_t before = Count();
    late->CreateTiledCollidersFromRect(Rect::MinMax(0, 0, 3, 3), nullptr, nullptr);
    EXPECT_EQ(Count() - before, 16);
    EXPECT_FALSE(laid->cells().empty());
}

TEST_F(TilemapColliderGeneratorTest, DeletingTakesOnlyTheKindsAskedAndWhatTheFilterPasses)
{
    // The battle takes its walls down apart from the cells of its tiled rooms, and the rooms apart from the walls.
    RunFrames();
    // Four long walls and no tiles. The ring made next clears its own kind first and leaves these
    // walls alone, hence 4 + 16.
    generator->CreateStaticCollisionBoundsFromRect(Rect::MinMax(0, 0, 4, 4), nullptr, {}, true, false, nullptr);
    generator->CreateTiledCollidersFromRect(Rect::MinMax(10, 10, 13, 13), nullptr, nullptr);
    ASSERT_EQ(Count(), 4 + 16);

    int32_t seen = 0;
    // Refuses every entity and counts those that come with a collider, which shows what the filter
    // is offered even though nothing is deleted.
    const auto none = [&seen](TilemapColliderGenerator&, Engine::EntityWorld&, Entity,
                              const Rook::Fix2D::ColliderRef& blob, Direction) {
        seen += blob ? 1 : 0;
        return false;
    };
    EXPECT_EQ(generator->DeleteAllTiledColliders(ColliderTypeMask::DynamicBlock, none), 0);
    EXPECT_EQ(seen, 16) << "the filter sees the room's cells alone";
    // The result is the number of entities deleted, so a second call for the same kind gives 0.
    EXPECT_EQ(generator->DeleteAllTiledColliders(ColliderTypeMask::StaticBounds), 4);
    EXPECT_EQ(Count(), 16);
    EXPECT_EQ(generator->DeleteAllTiledColliders(ColliderTypeMask::StaticBounds), 0);
    EXPECT_EQ(generator->DeleteAllTiledColliders(ColliderTypeMask::DynamicBlock), 16);
    EXPECT_EQ(Count(), 0);
}

TEST_F(TilemapColliderGeneratorTest, TheMapsWallsStandOnTheRingAroundItsBorder)
{
    // Both grids of pitch 1: the border from (-10.5, -15) to (10.5, 15).
    const Ref<SceneObject> floorMap = SceneObject::Create("floor map");
    floorMap->AddComponent<Engine::Grid>();
    const Ref<SceneObject> floorLayer = SceneObject::Create("floor");
    floorLayer->transform()->SetParent(floorMap->transform());
    floorLayer->AddComponent<Tilemap>();
    floorLayer->AddComponent<Engine::TilemapRenderer>();
    const Ref<TilemapCameraViewer> viewer = floorMap->AddComponent<TilemapCameraViewer>();
    Rect fixed;
    Entities walls;
    // Until its first frame finds the grid on its object, the viewer has none, and leaves the border to the battle.
    EXPECT_FALSE(viewer->SetBorder({-10.5f, -15}, {10.5f, 15}, generator, fixed, &walls));
    EXPECT_EQ(fixed, Rect::MinMax(-10.5f, -15, 10.5f, 15));
    EXPECT_TRUE(walls.empty());
    RunFrames();

    ASSERT_TRUE(viewer->SetBorder({-10.5f, -15}, {10.5f, 15}, generator, fixed, &walls));
    // The border is first widened to whole cells, from 10.5 to 11 while 15 stays, and the ring
    // around it adds one cell on each side: 12 and 16.
    EXPECT_EQ(fixed, Rect::MinMax(-12, -16, 12, 16));
    EXPECT_EQ(viewer->tileBounds(), Rect::MinMax(-11, -15, 11, 15));
    ASSERT_EQ(walls.size(), 4U);
    // Top, bottom, left, right: the rows -16 and 15 whole, the columns -12 and 11 between them.
    const Rect expected[] = {Rect::MinMax(-12, 15, 12, 16), Rect::MinMax(-12, -16, 12, -15),
                             Rect::MinMax(-12, -15, -11, 15), Rect::MinMax(11, -15, 12, 15)};
    for (size_t index = 0; index < 4; ++index) {
        const auto& blob = world().Get<PhysicsColliderBlob>(walls[index]).Collider;
        // The collider holds its centre and size, while Rect takes the lower corner, so half the
        // size is subtracted.
        EXPECT_EQ(Rect(blob->Center() - blob->Size() / 2, blob->Size()), expected[index]) << index;
        EXPECT_EQ(world().Get<ECS::TileInfo>(walls[index]).Type, Type::StaticBounds);
    }
    // Without a border layer the generator paints the ring itself: 24 cells by 32.
    EXPECT_EQ(tiles->cells().size(), 2U * 24 + 2U * 30);
    // The upper edge is exclusive: a rectangle that ends at 12 has 11 as its last column.
    EXPECT_TRUE(tiles->HasTile({-12, 0}) && tiles->HasTile({11, 15}) && !tiles->HasTile({12, 0}));

    // Cleared with their tiles, the walls take every cell of the ring along: the rows and the columns.
    generator->ClearTilemapCollidersWithType(ColliderTypeMask::StaticBounds, true);
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(tiles->cells().empty());
    // Builds the walls and tiles again, so that the next step has something to take away and
    // something to leave.
    ASSERT_TRUE(viewer->SetBorder({-10.5f, -15}, {10.5f, 15}, generator, fixed, &walls));

    // A border smaller than a cell takes the walls away and leaves the tiles.
    ASSERT_TRUE(viewer->SetBorder({0, 0}, {0, 0}, generator, fixed, nullptr));
    EXPECT_EQ(viewer->tileBounds(), Rect());
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(tiles->cells().empty());
    EXPECT_FALSE(viewer->SetBorder({0, 0}, {5, 5}, nullptr, fixed, nullptr));
}

TEST_F(TilemapColliderGeneratorTest, WallsWithoutTilesAndStaticRingsThatSkipTiledCells)
{
    RunFrames();
    Entities made;
    // The second flag is false, which leaves the tiles out; the walls are single boxes and not
    // tied to cells.
    generator->CreateStaticCollisionBoundsFromRect(Rect::MinMax(0, 0, 4, 4), nullptr, {}, true, false, &made);
    EXPECT_EQ(made.size(), 4U);
    EXPECT_TRUE(tiles->cells().empty());

    tiles->SetTile({10, 10}, brick);
    made.clear();
    // The ring has 8 cells and one is tiled already, so 7 remain. A static ring makes one entity a
    // cell, without triggers.
    generator->CreateStaticColliderFromRect(Rect::MinMax(10, 10, 13, 13), nullptr, {}, &made);
    EXPECT_EQ(made.size(), 7U) << "the tiled corner gets neither tile nor collider";
    EXPECT_EQ(Count(), 7) << "the walls were cleared first";
}

TEST_F(TilemapColliderGeneratorTest, TheCamerasBoxesFollowItAndASecondSetReplacesTheFirst)
{
    RunFrames();
    Entities first;
    generator->CreateCameraCollisionBounds(2, &first);
    ASSERT_EQ(first.size(), 4U);
    // The top box: the view's width and two thickness more, two units thick, just above the view.
    const auto& top = world().Get<PhysicsColliderBlob>(first[0]).Collider;
    // 8 + 2 * 2 = 12 wide, so that the boxes also close the corners. The centre lies at half the
    // view's height plus half the thickness, 2 + 1 = 3.
    EXPECT_EQ(top->Size(), Vector2(12, 2));
    EXPECT_EQ(top->Center(), Vector2(0, 3));

    camera->transform()->SetPosition({5, 1, -10});
    RunFrames(3);
    // The entity's position is the camera's own, and the distance to the edge is kept in the
    // collider's centre. Moving the camera therefore needs no new collider.
    EXPECT_EQ(world().Get<Position2D>(first[0]).Value, Vector2(5, 1));

    Entities second;
    // A camera has one set of boxes at a time: the new set removes the old one, even with another
    // thickness.
    generator->CreateCameraCollisionBounds(1, &second);
    RunFrames(3);
    for (const Entity old : first) {
        EXPECT_FALSE(world().Exists(old));
    }
    // The new boxes stand where the camera is now and not at the origin.
    EXPECT_EQ(world().Get<Position2D>(second[0]).Value, Vector2(5, 1));

    generator->DeleteAllCameraBoundsColliders();
    EXPECT_EQ(Count(), 0);
}

TEST_F(TilemapColliderGeneratorTest, NothingBeforeItWakesAndEverythingGoesWithIt)
{
    // An object made as a template stays asleep, so its components do not wake when they are
    // added.
    const Ref<SceneObject> sleeping = SceneObject::CreateTemplate("asleep");
    sleeping->AddComponent<Engine::Grid>();
    const Ref<TilemapColliderGenerator> asleep = sleeping->AddComponent<TilemapColliderGenerator>();
    asleep->m_defaultTile = brick;
    // Given the tile map directly, so that a missing map cannot be the reason why nothing is made.
    asleep->m_tilemap = tiles;
    asleep->CreateTiledCollidersFromRect(Rect::MinMax(0, 0, 3, 3), nullptr, nullptr);
    EXPECT_EQ(Count(), 0);

    // Far from the cells used below, so it can only vanish by the map being emptied as a whole.
    tiles->SetTile({40, 40}, brick);
    // A second generator on the same object wakes as soon as it is added and empties the shared
    // tile map.
    generator->sceneObject()->AddComponent<TilemapColliderGenerator>();
    EXPECT_TRUE(tiles->cells().empty()) << "its own tile map is emptied as it wakes";
    RunFrames();
    generator->CreateTiledCollidersFromRect(Rect::MinMax(0, 0, 3, 3), nullptr, nullptr);
    generator->CreateStaticCollisionBoundsFromRect(Rect::MinMax(-10, -10, 10, 10), nullptr, {}, false);
    generator->CreateCameraCollisionBounds();
    // The owner's id is a shared component, so one query finds what this generator made, whatever
    // its kind: 8 * 2 ring entities, 4 walls and 4 camera boxes.
    const OwnerEngineObjectInstanceID owner{generator->ownerId()};
    EXPECT_EQ(world().Query<>().EntitiesSharing(owner).size(), 16U + 4 + 4);
    Engine::Destroy(generator->sceneObject());
    // Destroy takes effect with the frame, so the entities are only looked for after one has run.
    RunFrames();
    EXPECT_TRUE(world().Query<>().EntitiesSharing(owner).empty());
}

TEST_F(TilemapColliderGeneratorTest, TheViewersOlderBoundsAreBricksAlongEachSideAndBoxesRoundTheView)
{
    // The object has neither grid nor tile map and no frame has run; these calls need only the
    // camera and the battle's world.
    const Ref<TilemapCameraViewer> viewer = SceneObject::Create("old floor")->AddComponent<TilemapCameraViewer>();
    viewer->m_camera = camera;
    viewer->CreatePhysics2DCollisionBoundTiles({0, 0, 3, 3});
    int32_t bricks = 0;
    int32_t corner = 0;
    world().Query<>().ForEach([&](const Position2D& position, const PhysicsColliderBlob&) {
        ++bricks;
        corner += position.Value == Vector2(0.5f, 0.5f) ? 1 : 0;
    });
    // Three bricks on each of four sides. A corner cell belongs to two sides and gets a brick from
    // both, which the count at (0.5, 0.5) shows.
    EXPECT_EQ(bricks, 12);
    EXPECT_EQ(corner, 2) << "a corner is on two sides";
    viewer->UpdateCameraCollisionBounds(1);
    // The 12 bricks stay, and the camera adds 4 boxes.
    EXPECT_EQ(world().Query<PhysicsColliderBlob>().Count(), 16);
    std::set<std::pair<float, float>> centres;
    world().Query<>().ForEach([&](const Position2D& position, const PhysicsColliderBlob&) {
        centres.insert({position.Value.x, position.Value.y});
    });
    // The view is 8 by 4 about the origin, and each box lies just outside its side.
    const std::pair<float, float> boxes[] = {{0, 2.5f}, {0, -2.5f}, {-4.5f, 0}, {4.5f, 0}};
    for (const auto& [x, y] : boxes) {
        EXPECT_TRUE(centres.contains({x, y})) << x << ", " << y;
    }
}

} // namespace
} // namespace TansyGame
