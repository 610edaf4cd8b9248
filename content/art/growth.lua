-- The frames of the growth pages: a leader's skills, active and passive, and a pet's quality frames and tags.

local figures = require "figures"
local skin = require "skin"

local icons = figures.icons

atlas("Partner", {
    masterskill1_bg = skin.roundButton("yellow"),
    masterskill2_bg = skin.roundButton("blue"),
})

-- A pet's quality runs from 10 to 50; the big frame sits behind its picture, the small one behind an effect's.
local frames = {}
for quality, tone in pairs({[10] = "green", [20] = "blue", [30] = "purple", [40] = "yellow", [50] = "red"}) do
    frames["effect_" .. quality] = skin.cell(tone)
    frames["effectmini_" .. quality] = skin.cell(tone)
end
atlas("Pet", merge(frames, icons {pet_tag_1 = "🗡️", pet_tag_2 = "🛡️", pet_tag_3 = "💖", pet_tag_4 = "⚡", pet_tag_5 = "🍀"}))
