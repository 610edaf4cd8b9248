-- The bag: the hero holds the worn wand, the spare pieces are listed best first with the gold and diamonds under
-- their own title, each cell showing what the server saved, and the sort button goes through slot, level and quality,
-- re-sorting the list each time.

local battle = require "battle"
local figures = require "figures"

local wallet = {Bag = {items = {{201, 1250}, {202, 40}}}}

-- What the bag's cells show, and what the server saved, as "id xcount" in order: each spare piece is one of its own,
-- and each item shows its count.
local function shown()
    local cells, content = {}, "StorageWindow/EquipScroll/Content"
    for k = 1, count(content) do
        local group = ("%s/#%d/ItemGroup"):format(content, k)
        if exists(group) then
            for _, item in ipairs(figures.items(group)) do
                cells[#cells + 1] = ("%d x%d"):format(item.id, item.num)
            end
        end
    end
    table.sort(cells)
    return table.concat(cells, ", ")
end

local function saved()
    local armoury, worn, cells = server.saved "Armoury", {}, {}
    for _, pair in ipairs(armoury.worn) do
        worn[pair[2]] = true
    end
    for _, pair in ipairs(armoury.pieces) do
        if not worn[pair[1]] then
            cells[#cells + 1] = ("%d x1"):format(pair[2].cfgId)
        end
    end
    for _, pair in ipairs(server.saved("Bag").items) do
        cells[#cells + 1] = ("%d x%d"):format(pair[1], pair[2])
    end
    table.sort(cells)
    return table.concat(cells, ", ")
end

battle.returning_player(wallet)
battle.open_bag()
expect_equal(shown(), saved())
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
