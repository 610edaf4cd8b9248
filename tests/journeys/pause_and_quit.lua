-- A pause, the player's or the sleeping phone's, holds the battle until the player goes on; giving up from the pause,
-- once confirmed, ends the battle and leads back to the lobby.

local battle = require "battle"

battle.returning_player()
battle.enter_stage()
wait(3)
expect_equal(battle.stick(), 1)

tap "BattleWindow/BtnPause"
wait_for "BattlePauseWindow/BtnGo"
expect_equal(battle.stick(), 0)
screenshot "paused"
wait(2)
expect(exists "BattlePauseWindow/BtnGo", "the pause to hold")

tap "BattlePauseWindow/BtnGo"
wait_gone "BattlePauseWindow"
expect_equal(battle.stick(), 1)
wait(2)

-- The phone put to sleep in the middle of a battle wakes to the pause, with the battle's clock held.
suspend(1)
wait_for "BattlePauseWindow/BtnGo"
local held = text "BattleWindow/GameTime"
wait(2)
expect_equal(text "BattleWindow/GameTime", held)
tap "BattlePauseWindow/BtnGo"
wait_gone "BattlePauseWindow"
wait_until(function() return text "BattleWindow/GameTime" ~= held end, "the battle's clock to go on")

tap "BattleWindow/BtnPause"
tap "BattlePauseWindow/BtnMain"
wait_for "ConfirmWindow/BtnYes"
screenshot "give_up"
tap "ConfirmWindow/BtnYes"
battle.enter_lobby()
expect(exists "StageSelectWindow/BtnStartBattle", "the stage to be offered again")
local requests = table.concat(server.game_requests(), ",")
expect(requests:find "U2G_StageMainEnd", "the battle's end to be reported, got " .. requests)

-- The game quits with what a reward brought still on the screen.
battle.tap_right_bar "Mail"
tap "MailWindow/MailList/Viewport/Content/#3/BtnMail"
tap "MailDetailWindow/BtnGet"
wait_for "GetItemWindow/BtnBack"
quit()
