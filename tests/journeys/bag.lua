-- The bag: the hero holds the worn wand, the spare pieces are listed best first with the gold and diamonds under
-- their own title, and the sort button goes through slot, level and quality, re-sorting the list each time.

local battle = require "battle"

local wallet = {Bag = {items = {{201, 1250}, {202, 40}}}}

battle.returning_player(wallet)
battle.open_bag()
expect(exists "StorageWindow/RoleNode/slot/hand/_hand", "the hero holds the worn wand")
expect(exists "StorageWindow/Position1/Full", "the wand is worn in the first position")
expect(exists "StorageWindow/Position7/Lock", "the seventh position waits for level 10")
expect_text("StorageWindow/Sort", "By quality")
expect_equal(count "StorageWindow/EquipScroll/Line/ItemGroup", 4)
expect_text("StorageWindow/EquipScroll/Content/#3/TitleText", "Items")
screenshot "bag"

tap "StorageWindow/Position7/Lock"
expect_text("RollUpTipsWindow/Desc", "This slot opens at level 10")

for _, label in ipairs {"By slot", "By level", "By quality"} do
    tap "StorageWindow/Sort"
    expect_text("StorageWindow/Sort", label)
end
screenshot "sorted"

-- The bag's page gives its place back to the campaign's.
tap "StorageWindow/BtnClose"
wait_gone "StorageWindow"
wait_for "StageSelectWindow/BtnStartBattle"

-- The same bag in Chinese, for a player of its own: the language is the device's at the first start.
battle.returning_chinese_player {Bag = wallet.Bag}
battle.open_bag()
expect_text("StorageWindow/Sort", "按品质")
screenshot "bag_zh"
