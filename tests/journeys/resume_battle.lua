-- A battle that is cut off when its boss comes, the game killed, is offered again at the next start of the stage, and
-- taken up.

local battle = require "battle"

battle.returning_player()
battle.enter_stage()
-- The battle keeps a record of itself as its boss arrives.
battle.play_until(function() return exists "BattleWindow/BossNode" end, "the boss", 400)
screenshot "boss"
kill()

start {}
battle.log_in()
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_gone "LoadingWindow"
tap "StageSelectWindow/BtnStartBattle"
wait_for "ConfirmWindow/BtnYes"
screenshot "offered"
tap "ConfirmWindow/BtnYes"
battle.take_the_field()
screenshot "resumed"
