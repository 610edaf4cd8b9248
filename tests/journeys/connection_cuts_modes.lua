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

local partner = {
    begin = "U2G_RolePartnerChangeBegin",
    ["end"] = "U2G_RolePartnerChangeEnd",
    -- A won battle brings the player back to the ladder.
    open = function()
        if exists "PartnerFightWindow/BtnFight" then
            return
        end
        if not exists "PartnerWindow/BtnFight" then
            if not exists "MainWindow/LeftBar/=Partners" then
                tap "MainWindow/LeftBar/BtnHideLeft"
            end
            tap "MainWindow/LeftBar/=Partners"
        end
        tap "PartnerWindow/BtnFight"
        wait_for "PartnerFightWindow/BtnFight"
    end,
    start = function() tap "PartnerFightWindow/BtnFight" end,
    -- Each rung pays its own manuals: what a battle changes is the rung climbed, and the gold and diamonds.
    count = function()
        local held = {[cuts.GOLD] = cuts.held(cuts.GOLD), [cuts.GEMS] = cuts.held(cuts.GEMS), climbed = 0}
        for _, pair in ipairs(server.saved("Partners").grown) do
            if pair[1] == 1 then
                held.climbed = pair[2].challenges
            end
        end
        return held
    end,
    close = function()
        for _, window in ipairs {"PartnerFightWindow", "PartnerWindow"} do
            local back = window == "PartnerWindow" and "BtnClose" or "BtnBack"
            if exists(window .. "/" .. back) then
                tap(window .. "/" .. back)
                wait_gone(window)
            end
        end
    end,
}

-- The challenge stages in the order they open, as chapter and place.
local kChallengeStages = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}
local chapters = "StageChallengeWindow/Chapters/Viewport/Content/"
local function challenges_cleared()
    return #((server.saved "Challenges" or {}).finished or {})
end
local stage_challenge = {
    begin = "U2G_StageChallengeBegin",
    ["end"] = "U2G_StageChallengeEnd",
    open = function()
        if not exists "StageChallengeWindow/BtnClose" then
            to_modes()
            tap "ChallengeRootWindow/Modes/=Stage challenges"
            wait_for(chapters .. "#1/StageList/#1/BtnChapter")
            wait(0.5)
        end
    end,
    -- The first stage not yet cleared; a begin whose answer was lost leaves its details open.
    start = function()
        if not exists "ChallengeStageDetailWindow/BtnChallenge" then
            local chapter, place = table.unpack(kChallengeStages[challenges_cleared() + 1])
            local stage = ("%s#%d/StageList/#%d/BtnChapter"):format(chapters, chapter, place)
            while obstacle(stage) do
                drag("StageChallengeWindow/Chapters", 0, 400)
                wait(0.5)
            end
            tap(stage)
        end
        tap "ChallengeStageDetailWindow/BtnChallenge"
    end,
    count = with_bag(function() return {cleared = challenges_cleared()} end),
    close = function() leave("StageChallengeWindow", "BtnClose") end,
}

local function next_day()
    quit()
    start {later = 24 * 3600}
    battle.log_in()
    battle.enter_lobby()
    cuts.put_off_offers()
end

-- A battle of each with nothing in the way, and then one a day with each fault, as the entries of a day allow, the
-- tower's five floors, the five rungs of Fern's ladder that her level opens and the challenge stages. On the third day
-- of play, when the arena opens, with the campaign far enough for both chapters of challenges. At the highest level,
-- where the partners are open and no level-up brings energy; with energy above the most that recovers.
battle.returning_player {PlayerRecord = {level = 30, energy = 200, isNew = false}, Campaign = {finished = 1004},
    Partners = {grown = {{1, {level = 5}}}}}
quit()
start {later = 2 * 24 * 3600}
battle.log_in()
battle.enter_lobby()
local modes = {daily, tower, war, boss_rush, daily_challenge, arena, partner, stage_challenge}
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
