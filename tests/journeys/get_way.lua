-- Where to get what is missing: a partner's level up while short of manuals lists the two places that give them,
-- and the second one's Go opens the tasks.

local battle = require "battle"

battle.returning_player {
    PlayerRecord = {level = 8, energy = 60, isNew = false},
    Bag = {items = {{201, 5000}, {2101, 3}}},
}
battle.tap_left_bar "Partners"
wait_for "PartnerWindow/partnerList/#2"
tap "PartnerWindow/levelBtn"
tap "PartnerWindow/levelUpBtn"
wait_for "ResGetWayWindow/GetWayList/#2"
wait(0.5)
expect_text("ResGetWayWindow/Ribbon/Title", "Not enough Partner's manual")
expect_text("ResGetWayWindow/Tips", "7 more manuals are needed.")
expect_text("ResGetWayWindow/GetWayList/#1/tips", "Patrols bring back manuals.")
screenshot "get_way"
tap "ResGetWayWindow/GetWayList/#2/BtnGo"
wait_for "TaskWindow"
screenshot "tasks"
