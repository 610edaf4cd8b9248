-- The camera that the game keeps from its start to its end.

use "objects"

template("Default/System/Main Camera", node "Main Camera" {
    tag = "MainCamera",
    position = {0, 0, -10},
    component "Camera" {orthographic = true, backgroundColor = "#101828"},
    -- No listener: the sound system brings its own, which follows this camera.
})

-- The battle's camera rig: it trails what the battle gives it to follow, and places the main camera.
template("Base/VCamera", node "VCamera" {position = {0, 0, -10}, component "FollowCamera" {}})
