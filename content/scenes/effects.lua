-- A clearing where a battle's effects and a camera shake can be watched: the stage of the journey "effects".

use "objects"
local meadow = require "meadow"
local figures = require "figures"

local ground = meadow.patch(3, 5)

local function figure(name, cast, position)
    return node(name) {position = position, component "SpriteRenderer" {sprite = figures.frames(cast, "idle")[1]}}
end

scene("Effects", {
    node "Main Camera" {
        tag = "MainCamera",
        position = {0, 0, -10},
        component "Camera" {orthographic = true, orthographicSize = 4, backgroundColor = "#101828"},
        component "MotionImpulseListener" {},
    },
    node "Ground" (ground),
    node "Scenery" {
        node "Oak" {position = {-2, 2.6, 0}, component "SpriteRenderer" {sprite = "@Scenery/oak"}},
        node "Rock" {position = {1.9, -2.9, 0}, component "SpriteRenderer" {sprite = "@Scenery/rock"}},
    },
    figure("Hero", "wizard", {-0.9, -1.4, 0}),
    figure("Boar", "boar", {0.9, 1, 0}),
})
