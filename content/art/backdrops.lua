-- Pictures that fill the screen, and the logo. Those under "Default/" are built in, and show before any bundle is open.

local figures = require "figures"
local paint = require "paint"
local skin = require "skin"
local theme = require "theme"

local circle, down, radial, fade = paint.circle, paint.down, paint.radial, paint.fade

-- Half the size of the canvas: it is all soft shapes.
local WIDTH, HEIGHT = 540, 1170

local function hills(level, swell, phase, fill)
    local points = times(28, function(index)
        local x = (index - 1) * WIDTH / 27
        return {x, level + swell * (math.sin(x / 110 + phase) + 0.4 * math.sin(x / 47 + 2 * phase))}
    end)
    return paint.polygon {points = merge(points, {{WIDTH, HEIGHT}, {0, HEIGHT}}), grow = 1, fill = fill}
end

local function cloud(x, y, size)
    return paint.group {
        opacity = 0.55,
        paint.rect {box = {x - size, y, 2 * size, size * 0.4}, radius = size, fill = "#FFE3E8"},
        circle(x - size * 0.35, y + size * 0.05, size * 0.32, {fill = "#FFE3E8"}),
        circle(x + size * 0.15, y - size * 0.05, size * 0.43, {fill = "#FFE3E8"}),
    }
end

-- Things that stand at the same distance, {emoji, x, ground, size}, under the same haze.
local function standing(haze, things)
    return paint.group {tint = haze, map(things, function(thing)
        local emoji, x, ground, size = table.unpack(thing)
        return paint.emoji {text = emoji, box = {x - size / 2, ground - size, size, size}}
    end)}
end

local function actor(look, x, ground, side, turn)
    return {
        paint.ellipse {box = {x - side * 0.3, ground - side * 0.07, side * 0.6, side * 0.14}, fill = "#1E504870", blur = 6},
        paint.group {move = {x - side / 2, ground - side * 0.93}, figures.posed(look, side, {turn = turn})},
    }
end

local function twinkles(count, top, bottom, color)
    return times(count, function()
        local x, y, size = math.random(WIDTH), math.random(top, bottom), 2 + 4 * math.random()
        return {
            circle(x, y, size * 2, {fill = radial(fade(color, 0.4), fade(color, 0))}),
            paint.star(x, y, 4, size, size / 3.5, {fill = color}),
        }
    end)
end

texture("Default/UI/Texture/title.png", paint.picture {
    size = {WIDTH, HEIGHT},
    paint.rect {box = {0, 0, WIDTH, 760}, fill = down("#241A5C", {0.4, "#6148B8"}, {0.68, "#F08AA0"}, {0.88, "#FFD98A"})},
    twinkles(36, 10, 340, "#FFFFFF"),
    circle(190, 620, 260, {fill = radial("#FFF2B0D0", {0.4, "#FFD98A60"}, "#FFD98A00")}),
    circle(190, 620, 62, {fill = "#FFFBE0", blur = 5}),
    cloud(440, 440, 80),
    cloud(70, 490, 62),
    hills(660, 24, 0.4, down("#B183CB", {0.25, "#E5A5B8"})),
    standing("#6B4FA8B0", {{"🏰", 400, 716, 150}}),
    hills(720, 18, 1.2, down("#6F62B5", {0.25, "#8F86C2"})),
    standing("#3D5C94B0", {{"🌲", 36, 800, 90}, {"🌲", 92, 790, 66}, {"🌲", 470, 812, 80}, {"🌲", 520, 810, 104}}),
    hills(790, 14, 3.6, down("#4F9E86", {0.3, "#3B7A7C"})),
    hills(880, 16, 5.6, down("#7CC95E", {0.45, "#3F9455"}, "#23604E")),
    actor({"👻"}, 78, 880, 84, -8),
    actor({"🦇"}, 436, 850, 84, 12),
    actor({"🧙🏼", boots = "#8A5A3C"}, 276, 955, 210),
    actor({"🦊", boots = "#5A3A2E"}, 150, 975, 96, -6),
    actor({"🍄"}, 430, 965, 80, 5),
    twinkles(14, 990, 1150, "#FFF3A0"),
})

texture("Default/UI/Texture/logo.png", paint.picture {
    size = {900, 280},
    paint.group {
        outline = {9, theme.color.ink},
        shadow = {0, 10, 9, fade(theme.color.ink, 0.7)},
        map({{10, "#C9631A"}, {5, "#C9631A"}, {0, down("#FFFBD8", {0.4, "#FFE066"}, {0.8, "#FFA526"})}}, function(face)
            local font = "truetype/noto/NotoSerif-Bold.ttf"
            return paint.text {text = "Brightmoor", font = font, box = {30, 50 + face[1], 840, 180}, fill = face[2]}
        end),
    },
    paint.star(236, 62, 4, 44, 8, {fill = theme.color.white}),
    paint.star(836, 112, 4, 26, 5, {fill = theme.color.white}),
})

sheet("Default/UI/Texture/loading.png", {track = skin.barTrack(), fill = skin.barFill("yellow")})

-- Behind the windows that fill the screen.
texture("UI/Texture/page.png", paint.picture {
    size = {WIDTH, HEIGHT},
    paint.rect {box = {0, 0, WIDTH, HEIGHT}, fill = down(theme.color.dusk, {0.5, theme.color.night}, theme.color.ink)},
    circle(WIDTH / 2, 90, 380, {fill = radial("#B79CFF60", "#B79CFF00")}),
    paint.group {opacity = 0.45, twinkles(40, 10, HEIGHT, "#D9CCFF")},
})

-- Behind the lobby: the meadow at the edge of the moor, by day.
texture("UI/Texture/lobby.png", paint.picture {
    size = {WIDTH, HEIGHT},
    paint.rect {box = {0, 0, WIDTH, HEIGHT}, fill = down("#5FB4F0", {0.35, "#A8DDF5"}, {0.5, "#E4F4E0"})},
    circle(420, 150, 200, {fill = radial("#FFF6C0C0", "#FFF6C000")}),
    circle(420, 150, 50, {fill = "#FFFBE0", blur = 4}),
    -- Clear of the counters under the player's panel, under which a cloud's foot read as an empty pill.
    cloud(300, 105, 50),
    cloud(360, 320, 56),
    hills(560, 30, 0.9, down("#8FD07A", {0.3, "#6DB862"})),
    standing("#2F7A5A90", {{"🌳", 60, 600, 110}, {"🌲", 150, 590, 84}, {"🌳", 470, 610, 120}}),
    hills(660, 22, 2.4, down("#78C25E", {0.4, "#4E9E4C"})),
    hills(800, 18, 4.1, down("#5DAA4E", {0.5, "#3C8444"}, "#2A6640")),
    -- The foot of the meadow is left bare in the middle, where the cost of a battle hangs under the start button, and
    -- beside the left bar, whose labels reach down to the tulip's place once it is unfolded.
    standing("#00000000", {{"🌷", 40, 1075, 40}, {"🌿", 440, 960, 52}, {"🍄", 100, 1080, 40}}),
})
