-- A player whose role is five days old logs in during the lantern festival: the festival's leader pops up, and after
-- it its weapon, whose Go leads to the weapon's window; its trial's claim pays for the forge chest of its armoury. Two
-- days later, in Chinese, the pop-ups come again.

local battle = require "battle"

local function log_in_to_the_pushes(later)
    start {later = later}
    battle.log_in()
    wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
    wait_gone "LoadingWindow"
    wait_for "RolePushWindow/BtnGo"
    wait(0.5)
end

battle.returning_player()
quit()
log_in_to_the_pushes(5 * 86400)
expect_text("RolePushWindow/Show/#1/_title", "The festival's leader")
screenshot "leader"
tap "RolePushWindow/BtnClose"
wait_gone "RolePushWindow"

wait_for "WeaponPushWindow/BtnGo"
expect_text("WeaponPushWindow/Show/#1/_title", "A blade for the festival")
wait(0.5)
screenshot "weapon"
tap "WeaponPushWindow/BtnGo"
wait_gone "WeaponPushWindow"

local window = "LoopActivityWindow1/"
wait_for(window .. "Menu/#2")
expect_text(window .. "Menu/#1/Label", "Trials")
expect_text(window .. "Name", "Weapon trials")
wait(0.5)
screenshot "weapon_window"
tap(window .. "Menu/#1")
wait_for(window .. "Pages/ActivityTask/TaskList/#2")
tap(window .. "Pages/ActivityTask/TaskList/#1/BtnGet")
battle.close_rewards()
wait_for(window .. "Pages/ActivityTask/TaskList/#2/Got")
screenshot "trial"
tap "LoopActivityWindow1/BtnClose"
wait_for(window .. "Menu/#2")
expect(not exists(window .. "Pages/ActivityTask"), "back leaves the page for the menu")

tap(window .. "Menu/#2")
local chest = window .. "Pages/ActivityShop/ShopgoodsList/#1"
wait_for(chest .. "/BtnBuy")
expect_text(chest .. "/TxtDes", "Forge chest")
tap(chest .. "/BtnBuy")
battle.close_rewards()
wait_for(window .. "Pages/ActivityShop/ShopgoodsList/#2/BtnReceived")
expect_text(window .. "Pages/ActivityShop/ShopgoodsList/#2/TxtDes", "Forge chest")
wait(0.3)
screenshot "bought"
tap "LoopActivityWindow1/BtnClose"
wait_for(window .. "Menu/#3")
tap(window .. "Menu/#3")
wait_for(window .. "Pages/ActivityGacha/Gachas/#1/Panel/BtnBuyOne")
wait(0.5)
screenshot "weapon_draws"
tap "LoopActivityWindow1/BtnClose"
wait_for(window .. "Menu/#3")
tap "LoopActivityWindow1/BtnClose"
wait_gone "LoopActivityWindow1"

battle.to_chinese()
quit()
log_in_to_the_pushes(2 * 86400)
expect_text("RolePushWindow/Show/#1/_title", "灯会首领")
screenshot "leader_zh"
tap "RolePushWindow/BtnGo"
wait_gone "RolePushWindow"
wait_for "LoopActivityWindow2/Menu/#1"
expect(not exists "WeaponPushWindow", "Go ends the pushes")
wait(0.5)
screenshot "leader_window_zh"
