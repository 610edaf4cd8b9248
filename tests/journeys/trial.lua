-- A trial: the star draw lends the rogue for a battle, from the shop's draws; the battle played to its result leads
-- back to the draws, the trial's diamonds show in the top bar, and the trial no longer offers them.

local battle = require "battle"

local trial = "SupermarketWindow/NormalGacha2/TrialNode"
local gems = "TopResWindow/CoinList/#2/Num"

local function to_the_trial()
    wait_for "SupermarketWindow/Page"
    wait(0.5)
    while obstacle(trial .. "/BtnTrial") do
        drag("SupermarketWindow/Page", 0, 900)
        wait(0.5)
    end
end

battle.returning_player()
local before = tonumber(text(gems))
tap "MainWindow/MainBtnList/Shop/bg"
to_the_trial()
expect_text(trial .. "/TrialReward/Num", "x50")
screenshot "offer"
tap(trial .. "/BtnTrial")

battle.take_the_field()
screenshot "battle"
battle.play_until(function() return exists "BattleResultWindow/BtnQuit" end, "the end of the trial", 900)
wait(0.5)
screenshot "result"
battle.leave_result()

-- The trial leads back to the draws, its reward taken.
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
to_the_trial()
wait_gone(trial .. "/TrialReward")
screenshot "after"
tap "SupermarketWindow/BtnClose"
wait_gone "SupermarketWindow"
expect_text(gems, tostring(before + 50))
