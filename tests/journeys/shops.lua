-- A player whose furthest stage is the second tops up gold: the gold counter's "+" opens the packs of gold, the free
-- one is taken at once and a paid one after a question; the gold tree on the right bar is shaken for more, and the
-- day's free gift pack is claimed from the welfare shop, with the top-up box that three days of top-ups have opened;
-- then the tree is shaken until no shake is left. Then the windows again, in Chinese.

local bars = require "bars"
local battle = require "battle"

local function gold()
    return tonumber(text "TopResWindow/CoinList/#3/Num")
end

local function gold_becomes(amount, what)
    wait_until(function() return gold() == amount end, what)
end

-- The box of the first day with a top-up was claimed long ago.
battle.returning_player {Bag = {items = {{202, 200}}}, Campaign = {finished = 1002, challengeTime = 50},
                         TopUps = {days = 3, claimed = 1}}
local before = gold()
tap "TopResWindow/CoinList/#3/Add"
wait_for "QuickBuyGoldWindow/Packs/#3/BtnBuy"
wait(0.5)
expect_text("QuickBuyGoldWindow/Packs/#1/GoldNum", "900")
expect_text("QuickBuyGoldWindow/Packs/#3/GoldNum", "13500")
screenshot "packs"

-- While the server holds its answer back, the tapped Buy shows that it waits, and takes no second tap.
local free = "QuickBuyGoldWindow/Packs/#1/BtnBuy"
server.game_fault {kind = "delay", request = "U2G_ShopGoodsInfoBuy", seconds = 7, times = 1}
tap(free)
frames(2)
expect(get(free, "Button.busy") and obstacle(free) ~= nil, "the Buy to show that it waits")
screenshot "waiting"
battle.close_rewards()
gold_becomes(before + 900, "the free pack's gold")
expect(not get(free, "Button.busy"), "the Buy to be done waiting")

tap "QuickBuyGoldWindow/Packs/#2/BtnBuy"
wait_for "ConfirmWindow/BtnYes"
-- Once it has faded in.
wait(0.5)
screenshot "confirm"
tap "ConfirmWindow/BtnYes"
battle.close_rewards()
gold_becomes(before + 900 + 5400, "the paid pack's gold")
expect_text("TopResWindow/CoinList/#2/Num", "150")
tap "QuickBuyGoldWindow/BtnClose"
wait_gone "QuickBuyGoldWindow"

battle.tap_right_bar "Gold tree"
wait_for "GoldTreeWindow/BtnBuy"
wait(0.5)
expect_text("GoldTreeWindow/CountDes", "Left today: 5")
screenshot "tree"
tap "GoldTreeWindow/BtnBuy"
battle.close_rewards()
gold_becomes(before + 7200, "the shake's gold")
expect_text("GoldTreeWindow/CountDes", "Left today: 4")
tap "GoldTreeWindow/BtnClose"
wait_gone "GoldTreeWindow"

battle.tap_right_bar "Gifts"
wait_for "WelfareShop/Packs/#2"
wait(0.5)
expect_text("WelfareShop/Top/Value/Name", "Today's gifts")
screenshot "gifts"
tap "WelfareShop/Packs/#1/SceneObject"
battle.close_rewards()
gold_becomes(before + 7700, "the gift pack's gold")
expect(exists "WelfareShop/Packs/#1/SceneObject/adv", "the next claim is for a video")

-- The boxes of one and three days are open, the one of five is not; the first is claimed, so the list starts at the
-- second, whose red dot is lit until it is claimed.
local box = "WelfareShop/Boxes/#2/"
-- The five boxes lie whole in their row, none cut at its edge.
local scale = bars.pixels_per_unit()
expect_equal(count "WelfareShop/Boxes", 5)
for i = 1, 5 do
    expect(bars.inside(bars.extent("WelfareShop/Boxes/#" .. i, scale), bars.extent("WelfareShop/BoxScroll", scale)),
        "box " .. i .. " whole in its row")
end
expect_text("WelfareShop/TopUp/Days", "Days with a top-up: 3")
expect_text(box .. "Days", "Day 3")
expect(exists "WelfareShop/Boxes/#1/Claimed" and exists "WelfareShop/Boxes/#3/Waiting", "the first claimed, the third shut")
expect(exists(box .. "RedPoint/RedPointObjs/News"), "the second box's red dot")
tap "WelfareShop/Boxes/#3"
expect_text("RollUpTipsWindow/#-1", "The box opens once the days with a top-up reach 5")
expect(not exists "GetItemWindow" and (server.saved "TopUps").claimed == 1, "a shut box claims nothing")
tap(box .. "Claim")
battle.close_rewards()
gold_becomes(before + 12700, "the box's gold")
wait_for(box .. "Claimed")
expect(not exists(box .. "Claim") and not exists(box .. "RedPoint/RedPointObjs/News"), "the box claimed, its red dot out")
expect((server.saved "TopUps").claimed == 3, "the server keeps the box claimed")
screenshot "gifts_boxes"
tap "WelfareShop/BtnClose"
wait_gone "WelfareShop"

-- The tree shaken until the day's shakes are used: the window then shows no price beside "Left today: 0", and a tap
-- says why and asks nothing.
battle.tap_right_bar "Gold tree"
wait_for "GoldTreeWindow/BtnBuy"
wait(0.5)
for left = 3, 0, -1 do
    tap "GoldTreeWindow/BtnBuy"
    battle.close_rewards()
    expect_text("GoldTreeWindow/CountDes", "Left today: " .. left)
end
expect(not exists "GoldTreeWindow/BtnBuy/Cost", "no price for a shake that cannot be had")
-- Once the last shake's coins have flown.
wait(2)
screenshot "tree_used_up"
battle.told_before_asking("GoldTreeWindow/BtnBuy", "RollUpTipsWindow/#-1", "No shakes are left today", "U2G_GoldShake")
tap "GoldTreeWindow/BtnClose"
wait_gone "GoldTreeWindow"

-- With 5 diamonds left and one shake made, the tree's second shake, of 20, is told short before anything is asked:
-- how many diamonds are still needed, and where they are had.
local tree = server.saved "GoldTree"
tree.count = 1
server.save {Bag = {items = {{202, 5}}}, GoldTree = tree}
battle.to_chinese()
tap "TopResWindow/CoinList/#3/Add"
wait_for "QuickBuyGoldWindow/Packs/#3/BtnBuy"
wait(0.5)
screenshot "packs_zh"
tap "QuickBuyGoldWindow/BtnClose"
wait_gone "QuickBuyGoldWindow"
battle.tap_right_bar "摇钱树"
wait_for "GoldTreeWindow/BtnBuy"
wait(0.5)
screenshot "tree_zh"
battle.told_before_asking("GoldTreeWindow/BtnBuy", "ResGetWayWindow/Tips", "还需要15钻石。", "U2G_GoldShake")
tap "ResGetWayWindow/BtnClose"
wait_gone "ResGetWayWindow"
tap "GoldTreeWindow/BtnClose"
wait_gone "GoldTreeWindow"
battle.tap_right_bar "福利"
wait_for "WelfareShop/Packs/#2"
wait(0.5)
screenshot "gifts_zh"
