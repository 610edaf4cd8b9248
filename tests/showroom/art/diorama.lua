-- The diorama's ground: a meadow texture that repeats without a seam, and its material.

use "objects"
local figures = require "figures"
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
    floats = {_ShadowType = 2},
})

-- The diorama's light: a gradient sky for the day and one for the night, and the ground's baked light for each, one
-- map across the whole ground. Bitmap rows run from the far edge of the ground to the near one; the figures stand
-- about the middle, where the night keeps a warm pool of lantern light.
local LIGHTMAP = 64

asset("Diorama/Sky.mat", data "Material" {
    shader = "Assets/Shaders/Skybox/Gradient.shader",
    colors = {_Color1 = "#3C7DD9", _Color2 = "#DCEEFA"},
    floats = {_Intensity = 1, _Exponent = 0.8},
})

asset("Diorama/NightSky.mat", data "Material" {
    shader = "Assets/Shaders/Skybox/Gradient.shader",
    colors = {_Color1 = "#070B1E", _Color2 = "#2C3A66"},
    floats = {_Intensity = 1, _Exponent = 1.4},
})

texture("Diorama/lightmap_day.png", paint.picture {
    size = {LIGHTMAP, LIGHTMAP},
    paint.rect {box = {0, 0, LIGHTMAP, LIGHTMAP}, fill = "#E9E2D2"},
    paint.circle(32, 32, 46, {fill = paint.radial("#FFFFFF", {0.7, "#FBF8F0"}, "#FBF8F000")}),
})

texture("Diorama/lightmap_night.png", paint.picture {
    size = {LIGHTMAP, LIGHTMAP},
    paint.rect {box = {0, 0, LIGHTMAP, LIGHTMAP}, fill = "#34426E"},
    paint.circle(32, 30, 16, {fill = paint.radial("#FFD89A", {0.55, "#C89A6A"}, "#34426E00")}),
})

-- What the diorama's figures are drawn with: their sprites as ever, but telling the shadow renderer that they cast.
asset("Diorama/Figure.mat", data "Material" {shaderName = "Builtin/Plain", tags = {CastShadow = "Yes"}})

-- The blob shadows' own, which they load when none is given.
asset("Default/Shadow/Gloam_ShadowMaterial.mat", data "Material" {shader = "Assets/Shaders/Shadows/Blob.shader"})

-- A lantern that the night puts up between the figures, in the middle of its pool of light, the wizard's pennant, and
-- the beasts that roam the scenery.
atlas("DioramaProps", figures.icons({lantern = "🏮", flag = "🚩", fox = "🦊", owl = "🦉", bird = "🐦"}, 144))

-- The paving slabs of the path before the figures: grey stone with a darker rim.
local SLAB = 32

texture("Diorama/slab.png", paint.picture {
    size = {SLAB, SLAB},
    paint.rect {box = {0, 0, SLAB, SLAB}, fill = "#6E6A62"},
    paint.rect {box = {3, 3, SLAB - 6, SLAB - 6}, fill = "#A29D92"},
    paint.noise {cell = 8, seed = 7, fill = "#8C877C", opacity = 0.4},
})

asset("Diorama/Slab.mat", data "Material" {shaderName = "Builtin/Plain", textures = {_MainTex = "Diorama/slab.png"}})
