-- A returning player opens the packs of choice from the lobby's right bar. The adventurer's pack shows its 30 diamonds
-- and a place for each of its two picks; its buy button, with nothing picked, opens the choices, where forge ore and
-- 50 diamonds are picked. Bought, it gives them: the bag and the server hold them, the pack counts as had, and its
-- button says that it is sold out and sends nothing. The day's treat is claimed free, and then for its video, which
-- takes it away for the day and puts out the bar's red dot. Then the window again, in Chinese.

local battle = require "battle"

local kDiamonds, kGold, kOre = 202, 201, 206001
local pack = "SelectRewardShopWindow/Packs/#1/"
local treat = "SelectRewardShopWindow/Packs/#2/"

local function held()
    local bag = {}
    for _, item in ipairs(server.saved("Bag").items) do
        bag[item[1]] = item[2]
    end
    return bag
end

-- Whether the red dot of the bar's button of the packs is lit.
local function bar_lit()
    for i = 1, count "MainWindow/RightBar" do
        local button = "MainWindow/RightBar/#" .. i
        if exists(button .. "/=Packs") then
            return exists(button .. "/RedPoint/News")
        end
    end
    error "the packs' button is not on the right bar"
end

battle.returning_player {Bag = {items = {{kDiamonds, 200}}}}
wait_until(bar_lit, "the bar's red dot, while the day's treat waits")
battle.tap_right_bar "Packs"
wait_for(pack .. "ItemList/#3/Add")
wait(0.5)
expect_text(pack .. "ShopGoodsName", "Adventurer's choice")
expect_text(pack .. "BuyCount", "Left: 1")
expect(not exists(pack .. "ItemList/#1/Add"), "the fixed diamonds are shown, not a place to pick")
expect_text(treat .. "ShopGoodsName", "Daily treat")
expect_text(treat .. "Free/TxtCount", "Left: 1")
expect(not exists(treat .. "BtnBuy"), "the free pack is claimed, not bought")
screenshot "packs"

-- Nothing is picked yet, so the buy button asks for the picks and sends nothing.
server.game_requests()
tap(pack .. "BtnBuy")
wait_for "SelectRewardWindow/Options/#2"
expect_text("SelectRewardWindow/ItemDesc", "Tap a reward to choose it.")
tap "SelectRewardWindow/Options/#2"
tap "SelectRewardWindow/Positions/#2"
wait_for "SelectRewardWindow/Options/#2"
tap "SelectRewardWindow/Options/#2"
expect(exists "SelectRewardWindow/Positions/#1/item" and exists "SelectRewardWindow/Positions/#2/item", "both picked")
wait(0.5)
screenshot "choices"
tap "SelectRewardWindow/BtnOk"
wait_gone "SelectRewardWindow"
wait_gone(pack .. "ItemList/#2/Add")
expect(not exists(pack .. "ItemList/#3/Add"), "the picks shown in the pack")
expect(not battle.sent "U2G_OptionalItemSelect", "nothing bought before the picks are made")

tap(pack .. "BtnBuy")
battle.close_rewards()
local bag = held()
expect_equal(bag[kDiamonds], 200 + 30 + 50)
expect_equal(bag[kOre], 10)
expect_equal(server.saved("Packs").bought[1][2], 1)
wait_for(pack .. "BtnGot")
expect_text(pack .. "BuyCount", "Left: 0")
wait_until(function() return tonumber(text "TopResWindow/CoinList/#2/Num") == 280 end, "the top bar's diamonds")
screenshot "bought"

-- Sold out: the button says so, and asks nothing of the server.
server.game_requests()
tap(pack .. "BtnBuy")
wait_for "=Sold out"
expect(not battle.sent "U2G_OptionalItemSelect", "a pack sold out is not asked for")

-- The day's treat: free once, then for its video.
local gold = held()[kGold] or 0
tap(treat .. "Free/BtnFree")
battle.close_rewards()
expect_equal(held()[kGold], gold + 500)
wait_for(treat .. "Free/BtnAdv")
expect_text(treat .. "Free/TxtCount", "Left: 1")
expect_equal(server.saved("Packs").freeRewards[1][2].freeCount, 1)
screenshot "treat"
tap(treat .. "Free/BtnAdv")
wait_for("[RewardVideoPage]/Close", 10)
wait(6)
tap "[RewardVideoPage]/Close"
battle.close_rewards()
expect_equal(held()[kGold], gold + 1000)
wait_gone(treat .. "Free")
expect_equal(server.saved("Packs").freeRewards[1][2].adCount, 1)
tap "SelectRewardShopWindow/BtnClose"
wait_gone "SelectRewardShopWindow"
wait_until(function() return not bar_lit() end, "the bar's red dot out once the treat is taken")

battle.to_chinese()
battle.tap_right_bar "自选礼包"
wait_for(pack .. "BtnGot")
expect_text(pack .. "ShopGoodsName", "冒险者自选礼包")
expect_text(pack .. "BuyCount", "剩余：0")
wait(0.5)
screenshot "packs-zh"
tap "SelectRewardShopWindow/BtnClose"
wait_gone "SelectRewardShopWindow"
