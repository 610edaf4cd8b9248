-- Merging equipment: from the bag's Merge button, a bow and two more into a longbow, piece by piece; then, in Chinese,
-- from the sword's own page, the sword with two lodestones in the places of its two rare weapons.

local battle = require "battle"

local function piece(id, cfgId)
    return {id, {cfgId = cfgId, level = 1}}
end

-- The kit of a new hero, two more bows, and two lodestones.
battle.returning_player {
    Bag = {items = {{206002, 2}}},
    Armoury = {
        pieces = {piece(1, 10101), piece(2, 10201), piece(3, 10301), piece(4, 20101), piece(5, 30101), piece(6, 40101),
                  piece(7, 10301), piece(8, 10301)},
        worn = {{1, 1}},
        lastId = 8,
    },
}

tap "MainWindow/MainBtnList/Bag/bg"
wait_for "StorageWindow/BtnMix"
tap "StorageWindow/BtnMix"
wait_for "EquipMixWindow/equipScroll/Content/#1"
wait(0.5)
expect(exists "EquipMixWindow/m_SelectEquipTips", "no piece is chosen yet")
screenshot "choose"

-- The sword, whose lodestones are held, comes first; then the three bows.
tap "EquipMixWindow/equipScroll/Content/#2"
expect_text("EquipMixWindow/EquipName", "Longbow")
expect_text("EquipMixWindow/mixDesc", "Use 2 of Hunter's Bow (Fine)")
tap "EquipMixWindow/equipScroll/Content/#1"
tap "EquipMixWindow/equipScroll/Content/#1"
wait_for "EquipMixWindow/mix"
wait(0.5)
screenshot "ready"
tap "EquipMixWindow/mix"
wait_for "GetItemWindow/BtnBack"
wait(0.5)
screenshot "merged"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
wait_for "EquipMixWindow/m_SelectEquipTips"
tap "EquipMixWindow/back"
wait_gone "EquipMixWindow"
tap "StorageWindow/BtnClose"
wait_gone "StorageWindow"

battle.to_chinese()
battle.open_first_piece "btnMix"
expect_text("EquipDetailWindow/equipName", "骑士长剑")
tap "EquipDetailWindow/btnMix"
wait_for "EquipMixWindow/AddList"
expect_text("EquipMixWindow/EquipName", "风暴三叉戟")
-- The lodestones, two of them, stand first.
expect_text("EquipMixWindow/equipScroll/Content/#1/Num", "2")
tap "EquipMixWindow/equipScroll/Content/#1"
tap "EquipMixWindow/equipScroll/Content/#1"
wait_for "EquipMixWindow/mix"
wait(0.5)
screenshot "ready_zh"
tap "EquipMixWindow/mix"
wait_for "GetItemWindow/BtnBack"
wait(0.5)
screenshot "merged_zh"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
wait_for "EquipMixWindow/m_SelectEquipTips"
