/*
 * Fills the floor with weighted random tiles wherever the camera looks. Late in each frame the
 * view becomes a range of cells, and each cell goes through GenerateRandomTile, which sees to the
 * border first, passes over cells with a floor, and otherwise lays the recorded choice or draws a
 * new one. SetBorder has the collider generator build walls and sets the cell bounds by which
 * border tiles are placed. The region methods treat the same floor as large squares, whose ids use
 * the packing of the tile records.
 */
#include "game/battle/tiles/TilemapCameraViewer.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/render/tiles/Grid.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/render/tiles/TilemapRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "kit/base/runtime/scene/CameraTracker.h"

#include <cmath>

namespace TansyGame {

using Engine::CeilToInt;
using Engine::FloorToInt;
using Engine::Rect;
using Engine::Ref;
using Engine::Tilemap;
using Engine::Vector2;
using Engine::Vector2Int;

ENGINE_REGISTER(RandomTile)
{
    type.Field("tileAsset", &RandomTile::tileAsset);
    type.Field("probability", &RandomTile::probability);
}

ENGINE_REGISTER(BorderTiles)
{
    type.Field("N", &BorderTiles::N);
    type.Field("NE", &BorderTiles::NE);
    type.Field("E", &BorderTiles::E);
    type.Field("ES", &BorderTiles::ES);
    type.Field("S", &BorderTiles::S);
    type.Field("SW", &BorderTiles::SW);
    type.Field("W", &BorderTiles::W);
    type.Field("WN", &BorderTiles::WN);
}

ENGINE_REGISTER(TilemapCameraViewer)
{
    type.Field("m_camera", &TilemapCameraViewer::m_camera);
    type.Field("m_grid", &TilemapCameraViewer::m_grid);
    type.Field("m_halfRegionTileSize", &TilemapCameraViewer::m_halfRegionTileSize);
    type.Field("m_tilemap", &TilemapCameraViewer::m_tilemap);
    type.Field("m_tilemapBorderLayer", &TilemapCameraViewer::m_tilemapBorderLayer);
    type.Field("m_randomTiles", &TilemapCameraViewer::m_randomTiles);
    type.Field("m_borderTiles", &TilemapCameraViewer::m_borderTiles);
    type.Field("m_seed", &TilemapCameraViewer::m_seed);
}

// Puts x + 32768 in the low 16 bits and y + 32768 in the high 16; flipping the top bit after the
// shift does that addition for y. Cell (1, -1) gives the halves 0x8001 and 0x7FFF, so the code is
// 0x7FFF8001. Code 0 belongs to (-32768, -32768). An x out of range would spill into the bits of
// y.
int32_t TilemapCameraViewer::EncodeTileId(Vector2Int position)
{
    const auto x = static_cast<uint32_t>(position.x + 32768);
    const auto y = static_cast<uint32_t>(position.y) << 16 ^ 0x80000000U;
    return static_cast<int32_t>(x | y);
}

Vector2Int TilemapCameraViewer::DecodeTileId(int32_t code)
{
    const auto bits = static_cast<uint32_t>(code);
    return {static_cast<int32_t>(bits & 0xFFFFU) - 32768, static_cast<int32_t>(bits >> 16) - 32768};
}

Vector2 TilemapCameraViewer::GetScreenSize(const Engine::Camera& camera)
{
    if (const Ref<Engine::RenderTexture> target = camera.targetTexture()) {
        return {static_cast<float>(target->width()), static_cast<float>(target->height())};
    }
    return {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
}

Rect TilemapCameraViewer::GetCameraRect(const Engine::Camera& camera, float tileSize, int32_t tileEnlarge)
{
    const Vector2 screen = GetScreenSize(camera);
    float aspect = screen.x / screen.y;
    // A screen of 0 by 0 gives 0 / 0, a NaN that would spread into the view's edges.
    if (std::isnan(aspect)) {
        aspect = 1;
    }
    const Vector2 half(aspect * camera.orthographicSize(), camera.orthographicSize());
    const Engine::Vector3 center = camera.transform()->position();
    const Rect view = Rect::MinMax(Vector2(center.x, center.y) - half, Vector2(center.x, center.y) + half);
    if (tileSize == 0) {
        return view;
    }
    const float t = std::abs(tileSize);
    int32_t l = 0;
    int32_t r = 0;
    int32_t b = 0;
    int32_t u = 0;
    // Inwards, half a tile comes off each edge before rounding. With tiles of 1 and a view from
    // -5.3 to 5.3 this gives ceil(-4.8) = -4 and floor(4.8) = 4; the outward case gives -6 and 6.
    if (tileSize < 0) {
        l = CeilToInt((view.xMin() + t / 2) / t);
        r = FloorToInt((view.xMax() - t / 2) / t);
        b = CeilToInt((view.yMin() + t / 2) / t);
        u = FloorToInt((view.yMax() - t / 2) / t);
    } else {
        l = FloorToInt(view.xMin() / t);
        r = CeilToInt(view.xMax() / t);
        b = FloorToInt(view.yMin() / t);
        u = CeilToInt(view.yMax() / t);
    }
    l -= tileEnlarge;
    r += tileEnlarge;
    b -= tileEnlarge;
    u += tileEnlarge;
    const auto at = [t](int32_t cells) { return t * static_cast<float>(cells); };
    return Rect::MinMax(at(l), at(b), at(r), at(u));
}

Engine::Random& TilemapCameraViewer::random()
{
    if (!m_random) {
        // Going through unsigned 32 bits keeps a negative seed from being sign-extended: -1
        // becomes 4294967295. OnValueChanged_seed has to convert it the same way to start the same
        // sequence.
        m_random.emplace(static_cast<uint64_t>(static_cast<uint32_t>(m_seed)));
    }
    return *m_random;
}

// Restarts the sequence from the new seed. Before the first draw there is nothing to restart,
// since random() reads the seed when it makes the generator. Recorded choices stay.
void TilemapCameraViewer::OnValueChanged_seed()
{
    if (m_random) {
        m_random.emplace(static_cast<uint64_t>(static_cast<uint32_t>(m_seed)));
    }
}

void TilemapCameraViewer::Check()
{
    if (!m_camera) {
        m_camera = OrvenKit::EngineUtils::mainCamera();
    }
    if (!m_tilemap) {
        m_grid = GetComponent<Engine::Grid>();
        m_tilemap = m_grid ? m_grid->GetComponentInChildren<Tilemap>(Engine::Inactive::Include) : nullptr;
    }
}

Vector2 TilemapCameraViewer::Pitch() const
{
    return m_grid ? m_grid->pitch() : Vector2::One();
}

// Does not call Check first, so the layer is made here if the floor is already set; otherwise
// later calls try again.
void TilemapCameraViewer::OnCreate()
{
    TryGetBorderLayer();
}

void TilemapCameraViewer::OnLateFrame()
{
    Check();
    if (!m_camera || !m_tilemap) {
        return;
    }
    const Rect view = GetCameraRect(*m_camera);
    const Vector2 pitch = Pitch();
    // Both ends are cells to fill, hence the floor of the maximum too: with a pitch of 1, a view
    // from -5.3 to 5.3 takes cells -6 to 5.
    const int32_t x0 = FloorToInt(view.xMin() / pitch.x);
    const int32_t x1 = FloorToInt(view.xMax() / pitch.x);
    const int32_t y0 = FloorToInt(view.yMin() / pitch.y);
    const int32_t y1 = FloorToInt(view.yMax() / pitch.y);
    // The view first, then the ring around it, which also draws the border one cell ahead of the camera. The ring's
    // pass walks only the ring: the view's cells have their tiles by then.
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            GenerateRandomTile({x, y}, m_tileRecorder);
        }
    }
    for (int32_t y = y0 - 1; y <= y1 + 1; ++y) {
        if (y >= y0 && y <= y1) {
            GenerateRandomTile({x0 - 1, y}, m_tileRecorder);
            GenerateRandomTile({x1 + 1, y}, m_tileRecorder);
            continue;
        }
        for (int32_t x = x0 - 1; x <= x1 + 1; ++x) {
            GenerateRandomTile({x, y}, m_tileRecorder);
        }
    }
}

void TilemapCameraViewer::MakeRoomForALens(float lensSize, int32_t views)
{
    Check();
    const Vector2 pitch = Pitch();
    if (!m_tilemap || !(lensSize > 0) || views < 1 || !(pitch.x > 0 && pitch.y > 0)) {
        return;
    }
    // As the battle begins the main camera may not be there yet; it draws on the screen.
    const Vector2 screen =
        m_camera ? GetScreenSize(*m_camera)
                 : Vector2(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    // The cells that `OnLateFrame` fills: the view's, with one on each side for a view between cells, and the ring.
    const auto across = static_cast<size_t>(std::ceil(2 * lensSize * aspect / pitch.x)) + 3;
    const auto down = static_cast<size_t>(std::ceil(2 * lensSize / pitch.y)) + 3;
    // A lens of 5 on a 16:9 screen with a pitch of 1 gives 18 + 3 = 21 across and 10 + 3 = 13
    // down, so 273 cells for one view.
    const size_t room = across * down * static_cast<size_t>(views);
    m_tileRecorder.Reserve(m_tileRecorder.Count() + static_cast<int32_t>(room));
    m_tilemap->ReserveCells(room);
}

bool TilemapCameraViewer::SetBorder(Vector2 min, Vector2 max, const Ref<TilemapColliderGenerator>& colliderGenerator,
                                    Rect& fixedRect, std::vector<Engine::Entity>* outputEntities)
{
    fixedRect = Rect::MinMax(min, max);
    if (!colliderGenerator || !colliderGenerator->grid() || !m_grid) {
        return false;
    }
    const Vector2 p = Pitch();
    const float x0 = p.x * std::floor(min.x / p.x);
    const float y0 = p.y * std::floor(min.y / p.y);
    const float x1 = p.x * std::ceil(max.x / p.x);
    const float y1 = p.y * std::ceil(max.y / p.y);
    // Measured after snapping out: with a pitch of 1, a rectangle from (2, 2) to (2, 2) gives 0
    // and removes the border, while (2.2, 2.2) to (2.4, 2.4) becomes one whole cell with a
    // diagonal of about 1.41 and gets walls.
    if (std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) < p.x) {
        m_tileBounds = {};
        if (m_tilemapBorderLayer) {
            m_tilemapBorderLayer->ClearAllTiles();
        }
        colliderGenerator->ClearTilemapCollidersWithType(ColliderTypeMask::StaticBounds, false);
        return true;
    }
    // In the generator's cells, then in the viewer's.
    const Vector2 g = colliderGenerator->grid()->pitch();
    Rect walls = Rect::MinMax(std::floor(x0 / g.x), std::floor(y0 / g.y), std::ceil(x1 / g.x), std::ceil(y1 / g.y));
    // With both pitches 1, a border from (0.5, 0.5) to (9.5, 7.5) gives bounds of 0..10 by 0..8.
    // The walls are then widened to -1..11 by -1..9, so their ring lies on columns -1 and 10 and
    // rows -1 and 8.
    m_tileBounds = Rect::MinMax(g.x * walls.xMin() / p.x, g.y * walls.yMin() / p.y, g.x * walls.xMax() / p.x,
                                g.y * walls.yMax() / p.y);
    walls = Rect::MinMax(walls.min() - g, walls.max() + g);
    // With a border layer the walls are colliders only, and the border's tiles give the look.
    const bool withTileAsset = !TryGetBorderLayer();
    // The old walls go here, and the next call is told not to clear, because its own clearing
    // would take the static blocks as well.
    colliderGenerator->ClearTilemapCollidersWithType(ColliderTypeMask::StaticBounds, withTileAsset);
    colliderGenerator->CreateStaticCollisionBoundsFromRect(walls, nullptr, {}, false, withTileAsset, outputEntities);
    fixedRect = walls;
    return true;
}

bool TilemapCameraViewer::GenerateRandomTile(Vector2Int position, TileRecords& records)
{
    // Comes before the floor test, since a ring cell may have got its floor before the map had a
    // border.
    if (m_borderTiles.HasAny() && m_tileBounds.width > 0 && m_tileBounds.height > 0) {
        GenerateBorderTile(position);
    }
    if (!m_tilemap || m_tilemap->HasTile(position)) {
        return false;
    }
    const int32_t id = EncodeTileId(position);
    // A recorded index can be out of range once the list of choices is shorter; a new draw then
    // replaces it.
    if (const int32_t* recorded = records.Find(id);
        recorded && *recorded >= 0 && std::cmp_less(*recorded, m_randomTiles.size())) {
        m_tilemap->SetTile(position, m_randomTiles[static_cast<size_t>(*recorded)].tileAsset);
        return true;
    }
    // Draws come from one running sequence, so a new cell's tile depends on how many draws came
    // before it, not on where it is. The record is what makes the choice last.
    const int32_t index = SelectRandomIndex();
    if (index < 0) {
        return false;
    }
    records.Set(id, index);
    m_tilemap->SetTile(position, m_randomTiles[static_cast<size_t>(index)].tileAsset);
    return true;
}

void TilemapCameraViewer::GenerateBorderTile(Vector2Int position)
{
    const auto x = static_cast<float>(position.x);
    const auto y = static_cast<float>(position.y);
    const Rect& bounds = m_tileBounds;
    // 0 west or south, 1 inside, 2 east or north.
    const auto side = [](float value, float min, float max) {
        // With bounds from 0 to 10, -1 gives 0, cells 0 to 9 give 1, 10 gives 2 and others -1. The
        // ends are compared exactly, so the bounds must fall on whole cells.
        return value == min - 1 ? 0 : value == max ? 2 : min - 1 < value && value < max ? 1 : -1;
    };
    const int32_t column = side(x, bounds.xMin(), bounds.xMax());
    const int32_t row = side(y, bounds.yMin(), bounds.yMax());
    if (column < 0 || row < 0) {
        return;
    }
    const BorderTiles& tiles = m_borderTiles;
    // Row 0 is the south, so the table reads bottom row first. The empty middle leaves cells
    // inside the bounds without a border tile.
    const Ref<Engine::Tile> table[3][3] = {
        {tiles.SW, tiles.S, tiles.ES}, {tiles.W, nullptr, tiles.E}, {tiles.WN, tiles.N, tiles.NE}};
    const Ref<Engine::Tile> tile = table[row][column];
    if (!tile) {
        return;
    }
    if (const Ref<Tilemap> layer = TryGetBorderLayer(); layer && !layer->HasTile(position)) {
        layer->SetTile(position, tile);
    }
}

int32_t TilemapCameraViewer::SelectRandomIndex()
{
    Engine::Random& generator = random();
    const auto count = static_cast<int32_t>(m_randomTiles.size());
    if (count < 1) {
        return -1;
    }
    int32_t total = 0;
    for (RandomTile& tile : m_randomTiles) {
        // The corrected weight is written back into the settings, as are the weights of 1 below.
        tile.probability = std::max(tile.probability, 0);
        total += tile.probability;
    }
    if (total == 0) {
        for (RandomTile& tile : m_randomTiles) {
            tile.probability = 1;
        }
        total = count;
    }
    // Takes weights off the draw until it falls below 0. With weights 50, 30 and 20, a draw of 65
    // leaves 15 and then -15, so index 1 is chosen. A weight of 0 leaves r as it was and is never
    // chosen.
    int32_t r = generator.Range(0, total);
    for (int32_t index = 0; index < count; ++index) {
        r -= m_randomTiles[static_cast<size_t>(index)].probability;
        if (r < 0) {
            return index;
        }
    }
    return 0;
}

Ref<Tilemap> TilemapCameraViewer::TryGetBorderLayer()
{
    // Keeping the layer also means that the floor's sorting order is lowered once, not again at
    // each call.
    if (m_tilemapBorderLayer) {
        return m_tilemapBorderLayer;
    }
    if (!m_tilemap || !m_borderTiles.HasAny()) {
        return nullptr;
    }
    const Ref<Engine::TilemapRenderer> floor = m_tilemap->GetComponent<Engine::TilemapRenderer>();
    if (!floor) {
        return nullptr;
    }
    const Ref<Engine::SceneObject> clone = m_tilemap->sceneObject()->CloneUnder(m_tilemap->transform()->parent());
    // The clone keeps the old order, and so draws above the floor.
    floor->SetSortingOrder(floor->sortingOrder() - 1);
    clone->transform()->SetLocalPlacement({}, {}, Engine::Vector3::One());
    // The floor may be drawn without blending, but a border's blocks have clear corners that show the floor.
    clone->GetComponent<Engine::TilemapRenderer>()->SetSharedMaterial(
        Engine::BuiltinMaterial(Engine::BuiltinShader::Plain));
    m_tilemapBorderLayer = clone->GetComponent<Tilemap>();
    m_tilemapBorderLayer->ClearAllTiles();
    return m_tilemapBorderLayer;
}

RandomTile TilemapCameraViewer::AddNewRandomTileSettings() const
{
    return m_randomTiles.empty() ? RandomTile{.tileAsset = nullptr, .probability = 50} : m_randomTiles.back();
}

// The side has a quarter and two cells to spare: a view of 17 by 10 cells gives 17 + 4 + 2 = 23,
// made even as 24, so the half is 12. Without a camera or rectangle the side is 2. Ids recorded
// under another size stand for other cells afterwards.
int32_t TilemapCameraViewer::UpdateRegionSize(std::optional<Rect> cameraRect)
{
    Check();
    if (!cameraRect && m_camera) {
        cameraRect = GetCameraRect(*m_camera);
    }
    const Rect rect = cameraRect.value_or(Rect());
    const Vector2 p = Pitch();
    const int32_t w = FloorToInt(rect.xMax() / p.x) - FloorToInt(rect.xMin() / p.x);
    const int32_t h = FloorToInt(rect.yMax() / p.y) - FloorToInt(rect.yMin() / p.y);
    const int32_t m = std::max(w, h);
    int32_t n = m + m / 4 + 2;
    n += n & 1;
    m_halfRegionTileSize = n / 2;
    return n;
}

Engine::RectInt TilemapCameraViewer::GetRegionGridRect(int32_t regionId) const
{
    const Vector2 p = Pitch();
    // The side in world units, from the larger pitch so that the region is square there. A half of
    // 12 with a pitch of 1 by 0.5 gives 24, which is 24 columns by 48 rows.
    const float d = std::max(p.x, p.y) * 2 * static_cast<float>(m_halfRegionTileSize);
    const Vector2Int region = DecodeTileId(regionId);
    const Vector2 center(d * static_cast<float>(region.x), d * static_cast<float>(region.y));
    // Both edges are rounded down, so a region ends where its neighbour begins: with a half of 12
    // and a pitch of 1, region 0 has columns -12 to 11 and region 1 starts at 12.
    const int32_t xMin = FloorToInt((center.x - d / 2) / p.x);
    const int32_t yMin = FloorToInt((center.y - d / 2) / p.y);
    return {xMin, yMin, FloorToInt((center.x + d / 2) / p.x) - xMin, FloorToInt((center.y + d / 2) / p.y) - yMin};
}

bool TilemapCameraViewer::CheckInitialTilemapRegion(int32_t regionId, bool& hasHole) const
{
    hasHole = false;
    if (m_halfRegionTileSize < 1 || !m_grid || !m_tilemap) {
        return false;
    }
    const Engine::RectInt cells = GetRegionGridRect(regionId);
    for (int32_t y = cells.y; y < cells.yMax() && !hasHole; ++y) {
        for (int32_t x = cells.x; x < cells.xMax(); ++x) {
            if (!m_tilemap->HasTile({x, y})) {
                hasHole = true;
                break;
            }
        }
    }
    return true;
}

void TilemapCameraViewer::ResetRegionRecords()
{
    const int32_t initial = m_initialRegionId.load();
    // 0 stands for no first region. It is also the id of region (-32768, -32768), which therefore
    // cannot be the first.
    if (initial == 0) {
        return;
    }
    if (m_tilemap) {
        for (const auto& [regionId, recorded] : m_regionRecorder) {
            if (regionId == initial) {
                continue;
            }
            const Engine::RectInt cells = GetRegionGridRect(regionId);
            for (int32_t y = cells.y; y < cells.yMax(); ++y) {
                for (int32_t x = cells.x; x < cells.xMax(); ++x) {
                    if (m_tilemap->HasTile({x, y})) {
                        m_tilemap->SetTile({x, y}, nullptr);
                    }
                }
            }
        }
    }
    // The first region is recorded again because its floor was left in place.
    m_regionRecorder.Clear();
    m_regionRecorder.Add(initial, initial);
}

Engine::Entity TilemapCameraViewer::CreateBrickTile(Engine::EntityWorld& world,
                                                    const Rook::Fix2D::ColliderRef& collider, Vector2 position)
{
    const Engine::Entity brick = world.Create(Rook::Fix2D::PhysicsColliderBlob{collider});
    const Rook::Fix2D::MassProperties mass =
        collider ? collider->MassProperties() : Rook::Fix2D::MassProperties::Default();
    world.Add(brick, Rook::Fix2D::Position2D(position));
    world.Add(brick, Rook::Fix2D::PhysicsMass::CreateKinematic(mass));
    return brick;
}

void TilemapCameraViewer::CreatePhysics2DCollisionBoundTiles(Engine::RectInt bounds)
{
    Engine::EntityWorld* world = TilemapColliderGenerator::GetWorld();
    if (!world) {
        return;
    }
    const Vector2 p = Pitch();
    // The bricks have one size and share this collider; each is placed at the centre of its cell.
    const Rook::Fix2D::ColliderRef brick = Rook::Fix2D::Collider::Create(Rook::Fix2D::BoxGeometry{.Size = p});
    const auto at = [&](int32_t x, int32_t y) {
        CreateBrickTile(*world, brick, {p.x * static_cast<float>(x) + p.x / 2, p.y * static_cast<float>(y) + p.y / 2});
    };
    for (int32_t x = bounds.x; x < bounds.xMax(); ++x) {
        at(x, bounds.y);
        at(x, bounds.yMax() - 1);
    }
    for (int32_t y = bounds.y; y < bounds.yMax(); ++y) {
        at(bounds.x, y);
        at(bounds.xMax() - 1, y);
    }
}

// Each call makes four new boxes around the view of that moment. They do not follow the camera,
// and no reference to them is kept.
void TilemapCameraViewer::UpdateCameraCollisionBounds(float thickness)
{
    Check();
    Engine::EntityWorld* world = TilemapColliderGenerator::GetWorld();
    if (!m_camera || !world) {
        return;
    }
    const Rect view = GetCameraRect(*m_camera);
    const Vector2 c = view.center();
    // The boxes touch the view from outside, and the top and bottom ones reach over the corners: a
    // view of 16 by 9 with a thickness of 1 gets bars of 18 by 1 and sides of 1 by 9.
    const std::pair<Vector2, Vector2> boxes[] = {
        {{view.width + 2 * thickness, thickness}, {c.x, view.yMax() + thickness / 2}},
        {{view.width + 2 * thickness, thickness}, {c.x, view.yMin() - thickness / 2}},
        {{thickness, view.height}, {view.xMin() - thickness / 2, c.y}},
        {{thickness, view.height}, {view.xMax() + thickness / 2, c.y}},
    };
    for (const auto& [size, center] : boxes) {
        const Rook::Fix2D::ColliderRef blob = Rook::Fix2D::Collider::Create(Rook::Fix2D::BoxGeometry{.Size = size});
        world->Create(Rook::Fix2D::PhysicsColliderBlob{blob}, Rook::Fix2D::PhysicsColliderBlobOwner{blob},
                      Rook::Fix2D::Position2D(center),
                      Rook::Fix2D::PhysicsMass::CreateKinematic(blob->MassProperties()));
    }
}

} // namespace TansyGame
