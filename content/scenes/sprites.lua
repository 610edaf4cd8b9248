-- A field where a battle's sprites can be watched: the stage of the journey "sprites".

use "objects"
local meadow = require "meadow"

local ground = meadow.patch(3, 5)

scene("Sprites", {
    node "Main Camera" {
        tag = "MainCamera",
        position = {0, 0, -10},
        component "Camera" {orthographic = true, orthographicSize = 4, backgroundColor = "#101828"},
        component "MotionImpulseListener" {},
    },
    node "Ground" (ground),
})
