-- Icons and animated figures, made from emoji.

local paint = require "paint"
local theme = require "theme"

local figures = {}

-- The emoji with the game's dark outline. A look is {emoji, hue = degrees, saturation = factor, flip = true,
-- turn = degrees}, or just the emoji.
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
        return {scale = {1 - stretch, 1 + stretch}, turn = sway * 6, lift = math.abs(sway) * 0.06}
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

local function frame(look, side, pose)
    local feet = {side / 2, side * 0.92}
    local body = side * 0.74
    return paint.picture {
        size = {side, side},
        paint.group {
            pivot = feet,
            scale = pose.scale,
            turn = pose.turn,
            move = {0, -(pose.lift or 0) * side},
            tint = pose.tint,
            opacity = pose.opacity,
            outlined(look, {feet[1] - body / 2, feet[2] - body, body, body}, side / 44, true),
        },
    }
end

-- Declares the sheet "Figures/<name>.png", with the sprites idle_1..., walk_1..., hit_1... and death_1...
function figures.declare(name, look, side)
    local frames = {}
    for animation, motion in pairs(figures.animations) do
        for index = 1, motion.frames do
            frames[animation .. "_" .. index] = frame(look, side or 128, motion.pose((index - 1) / motion.frames))
        end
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
