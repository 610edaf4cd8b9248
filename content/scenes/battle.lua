-- The battle floors, one scene each, named by the `mapres` of their maps. The floor is tiled around the camera as it
-- moves; a map with a border gets walls on its edge, drawn with the wall tiles; the rocks ring the bosses.

use "objects"

local function tile(name)
    return "Tiles/" .. name .. ".asset"
end

local function floor(name, seed, lighting)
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
                component "TilemapRenderer" {sortingOrder = -100, material = lighting and lighting.material or "Tiles/Floor.mat"},
            },
        },
        node "Walls" {
            component "Grid" {cellSize = {1, 1}},
            component "TilemapColliderGenerator" {m_camera = false, m_grid = false, m_tilemap = false,
                                                  m_defaultTile = tile("rock")},
            node "Blocks" {component "Tilemap" {}, component "TilemapRenderer" {sortingOrder = -90}},
        },
        lighting and lighting.nodes or nil,
    })
end

-- Torches in pairs, a pair every 8 units up the dungeon: however far the battle's camera draws back, no more stand in
-- view, with the margin of their light, than the eight that the shaders take, so that every torch seen has its pool.
local function torches()
    local nodes = {component "UserLightGroup" {}}
    for row = 1, 8 do
        -- Every other pair stands wider, so that the pools do not line up.
        local x = row % 2 == 0 and 1.5 or 3
        for side, sign in ipairs {-1, 1} do
            nodes[#nodes + 1] = node("Torch" .. row .. "_" .. side) {
                position = {sign * x, (row - 4) * 8 - 2.5, 0},
                scale = {0.35, 0.35, 1},
                component "Light" {color = "#FF9A40", intensity = 2.2, range = 2.6},
                component "SpriteRenderer" {sprite = "@Skill/fire", sortingOrder = -95},
            }
        end
    end
    -- The hero's aura: a cold glow that breathes, kept on the floor under the middle of the view, where the camera
    -- keeps the hero. It ranks before the torches, so that it never waits for a slot.
    nodes[#nodes + 1] = node "Aura" {
        tag = "MainCamera",
        component "CameraSpaceNode" {m_autoSearch = true, m_offset = {0, 0, 10}},
        component "Light" {color = "#9FD8FF", intensity = 1.4, range = 2.4, bounceIntensity = 0},
        component "LightController" {
            m_unitTime = 1.6,
            m_controllerUnitList = {{
                m_componentName = "Light", m_propertyName = "intensity", m_propertyType = "float",
                m_curve = {keys = {{0, 0}, {0.5, 1}, {1, 0}}, postWrap = "Loop"},
                m_start = {0.9, 0, 0, 0}, m_end = {1.7, 0, 0, 0},
            }},
        },
    }
    return node "Lights" {
        node "Settings" {component "UserLightSettings" {}},
        -- The cold light of the dungeon, what the torches leave dark.
        node "Ambient" {
            component "Light" {type = "Directional", color = "#6C74A8", intensity = 0.55},
            component "UserDirectionalLight" {},
        },
        node "Torches"(nodes),
    }
end

floor("meadow", 11)
floor("moor", 12)
floor("dungeon", 13, {material = "Tiles/LitFloor.mat", nodes = torches()})
floor("snow", 14)
floor("ash", 15)
