-- A returning player starts the first stage, takes skills as they come, beats the boss, looks at the skills' damage,
-- gets the rewards and finds the second stage open in the lobby, and still open after a restart.

local battle = require "battle"
local figures = require "figures"

battle.returning_player()
local gold = text "TopResWindow/CoinList/#3/Num"
battle.enter_stage()
screenshot "battle"
battle.play_to_victory("the end of the battle", 900)
-- The score counts up, then the awards come one by one: the gold picked up with the stage's own, and experience.
wait_until(function() return count "BattleResultWindow/ItemList" == 2 end, "the awards")
screenshot "victory"
-- The skill list tells what each skill's damage came to, with its share of the whole.
battle.result_in_front()
tap "BattleResultWindow/SkillRank"
wait_for "SkillSummaryWindow/SkillList/#1"
expect(text("SkillSummaryWindow/SkillList/#1/ShareText"):find "%d%%$", "a share in per cent")
wait(0.5)
screenshot "skill_summary"
tap "SkillSummaryWindow/BtnClose"
wait_gone "SkillSummaryWindow"
battle.leave_result()
battle.enter_lobby()
-- The counters read the bag and the server, less what a level-up holds back until it is presented.
local counters = figures.counters()
expect(not counters, counters)
expect(text "TopResWindow/CoinList/#3/Num" ~= gold, "the stage's gold")
expect_equal(server.saved("Campaign").finished, 1001)
local next_stage = text "StageSelectWindow/StageTitleText"
screenshot "next_stage"

restart {}
battle.log_in()
battle.enter_lobby()
expect_text("StageSelectWindow/StageTitleText", next_stage)
