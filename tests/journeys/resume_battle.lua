-- A battle that is cut off when its boss comes, the game killed, is offered again at the next start of the stage, and
-- taken up.

local battle = require "battle"

battle.returning_player()
battle.enter_stage()
-- The battle keeps a record of itself as its boss arrives.
battle.play_until(function() return exists "BattleWindow/BossNode" end, "the boss", 400)
local kills = tonumber(text "BattleWindow/KillCount")
expect(tonumber(text "BattleWindow/GameScoreTxt" or "0") ~= 0, "a score before the cut")
screenshot "boss"
kill()

start {}
battle.log_in()
battle.enter_lobby()
tap "StageSelectWindow/BtnStartBattle"
wait_for "ConfirmWindow/BtnNo"
wait(1)
screenshot "offered"
-- The first button gives the battle up; the second takes it up.
expect_text("ConfirmWindow/BtnYes", "Give up")
expect_text("ConfirmWindow/BtnNo", "Resume")
tap "ConfirmWindow/BtnNo"
battle.take_the_field()
-- The record was written as the boss came, ten seconds of the clock before the cut, with the kills until then.
wait_until(function()
    local restored = tonumber(text "BattleWindow/KillCount")
    return restored ~= nil and restored >= kills * 0.9 and restored <= kills
end, "the kills restored")
-- The score line shows the restored score at once, before the next kill adds to it.
local restored = text "BattleWindow/KillCount"
wait_until(function() return tonumber(text "BattleWindow/GameScoreTxt" or "0") ~= 0 end, "the score restored", 1)
expect_text("BattleWindow/KillCount", restored)
screenshot "resumed"
