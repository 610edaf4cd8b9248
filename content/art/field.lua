-- What a battle field shows besides its figures: missiles, pickups, the rings under elites and bosses, the marks of
-- monster skills, and the icons of the skills that the hero can learn. Sprites "@Battle/<name>" and "@Skill/<name>".

local figures = require "figures"
local paint = require "paint"
local theme = require "theme"

local picture, circle, radial, fade = paint.picture, paint.circle, paint.radial, paint.fade
local white, ink = theme.color.white, theme.color.ink

-- A glowing ball that flies to the right, with a tail.
local function bolt(tone, length)
    local light, middle = table.unpack(theme.tone[tone])
    length = length or 96
    return picture {
        size = {length, 48},
        paint.polygon {points = {{2, 24}, {length - 24, 10}, {length - 24, 38}}, blur = 5,
                       fill = paint.across(fade(middle, 0), middle)},
        circle(length - 24, 24, 22, {fill = radial({0.45, middle}, fade(middle, 0))}),
        circle(length - 24, 24, 11, {fill = radial({0.5, white}, light)}),
    }
end

local function ball(tone, side, spikes)
    local light, middle, dark = table.unpack(theme.tone[tone])
    local half = side / 2
    return picture {
        size = {side, side},
        spikes and paint.star(half, half, spikes, half - 1, half * 0.55, {fill = radial(light, dark)}) or nil,
        circle(half, half, half * 0.62, {fill = radial({0.3, white}, {0.6, light}, middle)}),
        circle(half, half, half * 0.62, {stroke = side / 24, fill = fade(dark, 0.8)}),
    }
end

-- A flat ring seen from above, to lie under a big monster.
local function ring(tone)
    local light, middle, dark = table.unpack(theme.tone[tone])
    return picture {
        size = {192, 96},
        paint.ellipse {box = {4, 4, 184, 88}, fill = radial({0.55, fade(middle, 0)}, {0.85, fade(light, 0.7)}, fade(dark, 0.9))},
        paint.ellipse {box = {4, 4, 184, 88}, stroke = 5, fill = fade(light, 0.9)},
    }
end

-- A pickup on the ground: an emoji with the game's outline, over a soft shadow.
local function pickup(emoji, side)
    side = side or 96
    return picture {
        size = {side, side},
        paint.ellipse {box = {side * 0.2, side * 0.72, side * 0.6, side * 0.22}, fill = "#00000050", blur = 4},
        paint.group {outline = {side / 30, ink}, paint.emoji {text = emoji, box = paint.inset({0, 0, side, side * 0.9}, side / 8)}},
    }
end

local function knife()
    return picture {
        size = {96, 32},
        paint.group {
            outline = {3, ink},
            paint.polygon {points = {{36, 8}, {92, 16}, {36, 24}}, fill = paint.down("#F4F6FF", "#A3A9BF")},
            paint.rect {box = {6, 10, 32, 12}, radius = 4, fill = paint.down("#C98A4A", "#7A4A24")},
        },
    }
end

local function blade()
    local points = {}
    for index = 0, 2 do
        local tip = paint.polar(48, 48, 46, index * 120)
        local side = paint.polar(48, 48, 16, index * 120 + 60)
        points[#points + 1] = tip
        points[#points + 1] = side
    end
    return picture {
        size = {96, 96},
        paint.group {outline = {3, ink}, paint.polygon {points = points, fill = radial(white, "#A3A9BF")}},
        circle(48, 48, 9, {fill = theme.tone.orange[2]}),
    }
end

local function beam()
    return picture {
        size = {128, 40},
        paint.rect {box = {0, 8, 128, 24}, radius = 12, blur = 6, fill = fade(theme.tone.yellow[1], 0.8)},
        paint.rect {box = {6, 15, 116, 10}, radius = 5, fill = white},
    }
end

-- A sign on the ground where something is about to happen.
local function warning()
    return picture {
        size = {256, 256},
        circle(128, 128, 124, {fill = radial({0.6, "#F2504B00"}, "#F2504BA0")}),
        circle(128, 128, 124, {stroke = 8, fill = "#FF9A8A"}),
        paint.text {text = "!", font = "truetype/noto/NotoSans-Bold.ttf", box = {88, 48, 80, 160}, fill = white},
    }
end

-- The mark on a held target: four ticks round a ring.
local function aim()
    local red = theme.tone.red
    local ticks = times(4, function(index)
        local a = paint.polar(48, 48, 44, index * 90)
        local b = paint.polar(48, 48, 30, index * 90)
        return paint.line {points = {a, b}, grow = 6, fill = red[2]}
    end)
    return picture {
        size = {96, 96},
        paint.group {outline = {3, ink}, circle(48, 48, 34, {stroke = 6, fill = red[1]}), ticks},
    }
end

-- The plane of the air strike, flying to the right.
local function plane()
    return picture {
        size = {192, 192},
        paint.ellipse {box = {40, 120, 120, 40}, fill = "#00000040", blur = 10},
        paint.group {outline = {4, ink}, paint.emoji {text = "✈️", box = {16, 16, 160, 160}, turn = 45}},
    }
end

atlas("Battle", {
    aim = aim(),
    plane = plane(),
    bolt = bolt("purple"),
    foxfire = bolt("orange", 80),
    storm = bolt("blue", 112),
    spirit = bolt("grey", 80),
    dragonfire = bolt("red", 112),
    knife = knife(),
    blade = blade(),
    beam = beam(),
    meteor = ball("orange", 96, 9),
    ember = ball("red", 40),
    fireball = ball("red", 64),
    icicle = ball("blue", 56, 6),
    rock = ball("grey", 72, 7),
    poison = picture {size = {192, 192}, circle(96, 96, 92, {fill = radial({0.4, "#4FC43C90"}, "#2A843300")})},
    howl = picture {size = {192, 192}, circle(96, 96, 92, {fill = radial({0.6, "#FFFFFF00"}, "#D9A2FFB0")})},
    ring_elite = ring("blue"),
    ring_boss = ring("red"),
    exp_small = pickup("💠", 64),
    exp_big = pickup("💎", 80),
    gold = pickup("🪙", 64),
    box = pickup("🎁"),
    heal = pickup("🍗"),
    bomb = pickup("💣"),
    magnet = pickup("🧲"),
    shield = pickup("🛡️"),
    warning = warning(),
})

-- Icons of the skills that the older ones lack.
atlas("Skill", figures.icons {
    bolt = "✨", knives = "🔪", blades = "🗡️", wolf = "🐺", beam = "🔆", dash = "💨", spirits = "👻", fox = "🦊",
    blizzard = "🌨️", magnet = "🧲",
})
