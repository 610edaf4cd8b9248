-- The battle floors, one scene each, named by the `mapres` of their maps. The floor is tiled around the camera as it
-- moves; a map with a border gets walls on its edge, drawn with the wall tiles; the rocks ring the bosses.

use "objects"

local function tile(name)
    return "Tiles/" .. name .. ".asset"
end

local function floor(name, seed)
    local choices = {
        {tileAsset = tile(name .. "_1"), probability = 55},
        {tileAsset = tile(name .. "_2"), probability = 25},
        {tileAsset = tile(name .. "_3"), probability = 14},
        {tileAsset = tile(name .. "_4"), probability = 6},
    }
    local wall = tile("wall")
    local border = {N = wall, NE = wall, E = wall, ES = wall, S = wall, SW = wall, W = wall, WN = wall}
    scene("Battle_" .. name, {
        node "Floor" {
            component "Grid" {cellSize = {1, 1}},
            component "TilemapCameraViewer" {
                m_camera = false, m_grid = false, m_tilemap = false, m_tilemapBorderLayer = false,
                m_randomTiles = choices, m_borderTiles = border, m_seed = seed,
            },
            node "Ground" {
                component "Tilemap" {},
                component "TilemapRenderer" {sortingOrder = -100, material = "Tiles/Floor.mat"},
            },
        },
        node "Walls" {
            component "Grid" {cellSize = {1, 1}},
            component "TilemapColliderGenerator" {m_camera = false, m_grid = false, m_tilemap = false,
                                                  m_defaultTile = tile("rock")},
            node "Blocks" {component "Tilemap" {}, component "TilemapRenderer" {sortingOrder = -90}},
        },
    })
end

floor("meadow", 11)
floor("moor", 12)
floor("dungeon", 13)
floor("snow", 14)
floor("ash", 15)
