-- Particles, missiles and the digits that float over a battle.

local paint = require "paint"
local theme = require "theme"

local picture, circle, radial, fade = paint.picture, paint.circle, paint.radial, paint.fade
local white, ink = theme.color.white, theme.color.ink

local function orb(tone)
    local light, middle = table.unpack(theme.tone[tone])
    return picture {
        size = {64, 64},
        circle(32, 32, 32, {fill = radial({0.4, fade(middle, 0.8)}, fade(middle, 0))}),
        circle(32, 32, 17, {fill = radial({0.35, white}, {0.8, light}, middle)}),
    }
end

-- Flies to the right.
local function comet(tone)
    local light, middle = table.unpack(theme.tone[tone])
    local tail = {{4, 32}, {96, 14}, {96, 50}}
    return picture {
        size = {128, 64},
        paint.polygon {points = tail, blur = 6, fill = paint.across(fade(middle, 0), middle)},
        circle(96, 32, 30, {fill = radial({0.5, middle}, fade(middle, 0))}),
        circle(97, 32, 16, {fill = radial({0.5, white}, light)}),
    }
end

local function gem(tone)
    local light, middle, dark = table.unpack(theme.tone[tone])
    return picture {
        size = {48, 56},
        paint.group {
            outline = {3, ink},
            paint.polygon {points = {{24, 5}, {42, 26}, {24, 51}, {6, 26}}, grow = 1, fill = paint.down(middle, dark)},
            paint.polygon {points = {{24, 5}, {24, 51}, {6, 26}}, fill = paint.down(light, middle)},
            paint.polygon {points = {{23, 10}, {23, 26}, {10, 26}}, fill = "#FFFFFFA0"},
        },
    }
end

-- The white ones take their colour from the particle or renderer that shows them.
local sprites = {
    soft = picture {size = {64, 64}, circle(32, 32, 32, {fill = radial(white, {0.4, "#FFFFFF80"}, "#FFFFFF00")})},
    ring = picture {size = {192, 192}, circle(96, 96, 94, {fill = radial({0.55, "#FFFFFF00"}, {0.9, "#FFFFFF90"}, white)})},
    spark = picture {
        size = {64, 64},
        circle(32, 32, 22, {fill = radial("#FFFFFFB0", "#FFFFFF00")}),
        paint.star(32, 32, 4, 31, 6, {fill = white}),
    },
    burst = picture {size = {128, 128}, paint.star(64, 64, 9, 62, 30, {fill = radial({0.3, white}, "#FFFFFF60")})},
    smoke = picture {
        size = {96, 96},
        times(6, function(index)
            local centre = paint.polar(48, 48, 19, index * 60 + math.random(-15, 15))
            return circle(centre[1], centre[2], math.random(18, 24), {blur = 6, fill = paint.down(white, "#D8D8E4")})
        end),
    },
    slash = picture {
        size = {160, 160},
        circle(80, 80, 76, {fill = paint.across({0.35, "#FFFFFF00"}, white)}),
        circle(56, 80, 76, {blur = 10, fill = white, blend = "erase"}),
    },
}

for tone in pairs(theme.tone) do
    sprites["orb_" .. tone] = orb(tone)
    sprites["comet_" .. tone] = comet(tone)
    sprites["gem_" .. tone] = gem(tone)
end

atlas("Effect", sprites)

bitmapFont("UI/BMFonts/Font2/Font2.fontsettings", {
    font = "truetype/noto/NotoSans-Bold.ttf",
    size = 48,
    characters = " !%+,-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
    fill = paint.down({0.45, white}, "#D5D5E0"),
    outline = {4, ink},
})
