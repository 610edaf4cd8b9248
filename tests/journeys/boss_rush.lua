-- The boss rush: from the campaign's page through the game modes to the day's bosses, the troll fought through the
-- choice of partners until its time runs out, back to the boss rush with the damage dealt, its gold and the first
-- place, and the rankings of the bosses; then the window in Chinese.

local battle = require "battle"
local modes = require "modes"

battle.returning_player {Campaign = {finished = 1002}}

local function open_boss_rush()
    if not exists "ChallengeRootWindow/Modes" then
        tap "StageSelectWindow/BtnChallenges"
    end
    wait_for "ChallengeRootWindow/Modes"
    tap "ChallengeRootWindow/Modes/=Boss Rush"
    wait_for "BossRushWindow/Bosses/#3"
    wait_for "BossRushWindow/BtnStart"
end

open_boss_rush()
-- The troll stays all day, so it is the one chosen whatever the hour.
expect_text("BossRushWindow/Stage/Name", "Ash Troll")
expect_text("BossRushWindow/Attempts", "Entries left: 2/2")
expect_text("BossRushWindow/Score", "0")
wait(0.5)
screenshot "boss_rush"

local gold = "TopResWindow/CoinList/#3/Num"
local goldBefore = tonumber(text(gold))
tap "BossRushWindow/BtnStart"
wait_for "SelectPartnerWindow/BtnStart"
wait(0.5)
screenshot "partners"
battle.set_out_with_partners()
battle.take_the_field(true)
-- The counter adds up the damage dealt, from none.
expect_text("BattleWindow/ScoreTitle", "Damage")
expect(tonumber(text "BattleWindow/GameScoreTxt") ~= nil, "the damage counted from the first frame")
local shot = false
battle.play_until(function()
    if not shot and exists "BattleWindow/BtnPause" then
        wait(5)
        screenshot "fight"
        -- A pause shows the skills taken so far, and the fight goes on from it.
        tap "BattleWindow/BtnPause"
        wait_for "BattlePauseWindow/BtnGo"
        wait(0.5)
        screenshot "pause"
        tap "BattlePauseWindow/BtnGo"
        wait_gone "BattlePauseWindow"
        shot = true
    end
    return exists "BattleResultWindow/BtnQuit"
end, "the end of the boss's time", 900)
wait(1)
screenshot "result"
battle.leave_result()

-- The way back leads to the boss rush again.
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_for("BossRushWindow/BtnStart", 30)
modes.dismiss_rewards(true)
expect_text("BossRushWindow/Attempts", "Entries left: 1/2")
expect_text("BossRushWindow/Rank", "1")
expect(text "BossRushWindow/Score" ~= "0", "the damage dealt is kept")
expect(tonumber(text(gold)) > goldBefore, "the damage's gold in the top bar")
wait(0.5)
screenshot "after_fight"

tap "BossRushWindow/BtnRank"
wait_for "BossRushRankWindow/Ranks/Viewport/Content/#1"
expect_text("BossRushRankWindow/Mine/Rank", "1")
wait(0.3)
screenshot "ranking"
-- While the second boss's ranking is on its way, the first boss's rows are gone and the list says so.
server.game_fault {kind = "delay", request = "U2G_BossRushBossRank", seconds = 2, times = 1}
tap "BossRushRankWindow/Tabs/#2"
expect_text("BossRushRankWindow/Waiting", "Fetching the ranking…")
expect(not exists "BossRushRankWindow/Ranks/Viewport/Content/#1", "no rows of the other boss")
wait_for "BossRushRankWindow/Empty"
wait_gone "BossRushRankWindow/Waiting"
expect_text("BossRushRankWindow/Mine/Rank", "Not ranked")
tap "BossRushRankWindow/BtnClose"
wait_gone "BossRushRankWindow"
tap "BossRushWindow/BtnGuildRank"
expect_text("RollUpTipsWindow/Desc", "Join a guild first.")

tap "BossRushWindow/BtnBack"
wait_gone "BossRushWindow"
tap "ChallengeRootWindow/BtnBack"
wait_gone "ChallengeRootWindow"

modes.switch_to_chinese()
tap "StageSelectWindow/BtnChallenges"
wait_for "ChallengeRootWindow/Modes"
tap "ChallengeRootWindow/Modes/=首领讨伐"
wait_for "BossRushWindow/BtnStart"
expect_text("BossRushWindow/Stage/Name", "灰烬巨魔")
wait(0.5)
screenshot "boss_rush_zh"
