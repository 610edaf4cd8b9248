-- The sprites of the battle's windows, as "@BattleWindow/<name>": the boss bar in five colours, skill frames, badges,
-- card backs, stars and the off-screen arrow.

use "objects"

local figures = require "figures"
local paint = require "paint"
local skin = require "skin"
local theme = require "theme"

local picture, rect, circle, down, fade = paint.picture, paint.rect, paint.circle, paint.down, paint.fade
local color, tone = theme.color, theme.tone

local function all(border)
    return {border, border, border, border}
end

-- A square frame around a skill's icon.
local function frame(shade)
    local light, middle, dark = table.unpack(shade)
    return picture {
        size = {128, 128},
        border = all(40),
        rect {box = {2, 2, 124, 124}, radius = 28, fill = color.ink},
        rect {box = {7, 7, 114, 114}, radius = 24, fill = down(light, {0.5, middle}, dark)},
        rect {box = {16, 16, 96, 96}, radius = 16, fill = "#FFFFFF", blend = "erase"},
        rect {box = {15, 15, 98, 98}, radius = 17, stroke = 3, fill = color.ink},
    }
end

-- A label plate for the name of a skill's kind.
local function plate(shade)
    local light, middle, dark = table.unpack(shade)
    return picture {
        size = {160, 64},
        border = {30, 30, 30, 30},
        rect {box = {1, 1, 158, 62}, radius = 30, fill = color.ink},
        rect {box = {5, 5, 150, 54}, radius = 26, fill = dark},
        rect {box = {5, 5, 150, 46}, radius = 26, fill = down(light, {0.6, middle})},
    }
end

-- The back of an offered skill's card.
local function cardBack(top, bottom, rim)
    return picture {
        size = {192, 192},
        border = all(64),
        rect {box = {4, 8, 184, 180}, radius = 44, fill = fade(color.ink, 0.5), blur = 10},
        rect {box = {2, 2, 188, 184}, radius = 44, fill = color.ink},
        rect {box = {8, 8, 176, 172}, radius = 38, fill = down(rim[1], rim[2])},
        rect {box = {16, 16, 160, 156}, radius = 30, fill = down(top, bottom)},
    }
end

local function star(fill)
    return picture {size = {64, 64}, paint.group {outline = {3, color.ink}, paint.star(32, 34, 5, 26, 12, {grow = 3, fill = fill})}}
end

-- A round badge with a sign on it.
local function badge(shade, strokes)
    local light, middle = table.unpack(shade)
    local lines = map(strokes, function(points)
        return paint.line {points = points, grow = 7, fill = color.white}
    end)
    return picture {
        size = {72, 72},
        circle(36, 36, 34, {fill = color.ink}),
        circle(36, 36, 30, {fill = down(light, middle)}),
        paint.group {outline = {3, color.ink}, lines},
    }
end

-- A halo behind the picture of the role that brings a skill.
local function halo(tint)
    return picture {size = {256, 256}, circle(128, 128, 126, {fill = paint.radial(fade(tint, 0.9), {0.6, fade(tint, 0.35)}, fade(tint, 0))})}
end

-- The health bar's fill; long rather than stretchable, since a bar shows its value by cutting its picture.
local function bossFill(shade)
    return skin.barFill(shade)
end

local sprites = {
    -- The boss bar, one colour per level of the boss-rush box.
    battle_boss_1 = bossFill "red",
    battle_boss_2 = bossFill "orange",
    battle_boss_3 = bossFill "yellow",
    battle_boss_4 = bossFill "green",
    battle_boss_5 = bossFill "purple",

    -- A boss's mark on the time bar: coming, and now.
    battle_131 = figures.icon("💀", 64),
    battle_boss_tips = figures.icon("👹", 64),

    -- A battle item's slot: plain, and for players whose card lends the items.
    battle_154 = skin.roundButton "blue",
    battle_153 = skin.roundButton "yellow",

    -- Frames of a skill's icon: active, passive, super.
    battle_47 = frame(tone.blue),
    battle_50 = frame(tone.green),
    battle_46 = frame(tone.red),

    -- Kind plates: active, passive, top level.
    battle_20 = plate(tone.blue),
    battle_19 = plate(tone.green),
    battle_51 = plate(tone.red),

    -- Card backs: normal, evolved; the box prize's backs: active, passive.
    battle_17 = cardBack("#FFF6E0", "#EBD7AE", {"#F5C98A", "#9A5B2E"}),
    battle_59 = cardBack("#FFE9B0", "#FFB96B", {"#FF9A8A", "#A92B3E"}),
    battle_40 = cardBack("#E4F4FF", "#B8DBF5", {"#86DBFF", "#2560B8"}),
    battle_73 = cardBack("#EAFBDD", "#C3EBA8", {"#A5F06A", "#2A8433"}),

    -- State badges: level up (also an effect taken before), evolution, an effect not taken yet.
    battle_58 = badge(tone.green, {{{36, 52}, {36, 20}}, {{22, 33}, {36, 19}, {50, 33}}}),
    battle_56 = badge(tone.red, {{{24, 50}, {36, 20}, {48, 50}}, {{28, 40}, {44, 40}}}),
    battle_57 = badge(tone.yellow, {{{36, 20}, {36, 52}}, {{20, 36}, {52, 36}}}),

    -- Light behind the role's picture: normal, evolved.
    battle_63 = halo(tone.yellow[1]),
    battle_65 = halo(tone.red[1]),

    -- Stars of a skill's level: normal, evolved, and the place of one not reached yet.
    battle_30 = star(down(tone.yellow[1], tone.yellow[2])),
    battle_45 = star(down(tone.red[1], tone.red[2])),
    star_unlit = star(down(tone.grey[2], tone.grey[3])),

    killMonster = figures.icon("💀", 96),
    bullet = figures.icon("🔸", 64),

    -- Points outwards, to the right.
    arrow = picture {
        size = {96, 96},
        paint.group {outline = {4, color.ink}, paint.polygon {points = {{14, 22}, {86, 48}, {14, 74}, {30, 48}}, grow = 2, fill = down(tone.red[1], tone.red[2])}},
    },
    warning = picture {
        size = {256, 96},
        border = {60, 0, 60, 0},
        rect {box = {0, 8, 256, 80}, radius = 40, fill = fade(tone.red[3], 0.85)},
        rect {box = {0, 8, 256, 80}, radius = 40, stroke = 5, fill = tone.red[1]},
    },
}

-- A weapon's frame per tier of quality.
for tier, name in ipairs(theme.quality) do
    sprites["weapon_" .. tier .. "0"] = frame(tone[name])
end

atlas("BattleWindow", sprites)

-- The pause screen's first counter, which the battle never fills.
atlas("Item", {item_103 = figures.icon("🔹", 128)})

-- What the narrowed sight is drawn on: its shader makes the dark, so the picture is plain white.
texture("UI/Texture/view_mask.png", picture {size = {8, 8}, rect {box = {0, 0, 8, 8}, fill = color.white}})
asset("UI/Materials/ViewMask.mat", data "Material" {shader = "Assets/Shaders/UI/ViewMask.shader", floats = {_ViewRadius = 1}})
