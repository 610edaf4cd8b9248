-- The shapes that the interface is built of. Those with a border stretch to any size.

local paint = require "paint"
local theme = require "theme"

local picture, rect, inset, down, fade = paint.picture, paint.rect, paint.inset, paint.down, paint.fade
local color = theme.color

local skin = {}

local function all(border)
    return {border, border, border, border}
end

-- A white shape, for an image to tint.
function skin.rounded(radius)
    local side = 2 * radius + 4
    return picture {
        size = {side, side},
        border = all(radius + 1),
        rect {box = {0, 0, side, side}, radius = radius, fill = color.white},
    }
end

-- A glossy slab that stands on a darker lip.
function skin.button(tone)
    local light, middle, dark = table.unpack(theme.tone[tone])
    return picture {
        size = {128, 124},
        border = {52, 44, 52, 44},
        rect {box = {3, 10, 122, 111}, radius = 34, fill = fade(color.ink, 0.3), blur = 5},
        rect {box = {1, 1, 126, 115}, radius = 34, fill = color.ink},
        rect {box = {6, 6, 116, 105}, radius = 29, fill = dark},
        rect {box = {6, 6, 116, 94}, radius = 29, fill = down(light, {0.55, middle})},
        rect {box = {6, 6, 116, 94}, radius = 29, stroke = 3, fill = down("#FFFFFFC0", {0.5, "#FFFFFF10"})},
        paint.line {points = {{22, 28}, {27, 21}, {36, 18}}, grow = 4, fill = "#FFFFFFD8"},
    }
end

function skin.roundButton(tone)
    local light, middle, dark = table.unpack(theme.tone[tone])
    return picture {
        size = {112, 112},
        paint.circle(56, 59, 51, {fill = fade(color.ink, 0.3), blur = 4}),
        paint.circle(56, 54, 52, {fill = color.ink}),
        paint.circle(56, 54, 47, {fill = dark}),
        paint.ellipse {box = {10, 7, 92, 86}, fill = down(light, {0.6, middle})},
        paint.ellipse {box = {10, 7, 92, 86}, stroke = 3, fill = down("#FFFFFFC0", {0.5, "#FFFFFF00"})},
    }
end

-- A face inside a rim.
function skin.panel(rim, face)
    local box = {6, 4, 180, 176}
    return picture {
        size = {192, 192},
        border = all(72),
        rect {box = {8, 14, 176, 172}, radius = 48, fill = fade(color.ink, 0.45), blur = 12},
        rect {box = box, radius = 48, fill = color.ink},
        rect {box = inset(box, 5), radius = 43, fill = down(rim[1], {0.3, rim[2]}, {0.7, rim[2]}, rim[3])},
        rect {box = inset(box, 16), radius = 33, fill = rim[3]},
        rect {box = inset(box, 19), radius = 30, fill = face},
    }
end

-- A hollow, for lists and fields to lie in.
function skin.well(fill, shade)
    local box = {0, 0, 72, 72}
    return picture {
        size = {72, 72},
        border = all(32),
        rect {box = box, radius = 24, fill = shade},
        rect {box = {0, 6, 72, 72}, radius = 24, fill = fill, blur = 4, blend = "inside"},
    }
end

-- A raised row of a list.
function skin.card(fill, edge)
    return picture {
        size = {80, 80},
        border = all(36),
        rect {box = {0, 0, 80, 80}, radius = 26, fill = edge},
        rect {box = {3, 3, 74, 69}, radius = 23, fill = fill},
    }
end

-- A banner with folded tails, for titles.
function skin.ribbon(tone)
    local light, middle, dark = table.unpack(theme.tone[tone])
    local function tail(outer, inner, notch)
        local points = {{outer, 38}, {inner, 38}, {inner, 124}, {outer, 124}, {notch, 81}}
        return paint.polygon {points = points, grow = 3, fill = down(middle, dark)}
    end
    return picture {
        size = {320, 136},
        border = {140, 0, 140, 0},
        paint.group {outline = {5, color.ink}, tail(10, 110, 38), tail(310, 210, 282)},
        rect {box = {62, 2, 196, 112}, radius = 26, fill = color.ink},
        rect {box = {67, 7, 186, 102}, radius = 21, fill = dark},
        rect {box = {67, 7, 186, 93}, radius = 21, fill = down(light, {0.55, middle})},
        rect {box = {67, 7, 186, 93}, radius = 21, stroke = 3, fill = down("#FFFFFFB0", {0.5, "#FFFFFF00"})},
    }
end

function skin.barTrack()
    return picture {
        size = {64, 48},
        border = {26, 22, 26, 22},
        rect {box = {0, 0, 64, 48}, radius = 22, fill = color.ink},
        rect {box = {5, 5, 54, 38}, radius = 17, fill = down("#1C1230", color.night)},
    }
end

-- Long rather than stretchable, since a bar shows its value by cutting its picture.
function skin.barFill(tone)
    local light, middle, dark = table.unpack(theme.tone[tone])
    return picture {
        size = {480, 38},
        border = {20, 0, 20, 0},
        rect {box = {0, 0, 480, 38}, radius = 17, fill = down(light, {0.45, middle}, {0.8, middle}, dark)},
        rect {box = {12, 6, 456, 8}, radius = 4, fill = "#FFFFFF70"},
    }
end

-- The tile behind an item's icon.
function skin.cell(tone)
    local light, middle, dark = table.unpack(theme.tone[tone])
    local box = {1, 1, 142, 142}
    return picture {
        size = {144, 144},
        border = all(40),
        rect {box = box, radius = 30, fill = color.ink},
        rect {box = inset(box, 5), radius = 25, fill = down(light, middle)},
        rect {box = inset(box, 11), radius = 20, fill = down(dark, middle)},
        paint.circle(72, 76, 56, {fill = paint.radial(fade(light, 0.85), fade(light, 0))}),
    }
end

-- A white sign of thick strokes, each a list of points on a square of 64.
function skin.sign(...)
    local strokes = map({...}, function(points)
        return paint.line {points = points, grow = 5.5, fill = color.white}
    end)
    return picture {size = {64, 64}, paint.group {outline = {3.5, color.ink}, strokes}}
end

return skin
