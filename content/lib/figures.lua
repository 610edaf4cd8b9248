-- Icons and animated figures, made from emoji.

local paint = require "paint"
local theme = require "theme"

local figures = {}

-- The emoji with the game's dark outline. A look is {emoji, hue = degrees, saturation = factor, flip = true,
-- turn = degrees, boots = colour}, or just the emoji. Boots give a head or a bust something to walk on.
local function outlined(look, box, outline, standing)
    look = type(look) == "string" and {look} or look
    return paint.group {
        hue = look.hue,
        saturation = look.saturation,
        outline = {outline, theme.color.ink},
        paint.emoji {text = look[1], box = box, flip = look.flip, turn = look.turn, standing = standing},
    }
end

function figures.icon(look, side)
    side = side or 128
    return paint.picture {size = {side, side}, outlined(look, paint.inset({0, 0, side, side}, side / 14), side / 36)}
end

-- A picture for each of a table of looks, under the same names.
function figures.icons(looks, side)
    local pictures = {}
    for name, look in pairs(looks) do
        pictures[name] = figures.icon(look, side)
    end
    return pictures
end

-- Each animation gives the pose at a time from 0 up to 1. `lift` is a share of the figure's height.
figures.animations = {
    idle = {frames = 4, pose = function(time)
        local breath = math.sin(time * 2 * math.pi) * 0.03
        return {scale = {1 - breath, 1 + breath}}
    end},
    walk = {frames = 8, pose = function(time)
        local sway = math.sin(time * 2 * math.pi)
        local stretch = (math.abs(sway) - 0.5) * 0.12
        return {scale = {1 - stretch, 1 + stretch}, turn = sway * 6, lift = math.abs(sway) * 0.06, stride = sway}
    end},
    hit = {frames = 2, pose = function(time)
        return {scale = {1.12 - time * 0.14, 0.88 + time * 0.14}, tint = paint.fade(theme.color.white, 0.9 - time)}
    end},
    death = {frames = 6, pose = function(time)
        return {
            scale = {1 + time * 0.25, 1 - time * 0.85},
            tint = paint.fade(theme.color.white, 0.3 + time * 0.6),
            opacity = 1 - time * time,
        }
    end},
}

local function boots(color, ground, side, stride)
    return paint.group {
        outline = {side / 44, theme.color.ink},
        map({-1, 1}, function(foot)
            local x = ground[1] + side * foot * (0.14 - 0.04 * stride * foot)
            local top = ground[2] - side * (0.17 + 0.05 * math.max(stride * foot, 0))
            return paint.rect {box = {x - side * 0.08, top, side * 0.17, side * 0.17}, radius = side * 0.06, fill = color}
        end),
    }
end

-- The figure in a pose, as a layer of a square picture.
function figures.posed(look, side, pose)
    local ground = {side / 2, side * 0.93}
    local legs = look.boots and side * 0.09 or 0
    local body = side * 0.76 - legs
    return paint.group {
        pivot = ground,
        scale = pose.scale,
        turn = pose.turn,
        move = {0, -(pose.lift or 0) * side},
        tint = pose.tint,
        opacity = pose.opacity,
        look.boots and boots(look.boots, ground, side, pose.stride or 0),
        outlined(look, {ground[1] - body / 2, ground[2] - legs - body, body, body}, side / 44, true),
    }
end

-- The lids over a figure's closed eyes, in the place of its standing pose. `look.eyes` = {at = {{x, y}, ...}, size, skin}
-- gives their middles and their width as shares of the emoji's box.
local function eyelids(look, side)
    local ground = {side / 2, side * 0.93}
    local legs = look.boots and side * 0.09 or 0
    local body = side * 0.76 - legs
    local left, top = ground[1] - body / 2, ground[2] - legs - body
    local width = body * look.eyes.size
    return map(look.eyes.at, function(eye)
        local x, y = left + eye[1] * body, top + eye[2] * body
        return paint.group {
            paint.ellipse {box = {x - width / 2, y - width * 0.35, width, width * 0.7}, fill = look.eyes.skin},
            paint.line {points = {{x - width * 0.45, y + width * 0.1}, {x, y + width * 0.25}, {x + width * 0.45, y + width * 0.1}},
                        grow = side / 90, fill = theme.color.ink},
        }
    end)
end

-- Declares the sheet "Figures/<name>.png", with the sprites idle_1..., walk_1..., hit_1... and death_1..., and
-- "eyelids" for a look that says where its eyes are. The look may give the `side` of a frame in pixels. The sheet keeps
-- only the part of each frame that shows anything.
function figures.declare(name, look)
    local side, frames = look.side or 128, {}
    for animation, motion in pairs(figures.animations) do
        for index = 1, motion.frames do
            local pose = motion.pose((index - 1) / motion.frames)
            frames[animation .. "_" .. index] =
                paint.picture {size = {side, side}, trimmed = true, figures.posed(look, side, pose)}
        end
    end
    if look.eyes then
        frames.eyelids = paint.picture {size = {side, side}, trimmed = true, eyelids(look, side)}
    end
    sheet("Figures/" .. name .. ".png", frames)
end

-- References to the sprites of one of a figure's animations, for a template.
function figures.frames(name, animation)
    local sprites = {}
    for index = 1, figures.animations[animation].frames do
        sprites[index] = ("Figures/%s.png#%s_%d"):format(name, animation, index)
    end
    return sprites
end

return figures
