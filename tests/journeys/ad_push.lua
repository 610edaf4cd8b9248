-- A push after an arena fight won: the arena's fund on a banner, and Go that leads back to the arena.

local battle = require "battle"

battle.returning_player()
quit()
start {later = 2 * 86400}
battle.log_in()
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_gone "LoadingWindow"

battle.tap_right_bar "Arena"
tap "ArenaMainWindow/BtnFight"
wait_for "ArenaFightWindow/Rivals/#4"
tap "ArenaFightWindow/Rivals/#1/challenge_Btn"
tap "ArenaFightWindow/FightPage/BtnFight"
wait_until(function() return battle.state() == "World" end, "the battle", 60)
battle.stand_until(function() return exists "ArenaFightResultWindow/BtnConfirm" end, "the verdict", 240)
expect(exists "ArenaFightResultWindow/Win", "the hero wins")
tap "ArenaFightResultWindow/BtnConfirm"

wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_for("AdPushWindow/BtnGo", 30)
expect_text("AdPushWindow/Show/#1/_title", "Arena fund")

wait(0.5)
screenshot "banner"
tap "AdPushWindow/BtnGo"
wait_gone "AdPushWindow"
wait_for "ArenaMainWindow/BtnFight"
screenshot "arena"
