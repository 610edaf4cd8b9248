-- The diorama's ground: a meadow texture that repeats without a seam, and its material.

use "objects"
local paint = require "paint"

local SIDE = 128

texture("Diorama/ground.png", paint.picture {
    size = {SIDE, SIDE},
    repeats = true,
    paint.rect {box = {0, 0, SIDE, SIDE}, fill = "#7CC457"},
    paint.noise {cell = 64, seed = 4, fill = "#97D86A", opacity = 0.35},
    paint.noise {cell = 32, seed = 5, fill = "#5AA64A", opacity = 0.2},
    paint.noise {cell = 16, seed = 6, fill = "#A9E07A", opacity = 0.12},
})

asset("Diorama/Ground.mat", data "Material" {
    shader = "Assets/Shaders/Diorama/Terrain.shader",
    textures = {_MainTex = "Diorama/ground.png"},
})
