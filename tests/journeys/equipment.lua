-- A spare piece from the bag: levelled one level, then as far as the ore and gold go, worn and taken off, reset to
-- level 1 with its materials back, and broken down; a box from the bag, opened; and the positions refined.

local battle = require "battle"

battle.returning_player {Bag = {items = {{201, 2000}, {206001, 12}, {207001, 3}}}}

battle.open_first_piece "expand"
local name = text "EquipDetailWindow/equipName"
expect_text("EquipDetailWindow/level", "Lv.1/10")
screenshot "piece"

-- One level for 1 ore and 100 gold; then steps 2 to 4 take 9 ore and 900 gold, and step 5 wants 5 more ore.
tap "EquipDetailWindow/expand"
expect_text("EquipDetailWindow/level", "Lv.2/10")
tap "EquipDetailWindow/quick"
expect_text("EquipDetailWindow/level", "Lv.5/10")
expect_text("EquipDetailWindow/costList/#1/Count", "2/5")
screenshot "levels"

tap "EquipDetailWindow/use"
wait_gone "EquipDetailWindow"
wait(0.5)
screenshot "worn"

-- Back to level 1, with the 10 ore and 1000 gold of its levels.
tap "StorageWindow/Position1/Full"
wait_for "EquipDetailWindow/reset"
tap "EquipDetailWindow/reset"
wait_for "EquipResetLvWindow/sure"
wait(0.5)
expect_text("EquipResetLvWindow/Ribbon/Title", "Reset the level")
screenshot "reset"
tap "EquipResetLvWindow/sure"
wait_gone "EquipResetLvWindow"
tap "GetItemWindow/=OK"
wait_gone "GetItemWindow"
expect_text("TopResWindow/CoinList/#3/Num", "2000")
-- With the ore back, the worn sword can rise again, and its position's badge says so.
wait_for "StorageWindow/Position1/Full/RedPoint/Upgrade"
wait(0.5)
screenshot "can_rise"

-- Taken off, the sword, at level 1 now, breaks down into 5 ore.
tap "StorageWindow/Position1/Full"
wait_for "EquipDetailWindow/remove"
tap "EquipDetailWindow/remove"
wait_gone "EquipDetailWindow"
-- Taken off, it would fill the empty position: its tile in the bag says so.
wait_for "StorageWindow/EquipScroll/Line/ItemGroup/#1/RedPoint/Better"
wait(0.5)
screenshot "taken_off"
tap "StorageWindow/EquipScroll/Line/ItemGroup/#1"
wait_for "EquipDetailWindow/reset"
expect_text("EquipDetailWindow/equipName", name)
tap "EquipDetailWindow/reset"
wait_for "EquipResetLvWindow/sure"
expect_text("EquipResetLvWindow/Ribbon/Title", "Break down")
tap "EquipResetLvWindow/sure"
wait_gone "EquipResetLvWindow"
tap "GetItemWindow/=OK"
wait_gone "GetItemWindow"
screenshot "broken"

-- A box, opened into 500 gold and 3 ore; counts are chosen in the bag window, not here.
drag("StorageWindow/EquipScroll", 0, 400)
wait(0.5)
tap "StorageWindow/EquipScroll/Content/#4/ItemGroup/#3"
wait_for "ItemBoxUseWindow/BtnUse"
wait(0.5)
expect_text("ItemBoxUseWindow/ItemName", "Forge box")
expect(not exists "ItemBoxUseWindow/SelectNumNode", "one at a time")
screenshot "box"
tap "ItemBoxUseWindow/BtnUse"
wait_gone "ItemBoxUseWindow"
wait_for "GetItemWindow/=OK"
screenshot "opened"
tap "GetItemWindow/=OK"
wait_gone "GetItemWindow"
expect_text("TopResWindow/CoinList/#3/Num", "2500")
tap "StorageWindow/BtnClose"
wait_gone "StorageWindow"

-- The first position refined one level, then to the end of its stage, then through the breakthrough.
battle.tap_right_bar "Refine"
wait_for "EquipRefineWindow/BtnRefine"
wait(0.5)
expect_text("EquipRefineWindow/BaseLv", "Stage 1 Lv.0")
screenshot "refine"
tap "EquipRefineWindow/BtnRefine"
expect_text("EquipRefineWindow/BaseLv", "Stage 1 Lv.1")
tap "EquipRefineWindow/BtnRefine10"
expect_text("EquipRefineWindow/BaseLv", "Stage 1 Lv.2")
expect(not exists "EquipRefineWindow/BtnRefine10", "the stage ends in a breakthrough")
tap "EquipRefineWindow/BtnBreak"
expect_text("EquipRefineWindow/BaseLv", "Stage 2 Lv.0")
tap "EquipRefineWindow/Slots/#2"
expect_text("EquipRefineWindow/BaseLv", "Stage 1 Lv.0")
tap "EquipRefineWindow/BtnPreview"
wait_for "EquipTrammalWindow/Resonances/#2"
wait(0.5)
expect_text("EquipTrammalWindow/Resonances/#1/State", "Not reached")
screenshot "resonance"
tap "EquipTrammalWindow/BtnClose"
wait_gone "EquipTrammalWindow"
tap "EquipRefineWindow/BtnClose"
wait_gone "EquipRefineWindow"

battle.to_chinese()
battle.tap_right_bar "精炼"
wait_for "EquipRefineWindow/BtnRefine"
wait(0.5)
screenshot "refine_zh"
tap "EquipRefineWindow/BtnClose"
wait_gone "EquipRefineWindow"
battle.open_first_piece "use"
screenshot "piece_zh"
