-- A new player's first week: the window opens on day 1 with the later days locked; the login task is claimed, its
-- points count into the score. Then the window again, in Chinese.

local battle = require "battle"

battle.returning_player()
battle.tap_left_bar "First week"
wait_for "SevenDayActivityWindow/TaskList/Content/#2"
wait(0.5)
expect(exists "SevenDayActivityWindow/DayList/Day2/Lock", "day 2 is locked on day 1")
expect_text("SevenDayActivityWindow/TaskList/Content/#1/TextDes", "Log in")
screenshot "day1"

tap "SevenDayActivityWindow/TaskList/Content/#1/BtnGet"
battle.close_rewards()
wait_until(function() return text "SevenDayActivityWindow/TotalScore" == "10" end, "the task's points")
expect(exists "SevenDayActivityWindow/TaskList/Content/#2/Got", "the claimed task goes last")
screenshot "claimed"
tap "SevenDayActivityWindow/BtnClose"
wait_gone "SevenDayActivityWindow"

battle.to_chinese()
battle.tap_left_bar "七日任务"
wait_for "SevenDayActivityWindow/TaskList/Content/#2"
wait(0.5)
expect_text("SevenDayActivityWindow/DayList/Day1/LabelOn", "第1天")
screenshot "day1_zh"
