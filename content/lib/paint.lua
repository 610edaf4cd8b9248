-- Pictures, as stacks of layers. Places are pixels from the top left corner, and a box is {left, top, width, height}.
--
-- Every layer takes `blend` ("over", "add", "inside", "erase") and `opacity`. Shapes take `fill` (a colour or a
-- gradient), `grow`, `stroke` and `blur`.

local paint = {}

local function layer(kind)
    return function(spec)
        return located(merge(spec, {kind = kind}))
    end
end

-- picture {size = {w, h}, border = {left, bottom, right, top}, pivot = {x, y}, pixelsPerUnit = 100, layers...}
-- A picture that is a texture by itself may also say `repeats = true`. A frame of a `sheet` that says `trimmed = true`
-- keeps only the part of it that shows anything, and only sprite renderers and sheets draw it.
function paint.picture(spec)
    return located(merge(spec))
end

paint.rect = layer "rect" -- box, radius
paint.ellipse = layer "ellipse" -- box
paint.polygon = layer "polygon" -- points
paint.line = layer "line" -- points, grow
paint.noise = layer "noise" -- cell, seed, fill: blotches that tile
paint.emoji = layer "emoji" -- text, box, turn, flip, standing: on the box's floor, not in its middle
paint.text = layer "text" -- text, font, box, fill: as large as the box allows

-- Paints its layers apart, then applies in this order: hue and saturation, tint, outline = {width, colour},
-- shadow = {x, y, blur, colour}, blur, and scale and turn about `pivot`, and move.
paint.group = layer "group"

-- Gradients span the box of the layer they fill. A stop is a colour, or {position, colour}.
local function gradient(kind)
    return function(...)
        return {gradient = kind, ...}
    end
end

paint.down = gradient "down"
paint.across = gradient "across"
paint.radial = gradient "radial"

-- The colour with another alpha, from 0 to 1.
function paint.fade(color, alpha)
    return color:sub(1, 7) .. ("%02X"):format(math.floor(alpha * 255 + 0.5))
end

function paint.inset(box, x, y)
    y = y or x
    return {box[1] + x, box[2] + y, box[3] - 2 * x, box[4] - 2 * y}
end

function paint.around(x, y, radius)
    return {x - radius, y - radius, 2 * radius, 2 * radius}
end

function paint.circle(x, y, radius, spec)
    return paint.ellipse(merge({box = paint.around(x, y, radius)}, spec))
end

-- The point at a distance from (x, y), in a direction counted clockwise from straight up.
function paint.polar(x, y, distance, degrees)
    return {x + distance * math.sin(math.rad(degrees)), y - distance * math.cos(math.rad(degrees))}
end

function paint.star(x, y, tips, outer, inner, spec)
    local points = {}
    for index = 0, 2 * tips - 1 do
        points[index + 1] = paint.polar(x, y, index % 2 == 0 and outer or inner, index * 180 / tips)
    end
    return paint.polygon(merge({points = points}, spec))
end

return paint
