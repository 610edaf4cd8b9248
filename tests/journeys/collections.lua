-- The collections from the lobby's right bar: the list in its three orders, a crown activated, raised five levels at
-- once and given a star, the bonds, the notice of the crown's grown condition after a won stage, a star paid partly in
-- wild shards, and the same windows in Chinese.

local battle = require "battle"

-- Where a node lies on the screen, in pixels: its middle, and half its width and height at the canvas's scale, which
-- the tips' window, spread over the whole screen, gives.
local function extent(path)
    local screenWidth = 2 * position "PropertyChangeTipsWindow"
    local scale = screenWidth / get("PropertyChangeTipsWindow", "RectTransform.size")[1]
    local size = get(path, "RectTransform.size")
    local x, y = position(path)
    return {x = x, y = y, halfWidth = size[1] * scale / 2, halfHeight = size[2] * scale / 2}
end

-- The tips of what a change raised stack over the window, clear of its tabs, from their coming to their fading; the
-- shot shows them risen a little.
local function tabs_clear_of_tips(shot)
    wait_for "PropertyChangeTipsWindow/Tip"
    local tabs = extent "CollectionDetailWindow/Tabs"
    for step = 1, 8 do
        if step == 3 then
            screenshot(shot)
        end
        for i = 1, count "PropertyChangeTipsWindow" do
            local tip = extent("PropertyChangeTipsWindow/#" .. i)
            local apart = math.abs(tip.x - tabs.x) >= tip.halfWidth + tabs.halfWidth or
                              math.abs(tip.y - tabs.y) >= tip.halfHeight + tabs.halfHeight
            expect(apart, ("tip %d, %.0f px high, clear of the tabs, %.0f px"):format(i, tip.y, tabs.y))
        end
        wait(0.2)
    end
end

battle.returning_player {Bag = {items = {{201, 20000}, {204001, 300}, {204002, 20}, {204003, 10}}}}

battle.tap_right_bar "Collections"
wait_for "CollectionWindow/Collections/Content/#6"
wait(0.5)
screenshot "list"
-- Nothing is owned, so the default order is by id.
expect_text("CollectionWindow/Collections/Content/#1/Item/TxtName", "Sun Crown")
for _, caption in ipairs {"Sort: level", "Sort: quality", "Sort: default"} do
    tap "CollectionWindow/BtnSort"
    expect_text("CollectionWindow/BtnSort", caption)
end

-- The crown: activated, then five levels for the price of each.
tap "CollectionWindow/Collections/Content/#1/Item/BtnDetail"
wait_for "CollectionDetailWindow/BtnActive"
expect(exists "CollectionDetailWindow/ObjMax", "an unowned collection shows the most it can reach")
screenshot "unowned"
tap "CollectionDetailWindow/BtnActive"
wait_for "CollectionDetailWindow/BtnQueckUpLv"
expect_text("CollectionDetailWindow/Card/TxtLevel", "Lv.1/10")
tap "CollectionDetailWindow/BtnQueckUpLv"
tabs_clear_of_tips "level_tips"
expect_text("CollectionDetailWindow/Card/TxtLevel", "Lv.6/10")
screenshot "levels"

-- A star, paid in relic shards.
tap "CollectionDetailWindow/Tabs/TogUpStar"
wait_for "CollectionDetailWindow/BtnUpStar"
tap "CollectionDetailWindow/BtnUpStar"
tabs_clear_of_tips "star_tips"
wait_until(function() return server.saved("Collections").owned[1][2].star == 2 end, "the second star")
-- The stars' page shows the cap that the next star brings, which is the third's once the client has the second.
expect_text("CollectionDetailWindow/Card/TxtLevel", "Lv.6/14")
screenshot "star"
tap "CollectionDetailWindow/BtnClose"
wait_gone "CollectionDetailWindow"
-- What can still be activated lists first: the crown, which can only grow now, goes to the end.
expect_text("CollectionWindow/Collections/Content/#6/Item/ObjLevel/TxtLevel", "Lv.6/12")

-- The bonds: the first wants the ring and the beads as well.
tap "CollectionWindow/BtnTrammal"
wait_for "CollectionTrammalWindow/Bonds/#2"
wait(0.5)
expect_text("CollectionTrammalWindow/Bonds/#1/desc", "Own every collection to activate")
screenshot "bonds"
tap "CollectionTrammalWindow/BtnClose"
wait_gone "CollectionTrammalWindow"
tap "CollectionWindow/BtnClose"
wait_gone "CollectionWindow"

-- The crown counts the stages won: after one, the collections open on its page, which tells of it.
battle.enter_stage()
battle.play_to_victory("the end of the battle", 900)
battle.leave_result()
battle.enter_lobby()
-- The lobby first tells of the stage that the win opened.
tap "StageUnlockWindow/BtnClose"
wait_gone "StageUnlockWindow"
battle.tap_right_bar "Collections"
wait_for "CollectionDetailWindow/ShowPropertyNode/BtnShowPropertyClose"
expect_text("CollectionDetailWindow/Card/TxtName", "Sun Crown")
expect(not exists "CollectionDetailWindow/BtnShowPropertyNext", "the crown alone grew")
wait(0.5)
screenshot "notice"
tap "CollectionDetailWindow/BtnShowPropertyClose"
wait_gone "CollectionDetailWindow"
wait_for "CollectionWindow/Collections/Content/#6"

-- The next star wants ten relic shards, and five are left: five wild shards make up for the rest once the player
-- agrees to the exchange.
tap "CollectionWindow/Collections/Content/#6/Item/BtnDetail"
tap "CollectionDetailWindow/Tabs/TogUpStar"
tap "CollectionDetailWindow/BtnUpStar"
local exchange = "ItemChangeConfirmWindow/Panel/"
expect_text(exchange .. "TipsContent", "Spend 5 wild shards in place of the missing relic shards?")
expect_text(exchange .. "Items/ItemFrom/num", "5")
expect_text(exchange .. "Items/ItemTo/num", "5")
wait(0.5)
for _, line in ipairs(layout "ItemChangeConfirmWindow") do
    expect(line.onScreen == "all" and not line.coveredBy, line.path .. " to be seen whole")
end
screenshot "exchange"
tap(exchange .. "Buttons/BtnYes")
wait_gone "ItemChangeConfirmWindow"
expect_text("CollectionDetailWindow/Card/TxtLevel", "Lv.6/16")
local held = {}
for _, item in ipairs(server.saved("Bag").items) do
    held[item[1]] = item[2]
end
expect_equal(server.saved("Collections").owned[1][2].star, 3)
expect_equal(held[204002] or 0, 0)
expect_equal(held[204003], 5)
tap "CollectionDetailWindow/BtnClose"
wait_gone "CollectionDetailWindow"
tap "CollectionWindow/BtnClose"
wait_gone "CollectionWindow"

-- In Chinese. The rating that the first stage won asks for has waited for a lobby free of windows, and this is the
-- first; the player puts it off.
battle.to_chinese()
wait_for "[StoreReviewPage]/NotNow"
tap "[StoreReviewPage]/NotNow"
wait_gone "[StoreReviewPage]"
battle.tap_right_bar "藏品"
wait_for "CollectionWindow/Collections/Content/#6"
wait(0.5)
screenshot "list_zh"
-- With no relic shards left nothing else can be activated, so the crown lists first again.
tap "CollectionWindow/Collections/Content/#1/Item/BtnDetail"
tap "CollectionDetailWindow/Tabs/TogUpStar"
wait_for "CollectionDetailWindow/BtnUpStar"
wait(0.5)
screenshot "detail_zh"
-- A level more, whose tips stand clear of the tabs in Chinese too.
tap "CollectionDetailWindow/Tabs/TogUpLv"
tap "CollectionDetailWindow/BtnUpLv"
tabs_clear_of_tips "level_tips_zh"
-- The levels' page shows the cap of the three stars that it has.
expect_text("CollectionDetailWindow/Card/TxtLevel", "等级7/14")
tap "CollectionDetailWindow/BtnClose"
tap "CollectionWindow/BtnTrammal"
wait_for "CollectionTrammalWindow/Bonds/#2"
wait(0.5)
screenshot "bonds_zh"
