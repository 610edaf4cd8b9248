-- A new guest goes from the login straight into the guided first battle: the story, how to steer, the stick, a skill
-- at each level, the boss, and then the lobby, from where the campaign goes on.

local battle = require "battle"
local figures = require "figures"

start {}
battle.log_in()
battle.take_the_field()
-- The battle waits behind the guide to steering until the player has read it; then the guide to experience shows.
wait_for "BattleWindow/ControllGuid/ControllGuidBtn"
-- The clock shows the whole time before it starts.
expect_text("BattleWindow/GameTime", "01:50")
-- Nothing runs behind the guide: the clock stands, and no monster comes to be killed.
wait(5)
expect_text("BattleWindow/GameTime", "01:50")
expect_text("BattleWindow/KillCount", "0")
screenshot "guide"
tap "BattleWindow/ControllGuid/ControllGuidBtn"
wait_for "BattleWindow/ExpGuid"
screenshot "start"

battle.play_until(function() return exists "BattleResultWindow/BtnQuit" end, "the end of the battle", 400)
-- The gold picked up with the stage's own, and experience.
wait_until(function() return count "BattleResultWindow/ItemList" == 2 end, "the awards")
screenshot "result"
battle.leave_result()
battle.enter_lobby()
screenshot "lobby"
-- The counters read the bag and the server, less what a level-up holds back until it is presented.
local counters = figures.counters()
expect(not counters, counters)
expect(exists "StageSelectWindow/BtnStartBattle", "the campaign to go on from the lobby")
-- The energy that the battle cost.
expect_text("TopResWindow/CoinList/#1/Num", "55/60")
-- The finished task, with its progress.
expect_text("StageSelectWindow/MainTaskDesc", "Finish Quiet Meadow\xC2\xA0(1/1)")
