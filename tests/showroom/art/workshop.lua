-- The workshop's parts: platforms, arrows, the sky's two faces, the bridge's planks and the door's panels in two
-- colours. Sprites "@Workshop/<name>"; the planks and panels are quads with materials "Workshop/<name>.mat".

use "objects"
local meshes = require "meshes"
local paint = require "paint"
local icons = require("figures").icons

-- A material that draws a picture as it is.
local function material(picture)
    return data "Material" {shaderName = "Builtin/Plain", textures = {_MainTex = picture}}
end

-- A slab of wood or steel, 100 pixels to the unit.
local function slab(width, height, light, dark)
    return paint.picture {
        size = {width, height},
        paint.rect {box = {0, 0, width, height}, radius = 8, fill = paint.down(light, dark)},
        paint.rect {box = {4, 4, width - 8, 6}, radius = 3, fill = "#FFFFFF", opacity = 0.25},
        paint.rect {box = {0, 0, width, height}, radius = 8, stroke = 3, fill = "#2A1E16"},
    }
end

-- An arrow that points up, dim or lit.
local function arrow(fill)
    return paint.picture {
        size = {96, 96},
        paint.circle(48, 48, 44, {fill = "#1E2838"}),
        paint.circle(48, 48, 44, {stroke = 4, fill = "#0C111A"}),
        paint.polygon {points = {{48, 18}, {78, 52}, {60, 52}, {60, 78}, {36, 78}, {36, 52}, {18, 52}}, fill = fill},
    }
end

atlas("Workshop", {
    lift = slab(160, 36, "#C9D3DE", "#6F7F92"),
    swing = slab(140, 30, "#E0B070", "#8C5A2B"),
    arrow_dim = arrow("#4A5668"),
    arrow_lit = arrow("#FFD34A"),
    -- A sign that hangs from its left corner, and the marks of the lift's two stops, a small wedge pointing at each.
    sign = slab(120, 40, "#D8C9A8", "#8E7A55"),
    stop_mark = paint.picture {size = {24, 24}, paint.polygon {points = {{0, 12}, {24, 0}, {24, 24}}, fill = "#7FD1FF"}},
    -- The lift's mark on the floor of its shaft.
    lift_mark = paint.picture {size = {160, 16}, paint.ellipse {box = {0, 0, 160, 16}, fill = "#10161F", opacity = 0.6}},
    ferry = slab(150, 30, "#8FC3D8", "#3B6378"),
    -- The lamp of the ferry's far landing, out and lit.
    dock_dim = paint.picture {size = {40, 40}, paint.circle(20, 20, 16, {fill = "#3A4658"}), paint.circle(20, 20, 16, {stroke = 3, fill = "#0C111A"})},
    dock_lit = paint.picture {size = {40, 40}, paint.circle(20, 20, 16, {fill = "#FFD34A"}), paint.circle(20, 20, 16, {stroke = 3, fill = "#0C111A"})},
    -- The designer's guide of the lift's travel: a dashed line from its lower stop to its upper one.
    lift_guide = paint.picture {
        size = {12, 200},
        paint.rect {box = {4, 0, 4, 24}, fill = "#7FE0FF"}, paint.rect {box = {4, 44, 4, 24}, fill = "#7FE0FF"},
        paint.rect {box = {4, 88, 4, 24}, fill = "#7FE0FF"}, paint.rect {box = {4, 132, 4, 24}, fill = "#7FE0FF"},
        paint.rect {box = {4, 176, 4, 24}, fill = "#7FE0FF"},
    },
})

atlas("Workshop", icons {sun = "☀️", moon = "🌙", star = "⭐", cloud = "☁️", leaf = "🍃", lamp = "🏮", bird = "🐦"})

-- The bridge's planks: one quad of half a unit by a quarter, textured with wood.
asset("Workshop/Plank.mesh", meshes.quad(0.5, 0.25))
texture("Workshop/plank.png", slab(100, 50, "#D39A5A", "#7A4A22"))
asset("Workshop/Plank.mat", material("Workshop/plank.png"))

-- The floor's tiles: quads of 0.6 by 0.2, of stone, and one worn darker than the others.
asset("Workshop/Tile.mesh", meshes.quad(0.6, 0.2))
texture("Workshop/tile.png", slab(60, 20, "#9AA3AE", "#56606C"))
texture("Workshop/tile-worn.png", slab(60, 20, "#6E655A", "#3C352E"))
asset("Workshop/Tile.mat", material("Workshop/tile.png"))
asset("Workshop/TileWorn.mat", material("Workshop/tile-worn.png"))

-- The door: three panels of 0.9 by 0.6, each with a picture of its own, plain and red.
asset("Workshop/Panel.mesh", meshes.quad(0.9, 0.6))

local function panel(light, dark, mark)
    return paint.picture {
        size = {90, 60},
        paint.rect {box = {0, 0, 90, 60}, fill = paint.down(light, dark)},
        paint.rect {box = {8, 8, 74, 44}, radius = 4, stroke = 3, fill = dark},
        mark,
        paint.rect {box = {0, 0, 90, 60}, stroke = 3, fill = "#1E140E"},
    }
end

local MARKS = {
    paint.circle(45, 30, 9, {fill = "#F2D27A"}),
    paint.rect {box = {30, 26, 30, 8}, radius = 4, fill = "#F2D27A"},
    paint.star(45, 30, 5, 12, 5, {fill = "#F2D27A"}),
}
for index, mark in ipairs(MARKS) do
    local plain, red = ("door_%02d"):format(index), ("door-red_%02d"):format(index)
    texture("Workshop/" .. plain .. ".png", panel("#9B7450", "#5C3F26", mark))
    texture("Workshop/" .. red .. ".png", panel("#D2584A", "#7E2218", mark))
    asset("Workshop/" .. plain .. ".mat", material("Workshop/" .. plain .. ".png"))
    asset("Workshop/" .. red .. ".mat", material("Workshop/" .. red .. ".png"))
end

-- A crossbeam of 1.4 by 1 before the lift's upper stop, and its see-through material, which the occluder checker
-- places while the lift stands behind it.
asset("Workshop/Beam.mesh", meshes.quad(1.4, 1))
texture("Workshop/beam.png", paint.picture {
    size = {140, 100},
    paint.rect {box = {0, 0, 140, 100}, radius = 6, fill = paint.down("#B98A55", "#6E4623")},
    paint.polygon {points = {{10, 14}, {24, 14}, {130, 86}, {116, 86}}, fill = "#5A3A1C"},
    paint.polygon {points = {{116, 14}, {130, 14}, {24, 86}, {10, 86}}, fill = "#5A3A1C"},
    paint.rect {box = {0, 0, 140, 100}, radius = 6, stroke = 4, fill = "#2A1E16"},
})
asset("Workshop/Beam.mat", material("Workshop/beam.png"))
asset("Workshop/BeamClear.mat", data "Material" {
    shader = "Assets/Shaders/Workshop/Occluder.shader",
    textures = {_MainTex = "Workshop/beam.png"},
})

-- The custom tags that the workshop's objects carry, for the scene's tools to offer.
asset("Workshop/CustomTags.asset", data "GOU_CustomTagsAsset" {
    _CustomTagList = {"Default", "Door", "LevelScript", "Lift", "AnimEvent_Receiver"},
    _Comments = "Default: the breeze's leaf, which the wind vane turns with (flag Wind). Door: the door that the knock "
        .. "rattles. Lift: the lift that its finder keeps. "
        .. "AnimEvent_Receiver: the ferry's landings, which its animation tells (flags Far and Leave).",
})
