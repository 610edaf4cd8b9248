-- Heroes, monsters and pets: one sheet of animation frames each, and a portrait in the atlas "Portrait".
-- Figures face right.

local figures = require "figures"

local BOSS = 192

local cast = {
    wizard = {"🧙"},
    ranger = {"🧝‍♀️"},
    rogue = {"🥷"},

    slime = {"🦠"},
    mushroom = {"🍄"},
    bat = {"🦇"},
    spider = {"🕷️"},
    boar = {"🐗"},
    wolf = {"🐺"},
    ghost = {"👻"},
    zombie = {"🧟"},
    scorpion = {"🦂"},
    imp = {"👿"},
    frost_imp = {"👿", hue = -85},

    troll = {"🧌", side = BOSS},
    ogre = {"👹", side = BOSS},
    dragon = {"🐉", flip = true, side = BOSS},

    fox = {"🦊"},
    owl = {"🦉"},
}

for name, look in pairs(cast) do
    figures.declare(name, look, look.side)
end

atlas("Portrait", figures.icons(cast))
