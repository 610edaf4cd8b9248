-- The bag of items: a tab for each kind, the items by their slot, and a tap that tells what an item is; then a choice
-- chest, two of its three chests picked for gold and one for manuals.

local battle = require "battle"

battle.returning_player {Bag = {items = {{3001, 2}, {3003, 4}, {3002, 1}, {3101, 6}, {207002, 3}, {201, 100}}}}

tap "MainWindow/BtnHideLeft"
battle.tap_left_bar "Items"
wait_for "BagWindow/Items/#3"
expect_text("BagWindow/Tabs/#1/LabelOn", "Items")
expect_text("BagWindow/Items/#1/Num", "1")
expect_text("BagWindow/Items/#2/Num", "2")
expect_text("BagWindow/Items/#3/Num", "4")
-- The chests can be opened: their cell and their tab say so.
wait_for "BagWindow/Tabs/#1/RedPoint/News"
wait_for "BagWindow/Items/#4/RedPoint/News"
wait(0.5)
expect(not exists "BagWindow/Tabs/#2/RedPoint/News", "no badge on the materials, which are not used from the bag")
screenshot "items"
tap "BagWindow/Tabs/#2"
wait_until(function() return count "BagWindow/Items" == 1 end, "the materials")
expect_text("BagWindow/Items/#1/Num", "6")
screenshot "materials"
tap "BagWindow/Items/#1"
wait_for "ItemUseBaseWindow"
wait(0.3)
screenshot "item"
tap "ItemUseBaseWindow/BtnClose"
wait_gone "ItemUseBaseWindow"

tap "BagWindow/Tabs/#1"
wait_until(function() return count "BagWindow/Items" == 4 end, "the items and the chest")
tap "BagWindow/Items/#4"
wait_for "SelectMoreItemWindow/ItemList/#3"
wait(0.5)
expect_text("SelectMoreItemWindow/OwnNum", "3")
tap "SelectMoreItemWindow/ItemList/#1/OptionAdd"
tap "SelectMoreItemWindow/ItemList/#1/OptionAdd"
tap "SelectMoreItemWindow/ItemList/#3/OptionAdd"
expect_text("SelectMoreItemWindow/OwnNum", "0")
screenshot "choice"
tap "SelectMoreItemWindow/BtnUse"
wait_gone "SelectMoreItemWindow"
wait_for "GetItemWindow/BtnBack"
wait(0.5)
screenshot "chosen"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
expect_text("TopResWindow/CoinList/#3/Num", "2100")
-- The last chest is gone from the bag, and so is the badge that asked to open it.
wait_until(function() return count "BagWindow/Items" == 3 end, "the items without the chest")
wait_gone "BagWindow/Tabs/#1/RedPoint/News"
screenshot "chests_used"
