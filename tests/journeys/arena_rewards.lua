-- The arena's rewards: the ranking's pay for a place held since yesterday, the season's bands and their countdowns,
-- the tasks and the fund.

local battle = require "battle"

battle.returning_player {ArenaPlace = {top = 57, rewardDay = 1, rewardWeek = 1, rewardMonth = 1, fights = 3, wins = 3}}
quit()
start {later = 2 * 86400}
battle.log_in()
battle.enter_lobby()

-- The notice waits for the arena's base info, which the hub asks for.
battle.tap_right_bar "Arena"
wait_for "ArenaRewardWindow/Place/Number"
expect_text("ArenaRewardWindow/Place/Number", "57")
expect(exists "ArenaRewardWindow/Items/#2", "the day's, the week's and the season's items")
wait(0.5)
screenshot "notice"
tap "ArenaRewardWindow/BtnClose"
wait_gone "ArenaRewardWindow"
expect_text("ArenaMainWindow/OwnRank/Number", "57")

tap "ArenaMainWindow/BtnRewards"
wait_for "ArenaSeasonRewardWindow/Ranks/Viewport/Content/#1"
expect_text("ArenaSeasonRewardWindow/RankPage/OwnRank/Number", "57")
wait(0.5)
screenshot "daily"
tap "ArenaSeasonRewardWindow/TabWeekly"
wait(0.3)
screenshot "weekly"
tap "ArenaSeasonRewardWindow/TabTasks"
wait_for "ArenaSeasonRewardWindow/Tasks/Viewport/Content/#1/BtnGet"
screenshot "tasks"
tap "ArenaSeasonRewardWindow/Tasks/Viewport/Content/#1/BtnGet"
wait_for "ArenaSeasonRewardWindow/Tasks/Viewport/Content/#1/Got"
tap "ArenaSeasonRewardWindow/BtnBack"
wait_gone "ArenaSeasonRewardWindow"

-- Three wins reach the fund's first two rungs.
tap "ArenaMainWindow/BtnFund"
wait_for "ArenaFundWindow/Rungs/#3"
wait(0.5)
screenshot "fund"
tap "ArenaFundWindow/BtnBack"
wait_gone "ArenaFundWindow"
