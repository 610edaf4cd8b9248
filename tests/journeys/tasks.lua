-- A player claims the day's login task: its points count into the score, whose bar reaches the first box, which lights
-- and gives its gold. The achievements show the first goal of each chain. Then the window again, in Chinese.

local battle = require "battle"

battle.returning_player()
battle.tap_right_bar "Tasks"
wait_for "TaskWindow/TaskList/Content/#4"
wait(0.5)
expect_text("TaskWindow/Ribbon/Title", "Daily tasks")
expect_text("TaskWindow/TaskList/Content/#1/TextDes", "Log in")
expect_text("TaskWindow/TotalScore", "0")
expect(not exists "TaskWindow/ScoreBoxList/#1/Light", "no box is lit before a claim")
screenshot "daily"

tap "TaskWindow/TaskList/Content/#1/BtnGet"
wait_until(function() return text "TaskWindow/TotalScore" == "20" end, "the score to count up")
wait_for "TaskWindow/ScoreBoxList/#1/Light"
expect(exists "TaskWindow/TaskList/Content/#4/Got", "the claimed task goes last")
expect(not exists "TaskWindow/ScoreBoxList/#2/Light", "the second box asks for 40")
screenshot "claimed"

local gold = tonumber(text "TopResWindow/CoinList/#3/Num")
tap "TaskWindow/ScoreBoxList/#1/BtnItem"
wait_for "GetItemWindow/BtnBack"
expect(exists "TaskWindow/ScoreBoxList/#1/Lock", "the box is open")
screenshot "box"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
wait_until(function() return tonumber(text "TopResWindow/CoinList/#3/Num") == gold + 200 end, "the box's gold")

-- A box that is not reached shows what it holds.
tap "TaskWindow/ScoreBoxList/#2/BtnItem"
wait_for "RewardPreviewWindow"
screenshot "preview"
tap_at(position "TaskWindow/Ribbon")
wait_gone "RewardPreviewWindow"

tap "TaskWindow/BtnWeek"
expect_text("TaskWindow/Ribbon/Title", "Weekly tasks")
expect_text("TaskWindow/TotalScore", "0")
screenshot "weekly"

tap "TaskWindow/BtnAchievement"
wait_for "TaskWindow/AchievementList/Content/#3"
expect_text("TaskWindow/AchievementList/Content/#1/TextDes", "Log in")
screenshot "achievements"
tap "TaskWindow/AchievementList/Content/#1/BtnGet"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
expect_text("TaskWindow/AchievementList/Content/#1/TextDes", "Log in on 3 days")
tap "TaskWindow/BtnClose"
wait_gone "TaskWindow"

battle.to_chinese()
battle.tap_right_bar "任务"
wait_for "TaskWindow/TaskList/Content/#4"
wait(0.5)
expect_text("TaskWindow/Ribbon/Title", "每日任务")
screenshot "daily_zh"
tap "TaskWindow/BtnAchievement"
wait_for "TaskWindow/AchievementList/Content/#3"
screenshot "achievements_zh"
