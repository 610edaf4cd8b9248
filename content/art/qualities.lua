-- The growth windows' own marks: a badge for each tier of quality, the icons of attack and health beside a
-- property, and the frames of collections by their two-digit quality.

local icons = require("figures").icons
local skin = require "skin"
local theme = require "theme"

local badges = {}
for tier, tone in ipairs(theme.quality) do
    badges["quality_" .. (tier - 1)] = skin.cell(tone)
end
atlas("Setting", badges)

atlas("Common", icons {ATK = "⚔️", HP = "❤️"})

local frames = {}
for tier, tone in ipairs(theme.quality) do
    frames["collection_" .. tier .. "0"] = skin.cell(tone)
end
atlas("Collection", frames)

-- Beside a passive of a piece of equipment: the badge of the tier that opened it, or a lock that names the tier.
local passives = {}
for tier, tone in ipairs(theme.quality) do
    passives["equip_qual_" .. tier] = skin.cell(tone)
end
atlas("Common", passives)
local locks = {}
for tier = 1, #theme.quality do
    locks["lock" .. tier] = "🔒"
end
atlas("Common", icons(locks))

-- The marks of a medal task: done and waiting to be claimed, or claimed or under way.
atlas("Medal", icons {task2 = "🎁", task3 = "📜"})
