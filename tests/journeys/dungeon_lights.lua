-- The dungeon is lit by its torches: a player who has finished the first two stages starts the third, whose floor
-- lies dark but for pools of warm light around the torches in view, and the cold glow of the hero's aura.

local battle = require "battle"

-- The torches and the aura.
local LIGHTS = 17
local SLOTS = 8

battle.returning_player {Campaign = {finished = 1002}}
battle.enter_stage()
wait_for "Lights/Torches"
expect_equal(call "UserLightGroup.managedLightCount", LIGHTS)
wait_until(function() return call "UserLightGroup.litLightCount" > 0 end, "torches lit in view")
expect(call "UserLightGroup.litLightCount" <= SLOTS, "no more lights than the shaders take")
screenshot "torches"

-- Walk away from the start: other torches come into view and take the slots, and the aura goes with the hero.
pcall(hold, "ActivationArea", 0, 200, 3)
wait_until(function() return call "UserLightGroup.litLightCount" > 1 end, "torches lit after the walk")
screenshot "aura"

tap "BattleWindow/BtnPause"
tap "BattlePauseWindow/BtnMain"
tap "ConfirmWindow/BtnYes"
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
expect_equal(call "UserLightGroup.managedLightCount", 0)
