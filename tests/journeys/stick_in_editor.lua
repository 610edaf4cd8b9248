-- In the editor's profile the stick's target shows where it last reported, as a dot that the debug shapes draw over
-- the main camera's picture, each frame's dot once; on a phone it asks for none.

local battle = require "battle"

battle.returning_player {}
battle.enter_stage()
hold("ActivationArea", 200, 0, 1)
expect(#census "DynamicGizmos" == 0, "no debug shapes on a phone")
quit()

start {editor = true}
battle.log_in()
battle.enter_lobby()
battle.enter_stage()
hold("ActivationArea", 200, 0, 1)
local gizmos = census "DynamicGizmos"
expect(#gizmos == 1, "the debug shapes of the editor")
-- The picture of each frame draws the frame's dot, which then goes.
expect(get(gizmos[1]:match("[^/]+$"), "DynamicGizmos.queued") <= 1, "each dot drawn once and gone")
screenshot "walked"
