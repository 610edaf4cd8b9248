-- A clearing where a battle's effects and a camera shake can be watched: the stage of the journey "effects".

use "objects"
local meadow = require "meadow"
local figures = require "figures"

local ground = meadow.patch(3, 5)
-- A synchronised shader input that takes a four-vector.
local VECTOR = 1

-- The campfire's pictures, by name in the default string order: the blue variant of each flame, "fire-blue_0N",
-- sorts before the plain "fire_0N". The orange row is the upper half of the atlas, the blue one its lower half.
local function campfireImages()
    local images = {}
    for _, row in ipairs {{"fire-blue_%02d", 0}, {"fire_%02d", 0.5}} do
        for index = 1, 4 do
            local x = (index - 1) * 0.25
            images[#images + 1] = {
                atlasIndex = 0, name = row[1]:format(index),
                uvST = {0.25, 0.5, x, row[2]}, uvBounds = {x, row[2], x + 0.25, row[2] + 0.5},
            }
        end
    end
    return images
end

-- Each flame held for a while of its own, so that the fire never flickers in step.
local function flicker(index)
    return {imageId = ("fire_%02d"):format(index), randomDurationRange = {70, 160}}
end

-- The reference of an asset of the project, by its path and type.
local function projectAsset(path, assetType)
    return {assetType = assetType, pathType = 0, fullPath = "Assets/Resources/" .. path, path = path}
end

local function figure(name, cast, position)
    return node(name) {position = position, component "SpriteRenderer" {sprite = figures.frames(cast, "idle")[1]}}
end

scene("Effects", {
    node "Main Camera" {
        tag = "MainCamera",
        position = {0, 0, -10},
        component "Camera" {orthographic = true, orthographicSize = 4, backgroundColor = "#101828"},
        component "MotionImpulseListener" {},
    },
    node "Ground" (ground),
    node "Scenery" {
        node "Oak" {position = {-2, 2.6, 0}, component "SpriteRenderer" {sprite = "@Scenery/oak"}},
        node "Rock" {position = {1.9, -2.9, 0}, component "SpriteRenderer" {sprite = "@Scenery/rock"}},
    },
    figure("Hero", "wizard", {-0.9, -1.4, 0}),
    figure("Boar", "boar", {0.9, 1, 0}),
    -- Shallow water beyond the shore, a plane whose up points away from the land: the water's renderer takes the
    -- plane from it each frame.
    node "Shore" {position = {1.1, 0, 0}, rotation = {0, 0, -90}, component "GOU_VisualPlane" {}},
    node "Pond" {
        position = {2.8, 0, 0}, scale = {1, 2.2, 1},
        component "MeshFilter" {mesh = "Scenery/Pond.mesh"},
        component "MeshRenderer" {material = "Scenery/Water.mat", sortingOrder = -1},
        component "GOU_MaterialPropertySynchronizer" {
            m_sourceObject = "Shore", m_targetRenderer = ".",
            m_syncProperties = {{srcPropName = "plane", dstPropName = "_Shore", type = VECTOR}},
        },
    },
    -- A campfire by the hero, its flames played from the pictures of an atlas; its embers glow on the ground under it
    -- for as long as it burns, and go with it.
    node "Embers" {
        position = {0.5, -2.6, 0}, scale = {1.2, 0.6, 1},
        component "SpriteRenderer" {sprite = "@Effect/soft", color = "#FF8A3080", sortingOrder = 1},
    },
    node "Campfire" {
        position = {0.5, -2.3, 0},
        component "GOU_AutoDeleter" {m_engineObject = "Embers"},
        component "MeshFilter" {mesh = "Effects/Quad.mesh"},
        component "MeshRenderer" {material = "Effects/Campfire.mat", sortingOrder = 2},
        component "GOU_TexUVAnimation" {
            m_atlas = {"Effects/campfire.png"}, m_texUVs = campfireImages(), m_renderer = ".", m_imagePrefix = "fire",
            m_imageId = "fire_01",
        },
        component "GOA_LoopSimpleTexUVAnimation" {m_texUVOwner = ".", m_frames = map({1, 2, 3, 4}, flicker)},
    },
    -- Reeds stand before the hero's feet, and clear around the hero as the occluder dissolver tells them where it is.
    node "Reeds" {
        position = {-0.75, -1.85, 0}, scale = {0.8, 0.8, 1},
        component "SpriteRenderer" {sprite = "@Scenery/herb", materials = {"Scenery/Clearing.mat"}, sortingOrder = 3},
    },
    -- What the clearing keeps at hand: the blow's template, loaded as the clearing wakes; the campfire's pictures, and
    -- their variant for Thai players that this package does not ship, loaded while it is there; the paths that its tools
    -- list; and the group of its effects' materials. Its AssetPathListPro is the editor's, made anew and empty in the game.
    node "Larder" {
        component "GOU_AssetsLoader" {m_assetReference = projectAsset("VFX/Common/hit.prefab", "SceneObject"), m_async = false},
        component "GOU_GenericAssetBank" {
            m_autoLoad = true,
            m_genericAssetRefList = {
                {m_pathReference = projectAsset("Effects/campfire.png", "Texture")},
                {m_pathReference = projectAsset("Effects/campfire-th.png", "Texture")},
            },
        },
        component "GOU_AssetReferencePathList" {
            m_tag = "Clearing",
            m_pathList = {projectAsset("Scenery/Water.mat", "Material"), projectAsset("Scenery/Clearing.mat", "Material")},
        },
        component "GOU_AssetPathListPro" {},
        component "BehaviourUserData" {m_userData = "Effects/Clearing.asset"},
    },
    node "Clearer" {
        component "GOU_GraphicOccluderDissolver" {m_target = "Hero", m_targetRadius = 0.45, m_screenSpaceFadeSize = 40},
    },
})
