-- The war game of a player past the fifth stage, whose waves are those of the second rank group: the place of the
-- week before, paid as the war game opens, the next wave's rewards and the week's ranking once its first wave is
-- reached, and then in Chinese, three waves in, the effects taken and the sweep of the third wave.

local battle = require "battle"
local tour = require "tour"

local STAGE = 1008

local function open_war_game(name)
    tap "StageSelectWindow/BtnChallenges"
    wait_for "ChallengeRootWindow/Modes"
    tap("ChallengeRootWindow/Modes/=" .. name)
end

-- The week before, the player reached the second wave and took the ranking's first place.
battle.returning_player(function(now)
    local week = tour.week_of(now)
    server.save_world {WarRanks = {weeks = {period = week - 1, scores = {{server.account(), {2, 200}}}}}}
    return {PlayerRecord = {level = 30, energy = 200, isNew = false}, Campaign = {finished = STAGE},
            WarRun = {week = week - 1, stage = STAGE, nowWave = 2}}
end)

open_war_game "War Game"
wait_for "GuildRankRewardWindow/BtnGet"
expect_text("GuildRankRewardWindow/TxtRank", "Your guild's place: 1")
-- The first place of the second group: 400 diamonds, 7,000 gold and 300 experience.
expect_equal(count "GuildRankRewardWindow/ItemList", 3)
expect_text("GuildRankRewardWindow/ItemList/#1/Num", "400")
expect_text("GuildRankRewardWindow/ItemList/#2/Num", "7000")
wait(0.5)
screenshot "place_paid"
tap "GuildRankRewardWindow/BtnGet"
wait_gone "GuildRankRewardWindow"

-- A new week begins at the first wave, which pays 800 gold and 15 diamonds.
wait_for "WarGameWindow/Waves/Wave2/txtWave"
expect_text("WarGameWindow/Waves/Wave2/txtWave", "Wave 1")
expect_equal(count "WarGameWindow/Rewards", 2)
expect_text("WarGameWindow/Rewards/#1/Num", "800")
expect_text("WarGameWindow/Rewards/#2/Num", "15")
wait(0.5)
screenshot "war_game"
-- Once the first wave of the week is reached, the ranking counts it as one wave.
server.save_world {WarRanks = {weeks = {period = tour.week_of(server.now()), scores = {{server.account(), {1, 60}}}}}}
tap "WarGameWindow/BtnRank"
wait_for "CommonRankWindow/Ranks/Viewport/Content/#1"
expect_text("CommonRankWindow/Ranks/Viewport/Content/#1/Scroe", "1")
expect_text("CommonRankWindow/Ranks/Viewport/Content/#1/ScroeDes", "Wave")
wait(0.3)
screenshot "ranking"
tap "CommonRankWindow/BtnClose"
wait_gone "CommonRankWindow"
tap "WarGameWindow/BtnBack"
wait_gone "WarGameWindow"
tap "ChallengeRootWindow/BtnBack"
wait_gone "ChallengeRootWindow"

-- Three waves in this week, with the effects that the first and the third offered.
battle.to_chinese()
quit()
server.save {WarRun = {week = tour.week_of(server.now()), stage = STAGE, nowWave = 3, effects = {1, 2}}}
start {}
battle.log_in()
battle.enter_lobby()
open_war_game "作战演习"
wait_for "WarGameWindow/Waves/Wave2/txtWave"
tap "WarGameWindow/BtnEffects"
wait_for "WarEffectWindow/EffectList/#1"
expect_equal(count "WarEffectWindow/EffectList", 2)
expect_text("WarEffectWindow/EffectList/#1/Lv", "x1")
wait(0.5)
screenshot "effects_zh"
tap "WarEffectWindow/BtnClose"
wait_gone "WarEffectWindow"

-- The sweep of the third wave: 1,200 gold, 120 experience and 8 diamonds.
tap "WarGameWindow/BtnSweep"
wait_for "WarGameRewardWindow/BtnSweep"
expect_text("WarGameRewardWindow/Wave", "扫荡第3波")
expect_equal(count "WarGameRewardWindow/Rewards", 3)
expect_text("WarGameRewardWindow/Rewards/#1/Num", "1200")
expect_text("WarGameRewardWindow/Rewards/#3/Num", "8")
wait(0.5)
screenshot "sweep_zh"
