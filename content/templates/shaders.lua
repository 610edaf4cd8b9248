-- The shaders that the game finds by name. They are loaded and warmed up at the start.

use "objects"

local items = {}
for i, name in ipairs {"Instanced/SpriteSheet", "Instanced/SpriteSheet_CPUBatching"} do
    local shader = "Assets/Shaders/" .. name .. ".shader"
    local warmUp = "Shaders/" .. name .. ".shadervariants"
    asset(warmUp, data "ShaderVariantCollection" {variants = {{shader = shader}}})
    items[i] = {name = name, shader = shader, variants = warmUp, priority = "Normal"}
end

-- The shadow renderer's, which it finds by their own names.
for _, shadow in ipairs {
    {"Hollows/Tansy/Internal-ShadowCaster-Projector", "Shadows/Projector"},
    {"Hollows/Postprocess/WriteDepth", "Shadows/WriteDepth"},
    {"Hollows/Postprocess/GaussianBlur", "Shadows/GaussianBlur"},
} do
    local shader = "Assets/Shaders/" .. shadow[2] .. ".shader"
    local warmUp = "Shaders/" .. shadow[2] .. ".shadervariants"
    asset(warmUp, data "ShaderVariantCollection" {variants = {{shader = shader}}})
    items[#items + 1] = {name = shadow[1], shader = shader, variants = warmUp, priority = "Normal"}
end

template("Shaders/ShaderCollection", node "ShaderCollection" {component "ShaderCollection" {m_shaders = items}})
