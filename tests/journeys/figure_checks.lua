-- The figures' checks failing: energy that the server has given and the top bar has not taken up is named, since only
-- a level-up waiting to be presented may hold it back, here where the answer that would have shown it is lost; the
-- next login shows it all.

local battle = require "battle"
local figures = require "figures"

local DIAMONDS = 202

battle.returning_player {Bag = {items = {{DIAMONDS, 100}}}}
local before = server.saved("PlayerRecord").energy
server.game_fault {kind = "drop_answer", request = "U2G_PlayerEnergyBuy", answer = "G2U_PlayerEnergyBuyResult",
                   times = 1}
tap "TopResWindow/CoinList/#1/Add"
wait_for "BuyEnergyWindow/BtnBuy"
tap "BuyEnergyWindow/BtnBuy"
wait_until(function() return server.saved("PlayerRecord").energy > before end, "the energy bought")
local bought = server.saved("PlayerRecord").energy
expect_equal(figures.counters(),
             ("item 102: the client holds %d, and 0 held back, where the server saved %d"):format(before, bought))

quit()
start()
battle.log_in()
battle.enter_lobby()
expect_text("TopResWindow/CoinList/#1/Num", ("%d/60"):format(bought))
local counters = figures.counters()
expect(not counters, counters)
