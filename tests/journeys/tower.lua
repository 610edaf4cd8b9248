-- The tower: the first floor climbed and won, the next one offered on the way back with the floor's diamonds in the
-- top bar, the day's one sweep of the floor cleared, and the ranking with the player on it. The climb's and the sweep's
-- badges tell what the day still offers.

local battle = require "battle"

battle.returning_player {Campaign = {finished = 1002, challengeTime = 50}}

local gems = "TopResWindow/CoinList/#2/Num"
local gemsBefore = tonumber(text(gems))
battle.tap_right_bar "Tower"
wait_for "TowerWindow/BtnChallenge"
expect_text("TowerWindow/Floor", "Floor 1")
expect_text("TowerWindow/Climbs", "Climbs 5/5")
-- What sweeping the floor will pay, once it is cleared.
expect_equal(count "TowerWindow/SweepRewards", 2)
-- The day's climbs are left, and the climb's badge says so; with no floor cleared there is nothing to sweep.
wait_for "TowerWindow/BtnChallenge/RedPoint/News"
wait(0.5)
expect(not exists "TowerWindow/BtnSweep/RedPoint/News", "no badge on the sweep before a floor is cleared")
screenshot "first_floor"
tap "TowerWindow/BtnSweep"
expect_text("RollUpTipsWindow/Desc", "There is nothing to sweep")

tap "TowerWindow/BtnChallenge"
battle.take_the_field()
battle.play_to_victory("the end of the floor", 900)
battle.leave_result()

-- The way back leads to the tower again, one floor up.
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_for("TowerWindow/BtnChallenge", 30)
expect_text("TowerWindow/Floor", "Floor 2")
expect_text("TowerWindow/Climbs", "Climbs 4/5")
expect_equal(count "TowerWindow/SweepRewards", 2)
-- The floor's diamonds show in the top bar.
expect_text(gems, tostring(gemsBefore + 30))
-- The cleared floor can be swept today.
wait_for "TowerWindow/BtnSweep/RedPoint/News"
wait(0.5)
screenshot "second_floor"

tap "TowerWindow/BtnSweep"
wait_for "TowerSweepRewardWindow/BtnSweep"
expect_text("TowerSweepRewardWindow/Floor", "Sweep floor 1")
expect(exists "TowerSweepRewardWindow/Free", "the first sweep is free")
wait_for "TowerSweepRewardWindow/BtnSweep/RedPoint/News"
wait(0.3)
screenshot "sweep"
tap "TowerSweepRewardWindow/BtnSweep"
wait_gone "TowerSweepRewardWindow"
expect_text("TowerWindow/Sweeps", "Sweeps 0/1")
-- The day's one sweep is spent.
wait_gone "TowerWindow/BtnSweep/RedPoint/News"
if exists "GetItemWindow/BtnBack" then
    tap "GetItemWindow/BtnBack"
end

-- With none left, the sweep window shows no price, and its sweep says so instead of asking.
tap "TowerWindow/BtnSweep"
wait_for "TowerSweepRewardWindow/BtnSweep"
wait(0.3)
expect(not exists "TowerSweepRewardWindow/SweepPrice", "no price for a sweep that cannot be had")
battle.told_before_asking("TowerSweepRewardWindow/BtnSweep", "RollUpTipsWindow/#-1", "No sweeps are left today",
    "U2G_TowerSweep")
tap "TowerSweepRewardWindow/BtnClose"
wait_gone "TowerSweepRewardWindow"

-- A slow answer leaves the ranking saying that it is on its way, and the rows put the words away.
server.game_fault {kind = "delay", request = "U2G_TowerStageRank", seconds = 2, times = 1}
tap "TowerWindow/BtnRank"
expect_text("TowerRankWindow/Waiting", "Fetching the ranking…")
expect(not exists "TowerRankWindow/Empty", "no word of an empty ranking before the answer")
wait_for "TowerRankWindow/Ranks/Viewport/Content/#1"
wait_gone "TowerRankWindow/Waiting"
expect_text("TowerRankWindow/Mine/Rank", "1")
expect(not exists "TowerRankWindow/Empty", "the player is ranked")
-- A row's score says that it counts floors, as the war game's says waves: the player's one floor reads as one.
expect_text("TowerRankWindow/Ranks/Viewport/Content/#1/Scroe", "1")
expect_text("TowerRankWindow/Ranks/Viewport/Content/#1/ScroeDes", "Floor")
wait(0.3)
screenshot "ranking"
tap "TowerRankWindow/BtnClose"
wait_gone "TowerRankWindow"
tap "TowerWindow/BtnBack"
wait_gone "TowerWindow"
-- Back in the lobby, on the campaign's page that Home stands for.
wait_for "StageSelectWindow/BtnStartBattle"
wait(0.5)
screenshot "lobby"
