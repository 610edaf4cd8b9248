-- A player without the energy for a stage is told so by the lobby, and stays there, where the energy window offers
-- energy for diamonds or for a video; a video's energy lets the stage begin. The top bar's "+" opens the window too,
-- here in Chinese.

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
battle.enter_lobby()
expect_text("TopResWindow/CoinList/#1/Num", "0/60")

tap "StageSelectWindow/BtnStartBattle"
wait(2)
expect_equal(battle.state(), "Lobby")
expect(exists "StageSelectWindow/BtnStartBattle", "the way into the stage still offered")
screenshot "refused"

wait_for "BuyEnergyWindow/BtnAdv"
wait(0.5)
expect_text("BuyEnergyWindow/AdvTimesTxt", "Videos left today: 3")
screenshot "energy"
tap "BuyEnergyWindow/BtnAdv"
wait_for("[RewardVideoPage]/Close", 10)
wait(6)
tap "[RewardVideoPage]/Close"
wait_gone "[RewardVideoPage]"
expect_text("TopResWindow/CoinList/#1/Num", "5/60")
expect_text("BuyEnergyWindow/AdvTimesTxt", "Videos left today: 2")
tap "BuyEnergyWindow/BtnClose"
wait_gone "BuyEnergyWindow"

battle.to_chinese()
tap "TopResWindow/CoinList/#1/Add"
wait_for "BuyEnergyWindow/BtnBuy"
wait(0.5)
expect_text("BuyEnergyWindow/AdvTimesTxt", "今日剩余观看次数：2")
screenshot "energy_zh"
tap "BuyEnergyWindow/BtnClose"
wait_gone "BuyEnergyWindow"
tap "StageSelectWindow/BtnStartBattle"
battle.take_the_field()
