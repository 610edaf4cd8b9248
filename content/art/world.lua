-- Ground tiles, which repeat without a seam, and the things that stand on them.

local figures = require "figures"
local paint = require "paint"

local SIDE = 256

-- Places details at random, clear of the edges.
local function scatter(count, detail)
    return times(count, function()
        return detail(math.random(12, SIDE - 12), math.random(14, SIDE - 10))
    end)
end

local function tufts(count, color)
    return scatter(count, function(x, y)
        return paint.line {points = {{x - 6, y - 7}, {x - 2, y}, {x, y - 10}, {x + 2, y}, {x + 6, y - 6}}, grow = 1.3, fill = color}
    end)
end

local function flowers(count, color)
    return scatter(count, function(x, y)
        return {paint.star(x, y, 5, 4, 1, {grow = 1.8, fill = color}), paint.circle(x, y, 2, {fill = "#FFC83A"})}
    end)
end

local function pebbles(count, light, dark)
    return scatter(count, function(x, y)
        local width = math.random(7, 15)
        return paint.ellipse {box = {x - width / 2, y - 4, width, width * 0.65}, fill = paint.down(light, dark)}
    end)
end

local function ground(base, light, dark, details)
    return paint.picture {
        size = {SIDE, SIDE},
        paint.rect {box = {0, 0, SIDE, SIDE}, fill = base},
        paint.noise {cell = 64, seed = 1, fill = light, opacity = 0.5},
        paint.noise {cell = 32, seed = 2, fill = dark, opacity = 0.25},
        details,
    }
end

local function flagstones(light, dark)
    return times(16, function(index)
        local box = paint.inset({(index - 1) % 4 * 64, math.floor((index - 1) / 4) * 64, 64, 64}, 2.5)
        return paint.rect {box = box, radius = 8, fill = paint.down(light, dark), opacity = 0.5 + math.random() * 0.4}
    end)
end

atlas("Ground", {
    meadow = ground("#74BF52", "#8FD262", "#57A548", {tufts(12, "#569F44"), tufts(6, "#A2DE73"), flowers(2, "#FFFFFF")}),
    moor = ground("#5C9668", "#6FA874", "#4A7A66", {tufts(12, "#457655"), flowers(4, "#D7A6F5")}),
    sand = ground("#E8C67E", "#F3D998", "#D4A962", pebbles(9, "#D9B574", "#B98E52")),
    snow = ground("#DCEBF7", "#FFFFFF", "#B9D2EC", pebbles(6, "#FFFFFF", "#B3CBE6")),
    dungeon = ground("#3F3A56", "#4A4466", "#332E48", flagstones("#7A7398", "#5D567C")),
    ash = ground("#55404A", "#684C50", "#3E2E3C", {pebbles(8, "#75606A", "#3A2C38"), pebbles(3, "#FFC25A", "#F2582E")}),
})

atlas("Scenery", figures.icons({
    oak = "🌳", pine = "🌲", palm = "🌴", cactus = "🌵", rock = "🪨", log = "🪵", herb = "🌿", tulip = "🌷",
    bone = "🦴", tombstone = "🪦", tent = "⛺", hut = "🛖", crate = "📦", urn = "🏺",
}, 144))

texture("Default/Texture/monster_shadow.png", paint.picture {
    size = {64, 64},
    paint.ellipse {box = {6, 6, 52, 52}, fill = "#00000060", blur = 10},
})
