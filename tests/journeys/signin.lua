-- A player signs in on the first day, finds the next day closed until tomorrow, and signs in again a day later; the
-- days signed in all open the first box. Then the window again, in Chinese.

local battle = require "battle"

local function open_sign_in()
    battle.tap_right_bar "Sign-in"
    wait_for "SignInWindow/Mask/SceneObject/DaySignIn/Day7"
    wait(0.5)
end

local root = "SignInWindow/Mask/SceneObject/"

battle.returning_player()
open_sign_in()
expect(exists(root .. "DaySignIn/Day1/light"), "day 1 is today's")
expect(not exists(root .. "DaySignIn/Day2/light"), "day 2 waits")
screenshot "day1"
tap(root .. "DaySignIn/Day1/Day/Text")
wait_for "GetItemWindow/BtnBack"
wait(0.3)
screenshot "reward"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
wait_for(root .. "DaySignIn/Day1/Day/Geted")
expect(not exists(root .. "DaySignIn/Day2/light"), "one day a day")
-- A day that cannot be claimed yet says when it can.
tap(root .. "DaySignIn/Day2/Day/Text")
expect_text("RollUpTipsWindow/#-1", "Come back tomorrow to claim day 2")
expect_text(root .. "TotalSignIn/Days/Text", "1")
expect_text(root .. "TotalSignIn/Days/Unit", "Day")
expect(exists(root .. "TotalSignIn/Total1/light"), "one day signed opens the first box")
tap(root .. "TotalSignIn/Total1/Box")
wait_for "GetItemWindow/BtnBack"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
wait_for(root .. "TotalSignIn/Total1/Geted")
screenshot "signed"
tap(root .. "BtnClose")
wait_gone "SignInWindow"

-- A day later.
quit()
start {later = 24 * 3600}
battle.log_in()
battle.enter_lobby()
open_sign_in()
expect(exists(root .. "DaySignIn/Day2/light"), "day 2 is today's")
tap(root .. "DaySignIn/Day2/Day/Text")
wait_for "GetItemWindow/BtnBack"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
wait_for(root .. "DaySignIn/Day2/Day/Geted")
expect_text(root .. "TotalSignIn/Days/Text", "2")
expect_text(root .. "TotalSignIn/Days/Unit", "Days")
screenshot "day2"
tap(root .. "BtnClose")
wait_gone "SignInWindow"

battle.to_chinese()
battle.tap_right_bar "签到"
wait_for(root .. "DaySignIn/Day7")
wait(0.5)
expect_text(root .. "DaySignIn/Day3/Day/Text", "第3天")
screenshot "signin_zh"
