-- A debug build counts the frames a second in the bottom left corner, from the boot on, over the login and a battle.

local battle = require "battle"

start {debug = true}
battle.log_in()
battle.take_the_field()
expect_text("[DebugLabels]/=FPS: 60", "FPS: 60")
screenshot "battle"
