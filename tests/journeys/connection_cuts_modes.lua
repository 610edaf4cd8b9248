-- The begin and the end of a battle of each game mode, each cut off as the server serves it and its answer lost: the
-- link is cut and the game resumes its session, or the game is killed there and the player logs in anew. Either way
-- the server takes the entry and gives the rewards of one battle, as a battle with nothing in the way does, and the
-- game shows what it holds.

local battle = require "battle"
local cuts = require "cuts"

local faults = {{"begin", "cut"}, {"begin", "kill"}, {"end", "cut"}, {"end", "kill"}}

local function to_modes()
    if not exists "ChallengeRootWindow/Modes" then
        tap "MainWindow/MainBtnList/Challenges/bg"
    end
    wait_for "ChallengeRootWindow/Modes"
end

local function to_the_campaign()
    if not exists "StageSelectWindow/MainNode/Modes/BtnDailyChallenge" then
        tap "MainWindow/MainBtnList/Battle/bg"
    end
    wait_for "StageSelectWindow/MainNode/Modes/BtnDailyChallenge"
end

local function leave(window, back)
    if exists(window .. "/" .. back) then
        tap(window .. "/" .. back)
        wait_gone(window)
    end
    if exists "ChallengeRootWindow/BtnBack" then
        tap "ChallengeRootWindow/BtnBack"
        wait_gone "ChallengeRootWindow"
    end
end

local function with_bag(state)
    return function()
        local held = cuts.bag()
        for name, value in pairs(state()) do
            held[name] = value
        end
        return held
    end
end

local mine = "DailyStageWindow/Stages/#1/ObjInfo/"
local daily = {
    begin = "U2G_StageDailyBegin",
    ["end"] = "U2G_StageDailyEnd",
    open = function()
        if not exists(mine .. "BtnChallenge") then
            to_modes()
            tap "ChallengeRootWindow/Modes/=Daily Stages"
            wait_for(mine .. "BtnChallenge")
        end
    end,
    start = function() tap(mine .. "BtnChallenge") end,
    count = cuts.bag,
    close = function() leave("DailyStageWindow", "BtnBack") end,
}

local tower = {
    begin = "U2G_TowerStageBegin",
    ["end"] = "U2G_TowerStageEnd",
    open = function()
        if not exists "TowerWindow/BtnChallenge" then
            tap "MainWindow/RightBar/=Tower"
            wait_for "TowerWindow/BtnChallenge"
        end
    end,
    start = function() tap "TowerWindow/BtnChallenge" end,
    -- Each floor pays its own items: what a battle changes is the floor cleared and the day's climbs.
    count = function()
        local climb = server.saved "TowerClimb"
        return {cleared = climb.cleared, climbs = climb.climbs}
    end,
    close = function() leave("TowerWindow", "BtnBack") end,
}

local war = {
    begin = "U2G_WarChallengeBegin",
    ["end"] = "U2G_WarChallengeEnd",
    open = function()
        if not exists "WarGameWindow/BtnStart" then
            to_modes()
            tap "ChallengeRootWindow/Modes/=War Game"
            wait_for "WarGameWindow/Waves/Wave2/txtWave"
        end
    end,
    start = function() tap "WarGameWindow/BtnStart" end,
    count = with_bag(function() return {challenges = server.saved("WarRun").challenges} end),
    close = function() leave("WarGameWindow", "BtnBack") end,
}

local boss_rush = {
    begin = "U2G_BossRushStageBegin",
    ["end"] = "U2G_BossRushStageEnd",
    open = function()
        if not exists "BossRushWindow/BtnStart" then
            to_modes()
            tap "ChallengeRootWindow/Modes/=Boss Rush"
            wait_for "BossRushWindow/Bosses/#3"
            wait_for "BossRushWindow/BtnStart"
        end
    end,
    start = function()
        tap "BossRushWindow/BtnStart"
        tap "SelectPartnerWindow/BtnStart"
        -- With places left empty, the game asks whether to go on.
        wait_until(function() return exists "ConfirmWindow/BtnYes" or battle.state() == "World" end, "the battle")
        if exists "ConfirmWindow/BtnYes" then
            tap "ConfirmWindow/BtnYes"
        end
    end,
    count = with_bag(function()
        local attempts = 0
        for _, pair in ipairs(server.saved("BossRushDay").attempts) do
            attempts = attempts + pair[2]
        end
        return {attempts = attempts}
    end),
    close = function() leave("BossRushWindow", "BtnBack") end,
}

local panel = "StageSelectWindow/DailyChallengeNode/"
local daily_challenge = {
    begin = "U2G_StageChallengeDayBegin",
    ["end"] = "U2G_StageChallengeDayEnd",
    open = function()
        if not exists(panel .. "BtnStart") then
            to_the_campaign()
            tap "StageSelectWindow/MainNode/Modes/BtnDailyChallenge"
            wait_for(panel .. "BtnStart")
        end
        -- The day's buffs are told once a day.
        wait(0.5)
        if exists "BuffShowWindow/BtnClose" then
            tap "BuffShowWindow/BtnClose"
            wait_gone "BuffShowWindow"
        end
    end,
    start = function() tap(panel .. "BtnStart") end,
    count = with_bag(function() return {bossKill = (server.saved "DailyChallengeState" or {}).bossKill or 0} end),
    close = function()
        if exists(panel .. "BtnBackToMain") then
            tap(panel .. "BtnBackToMain")
            wait_gone "StageSelectWindow/DailyChallengeNode"
        end
    end,
}

local arena = {
    begin = "U2G_ArenaChallengeBegin",
    ["end"] = "U2G_ArenaChallengeEnd",
    open = function()
        if exists "ArenaFightWindow/Rivals/#1/challenge_Btn" then
            return
        end
        if not exists "ArenaMainWindow/BtnFight" then
            tap "MainWindow/RightBar/=Arena"
            wait_for "ArenaMainWindow/Ranking/Viewport/Content/#1"
        end
        -- A new day brings the last one's rewards for the place held.
        wait(0.5)
        if exists "ArenaRewardWindow/BtnClose" then
            tap "ArenaRewardWindow/BtnClose"
            wait_gone "ArenaRewardWindow"
        end
        tap "ArenaMainWindow/BtnFight"
        wait_for "ArenaFightWindow/Rivals/#4"
    end,
    start = function()
        tap "ArenaFightWindow/Rivals/#1/challenge_Btn"
        tap "ArenaFightWindow/FightPage/BtnFight"
    end,
    count = with_bag(function() return {fights = (server.saved "ArenaPlace" or {}).fights or 0} end),
    -- A won fight may bring the push of the arena's fund over its window.
    close = function()
        leave("ArenaFightWindow", "back_Btn")
        wait_until(function()
            for _, button in ipairs {"AdPushWindow/BtnClose", "ArenaMainWindow/BtnBack"} do
                if exists(button) and not obstacle(button) then
                    pcall(tap, button, 1)
                end
            end
            return not exists "ArenaMainWindow"
        end, "the lobby from the arena")
    end,
}

local function next_day()
    quit()
    start {later = 24 * 3600}
    battle.log_in()
    battle.enter_lobby()
    cuts.put_off_offers()
end

-- A battle of each with nothing in the way, and then one a day with each fault, as the entries of a day allow and the
-- tower's five floors.
-- On the third day of play, when the arena opens.
battle.returning_player {Campaign = {finished = 1002}}
quit()
start {later = 2 * 24 * 3600}
battle.log_in()
battle.enter_lobby()
local modes = {daily, tower, war, boss_rush, daily_challenge, arena}
local clean = {}
for _, mode in ipairs(modes) do
    clean[mode] = cuts.fight(mode)
end
for day, fault in ipairs(faults) do
    if day > 1 then
        next_day()
    end
    for _, mode in ipairs(modes) do
        cuts.expect_same(clean[mode], cuts.fight(mode, fault[1], fault[2]))
    end
end
