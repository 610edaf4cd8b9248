-- The things that stand on a battle's floor, and the shadow under a monster.

local figures = require "figures"
local paint = require "paint"

atlas("Scenery", figures.icons({
    oak = "🌳", pine = "🌲", palm = "🌴", cactus = "🌵", rock = "🪨", log = "🪵", herb = "🌿", tulip = "🌷",
    bone = "🦴", tombstone = "🪦", tent = "⛺", hut = "🛖", crate = "📦", urn = "🏺",
}, 144))

texture("Default/Texture/monster_shadow.png", paint.picture {
    size = {64, 64},
    paint.ellipse {box = {6, 6, 52, 52}, fill = "#00000060", blur = 10},
})
