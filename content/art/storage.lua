-- The storage window's marks: each equipment position's sign, as "@StorageWindow/Property<position>", the hand that
-- holds a weapon on the hero shown there, and the disc behind a piece's sign in the colour of its tier of quality.

local icons = require("figures").icons
local paint = require "paint"
local theme = require "theme"

atlas("StorageWindow", icons {
    Property1 = "⚔️", Property2 = "🪖", Property3 = "🧥", Property4 = "🥾", Property5 = "💍", Property6 = "📿",
    Property7 = "🔮", Property8 = "👑", hand = "✋",
})

local discs = {}
for tier, tone in ipairs(theme.quality) do
    discs["eqback" .. tier] = paint.picture {
        size = {64, 64},
        paint.circle(32, 32, 31, {fill = theme.color.ink}),
        paint.circle(32, 32, 27, {fill = theme.tone[tone][3]}),
    }
end
atlas("Common", discs)

-- The frames of the merge window's pieces, as "@StorageWindow/equip_qual_<tier * 10>".
local skin = require "skin"
local frames = {}
for tier, tone in ipairs(theme.quality) do
    frames["equip_qual_" .. tier * 10] = skin.cell(tone)
end
atlas("StorageWindow", frames)

-- The mark of battle power, beside its gains.
atlas("Common", icons {fighting = "💪"})

-- Portrait frames, as "@Head/frame_<n>": a ring in the colour of its quality around a hole for the portrait.
local frames = {}
for index, tone in ipairs {"yellow", "blue", "purple"} do
    local shade = theme.tone[tone]
    frames["frame_" .. index] = paint.picture {
        size = {200, 200},
        paint.circle(100, 100, 96, {stroke = 14, fill = theme.color.ink}),
        paint.circle(100, 100, 94, {stroke = 10, fill = paint.down(shade[1], shade[3])}),
    }
end
atlas("Head", frames)
