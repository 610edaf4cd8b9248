-- The preview of the features to come: a reward that can be taken once its condition is met, the conditions still
-- missing, and a feature that the tables do not have yet.

local battle = require "battle"

battle.returning_player {Campaign = {finished = 1002, challengeTime = 50}, Bag = {items = {{202, 40}}}}

-- Folded, the left bar shows the notices only; unfolded, the preview too.
expect(not exists "MainWindow/LeftBar/=Coming soon", "the preview waits behind the fold")
tap "MainWindow/BtnHideLeft"
battle.tap_left_bar "Coming soon"
wait_for "FunctionNoticeWindow/Tower/BtnGet"
wait(0.5)
expect_text("FunctionNoticeWindow/Tower/ItemNum", "×50")
expect_text("FunctionNoticeWindow/Partners/LockInfo", "Opens at level 8")
expect(not exists "FunctionNoticeWindow/Partners/BtnGet", "a condition still missing")
screenshot "preview"

local badge = "FunctionNoticeWindow/TabFeatures/RedPoint/RedPointObjs/News"
expect(exists(badge), "a reward waits on this page")
expect(not exists "FunctionNoticeWindow/TabModes/RedPoint/RedPointObjs/News", "and none on the other")
tap "FunctionNoticeWindow/Tower/BtnGet"
wait_for "FunctionNoticeWindow/Tower/Got"
expect(not exists "FunctionNoticeWindow/Tower/BtnGet", "taken once")
wait_until(function() return not exists(badge) end, "the tab's badge to go out", 5)
tap "GetItemWindow/BtnBack"
expect_text("TopResWindow/CoinList/#2/Num", "90")
-- The claim's mark says so on one line, beside its tick.
for _, line in ipairs(layout "FunctionNoticeWindow/Tower/Got") do
    if line.text then
        expect(line.lines == 1 and line.width <= line.boxWidth + 1,
            ("%q to fit its box on one line, %.0f wide in %.0f"):format(line.text, line.width, line.boxWidth))
    end
end
screenshot "claimed"

tap "FunctionNoticeWindow/TabModes"
wait_for "FunctionNoticeWindow/Guild/Closed"
expect_text("FunctionNoticeWindow/Arena/LockInfo", "Opens on the third day")
expect(not exists "FunctionNoticeWindow/Tower", "the other page hides")
screenshot "modes"

-- The help button explains the preview.
tap "FunctionNoticeWindow/BtnHelp"
expect_text("StatementWindow/Title", "About the preview")
expect_text("StatementWindow/Sections/#1/title", "What it shows")
expect_text("StatementWindow/Sections/#2/title", "Opening rewards")
wait(0.5)
screenshot "help"
tap "StatementWindow/BtnClose"
wait_gone "StatementWindow"

-- The server remembers the claim.
restart {}
battle.log_in()
battle.enter_lobby()
tap "MainWindow/BtnHideLeft"
battle.tap_left_bar "Coming soon"
wait_for "FunctionNoticeWindow/Tower/Got"
