-- A small world that stands on a ground with +y up, for what the flat battle never shows: figures that cast their
-- shadows on a ground that receives them. The stage of the journey "diorama".

use "objects"
local figures = require "figures"

-- The engine's layer "Terrain", onto which the shadows fall.
local TERRAIN = 10

-- The ground: a square in the XZ plane, its texture repeating four times across.
local HALF, REPEATS = 7, 4
asset("Diorama/Ground.mesh", data "Mesh" {
    vertices = {
        {position = {-HALF, 0, -HALF}, uv = {0, 0}},
        {position = {-HALF, 0, HALF}, uv = {0, REPEATS}},
        {position = {HALF, 0, HALF}, uv = {REPEATS, REPEATS}},
        {position = {HALF, 0, -HALF}, uv = {REPEATS, 0}},
    },
    indices = {0, 1, 2, 2, 3, 0},
})

-- A figure stands with its feet at its node; its picture stands upright above them, facing the camera.
local function figure(name, cast, position)
    return node(name) {
        position = position,
        node(name .. "Body") {
            position = {0, 0.62, 0},
            component "SpriteRenderer" {sprite = figures.frames(cast, "idle")[1]},
        },
    }
end

scene("Diorama", {
    node "Main Camera" {
        tag = "MainCamera",
        position = {0, 4.2, -5.5},
        rotation = {36, 0, 0},
        component "Camera" {orthographic = false, fieldOfView = 45, backgroundColor = "#9CC8E8"},
    },
    node "Directional Light" {
        rotation = {45, 0, 0},
        component "Light" {type = "Directional", color = "#FFF4E0"},
    },
    node "Ground" {
        layer = TERRAIN,
        tag = "ShadowReceiver",
        component "MeshFilter" {mesh = "Diorama/Ground.mesh"},
        component "MeshRenderer" {material = "Diorama/Ground.mat"},
    },
    node "Figures" {
        figure("Knight", "rogue", {-0.8, 0, 0}),
        figure("Wizard", "wizard", {0.8, 0, 0.8}),
    },
})
