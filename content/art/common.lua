-- The sprites that every window shares, as "@Common/<name>".

local figures = require "figures"
local paint = require "paint"
local skin = require "skin"
local theme = require "theme"

local picture, circle, down, fade = paint.picture, paint.circle, paint.down, paint.fade
local color, tone = theme.color, theme.tone

local function star(fill)
    local shape = paint.star(48, 51, 5, 36, 18, {grow = 5, fill = fill})
    return picture {size = {96, 96}, paint.group {outline = {4, color.ink}, shape}}
end

local function rays()
    local beams = times(12, function(index)
        local points = {{128, 128}, paint.polar(128, 128, 180, index * 30), paint.polar(128, 128, 180, index * 30 + 14)}
        return paint.polygon {points = points, fill = color.white, blur = 2}
    end)
    local falloff = paint.rect {box = {0, 0, 256, 256}, fill = paint.radial("#FFFFFF20", color.white), blend = "erase"}
    return picture {size = {256, 256}, beams, falloff}
end

local sprites = {
    white = picture {size = {8, 8}, paint.rect {box = {0, 0, 8, 8}, fill = color.white}},
    rounded = skin.rounded(24),
    disc = picture {size = {128, 128}, circle(64, 64, 63, {fill = color.white})},
    glow = picture {size = {128, 128}, circle(64, 64, 64, {fill = paint.radial(color.white, "#FFFFFF00")})},
    rays = rays(),

    panel = skin.panel({"#F5C98A", "#D9964E", "#9A5B2E"}, color.paper),
    panel_dark = skin.panel({"#A792EE", "#7660C4", "#2F2352"}, color.night),
    well = skin.well(color.parchment, "#CDB283"),
    well_dark = skin.well("#281C48", "#1A1132"),
    card = skin.card("#FFFDF6", "#D8BC8A"),
    card_dark = skin.card(color.dusk, color.ink),
    bar_track = skin.barTrack(),

    select = picture {
        size = {112, 112},
        border = {48, 48, 48, 48},
        paint.rect {box = {5, 5, 102, 102}, radius = 36, stroke = 12, blur = 8, fill = color.gold},
        paint.rect {box = {7, 7, 98, 98}, radius = 34, stroke = 6, fill = color.white},
    },
    badge = picture {
        size = {48, 48},
        circle(24, 24, 23, {fill = color.ink}),
        circle(24, 24, 20, {fill = color.white}),
        circle(24, 24, 16, {fill = down(tone.red[1], {0.5, tone.red[2]})}),
    },
    stick_base = picture {
        size = {256, 256},
        circle(128, 128, 124, {fill = paint.radial(fade(color.ink, 0.15), fade(color.ink, 0.45))}),
        circle(128, 128, 124, {stroke = 6, fill = "#FFFFFFA0"}),
    },

    star = star(down(tone.yellow[1], tone.yellow[2])),
    star_empty = star(color.night),
    close = skin.sign({{18, 18}, {46, 46}}, {{46, 18}, {18, 46}}),
    check = skin.sign({{13, 34}, {27, 47}, {51, 18}}),
    plus = skin.sign({{32, 14}, {32, 50}}, {{14, 32}, {50, 32}}),
    minus = skin.sign({{14, 32}, {50, 32}}),
    pause = skin.sign({{21, 15}, {21, 49}}, {{43, 15}, {43, 49}}),
    arrow_left = skin.sign({{40, 13}, {21, 32}, {40, 51}}),
    arrow_right = skin.sign({{24, 13}, {43, 32}, {24, 51}}),
    arrow_up = skin.sign({{13, 40}, {32, 21}, {51, 40}}),
    arrow_down = skin.sign({{13, 24}, {32, 43}, {51, 24}}),

    -- The tutorial's pointer, its tip at the top left, and the ring it taps.
    pointer = picture {
        size = {128, 128},
        paint.group {
            outline = {6, color.ink},
            paint.polygon {points = {{14, 14}, {108, 52}, {72, 66}, {104, 98}, {86, 116}, {54, 84}, {40, 120}}, fill = color.white},
        },
    },
    ring = picture {size = {128, 128}, circle(64, 64, 58, {stroke = 8, fill = color.white})},

    -- A reward box on a bar of points, before and after it is claimed.
    box_close = figures.icon("🎁"),
    box_open = figures.icon("📦"),
}

for name in pairs(tone) do
    sprites["button_" .. name] = skin.button(name)
    sprites["round_" .. name] = skin.roundButton(name)
    sprites["ribbon_" .. name] = skin.ribbon(name)
    sprites["bar_" .. name] = skin.barFill(name)
end

-- A quality is two digits: the tier, and 1 when the item has extra stars.
for tier, name in ipairs(theme.quality) do
    local plain = skin.cell(name)
    local rim = paint.rect {box = {6, 6, 132, 132}, radius = 25, stroke = 6, fill = down(color.white, color.gold)}
    sprites["ItemQuality_" .. tier .. "0"] = plain
    sprites["ItemQuality_" .. tier .. "1"] = merge(plain, {rim})
end
-- A cell that shows nothing, and the frame of an item without a quality.
sprites.ItemQuality_1 = skin.cell(theme.quality[1])
sprites.ItemQuality_0 = sprites.ItemQuality_1

atlas("Common", sprites)
