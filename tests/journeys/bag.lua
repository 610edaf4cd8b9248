-- The bag: the hero holds the worn wand, the spare pieces are listed best first, and the sort button goes through
-- slot, level and quality, re-sorting the list each time.

local battle = require "battle"

battle.returning_player()
tap "MainWindow/LeftBar/=Bag"
wait_for "StorageWindow/EquipScroll/Line"
wait(0.5)
expect(exists "StorageWindow/RoleNode/slot/hand/_hand", "the hero holds the worn wand")
expect(exists "StorageWindow/Position1/Full", "the wand is worn in the first position")
expect(exists "StorageWindow/Position7/Lock", "the seventh position waits for level 10")
expect_text("StorageWindow/Sort", "By quality")
expect_equal(count "StorageWindow/EquipScroll/Line/ItemGroup", 4)
screenshot "bag"

tap "StorageWindow/Position7/Lock"
expect_text("RollUpTipsWindow/Desc", "This slot opens at level 10")

for _, label in ipairs {"By slot", "By level", "By quality"} do
    tap "StorageWindow/Sort"
    expect_text("StorageWindow/Sort", label)
end
screenshot "sorted"

tap "StorageWindow/BtnClose"
wait_gone "StorageWindow"
