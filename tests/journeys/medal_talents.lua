-- The medal from the leaders' page: the first stage won and the first level reached are claimed, the slider stands at
-- two thirds, and the upgrade waits for the third task.

local battle = require "battle"

battle.returning_player {Campaign = {finished = 1001, challengeTime = 50}, Bag = {items = {{201, 1000}}}}

battle.tap_right_bar "Leaders"
wait_for "MasterWindow/Medal"
wait(0.5)
expect_text("MasterWindow/Medal/MedalLevel", "Medal Lv.0")
tap "MasterWindow/Medal"
wait_for "MedalUpGradeWindow/TaskList/#3"
wait(0.5)
expect_text("MedalUpGradeWindow/MedalFrom/name", "No medal yet")
screenshot "medal"

tap "MedalUpGradeWindow/TaskList/#1/Row/BtnGet"
wait_for "GetItemWindow/=OK"
tap "GetItemWindow/=OK"
wait_gone "GetItemWindow"
tap "MedalUpGradeWindow/TaskList/#2/Row/BtnGet"
wait_for "GetItemWindow/=OK"
tap "GetItemWindow/=OK"
wait_gone "GetItemWindow"
expect_text("MedalUpGradeWindow/TaskList/#1/txtTitle", "Collected")
expect(not exists "MedalUpGradeWindow/TaskList/#3/Row/BtnGet", "level 2 is not reached")
screenshot "claimed"
tap "MedalUpGradeWindow/BtnUpGrade"
expect_text("RollUpTipsWindow/#1", "Claim every task first")
tap "MedalUpGradeWindow/BtnClose"
wait_gone "MedalUpGradeWindow"
expect_equal(get("MasterWindow/Medal/TaskSlder", "Slider.value"), 2 / 3, 0.001)
tap "MasterWindow/BtnClose"
wait_gone "MasterWindow"

battle.to_chinese()
battle.tap_right_bar "队长"
wait_for "MasterWindow/Medal"
tap "MasterWindow/Medal"
wait_for "MedalUpGradeWindow/TaskList/#3"
wait(0.5)
screenshot "medal_zh"
tap "MedalUpGradeWindow/BtnClose"
wait_gone "MedalUpGradeWindow"
tap "MasterWindow/BtnClose"
wait_gone "MasterWindow"

-- The talents, the highest rung first.
tap "MainWindow/MainBtnList/Talents/bg"
wait_for "LevelTalentWindow/ScrollList/Content/#2"
wait(0.5)
screenshot "talents_zh"
