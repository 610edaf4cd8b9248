-- A player without the energy for a stage is told so by the lobby, and stays there.

local battle = require "battle"

start {}
battle.log_in()
wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
quit()
local record = server.saved "PlayerRecord"
record.energy = 0
record.isNew = false
-- The guided battle that the first login began is left behind: a stage begun anew would cost nothing.
server.save {PlayerRecord = record, GuideProgress = {steps = {{1, 1}}}, Campaign = {finished = 0, begun = 0}}
start {}
battle.log_in()
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_gone "LoadingWindow"
expect_text("TopResWindow/CoinList/#1/Num", "0/60")

tap "StageSelectWindow/BtnStartBattle"
wait(2)
expect_equal(battle.state(), "Lobby")
expect(exists "StageSelectWindow/BtnStartBattle", "the way into the stage still offered")
screenshot "refused"
