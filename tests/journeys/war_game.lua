-- The war game: from the campaign's page through the game modes to the war game, a battle of waves with an effect
-- taken after the first and each wave's rewards shown until they go by themselves, back to the war game one wave or
-- more further with the waves' gold and diamonds in the top bar, the week's ranking, the day's sweep, the window
-- again in Chinese, and a week later the place in the ranking paid as the war game opens.

local battle = require "battle"
local modes = require "modes"

battle.returning_player {Campaign = {finished = 1002}}

local function open_war_game(shots)
    if not exists "ChallengeRootWindow/Modes" then
        tap "StageSelectWindow/BtnChallenges"
    end
    wait_for "ChallengeRootWindow/Modes"
    wait(0.5)
    if shots then
        screenshot "modes"
    end
    tap "ChallengeRootWindow/Modes/=War Game"
    wait_for "WarGameWindow/Waves/Wave2/txtWave"
end

local function waves_reached()
    local reached = 0
    for i = 1, 3 do
        local slot = "WarGameWindow/Waves/Wave" .. i .. "/txtWave"
        if exists(slot) then
            reached = math.max(reached, tonumber(text(slot):match("%d+")) or 0)
        end
    end
    return reached
end

open_war_game(true)
expect_text("WarGameWindow/Challenges", "Challenges 3/3")
expect_text("WarGameWindow/Waves/Wave2/txtWave", "Wave 1")
expect_text("WarGameWindow/Rank/Place", "Not ranked")
wait(0.5)
screenshot "war_game"
tap "WarGameWindow/BtnSweep"
expect_text("RollUpTipsWindow/Desc", "Clear a wave first.")

local gems, gold = "TopResWindow/CoinList/#2/Num", "TopResWindow/CoinList/#3/Num"
local gemsBefore, goldBefore = tonumber(text(gems)), tonumber(text(gold))
tap "WarGameWindow/BtnStart"
-- The war game begins with a skill to choose, before the battle's window opens.
wait_until(function() return battle.state() == "World" end, "the battle", 60)
wait_until(function()
    if exists "BattleSkillWindow/SkillPool/#1" and not obstacle "BattleSkillWindow/SkillPool/#1" then
        tap "BattleSkillWindow/SkillPool/#1"
    end
    return exists "BattleWindow/BtnPause"
end, "the battle's window", 60)
-- The counter tells the wave, with no "Score" before it.
expect_text("BattleWindow/GameScoreTxt", "Wave 1")
expect(not exists "BattleWindow/ScoreTitle", "no score's name over a wave")

-- Each wave cleared offers its effects or shows its rewards; the battle ends when the hero falls or the waves run out.
local seen = {}
battle.play_until(function()
    if exists "BattleRandomEffectWindow/EffectList/#1/BtnSelect" then
        if not seen.effect then
            -- The wave just cleared has no foe left to kill.
            expect_text("BattleWindow/WarKillCount", "Foes left: 0")
            wait(0.5)
            screenshot "effect_choice"
            seen.effect = true
            -- A video draws the effects again, and the new ones grow into place.
            tap "BattleRandomEffectWindow/BtnRefresh"
            wait_for("[RewardVideoPage]/Close", 10)
            wait(6)
            tap "[RewardVideoPage]/Close"
            wait_gone "[RewardVideoPage]"
            wait_for "BattleRandomEffectWindow/EffectList/#1/BtnSelect"
        end
        tap "BattleRandomEffectWindow/EffectList/#1/BtnSelect"
        wait_gone "BattleRandomEffectWindow"
    end
    if exists "WarGameWaveRewardWindow/Items/#1" then
        if not seen.rewards then
            wait(0.3)
            screenshot "wave_rewards"
            seen.rewards = true
        end
        -- Nobody touches it: it goes by itself, and the next wave begins.
        wait_gone("WarGameWaveRewardWindow", 10)
    end
    return exists "BattleResultWindow/BtnQuit"
end, "the end of the war game", 1200)
expect(seen.effect, "an effect was offered after the first wave")
expect(seen.rewards, "a wave's rewards were shown")
-- The result counts up to the waves won.
battle.result_in_front()
wait(2)
local won = tonumber(text "BattleResultWindow/GameScore")
expect(won and won >= 1, "a wave won")
-- It tells the whole run: how far it came, the kills of every wave (the first alone takes 60), and what the waves paid.
expect_text("BattleResultWindow/WinTitle", "Wave reached: " .. won)
expect(tonumber(text "BattleResultWindow/KillCount") >= 60 * won, "the kills of every wave won")
wait_until(function() return count "BattleResultWindow/ItemList" == 2 end, "the waves' rewards")
expect_text("BattleResultWindow/ItemList/#1/Num", tostring(500 * won))
expect_text("BattleResultWindow/ItemList/#2/Num", tostring(10 * won))
screenshot "result"
battle.leave_result()

-- The way back leads to the war game again.
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_for("WarGameWindow/Waves/Wave2/txtWave", 30)
modes.dismiss_rewards(true)
-- A challenge is left today, but once every wave of the week is won none can be begun, and none is counted.
expect_text("WarGameWindow/Challenges", won == 5 and "" or "Challenges 2/3")
expect(waves_reached() >= 2, "the slots moved on")
expect_text("WarGameWindow/Rank/Place", "1")
-- Each wave won paid 500 gold and 10 diamonds, as its row of the waves says.
expect_text(gems, tostring(gemsBefore + 10 * won))
expect_text(gold, tostring(goldBefore + 500 * won))
wait(0.5)
screenshot "after_battle"
if won == 5 then
    -- Every wave of the week is won: the start says so, and no longer invites.
    tap "WarGameWindow/BtnStart"
    expect_text("RollUpTipsWindow/Desc", "Every wave is won this week. New ones come with the next.")
    wait_gone "RollUpTipsWindow"
end

-- The week's ranking, with the player in it.
tap "WarGameWindow/BtnRank"
wait_for "CommonRankWindow/Ranks/Viewport/Content/#1"
expect_text("CommonRankWindow/Mine/Rank", "1")
-- The score counts the waves won: one wave, or waves.
expect_text("CommonRankWindow/Ranks/Viewport/Content/#1/Scroe", tostring(won))
expect_text("CommonRankWindow/Ranks/Viewport/Content/#1/ScroeDes", won == 1 and "Wave" or "Waves")
wait(0.3)
screenshot "ranking"
tap "CommonRankWindow/BtnClose"
wait_gone "CommonRankWindow"

tap "WarGameWindow/BtnEffects"
wait_for "WarEffectWindow/EffectList/#1"
wait(0.3)
screenshot "effects"
tap "WarEffectWindow/BtnClose"
wait_gone "WarEffectWindow"

tap "WarGameWindow/BtnSweep"
wait_for "WarGameRewardWindow/BtnSweep"
expect_text("WarGameRewardWindow/Sweeps", "Sweeps 1/1")
expect(exists "WarGameRewardWindow/Free", "the first sweep is free")
wait_for "WarGameRewardWindow/BtnSweep/RedPoint/News"
wait(0.3)
screenshot "sweep"
tap "WarGameRewardWindow/BtnSweep"
wait_gone "WarGameRewardWindow"
modes.dismiss_rewards(true)
tap "WarGameWindow/BtnSweep"
expect_text("RollUpTipsWindow/Desc", "No attempts are left today.")

tap "WarGameWindow/BtnBack"
wait_gone "WarGameWindow"
-- The waves' rewards and the sweep's drop are in the counters at the top.
wait_gone "RollUpTipsWindow"
wait(0.5)
screenshot "gains"
tap "ChallengeRootWindow/BtnBack"
wait_gone "ChallengeRootWindow"

modes.switch_to_chinese()
tap "StageSelectWindow/BtnChallenges"
wait_for "ChallengeRootWindow/Modes"
tap "ChallengeRootWindow/Modes/=作战演习"
wait_for "WarGameWindow/Waves/Wave2/txtWave"
expect_text("WarGameWindow/Challenges", won == 5 and "" or "挑战次数：2/3")
wait(0.5)
screenshot "war_game_zh"
if won == 5 then
    tap "WarGameWindow/BtnStart"
    expect_text("RollUpTipsWindow/Desc", "本周的波次已全部通关，下周再来挑战吧。")
    wait(0.3)
    screenshot "all_waves_won_zh"
    wait_gone "RollUpTipsWindow"
end

-- The ranking, with the player's own place in it.
tap "WarGameWindow/BtnRank"
wait_for "CommonRankWindow/Ranks"
expect_text("CommonRankWindow/Mine/Rank", "1")
expect_text("CommonRankWindow/Ranks/Viewport/Content/#1/ScroeDes", "波")
wait(0.5)
screenshot "rank_zh"
tap "CommonRankWindow/BtnClose"
wait_gone "CommonRankWindow"

-- A week later the place that the week's run took waits in the war game: opening it pays the place and tells of it.
tap "WarGameWindow/BtnBack"
wait_gone "WarGameWindow"
tap "ChallengeRootWindow/BtnBack"
wait_gone "ChallengeRootWindow"
restart {later = 7 * 86400}
battle.log_in()
battle.enter_lobby()
modes.dismiss_rewards(true)
gemsBefore = tonumber(text(gems))
tap "StageSelectWindow/BtnChallenges"
tap "ChallengeRootWindow/Modes/=作战演习"
wait_for "GuildRankRewardWindow/BtnGet"
expect_text("GuildRankRewardWindow/TxtRank", "公会排名：1")
wait(0.5)
screenshot "place_paid_zh"
tap "GuildRankRewardWindow/BtnGet"
wait_gone "GuildRankRewardWindow"
expect_text(gems, tostring(gemsBefore + 300))
expect_text("WarGameWindow/Rank/Place", "未上榜")
