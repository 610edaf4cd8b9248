-- A player whose furthest stage is the second opens the shop from the lobby's right bar, takes the day's free offer,
-- buys the first chapter's gift for diamonds, which leaves no chapter gift to show, and buys lodestones and ore of the
-- goods below, choosing how many. Each gives what its card shows, and the counters read the bag and the server while
-- "You got" is open. Then the shop again, in Chinese.

local battle = require "battle"
local figures = require "figures"

local function diamonds()
    return tonumber(text "TopResWindow/CoinList/#2/Num")
end

-- Buys with `buy` what the cell or the cells at `shown` show, `times` over.
local function expect_gives(shown, buy, times)
    local items = figures.items(shown)
    if #items == 0 then
        items = {call("FigureReadings.Cell", shown)}
    end
    local fault = figures.gives(items, buy, times)
    expect(not fault, fault)
end

battle.returning_player {Bag = {items = {{202, 200}, {201, 15000}}}, Campaign = {finished = 1002, challengeTime = 50}}
tap "MainWindow/MainBtnList/Shop/bg"
wait_for "SupermarketWindow/Chapters/Gift/BtnBuy"
wait(0.5)
wait_for "SupermarketWindow/RandomGoods/#3"
expect(not exists "SupermarketWindow/RandomGoods/#4", "three offers of the day")
expect(not exists "SupermarketWindow/BtnRight", "one chapter's gift is open")
screenshot "supermarket"

-- The day's energy is free once, and then sold out; its badge says so until it is taken.
expect_text("SupermarketWindow/RandomGoods/#1/ItemName", "Energy")
wait_for "SupermarketWindow/RandomGoods/#1/RedPoint/News"
expect_gives("SupermarketWindow/RandomGoods/#1/Item", function() tap "SupermarketWindow/RandomGoods/#1/BtnBuy" end)
wait_for "SupermarketWindow/RandomGoods/#1/Locked"
wait_gone "SupermarketWindow/RandomGoods/#1/RedPoint/News"
wait_until(function() return text "TopResWindow/CoinList/#1/Num" == "65/60" end, "the energy given")

local before = diamonds()
expect_gives("SupermarketWindow/Chapters/Gift/ItemList", function() tap "SupermarketWindow/Chapters/Gift/BtnBuy" end)
wait_until(function() return diamonds() == before - 60 + 30 end, "the gift's price paid and its diamonds given")
wait_gone "SupermarketWindow/Chapters"

drag("SupermarketWindow/Page", 0, 900)
wait(0.5)
screenshot "goods"
tap "SupermarketWindow/NormalGoods/#3/BtnBuy"
wait_for "ResBuyWindow/BtnBuy"
wait(0.5)
tap "ResBuyWindow/BtnAdd"
expect_text("ResBuyWindow/Cost/CostCount", "120")
screenshot "res_buy"
tap "ResBuyWindow/BtnSub"
before = diamonds()
expect_gives("SupermarketWindow/NormalGoods/#3/Item", function() tap "ResBuyWindow/BtnBuy" end)
wait_gone "ResBuyWindow"
wait_until(function() return diamonds() == before - 60 end, "the goods' price paid")
expect_text("SupermarketWindow/NormalGoods/#3/txtCount", "2 left today")
-- Ore without a limit, three at once for their gold.
tap "SupermarketWindow/NormalGoods/#2/BtnBuy"
wait_for "ResBuyWindow/BtnBuy"
tap "ResBuyWindow/BtnAdd"
tap "ResBuyWindow/BtnAdd"
expect_text("ResBuyWindow/Cost/CostCount", "15000")
expect_gives("SupermarketWindow/NormalGoods/#2/Item", function() tap "ResBuyWindow/BtnBuy" end, 3)
wait_gone "ResBuyWindow"
-- The first goods' free take is taken at once, without the purchase window or a price.
before = diamonds()
expect_gives("SupermarketWindow/NormalGoods/#1/Item", function() tap "SupermarketWindow/NormalGoods/#1/BtnBuy" end)
expect(not exists "ResBuyWindow", "no purchase window for a free take")
expect_equal(diamonds(), before)
wait(0.5)
screenshot "free_take"
tap "SupermarketWindow/BtnClose"
wait_gone "SupermarketWindow"

battle.to_chinese()
tap "MainWindow/MainBtnList/Shop/bg"
wait_for "SupermarketWindow/Gold"
wait(0.5)
screenshot "supermarket_zh"
drag("SupermarketWindow/Page", 0, 900)
tap "SupermarketWindow/NormalGoods/#3/BtnBuy"
wait_for "ResBuyWindow/BtnBuy"
wait(0.5)
screenshot "res_buy_zh"
