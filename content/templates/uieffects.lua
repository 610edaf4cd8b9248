-- The interface's effects, which windows play through their effect players by their paths under "VFX/UI/". Each is a
-- node whose UIParticle draws its particle systems on the canvas, where the node stands among the window's graphics.
-- Sizes and speeds are in hundreds of canvas units: UIParticle scales them by 100.

use "objects"

local function fading(color)
    return {{0, color .. "FF"}, {0.5, color .. "D0"}, {1, color .. "00"}}
end

local function emitter(name, order, spec)
    return node(name) {
        component "ParticleSystem" (merge({
            main = merge({loop = false, duration = 0.2, startSpeed = 0, simulationSpace = "Local"}, spec.main),
            colorOverLifetime = {enabled = true, color = {gradient = fading(spec.color)}},
            textureSheetAnimation = {enabled = true, sprites = {spec.sprite}},
        }, spec.modules or {})),
        component "ParticleSystemRenderer" {sortingOrder = order},
    }
end

-- A flash, a ring that opens and sparks that fly out, in a colour, `size` times as large as a cell's.
local function flourish(name, color, size, options)
    options = options or {}
    local loop = options.loop or false
    local burst = loop and {rateOverTime = 0, bursts = {{count = 1, cycleCount = 0, repeatInterval = 0.8}}}
        or {rateOverTime = 0, bursts = {{count = 1}}}
    template("VFX/UI/" .. name, node(name) {
        component "VFXffect" {},
        component "UIParticle" {scale = 100},
        emitter("flash", 2, {
            sprite = "@Effect/burst", color = "#FFFFFF",
            main = {loop = loop, duration = 0.8, startLifetime = 0.35, startSize = {min = 1.6 * size, max = 2 * size},
                    startRotation = {min = 0, max = 360}},
            modules = {emission = burst},
        }),
        emitter("ring", 1, {
            sprite = "@Effect/ring", color = color,
            main = {loop = loop, duration = 0.8, startLifetime = 0.5, startSize = size},
            modules = {emission = burst, sizeOverLifetime = {enabled = true, size = {curve = {{0, 0.4}, {1, 2.6}}}}},
        }),
        emitter("sparks", 3, {
            sprite = "@Effect/spark", color = color,
            main = {loop = loop, duration = 0.8, startLifetime = {min = 0.4, max = 0.8},
                    startSpeed = {min = 3 * size, max = 6 * size}, startSize = {min = 0.2 * size, max = 0.4 * size}},
            modules = {
                emission = loop and {rateOverTime = 12} or {rateOverTime = 0, bursts = {{count = options.sparks or 16}}},
                shape = {enabled = true, shapeType = "Circle", radius = 0.2 * size},
                limitVelocityOverLifetime = {enabled = true, drag = 3},
            },
        }),
    })
end

-- Rewards and purchases.
flourish("coin_get_show", "#FFD040", 0.8, {sparks = 10})
flourish("item_get_show", "#FFE27A", 1.2)
flourish("equip_mix_success", "#7CFFB2", 3, {sparks = 28})
flourish("equip_mix_start", "#7CFFB2", 4, {sparks = 36})

-- The draws' awards: a flash as each comes out, a glow that stays round it, and more for a prize.
flourish("equip_get", "#FFE27A", 1.4)
flourish("equip_get_big", "#FFB347", 2.2, {sparks = 28})
flourish("equip_loop_star", "#FFF3B0", 0.9, {loop = true})
flourish("equip_loop_star_bigback", "#FF8A3D", 1.6, {loop = true})
flourish("equip_scene_big", "#FFD040", 5, {sparks = 40})
flourish("watchtv_start", "#7FD4FF", 2)
flourish("watchtv_success", "#FFD040", 3, {sparks = 28})
flourish("maintask_finish", "#FFB347", 2.2, {sparks = 24})

-- Growth: heroes, leaders, collections, pets and talents.
flourish("up1_leader_break", "#FF8A3D", 3, {sparks = 28})
flourish("up2_role_break", "#FF8A3D", 2.4, {sparks = 24})
flourish("up5_leader_lvup", "#8FE3FF", 2.4)
flourish("up6_role_lvup", "#8FE3FF", 2)
flourish("up8_leader_skillup", "#B9A0FF", 1.6)
flourish("up9_role_group", "#FFD866", 2)
flourish("up11_pets_skillactive", "#9CFF8A", 1.2)
flourish("up12_pets_active", "#9CFF8A", 1.8)
flourish("up14_pets_building", "#C9E8FF", 1.4, {loop = true})
flourish("collection_skillup", "#D9A6FF", 1)
flourish("collection_levelup", "#D9A6FF", 2.4)
flourish("collection_rankup", "#FFD040", 3.2, {sparks = 28})
flourish("dna_up_success", "#7CFFB2", 1.4)
flourish("up4_medal_break", "#FFB347", 3, {sparks = 28})
flourish("up14_equip_group", "#8FE3FF", 2)
flourish("up3_pets_break", "#FF8A3D", 2.4, {sparks = 24})
flourish("up7_pets_lvup", "#8FE3FF", 2)
flourish("up10_pets_skillup", "#B9A0FF", 1.6)
flourish("up13_pets_build", "#C9E8FF", 1.6, {sparks = 16})
flourish("equip_up_success", "#7CFFB2", 1.8)

-- The battle's box of skills.
flourish("skillbox_explode_1", "#7FD4FF", 3, {sparks = 20})
flourish("skillbox_explode_2", "#B9A0FF", 3.4, {sparks = 28})
flourish("skillbox_explode_3", "#FFD040", 3.8, {sparks = 36})
flourish("skillbar_start", "#FFFFFF", 1.6, {sparks = 10})
flourish("skillbar_chose", "#FFD040", 2, {sparks = 20})
flourish("skillbar_getit", "#7CFFB2", 1.6)
