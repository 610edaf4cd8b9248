-- The pages of the outside services: the sign-in, the rewarded video and the store's review prompt. They are built in,
-- as each service draws its own, whatever bundles are open.

local paint = require "paint"
local skin = require "skin"
local theme = require "theme"

local picture, circle, down, radial = paint.picture, paint.circle, paint.down, paint.radial
local color = theme.color

local function star(fill)
    return picture {size = {96, 96}, paint.group {outline = {4, color.ink}, paint.star(48, 51, 5, 36, 18, {grow = 5, fill = fill})}}
end

sheet("Default/UI/Texture/services.png", {
    white = picture {size = {8, 8}, paint.rect {box = {0, 0, 8, 8}, fill = color.white}},
    sheet = skin.panel({"#FFFFFF", "#E4E8F0", "#B8C0D0"}, "#FFFFFF"),
    blue = skin.button("blue"),
    grey = skin.button("grey"),
    star = star("#FFC940"),
    -- The stand-in video: a sunrise over the moor, with a play mark.
    video = picture {
        size = {480, 270},
        paint.rect {box = {0, 0, 480, 270}, fill = down("#241A5C", {0.55, "#F08AA0"}, "#FFD98A")},
        circle(240, 250, 120, {fill = radial("#FFF2B0", "#FFD98A00")}),
        paint.polygon {points = {{0, 270}, {120, 200}, {260, 230}, {380, 190}, {480, 220}, {480, 270}}, fill = "#3F9455"},
        circle(240, 120, 54, {fill = "#00000060"}),
        paint.polygon {points = {{222, 92}, {222, 148}, {270, 120}}, fill = color.white},
    },
})
