-- A hero who stands still falls before the first stage's troll. Diamonds buy it back once; fallen again, it loses the
-- battle and is back in the lobby, the diamonds spent.

local battle = require "battle"

-- The first stage: its crowd is no match for the hero's skills, but its troll is, for a hero who stands before it.
battle.returning_player {Bag = {items = {{202, 100}}}}
expect_text("StageSelectWindow/StageTitleText", "Quiet Meadow")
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
battle.enter_lobby()
expect_text("TopResWindow/CoinList/#2/Num", "70")
