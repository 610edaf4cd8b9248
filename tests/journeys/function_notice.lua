-- The preview of the features to come: a reward that can be taken once its condition is met, the conditions still
-- missing, and a feature that the tables do not have yet.

local battle = require "battle"

battle.returning_player {Campaign = {finished = 1002, challengeTime = 50}, Bag = {items = {{202, 40}}}}

-- Folded, the left bar shows the notices only; unfolded, the preview too.
expect(not exists "MainWindow/LeftBar/=Coming soon", "the preview waits behind the fold")
tap "MainWindow/LeftBar/BtnHideLeft"
tap "MainWindow/LeftBar/=Coming soon"
wait_for "FunctionNoticeWindow/Tower/BtnGet"
wait(0.5)
expect_text("FunctionNoticeWindow/Tower/ItemNum", "×50")
expect_text("FunctionNoticeWindow/Partners/LockInfo", "Opens at level 8")
expect(not exists "FunctionNoticeWindow/Partners/BtnGet", "a condition still missing")
screenshot "preview"

tap "FunctionNoticeWindow/Tower/BtnGet"
wait_for "FunctionNoticeWindow/Tower/Got"
expect(not exists "FunctionNoticeWindow/Tower/BtnGet", "taken once")
tap "GetItemWindow/BtnBack"
expect_text("TopResWindow/CoinList/#2/Num", "90")
screenshot "claimed"

tap "FunctionNoticeWindow/TabModes"
wait_for "FunctionNoticeWindow/Guild/Closed"
expect_text("FunctionNoticeWindow/Arena/LockInfo", "Opens on the third day")
expect(not exists "FunctionNoticeWindow/Tower", "the other page hides")
screenshot "modes"

-- The server remembers the claim.
restart {}
battle.log_in()
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_gone "LoadingWindow"
tap "MainWindow/LeftBar/BtnHideLeft"
tap "MainWindow/LeftBar/=Coming soon"
wait_for "FunctionNoticeWindow/Tower/Got"
