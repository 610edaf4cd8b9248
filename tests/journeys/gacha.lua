-- The supermarket's draws, as the collections' Draw button finds them: ten forge draws revealed one by one out of the
-- opening box, then all together, one draw again for the last ticket, and the pools of the star draw with their odds.
-- Then a draw in Chinese.

local battle = require "battle"
local figures = require "figures"

-- A draw gives only what its card names: the noun of each award's name, its last word, stands in the card's words.
local function expect_named(description, awards)
    local words = text(description):lower()
    for _, item in ipairs(figures.items(awards)) do
        local name = call("FigureReadings.ItemName", item.id)
        local noun = name:lower():match("(%a+)$"):gsub("s$", "")
        expect(words:find(noun, 1, true), ("%q to name %q"):format(text(description), name))
    end
end

local function to_the_draws()
    wait_for "SupermarketWindow/Page"
    wait(0.5)
    while obstacle "SupermarketWindow/NormalGacha1/BtnBuyTen" do
        drag("SupermarketWindow/Page", 0, 900)
        wait(0.5)
    end
end

battle.returning_player {Bag = {items = {{208001, 11}, {202, 1000}}}}
screenshot "lobby"

battle.tap_right_bar "Collections"
wait_for "CollectionWindow/BtnGacha"
tap "CollectionWindow/BtnGacha"
wait_gone "CollectionWindow"
to_the_draws()
-- The tickets held pay for either draw, and both say so.
local draws = "SupermarketWindow/NormalGacha1/"
wait_for(draws .. "_BtnBuyOne/RedPoint/News")
wait_for(draws .. "_BtnBuyTen/RedPoint/News")
screenshot "draws"

-- Ten for ten tickets: the box opens before each award, and the last press shows all ten together.
tap "SupermarketWindow/NormalGacha1/BtnBuyTen"
wait_for "GachaWindow/ItemList/#1/EquipItem/itemName"
wait(0.5)
screenshot "first"
for _ = 1, 9 do
    tap "GachaWindow/BtnClose"
    wait_for "GachaWindow/ItemList/#1"
end
expect(exists "GachaWindow/BtnSkip", "the skip is offered while awards are still to come")
tap "GachaWindow/BtnClose"
wait_for "GachaWindow/ItemList/#10"
wait_for "GachaWindow/BuyBtnList"
expect(not exists "GachaWindow/BtnSkip", "nothing is left to skip")
expect_named(draws .. "TxtRewardDesc", "GachaWindow/ItemList")
wait(0.5)
screenshot "ten"

-- One more for the last ticket.
expect(exists "GachaWindow/BtnBuy1/Cost", "the one draw's price")
tap "GachaWindow/BtnBuy1"
wait_gone "GachaWindow/BuyBtnList"
wait_for "GachaWindow/BuyBtnList"
expect(not exists "GachaWindow/ItemList/#2", "one award")
screenshot "again"
tap "GachaWindow/BtnClose"
wait_gone "GachaWindow"
local counters = figures.counters()
expect(not counters, counters)
-- No ticket is left to draw with.
wait_gone(draws .. "_BtnBuyOne/RedPoint/News")
expect(not exists(draws .. "_BtnBuyTen/RedPoint/News"), "no badge on the ten draw without tickets")

-- What the star draw can award.
tap "SupermarketWindow/NormalGacha2/BtnHelp"
wait_for "GachaProbabilityWindow/RewardTypeList/#3/Items/#2"
wait(0.5)
expect_text("GachaProbabilityWindow/RewardTypeList/#3/Titletop/QualityName", "Legendary")
for k = 1, count "GachaProbabilityWindow/RewardTypeList" do
    expect_named("SupermarketWindow/NormalGacha2/TxtRewardDesc", ("GachaProbabilityWindow/RewardTypeList/#%d/Items"):format(k))
end
screenshot "pools"
tap "GachaProbabilityWindow/BtnClose"
wait_gone "GachaProbabilityWindow"
tap "SupermarketWindow/BtnClose"
wait_gone "SupermarketWindow"

battle.to_chinese()
tap "MainWindow/MainBtnList/Shop/bg"
to_the_draws()
screenshot "draws_zh"
tap "SupermarketWindow/NormalGacha1/BtnBuyOne"
wait_for "GachaWindow/BuyBtnList"
wait(0.5)
screenshot "again_zh"
tap "GachaWindow/BtnClose"
wait_gone "GachaWindow"
