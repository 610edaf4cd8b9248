-- The daily stages: from the campaign's page through the game modes to the gold mine, its first tier fought to its
-- result, back on the daily stages with an entry used, and the stages again in Chinese.

local battle = require "battle"
local modes = require "modes"

battle.returning_player {Campaign = {finished = 1002}}

local mine = "DailyStageWindow/Stages/#1/ObjInfo/"

local function open_daily_stages()
    if not exists "ChallengeRootWindow/Modes" then
        tap "StageSelectWindow/BtnChallenges"
    end
    wait_for "ChallengeRootWindow/Modes"
    tap "ChallengeRootWindow/Modes/=Daily Stages"
    wait_for(mine .. "BtnChallenge")
end

open_daily_stages()
expect_text(mine .. "TxtName", "Gold Mine")
expect_text(mine .. "TxtCount", "Left today: 2")
expect(exists "DailyStageWindow/Stages/#2/ObjInfo/BtnChallenge", "stage 1002 opens the training grounds")
wait(0.5)
screenshot "daily_stages"

local gold = "TopResWindow/CoinList/#3/Num"
local goldBefore = tonumber(text(gold))
tap(mine .. "BtnChallenge")
battle.take_the_field()
-- The gold that the hero picks up on the way, as the battle's counter shows it.
local picked = 0
battle.play_until(function()
    if exists "BattleWindow/GoldCount" then
        picked = tonumber(text "BattleWindow/GoldCount") or picked
    end
    return exists "BattleResultWindow/BtnQuit"
end, "the end of the gold mine", 900)
battle.wait_for_awards()
local won = exists "BattleResultWindow/Win"
-- A win keeps what was picked up beside the tier's 2000 gold; a loss only the smaller drop of 500.
local gained = won and 2000 + picked or 500
expect(not won or picked > 0, "gold picked up on the way")
expect_text("BattleResultWindow/ItemList/#1/Num", tostring(gained))
screenshot "result"
battle.leave_result()

-- The way back leads to the daily stages again, an entry fewer.
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_for(mine .. "TxtCount", 30)
modes.dismiss_rewards(true)
expect_text(mine .. "TxtCount", "Left today: 1")
expect_text(gold, tostring(goldBefore + gained))
wait(0.5)
screenshot "after_battle"
tap "DailyStageWindow/BtnBack"
wait_gone "DailyStageWindow"
if exists "ChallengeRootWindow/BtnBack" then
    tap "ChallengeRootWindow/BtnBack"
    wait_gone "ChallengeRootWindow"
end

modes.switch_to_chinese()
tap "StageSelectWindow/BtnChallenges"
wait_for "ChallengeRootWindow/Modes"
tap "ChallengeRootWindow/Modes/=日常副本"
wait_for(mine .. "BtnChallenge")
expect_text(mine .. "TxtName", "金币矿洞")
wait(0.5)
screenshot "daily_stages_zh"
