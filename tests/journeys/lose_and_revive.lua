-- A hero who stands still is overrun. Diamonds buy it back once; overrun again, it loses the battle and is back in the
-- lobby, the diamonds spent.

local battle = require "battle"

-- The campaign's last stage, whose crowd no hero that stands still outlives.
battle.returning_player {
    Bag = {items = {{202, 100}}},
    Campaign = {finished = 1004},
    PlayerRecord = {name = "Wren", level = 10, exp = 0, energy = 60, isNew = false},
}
expect_text("StageSelectWindow/StageTitleText", "Foxglove Hill")
battle.enter_stage()
screenshot "battle"

battle.stand_until(function() return exists "ReviveWindow/BtnItem" end, "the first fall", 240)
screenshot "revive"
tap "ReviveWindow/BtnItem"
wait_gone "ReviveWindow"
expect(exists "BattleWindow/BtnPause", "back in the battle")
screenshot "revived"

battle.stand_until(function() return exists "BattleResultWindow/BtnQuit" end, "the second fall", 240)
expect(not exists "ReviveWindow", "no second revive")
screenshot "lost"
tap "BattleResultWindow/BtnQuit"
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_gone "LoadingWindow"
expect_text("TopResWindow/CoinList/#2/Num", "70")
