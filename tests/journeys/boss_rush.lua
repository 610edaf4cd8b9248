-- The boss rush: from the campaign's page through the game modes to the day's bosses, whose guild ranking wants a
-- guild; the troll fought, as a member of one, through the choice of partners until its time runs out, back to the
-- boss rush with the damage dealt, its gold, the first place and the guild's, the rankings of the bosses and of the
-- guilds; then the window in Chinese, the next day the guild's place paid as the boss rush opens, and a fight begun
-- before that day's midnight counted in the day after.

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

-- The way back from a fight leads to the boss rush again.
local function back_to_boss_rush()
    wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
    wait_for("BossRushWindow/BtnStart", 30)
    modes.dismiss_rewards(true)
end

-- A short fight, won after a few seconds: `during` runs once the hero is on the field.
local function win_a_short_fight(during)
    tap "BossRushWindow/BtnStart"
    battle.set_out_with_partners()
    battle.take_the_field(true)
    if during then
        during()
    end
    wait(3)
    call "Shortcuts.WinBattle"
    battle.leave_result()
    back_to_boss_rush()
end

open_boss_rush()
-- The troll stays all day, so it is the one chosen whatever the hour.
expect_text("BossRushWindow/Stage/Name", "Ash Troll")
expect_text("BossRushWindow/Attempts", "Left today: 2/2")
expect_text("BossRushWindow/Score", "0")
expect_text("BossRushWindow/GuildRank", "Not ranked")
-- The troll is here and both entries are left: the start's badge says so.
wait_for "BossRushWindow/BtnStart/RedPoint/News"
wait(0.5)
screenshot "boss_rush"
tap "BossRushWindow/BtnGuildRank"
expect_text("RollUpTipsWindow/Desc", "Join a guild first.")

-- A member's damage counts for the guild.
tap "BossRushWindow/BtnBack"
wait_gone "BossRushWindow"
tap "ChallengeRootWindow/BtnBack"
wait_gone "ChallengeRootWindow"
battle.tap_right_bar "Guild"
tap "GuildCreateWindow/GuildList/Viewport/Content/#1/BtnJoin"
wait_for "GuildMainWindow/BtnClose"
tap "GuildMainWindow/BtnClose"
wait_gone "GuildMainWindow"
open_boss_rush()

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
-- The line under the map's name says how much damage the fight reached, as the score below counts up to it.
wait(1.5)
expect_text("BattleResultWindow/WinTitle", "Damage reached: " .. text "BattleResultWindow/GameScore")
screenshot "result"
battle.leave_result()
back_to_boss_rush()
expect_text("BossRushWindow/Attempts", "Left today: 1/2")
expect_text("BossRushWindow/Rank", "1")
expect_text("BossRushWindow/GuildRank", "1")
expect(text "BossRushWindow/Score" ~= "0", "the damage dealt is kept")
expect(tonumber(text(gold)) > goldBefore, "the damage's gold in the top bar")
wait(0.5)
screenshot "after_fight"

local fought = text "BossRushWindow/Stage/Name"
tap "BossRushWindow/BtnRank"
wait_for "BossRushRankWindow/Ranks/Viewport/Content/#1"
expect_text("BossRushRankWindow/Mine/Rank", "1")
-- The ranking's tab of the boss fought names it as the boss rush does.
expect_text("BossRushRankWindow/Tabs/#1/LabelOn", fought)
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
wait_for "BossRushRankWindow/GuildRanks/Viewport/Content/#1"
expect_text("BossRushRankWindow/Ribbon/Title", "Guild ranking")
expect_text("BossRushRankWindow/GuildRanks/Viewport/Content/#1/PlayerName", "Meadow Wardens")
-- The guild's damage is the member's, in thousands.
local guildDamage = text "BossRushRankWindow/GuildRanks/Viewport/Content/#1/Scroe"
expect(guildDamage:find "^%d+%.?%d*K$", "the guild's damage, not " .. guildDamage)
expect(not exists "BossRushRankWindow/Tabs/#1", "no bosses' tabs over the guilds")
expect(not exists "BossRushRankWindow/Mine", "no line of the player's own place, which is a player's")
-- A guild's long name reads on one line, as large as the row's place.
local guildName = layout("BossRushRankWindow/GuildRanks/Viewport/Content/#1/PlayerName")[1]
local place = layout("BossRushRankWindow/GuildRanks/Viewport/Content/#1/Rank")[1]
expect(guildName.lines == 1 and guildName.width <= guildName.boxWidth + 1 and guildName.height >= place.height - 1,
    ("the guild's name on %d lines, %.0f high and %.0f wide in a box of %.0f, by a place %.0f high"):format(
        guildName.lines, guildName.height, guildName.width, guildName.boxWidth, place.height))
wait(0.3)
screenshot "guild_ranking"
tap "BossRushRankWindow/BtnClose"
wait_gone "BossRushRankWindow"

-- A second fight, short, beats nothing: the day's best damage stays what it was, and the boss rush, the boss's
-- ranking and the guild's ranking, whose one member the player is, each show that one figure, written alike.
win_a_short_fight()
local best = text "BossRushWindow/Score"
tap "BossRushWindow/BtnRank"
wait_for "BossRushRankWindow/Ranks/Viewport/Content/#1"
expect_text("BossRushRankWindow/Ranks/Viewport/Content/#1/Scroe", best)
tap "BossRushRankWindow/BtnClose"
wait_gone "BossRushRankWindow"
tap "BossRushWindow/BtnGuildRank"
wait_for "BossRushRankWindow/GuildRanks/Viewport/Content/#1"
expect_text("BossRushRankWindow/GuildRanks/Viewport/Content/#1/Scroe", best)
tap "BossRushRankWindow/BtnClose"
wait_gone "BossRushRankWindow"
-- The day's free attempts are used: the price of another says what it buys.
expect_text("BossRushWindow/Attempts", "")
expect_text("BossRushWindow/Price/Des", "One more attempt")
wait(0.3)
screenshot "best_damage"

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

-- The next day the guild's first place waits in the boss rush: opening it pays the place and tells of it.
tap "BossRushWindow/BtnBack"
wait_gone "BossRushWindow"
tap "ChallengeRootWindow/BtnBack"
wait_gone "ChallengeRootWindow"
restart {later = 86400}
battle.log_in()
battle.enter_lobby()
modes.dismiss_rewards(true)
local gems = "TopResWindow/CoinList/#2/Num"
local gemsBefore = tonumber(text(gems))
tap "StageSelectWindow/BtnChallenges"
tap "ChallengeRootWindow/Modes/=首领讨伐"
wait_for "GuildRankRewardWindow/BtnGet"
expect_text("GuildRankRewardWindow/TxtRank", "公会排名：1")
expect_text("GuildRankRewardWindow/TxtDesc", "公会在首领讨伐中获得的奖励")
wait(0.5)
screenshot "guild_place_paid_zh"
tap "GuildRankRewardWindow/BtnGet"
wait_gone "GuildRankRewardWindow"
expect_text(gems, tostring(gemsBefore + 100))
expect_text("BossRushWindow/GuildRank", "未上榜")

-- A fight begun a little before midnight ends in the new day: it is not refused, and its damage is that day's best.
suspend(86400 - server.now() % 86400 - 30)
wait_for "BossRushWindow/BtnStart"
win_a_short_fight(function()
    wait_until(function() return server.now() % 86400 < 3600 end, "midnight in the fight", 120)
end)
expect(text "BossRushWindow/Score" ~= "0", "the fight's damage kept in the new day")
expect_text("BossRushWindow/Rank", "1")
wait(0.5)
screenshot "across_midnight_zh"
