-- Heroes, monsters and pets: one sheet of animation frames each, and a portrait in the atlas "Portrait".

local figures = require "figures"

local BOSS = 192

local cast = {
    wizard = {"🧙🏼", boots = "#8A5A3C", eyes = {at = {{0.375, 0.47}, {0.595, 0.47}}, size = 0.12, skin = "#F2C49B"}},
    ranger = {"🧝🏼‍♀️", boots = "#6B4A2E"},
    rogue = {"🥷🏽", boots = "#4A4A58"},

    slime = {"🦠"},
    mushroom = {"🍄"},
    bat = {"🦇"},
    spider = {"🕷️"},
    boar = {"🐗", boots = "#5A3A2E"},
    wolf = {"🐺", boots = "#8C93A3"},
    ghost = {"👻"},
    zombie = {"🧟", boots = "#5A6B4A"},
    scorpion = {"🦂"},
    imp = {"👿", boots = "#7B2FA0"},
    frost_imp = {"👿", hue = -85, boots = "#2F7FA0"},

    troll = {"🧌", side = BOSS},
    ogre = {"👹", boots = "#A83228", side = BOSS},
    dragon = {"🐉", flip = true, side = BOSS},

    fox = {"🦊", boots = "#5A3A2E"},
    owl = {"🦉"},

    shrine = {"⛩️"},
}

for name, look in pairs(cast) do
    figures.declare(name, look)
end

atlas("Portrait", figures.icons(cast))
