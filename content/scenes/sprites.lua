-- A field where a battle's sprites can be watched: the stage of the journey "sprites".

use "objects"

local ground = {}
for column = -2, 2 do
    for row = -3, 3 do
        ground[#ground + 1] = node "Tile" {
            position = {column * 2.56, row * 2.56, 1},
            component "SpriteRenderer" {sprite = "@Ground/meadow", sortingOrder = -10},
        }
    end
end

scene("Sprites", {
    node "Main Camera" {
        tag = "MainCamera",
        position = {0, 0, -10},
        component "Camera" {orthographic = true, orthographicSize = 4, backgroundColor = "#101828"},
        component "MotionImpulseListener" {},
    },
    node "Ground" (ground),
})
