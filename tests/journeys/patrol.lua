-- The patrol: a greyed countdown to the first period, its claim once the period is over, and a quick patrol paid with
-- energy. Then the same window in Chinese.

local battle = require "battle"
local modes = require "modes"

battle.returning_player {Campaign = {finished = 1002}}

tap "StageSelectWindow/BtnPatrol"
wait_for "PatrolWindow/BtnGet"
expect_text("PatrolWindow/ExpPerHour", "270/h")
expect_text("PatrolWindow/GoldPerHour", "180/h")
-- The cap writes its hours as every countdown does.
expect_text("PatrolWindow/PatrolMaxTime", "Gathers for up to 12h")
local countdown = text "PatrolWindow/BtnGet"
expect(countdown:match "^%d+m %d+s$", "a countdown, not " .. countdown)
expect(obstacle "PatrolWindow/BtnGet" ~= nil, "the claim waits for the period")
-- Before the first period the patrol lists the polish that each period brings back, none of it yet.
expect_equal(count "PatrolWindow/ItemList", 1)
expect(exists "PatrolWindow/ItemList/#1/Icon", "the polish's icon")
expect_text("PatrolWindow/ItemList/#1/Num", "")
wait(0.5)
screenshot "countdown"

wait(601)
expect_text("PatrolWindow/BtnGet", "Collect")
-- One period of the second stage: 30 gold, 45 experience and a polish.
expect_equal(count "PatrolWindow/ItemList", 3)
expect_text("PatrolWindow/ItemList/#1/Num", "30")
expect_text("PatrolWindow/ItemList/#3/Num", "1")
screenshot "gathered"
tap "PatrolWindow/BtnGet"
modes.dismiss_rewards()
expect(text("PatrolWindow/BtnGet") ~= "Collect", "a new period has begun")

tap "PatrolWindow/BtnQuickPatrol"
wait_for "QuickPatrolWindow/BtnCostEnergy"
expect_text("QuickPatrolWindow/EnergyCount", "Left today: 3")
tap "QuickPatrolWindow/BtnCostEnergy"
modes.dismiss_rewards()
expect_text("QuickPatrolWindow/EnergyCount", "Left today: 2")
screenshot "quick"
tap "QuickPatrolWindow/BtnClose"
wait_gone "QuickPatrolWindow"
expect_text("PatrolWindow/PatrolCount", "Left today: 4")
tap "PatrolWindow/BtnClose"
wait_gone "PatrolWindow"

modes.switch_to_chinese()
expect_text("StageSelectWindow/BtnPatrol", "巡逻")
tap "StageSelectWindow/BtnPatrol"
wait_for "PatrolWindow/BtnGet"
expect_text("PatrolWindow/GoldPerHour", "180/小时")
wait(0.5)
screenshot "zh"
tap "PatrolWindow/BtnQuickPatrol"
wait_for "QuickPatrolWindow/BtnCostEnergy"
wait(0.5)
screenshot "quick_zh"
