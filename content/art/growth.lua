-- The frames of the growth pages: a leader's skills, active and passive, and a pet's quality frames and tags.

local figures = require "figures"
local paint = require "paint"
local skin = require "skin"
local theme = require "theme"

local icons = figures.icons

-- A rune of an effect's quality, for the small marks of the effects that a pet holds: a cut gem of its tone on a dark
-- stone.
local function rune(tone)
    local light, middle, dark = table.unpack(theme.tone[tone])
    local ink = theme.color.ink
    return paint.picture {
        size = {64, 64},
        paint.circle(32, 32, 31, {fill = ink}),
        paint.circle(32, 32, 27, {fill = paint.radial(paint.fade(middle, 0.45), paint.fade(dark, 0.25))}),
        paint.group {
            outline = {3, ink},
            paint.polygon {points = {{32, 7}, {53, 32}, {32, 57}, {11, 32}}, fill = paint.down(light, middle, dark)},
        },
        paint.polygon {points = {{32, 13}, {45, 30}, {32, 30}, {19, 30}}, fill = "#FFFFFF66"},
    }
end

atlas("Partner", {
    masterskill1_bg = skin.roundButton("yellow"),
    masterskill2_bg = skin.roundButton("blue"),
})

-- A pet's quality runs from 10 to 50; the big frame sits behind its picture, and the rune marks an effect that a pet
-- holds.
local frames = {}
for quality, tone in pairs({[10] = "green", [20] = "blue", [30] = "purple", [40] = "yellow", [50] = "red"}) do
    frames["effect_" .. quality] = skin.cell(tone)
    frames["effectmini_" .. quality] = rune(tone)
end
atlas("Pet", merge(frames, icons {pet_tag_1 = "🗡️", pet_tag_2 = "🛡️", pet_tag_3 = "💖", pet_tag_4 = "⚡", pet_tag_5 = "🍀"}))
