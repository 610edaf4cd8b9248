-- An adventurer who has climbed the tower to its fifth floor logs in: the offer of the road pops up, with a day to go;
-- both its goods are bought for diamonds, which takes it up and closes it, and the lobby's button of the offers goes.
-- A day later, in Chinese, it is offered again.

local battle = require "battle"

battle.returning_player {TowerClimb = {cleared = 5}, Bag = {items = {{202, 200}}}}
wait_for("PushGiftWindow/Offers/#1/Goods/#2/BtnBuy", 30)
expect_text("PushGiftWindow/Offers/#1/Goods/#1/Name", "Adventurer's chest")
expect_text("PushGiftWindow/Offers/#1/Time", "Ends in 1d 0h")
wait(0.5)
screenshot "offer"

tap "PushGiftWindow/Offers/#1/Goods/#1/BtnBuy"
battle.close_rewards()
wait_for "PushGiftWindow/Offers/#1/Goods/#1/SoldOut"
screenshot "half"
tap "PushGiftWindow/Offers/#1/Goods/#2/BtnBuy"
battle.close_rewards()
wait_gone "PushGiftWindow"
wait_until(function() return tonumber(text "TopResWindow/CoinList/#2/Num") == 200 - 90 end, "the diamonds paid")
wait_until(function() return server.saved("PushedOffers").offers[1][2].state == 2 end, "the offer taken up")

battle.to_chinese()
quit()
start {later = 86400}
battle.log_in()
wait_for("PushGiftWindow/Offers/#1/Goods/#2/BtnBuy", 60)
expect_text("PushGiftWindow/Offers/#1/Goods/#1/Name", "冒险者宝箱")
wait(0.5)
screenshot "offer_zh"
tap "PushGiftWindow/BtnClose"
wait_gone "PushGiftWindow"
