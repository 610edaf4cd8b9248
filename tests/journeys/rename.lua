-- From the portrait in the top bar to the profile: a first name, free, that the top bar then shows; a second that must
-- wait for the cool-down; and a region whose flag the profile then shows. In English, then the two windows in Chinese.

local battle = require "battle"

local function open_profile()
    tap "TopResWindow/Player"
    wait_for "PlayerHeadWindow/HeadList/#3"
end

battle.returning_player()
open_profile()
tap "PlayerHeadWindow/BtnRename"
wait_for "RenameWindow/InputName"
expect_text("RenameWindow/TxtDesc", "Your first name is free.")
expect(not exists "RenameWindow/Cost", "the first name costs nothing")
fill("RenameWindow/InputName", "Wren")
screenshot "first_name"
tap "RenameWindow/BtnOk"
expect_text("PlayerHeadWindow/PlayerName", "Wren")
expect_text("TopResWindow/PlayerName", "Wren")
expect_text("RenameWindow/CostCount", "50")
expect_equal(text "RenameWindow/TxtDesc", "")
expect(text("RenameWindow/TxtTime"):match "^59m %d+s$", "the cool-down starts: " .. text "RenameWindow/TxtTime")

-- A second name waits for the cool-down, and nothing is sent; an empty one is told what a name takes, first.
server.game_requests()
fill("RenameWindow/InputName", "")
tap "RenameWindow/BtnOk"
expect_text("RollUpTipsWindow/#-1", "A name takes 2 to 16 letters; a Chinese character counts as two.")
wait(3)
fill("RenameWindow/InputName", "Robin")
tap "RenameWindow/BtnOk"
wait_until(function() return exists "RollUpTipsWindow/#-1" and text("RollUpTipsWindow/#-1"):match "^You can rename again in " end,
    "the tip of the cool-down")
screenshot "cool_down"
expect(not battle.sent "U2G_SetName", "no rename is asked for inside the cool-down")
tap "RenameWindow/BtnClose"
wait_gone "RenameWindow"

-- The region: the flag changes once the server has taken it.
tap "PlayerHeadWindow/BtnRegion"
wait_for "RegionSelectWindow/Regions/Content/#7"
tap "RegionSelectWindow/Regions/Content/#3"
screenshot "regions"
tap "RegionSelectWindow/BtnConfirm"
wait_gone "RegionSelectWindow"
wait_until(function() return server.saved("Portrait").flag == 3 end, "the flag kept by the server")
wait(0.5)
screenshot "profile_flag"
tap "PlayerHeadWindow/BtnClose"
wait_gone "PlayerHeadWindow"
expect_text("TopResWindow/PlayerName", "Wren")

-- Both windows in Chinese, for a player of its own: the language is the device's at the first start.
battle.returning_chinese_player()
open_profile()
tap "PlayerHeadWindow/BtnRename"
wait_for "RenameWindow/InputName"
expect_text("RenameWindow/TxtDesc", "首次改名免费。")
fill("RenameWindow/InputName", "龙骑士Wren")
wait(0.5)
screenshot "rename_zh"
tap "RenameWindow/BtnOk"
expect_text("TopResWindow/PlayerName", "龙骑士Wren")
tap "RenameWindow/BtnClose"
wait_gone "RenameWindow"
tap "PlayerHeadWindow/BtnRegion"
wait_for "RegionSelectWindow/Regions/Content/#7"
expect_text("RegionSelectWindow/Regions/Content/#3/name", "北美洲")
tap "RegionSelectWindow/Regions/Content/#5"
wait(0.5)
screenshot "regions_zh"
tap "RegionSelectWindow/BtnClose"
wait_gone "RegionSelectWindow"

-- Once the cool-down is over, a second name costs diamonds that the player lacks, and the player is told how many more
-- it needs and where diamonds are had.
tap "PlayerHeadWindow/BtnClose"
wait_gone "PlayerHeadWindow"
local folder = data_folder() .. "/zh"
quit()
local chinese = server.saved "PlayerRecord"
chinese.renameTime = 1
server.save {PlayerRecord = chinese}
start {language = "ChineseSimplified", dataDir = folder}
battle.log_in()
battle.enter_lobby()
open_profile()
tap "PlayerHeadWindow/BtnRename"
wait_for "RenameWindow/InputName"
fill("RenameWindow/InputName", "Robin")
tap "RenameWindow/BtnOk"
wait_for "ResGetWayWindow/GetWayList/#2"
wait(0.5)
-- The player holds none.
expect_text("ResGetWayWindow/Tips", "还需要50钻石。")
screenshot "no_diamonds_zh"
tap "ResGetWayWindow/BtnClose"
wait_gone "ResGetWayWindow"
tap "RenameWindow/BtnClose"
wait_gone "RenameWindow"

-- A name with tags in it is kept and shown as it was typed, tags and all, and is never drawn as markup. Its length
-- counts every letter typed: eleven of at most sixteen.
tap "PlayerHeadWindow/BtnClose"
wait_gone "PlayerHeadWindow"
quit()
battle.returning_player(nil, {language = "English", dataDir = data_folder() .. "/markup"})
open_profile()
tap "PlayerHeadWindow/BtnRename"
wait_for "RenameWindow/InputName"
fill("RenameWindow/InputName", "<b>Moss</b>")
expect_text("RenameWindow/InputName", "<b>Moss</b>")
tap "RenameWindow/BtnOk"
expect_text("PlayerHeadWindow/PlayerName", "<b>Moss</b>")
expect_text("TopResWindow/PlayerName", "<b>Moss</b>")
expect_equal(server.saved("PlayerRecord").name, "<b>Moss</b>")
tap "RenameWindow/BtnClose"
wait_gone "RenameWindow"
wait(0.5)
screenshot "typed_tags"
