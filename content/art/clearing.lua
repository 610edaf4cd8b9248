-- The effects' clearing: a campfire whose flames an atlas holds, orange above and blue below, reeds that clear the
-- hero's place, shallow water beyond the shore, and the shock wave of a blow. Meshes are quads in the XY plane.

use "objects"
local meshes = require "meshes"
local paint = require "paint"

asset("Effects/Quad.mesh", meshes.quad(1, 1))
asset("Scenery/Pond.mesh", meshes.quad(4, 4))

-- The campfire's flames: four pictures across, each a flame that leans and grows its own way; the blue row is the
-- same flames of a magic fire.
local CELL = 64
local LEANS = {{turn = -8, grow = 0}, {turn = 4, grow = 4}, {turn = 10, grow = -2}, {turn = -2, grow = 6}}
local function flames(row, hue)
    local layers = {}
    for index, lean in ipairs(LEANS) do
        local x, y = (index - 1) * CELL, row * CELL
        layers[#layers + 1] = paint.group {
            hue = hue,
            paint.emoji {text = "🔥", box = {x + 6 - lean.grow / 2, y + 4 - lean.grow, CELL - 12 + lean.grow, CELL - 8 + lean.grow}, turn = lean.turn},
        }
    end
    return layers
end
texture("Effects/campfire.png", paint.picture(merge({size = {CELL * 4, CELL * 2}}, flames(0, nil), flames(1, 200))))
asset("Effects/Campfire.mat", data "Material" {shader = "Assets/Shaders/Effects/AtlasImage.shader"})

asset("Scenery/Clearing.mat", data "Material" {shader = "Assets/Shaders/Scenery/Clearing.shader"})
asset("Scenery/Water.mat", data "Material" {shader = "Assets/Shaders/Scenery/Water.shader"})
asset("VFX/Materials/Shockwave.mat", data "Material" {shader = "Assets/Shaders/Effects/Shockwave.shader"})

-- The materials of the blow's effects, together with their paths, for the clearing's tools.
asset("Effects/Clearing.asset", data "GOU_AssetsGroup" {
    m_assets = {
        {asset = "VFX/Materials/Shockwave.mat", assetPath = {assetType = "Material", pathType = 0, loaderType = 2,
            fullPath = "Assets/Resources/VFX/Materials/Shockwave.mat", path = "VFX/Materials/Shockwave.mat"}},
        {asset = "VFX/Materials/Particles.mat", assetPath = {assetType = "Material", pathType = 0, loaderType = 2,
            fullPath = "Assets/Resources/VFX/Materials/Particles.mat", path = "VFX/Materials/Particles.mat"}},
    },
})
