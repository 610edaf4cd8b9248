-- The lantern festival from the lobby's left bar: the daily task gives keys, the lanterns are lit one by one to the big
-- prize, its reward is chosen and the next level begins; a trade, and a free goods of the shop. Then the window again,
-- in Chinese.

local battle = require "battle"

local page = "LoopActivityWindow/Pages/"

-- The festival's button tells the time its round has left, as "4d 11h" or "灯会" before the first second ticks.
local function festival_button()
    return wait_until(function()
        for k = 1, count "MainWindow/LeftBar" do
            local button = "MainWindow/LeftBar/#" .. k
            local label = text(button) or ""
            if label:match("^%d+d %d+h$") or label:match("^%d+天%d+小时$") then
                return button
            end
        end
    end, "the festival's button")
end

-- The round's tabs show their names clear of their rounded ends: within the tab's width less an end on each side.
local TAB_FACE = 196 - 2 * 24
local function expect_tab_names_clear()
    for _, line in ipairs(layout "LoopActivityWindow/TabList") do
        if line.text and line.text ~= "" then
            expect(line.width <= TAB_FACE, ("%q to take at most %d of its tab, not %.0f"):format(line.text, TAB_FACE, line.width))
        end
    end
end

battle.returning_player()
tap(battle.left_bar_button(festival_button()))
wait_for(page .. "ActivityBox/BoxRewardList/#6")
expect_text(page .. "ActivityBox/Layer", "Level 1")
expect_tab_names_clear()
wait(0.5)
screenshot "boxes"
tap(page .. "ActivityBox/BtnBoxReview")
wait_for "ActivityBoxReviewWindow/RewardList/#6"
wait(0.5)
screenshot "contents"
tap "ActivityBoxReviewWindow/BtnClose"
wait_gone "ActivityBoxReviewWindow"

tap "LoopActivityWindow/TabList/#2"
wait_for(page .. "ActivityTask/TaskList/#3")
expect_text(page .. "ActivityTask/TaskList/#1/TaskDes", "Log in\xC2\xA0(1/1)")
wait(0.5)
screenshot "tasks"
tap(page .. "ActivityTask/TaskList/#1/BtnGet")
battle.close_rewards()
wait_for(page .. "ActivityTask/TaskList/#3/Got")
screenshot "claimed"

tap "LoopActivityWindow/TabList/#1"
expect_text(page .. "ActivityBox/Key/KeyText", "8")
screenshot "keys"

-- Each lantern holds one of the level's rewards, the big prize among them, whose notice tells to choose its reward.
local found = false
for i = 1, 6 do
    local lantern = page .. "ActivityBox/BoxRewardList/#" .. i
    tap(lantern)
    -- The board has changed once the answer is in, and with it the notice of the big prize.
    wait_gone(lantern .. "/BoxBg")
    wait_for "GetItemWindow/BtnBack"
    if i == 1 then
        wait(0.3)
        screenshot "lit"
    end
    found = exists "ActivityBigRewardTipsWindow"
    if found then
        wait_for "ActivityBigRewardTipsWindow/BtnClose"
        wait(0.3)
        screenshot "big_prize"
        tap "ActivityBigRewardTipsWindow/BtnClose"
        wait_gone "ActivityBigRewardTipsWindow"
    end
    battle.close_rewards()
    if found then
        break
    end
end
expect(found, "one of the six held the big prize")
expect(exists(page .. "ActivityBox/BtnSelectReward/Pending"), "the rewards' button waits for the choice")

tap(page .. "ActivityBox/BtnSelectReward")
wait_for "ActivityBoxSelectRevardWindow/RewardList/#6"
expect_text("ActivityBoxSelectRevardWindow/Ribbon/Title", "Choose your reward")
expect(exists "ActivityBoxSelectRevardWindow/RewardList/#3/lock", "the second level's rewards are locked")
wait(0.5)
screenshot "choose"
tap "ActivityBoxSelectRevardWindow/RewardList/#1"
wait_for "ActivityBoxSelectRevardWindow/RewardList/#1/select"
tap "ActivityBoxSelectRevardWindow/BtnGet"
battle.close_rewards()
wait_gone "ActivityBoxSelectRevardWindow"
expect_text(page .. "ActivityBox/Layer", "Level 2")
expect(exists(page .. "ActivityBox/BoxRewardList/#1/BoxBg"), "a fresh board")
screenshot "level2"

-- A trade of tokens for gold, and the shop's free pouch, whose next take is for a video.
tap "LoopActivityWindow/TabList/#3"
local trade = page .. "ActivityExchange/ItemList/#1"
wait_for(trade .. "/BtnExchange")
expect_text(trade .. "/TxtDes", "Left: 5")
tap(trade .. "/BtnExchange")
battle.close_rewards()
expect_text(trade .. "/TxtDes", "Left: 4")
-- A locked trade says what it waits for under its goods, not over them.
local locked = page .. "ActivityExchange/ItemList/#3"
local _, tip_y = position(locked .. "/TxtUnlockTips")
for _, goods in ipairs {"/CostItemList/#1", "/GetItemList/#1"} do
    local _, goods_y = position(locked .. goods)
    expect(goods_y - tip_y >= 55, ("the lock's words to lie under %s, at %.0f against %.0f"):format(goods, tip_y, goods_y))
end
wait(0.3)
screenshot "traded"

-- The pouch has left its takes of every kind, one free, two for videos and three paid, less those that the server
-- counted; its discount and its price struck through speak of its price, and stand beside no take that is free.
tap "LoopActivityWindow/TabList/#4"
local pouch = page .. "ActivityShop/ShopgoodsList/#1"
local function expect_pouch_left()
    local bought = 0
    for _, pair in ipairs(server.saved("Purchases").goods or {}) do
        bought = pair[1] == 9701 and pair[2].buyCount or bought
    end
    expect_text(pouch .. "/TxtCount", ("Left: %d"):format(6 - bought))
    expect(not exists(pouch .. "/_discountTag") and not exists(pouch .. "/OriginalPrice"),
           "no discount beside a take that is free")
end
wait_for(pouch .. "/BtnFree")
expect_pouch_left()
tap(pouch .. "/BtnFree")
battle.close_rewards()
wait_for(pouch .. "/BtnAdv")
expect_text(pouch .. "/BtnAdv", "Free")
expect_pouch_left()
wait(0.3)
screenshot "bought"

-- A draw of the festival lights its first milestone, which is claimed; ten draws cost more tokens than are held, and
-- the festival's shop opens over the draws instead.
tap "LoopActivityWindow/TabList/#5"
local gacha = page .. "ActivityGacha/Gachas/#1/"
wait_for(gacha .. "Panel/BtnBuyOne")
expect_text(gacha .. "Totals/TxtCount", "0")
wait(0.5)
screenshot "draws"
tap(gacha .. "Panel/BtnBuyOne")
wait_for "GachaWindow/BuyBtnList"
tap "GachaWindow/BtnClose"
wait_gone "GachaWindow"
expect_text(gacha .. "Totals/TxtCount", "1")
wait_for(gacha .. "Totals/RewardList/#1/Light")
tap(gacha .. "Totals/RewardList/#1/BtnItem")
battle.close_rewards()
wait_for(gacha .. "Totals/RewardList/#1/Lock")
screenshot "milestone"
tap(gacha .. "Panel/BtnBuyTen")
local embedded = page .. "ActivityGacha/EmbeddedShop/ActivityShop/"
wait_for(embedded .. "Back/BtnBack")
wait(0.5)
screenshot "draws_shop"
tap(embedded .. "Back/BtnBack")
wait_gone(page .. "ActivityGacha/EmbeddedShop/ActivityShop")

tap "LoopActivityWindow/BtnClose"
wait_gone "LoopActivityWindow"

battle.to_chinese()
tap(battle.left_bar_button(festival_button()))
wait_for(page .. "ActivityBox/BoxRewardList/#6")
expect_text(page .. "ActivityBox/Layer", "第2层")
expect_text("LoopActivityWindow/TabList/#1/LabelOn", "灯笼")
expect_tab_names_clear()
wait(0.5)
screenshot "boxes_zh"
for k, name in ipairs {"tasks", "exchange", "shop", "draws"} do
    tap("LoopActivityWindow/TabList/#" .. (k + 1))
    wait(0.5)
    screenshot(name .. "_zh")
end
