-- The battle floors: tiles of one unit, which repeat without a seam, in a few variants for each floor, and the blocks
-- that stand on the edge of a closed map and round a boss. Sprites "@Tiles/<floor>_<variant>", tiles
-- "Tiles/<name>.asset".

use "objects"
local paint = require "paint"

local SIDE = 100

local function scatter(count, detail)
    return times(count, function()
        return detail(math.random(10, SIDE - 10), math.random(12, SIDE - 8))
    end)
end

local function tufts(count, color)
    return scatter(count, function(x, y)
        return paint.line {points = {{x - 4, y - 5}, {x - 1, y}, {x, y - 7}, {x + 1, y}, {x + 4, y - 4}}, grow = 1, fill = color}
    end)
end

local function flowers(count, color)
    return scatter(count, function(x, y)
        return {paint.star(x, y, 5, 3, 1, {grow = 1.2, fill = color}), paint.circle(x, y, 1.5, {fill = "#FFC83A"})}
    end)
end

local function pebbles(count, light, dark)
    return scatter(count, function(x, y)
        local width = math.random(5, 10)
        return paint.ellipse {box = {x - width / 2, y - 3, width, width * 0.65}, fill = paint.down(light, dark)}
    end)
end

local function cracks(count, color)
    return scatter(count, function(x, y)
        return paint.line {points = {{x - 6, y - 2}, {x - 1, y + 1}, {x + 3, y - 3}, {x + 7, y}}, grow = 0.8, fill = color}
    end)
end

-- Every variant of a floor shares its blotches, which tile, so that cells meet without a seam; faint, so that their
-- repeat does not show. Only the details differ.
local function ground(base, light, dark, details)
    return paint.picture {
        size = {SIDE, SIDE},
        paint.rect {box = {0, 0, SIDE, SIDE}, fill = base},
        paint.noise {cell = 50, seed = 1, fill = light, opacity = 0.25},
        paint.noise {cell = 25, seed = 2, fill = dark, opacity = 0.12},
        details,
    }
end

-- One flagstone filling the tile, with a thin joint, for floors built by hand.
local function flagstone(light, dark, joint)
    return paint.picture {
        size = {SIDE, SIDE},
        paint.rect {box = {0, 0, SIDE, SIDE}, fill = joint},
        paint.rect {box = {2, 2, SIDE - 4, SIDE - 4}, radius = 10, fill = paint.down(light, dark)},
        paint.noise {cell = 25, seed = 3, fill = dark, opacity = 0.2},
    }
end

-- A block that stands on a cell: a raised top over a darker face.
local function block(top, face, edge)
    return paint.picture {
        size = {SIDE, SIDE},
        paint.rect {box = {0, 0, SIDE, SIDE}, radius = 8, fill = edge},
        paint.rect {box = {4, 4, SIDE - 8, SIDE - 8}, radius = 8, fill = paint.down(face, edge)},
        paint.rect {box = {8, 8, SIDE - 16, SIDE - 36}, radius = 8, fill = paint.down(top, face)},
    }
end

-- Each floor: a plain tile, two with details of their own, and one with both.
local floors = {
    meadow = {"#74BF52", "#8FD262", "#57A548", {tufts(5, "#569F44")}, {flowers(3, "#FFFFFF"), tufts(2, "#A2DE73")}},
    moor = {"#5C9668", "#6FA874", "#4A7A66", {tufts(5, "#457655")}, {flowers(3, "#D7A6F5")}},
    snow = {"#DCEBF7", "#FFFFFF", "#B9D2EC", {pebbles(3, "#FFFFFF", "#B3CBE6")}, {pebbles(2, "#C8DAEE", "#9DB4D6")}},
    ash = {"#55404A", "#684C50", "#3E2E3C", {pebbles(4, "#75606A", "#3A2C38")}, {pebbles(2, "#FFC25A", "#F2582E"), cracks(2, "#2E2030")}},
}

local sprites = {}
for name, look in pairs(floors) do
    local base, light, dark = look[1], look[2], look[3]
    sprites[name .. "_1"] = ground(base, light, dark, {})
    sprites[name .. "_2"] = ground(base, light, dark, look[4])
    sprites[name .. "_3"] = ground(base, light, dark, look[5])
    sprites[name .. "_4"] = ground(base, light, dark, {look[4], look[5]})
end
sprites.dungeon_1 = flagstone("#5D567C", "#4A4466", "#2B2540")
sprites.dungeon_2 = flagstone("#676088", "#4F4870", "#2B2540")
sprites.dungeon_3 = flagstone("#5D567C", "#3F3A56", "#2B2540")
sprites.dungeon_4 = flagstone("#716A92", "#564F78", "#2B2540")
sprites.wall = block("#8A84A8", "#5D567C", "#2B2540")
sprites.rock = block("#B9B1A3", "#857A6C", "#4A4036")

atlas("Tiles", sprites)

for name in pairs(sprites) do
    asset("Tiles/" .. name .. ".asset", data "Tile" {sprite = "@Tiles/" .. name})
end

-- The floors' tiles fill their squares, so the floor replaces what is under it rather than blending: in a battle that
-- is every pixel of the window. The blocks keep blending, for their rounded corners.
asset("Tiles/Floor.mat", data "Material" {shaderName = "Builtin/Copy"})
-- The dungeon's floor, lit by its torches.
asset("Tiles/LitFloor.mat", data "Material" {shader = "Assets/Shaders/Tiles/LitFloor.shader"})
