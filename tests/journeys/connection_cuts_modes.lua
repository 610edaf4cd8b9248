-- The begin and the end of a battle of each game mode, each cut off as the server serves it and its answer lost: the
-- link is cut and the game resumes its session, or the game is killed there and the player logs in anew. Either way
-- the server takes the entry and gives the rewards of one battle, as a battle with nothing in the way does, and the
-- game shows what it holds.

local battle = require "battle"
local cuts = require "cuts"

local faults = {{"begin", "cut"}, {"begin", "kill"}, {"end", "cut"}, {"end", "kill"}}

local function to_modes()
    cuts.open("MainWindow/MainBtnList/Challenges/bg", "ChallengeRootWindow/Modes")
end

local function to_the_campaign()
    cuts.open("MainWindow/MainBtnList/Battle/bg", "StageSelectWindow/MainNode/Modes/BtnDailyChallenge")
end

-- The way from the lobby through the game modes' page to the window of the mode that `label` names, once `ready`
-- shows; nothing when it is open already.
local function mode_window(label, ready)
    return function()
        if not exists(ready) then
            to_modes()
            tap("ChallengeRootWindow/Modes/=" .. label)
            wait_for(ready)
        end
    end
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

local mine = "DailyStageWindow/Stages/#1/ObjInfo/"
local daily = {
    begin = "U2G_StageDailyBegin",
    ["end"] = "U2G_StageDailyEnd",
    open = mode_window("Daily Stages", mine .. "BtnChallenge"),
    start = function() tap(mine .. "BtnChallenge") end,
    count = cuts.bag,
    close = function() leave("DailyStageWindow", "BtnBack") end,
}

local tower = {
    begin = "U2G_TowerStageBegin",
    ["end"] = "U2G_TowerStageEnd",
    open = function() cuts.open("MainWindow/RightBar/=Tower", "TowerWindow/BtnChallenge") end,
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
    open = mode_window("War Game", "WarGameWindow/Waves/Wave2/txtWave"),
    start = function() tap "WarGameWindow/BtnStart" end,
    count = cuts.with_bag(function() return {challenges = server.saved("WarRun").challenges} end),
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
        battle.set_out_with_partners()
    end,
    count = cuts.with_bag(function()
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
    count = cuts.with_bag(function() return {bossKill = (server.saved "DailyChallengeState" or {}).bossKill or 0} end),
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
            battle.tap_right_bar "Arena"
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
    count = cuts.with_bag(function() return {fights = (server.saved "ArenaPlace" or {}).fights or 0} end),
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
            cuts.tap_left_bar "Partners"
        end
        tap "PartnerWindow/BtnFight"
        wait_for "PartnerFightWindow/BtnFight"
    end,
    start = function() tap "PartnerFightWindow/BtnFight" end,
    -- Each rung pays its own manuals: what a battle changes is the rung climbed, and the gold and diamonds.
    count = function()
        local grown = cuts.at(server.saved("Partners").grown, 1)
        local climbed = grown and grown.challenges or 0
        return {[cuts.GOLD] = cuts.held(cuts.GOLD), [cuts.GEMS] = cuts.held(cuts.GEMS), climbed = climbed}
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
    count = cuts.with_bag(function() return {cleared = challenges_cleared()} end),
    close = function() leave("StageChallengeWindow", "BtnClose") end,
}

-- What the modes grant outside their battles, each claim cut off as the server serves it and its answer lost.
local function back(window, button)
    tap(window .. "/" .. (button or "BtnClose"))
    wait_gone(window)
end

local claims = {}
claims.war_sweep = {
    request = "U2G_WarDayReward",
    open = war.open,
    -- The day's free sweep gives the furthest wave's drop, which grows as the waves are won.
    count = function() return {sweeps = server.saved("WarRun").sweeps} end,
    change = {sweeps = 1},
    send = function()
        tap "WarGameWindow/BtnSweep"
        tap "WarGameRewardWindow/BtnSweep"
    end,
    close = function()
        if exists "WarGameRewardWindow/BtnClose" then
            back "WarGameRewardWindow"
        end
        war.close()
    end,
}

local function open_arena()
    if not exists "ArenaMainWindow/BtnFund" then
        battle.tap_right_bar "Arena"
        wait_for "ArenaMainWindow/Ranking/Viewport/Content/#1"
    end
    wait(0.5)
    if exists "ArenaRewardWindow/BtnClose" then
        back "ArenaRewardWindow"
    end
end
local function arena_place()
    return server.saved "ArenaPlace" or {}
end
local tasks = "ArenaSeasonRewardWindow/Tasks/Viewport/Content/"
claims.arena_task = {
    request = "U2G_ArenaTaskReward",
    open = function()
        open_arena()
        tap "ArenaMainWindow/BtnRewards"
        tap "ArenaSeasonRewardWindow/TabTasks"
        wait_for(tasks .. "#1")
        wait(0.5)
    end,
    -- The first fight, the first win and the third each earn a task.
    count = cuts.with_bag(function() return {claimed = #(arena_place().claimedTasks or {})} end),
    change = {claimed = 1},
    send = function()
        claims.arena_task.row = 1
        while not exists(tasks .. "#" .. claims.arena_task.row .. "/BtnGet") do
            claims.arena_task.row = claims.arena_task.row + 1
        end
        tap(tasks .. "#" .. claims.arena_task.row .. "/BtnGet")
    end,
    shown = function() return exists(tasks .. "#" .. claims.arena_task.row .. "/Got") end,
    close = function()
        back("ArenaSeasonRewardWindow", "BtnBack")
        back("ArenaMainWindow", "BtnBack")
    end,
}
local function fund_steps()
    local bits = 0
    for _, pair in ipairs(arena_place().claimedSteps or {}) do
        bits = pair[2]
    end
    return cuts.steps_in_a_row(bits)
end
local function fund_step(step)
    return "ArenaFundWindow/Rungs/#" .. (step + 2) .. "/FreeRewardItem1"
end
claims.arena_fund = {
    request = "U2G_ArenaFundReward",
    open = function()
        open_arena()
        tap "ArenaMainWindow/BtnFund"
        wait_for "ArenaFundWindow/Rungs/#4"
        wait(0.5)
    end,
    -- The free track's first rungs, for the first win and the third, give gold.
    count = cuts.with_bag(function() return {steps = fund_steps()} end),
    change = function() return {steps = 1, [cuts.GOLD] = fund_steps() == 0 and 200 or 400} end,
    send = function() tap(fund_step(fund_steps() + 1)) end,
    shown = function() return exists(fund_step(fund_steps()) .. "/received") end,
    close = function()
        back("ArenaFundWindow", "BtnBack")
        back("ArenaMainWindow", "BtnBack")
    end,
}

-- The competitions signed up for as the role began, two days on in the time of their rewards.
local function competition_claimed(group)
    local signed_up = cuts.at((server.saved "Competitions" or {}).groups, group)
    return signed_up and signed_up.reward or false
end
local function competition(group, window, award)
    local case = {request = "U2G_CompetitionRankReward"}
    -- The page lists its modes by their order, highest first, and the competitions come last, the sprint after the
    -- march; a competition whose reward is claimed is over and leaves the page.
    function case.open()
        to_modes()
        wait(0.5)
        case.listed = case.listed or count "ChallengeRootWindow/Modes"
    end
    case.count = cuts.with_bag(function() return {claimed = competition_claimed(group) and 1 or 0} end)
    case.change = {claimed = 1}
    function case.send()
        tap "ChallengeRootWindow/Modes/#-1"
        wait_for(window .. "/Ranks")
        wait(0.5)
        tap(award())
    end
    case.shown = function() return count "ChallengeRootWindow/Modes" == case.listed - 1 end
    function case.close()
        if exists(window .. "/BtnClose") then
            back(window)
        end
        leave("ChallengeRootWindow", "BtnBack")
    end
    return case
end
claims.sprint = competition(1, "CompetitionWindow1", function() return "CompetitionWindow1/Mine/Award/BtnRankAward" end)
-- The march's boxes of the first three places: the player's own glows.
claims.march = competition(2, "CompetitionWindow2", function()
    for place = 1, 3 do
        local box = "CompetitionWindow2/Boxes/BtnRankAward" .. place
        if exists(box .. "/Redpoint" .. place) then
            return box
        end
    end
    error "no box of the march glows"
end)

-- A challenge stage cleared gives its rewards once, as its place in its chapter is tapped.
local function challenges_rewarded()
    return #((server.saved "Challenges" or {}).rewarded or {})
end
local function challenge_stage(k)
    local chapter, place = table.unpack(kChallengeStages[k])
    return ("%s#%d/StageList/#%d"):format(chapters, chapter, place)
end
claims.challenge_reward = {
    request = "U2G_StageChallengeReward",
    open = stage_challenge.open,
    count = cuts.with_bag(function() return {rewarded = challenges_rewarded()} end),
    change = {rewarded = 1},
    send = function() tap(challenge_stage(challenges_rewarded() + 1) .. "/BtnChapter") end,
    shown = function() return exists(challenge_stage(challenges_rewarded()) .. "/Received") end,
    close = stage_challenge.close,
}

-- The boss rush's morning boss, whose hours end at noon: a battle before, and its day's reward for the place taken
-- after.
local kMorningBoss = "BossRushWindow/Bosses/#2"
local morning_boss = {
    open = function()
        boss_rush.open()
        tap(kMorningBoss)
        wait(0.5)
    end,
    start = boss_rush.start,
    count = cuts.bag,
    close = boss_rush.close,
}
claims.boss_day = {
    request = "U2G_BossRushBossReward",
    open = boss_rush.open,
    count = cuts.with_bag(function() return {claimed = #((server.saved "BossRushDay" or {}).claimed or {})} end),
    change = {claimed = 1},
    -- The day's reward of the boss's place waits, and its box's badge says so; the box goes with the claim.
    send = function()
        wait_for(kMorningBoss .. "/box/RedPoint/News")
        tap(kMorningBoss .. "/box")
    end,
    shown = function() return exists(kMorningBoss .. "/kill") and not exists(kMorningBoss .. "/box") end,
    close = boss_rush.close,
}

-- The places of a period gone by, paid with a notice as the player next opens the mode: the war game's run of the week
-- before, and the boss rush's guild of the day before. Until then the mode's badge tells of it.
local function mode_cell(label)
    for k = 1, count "ChallengeRootWindow/Modes" do
        local cell = "ChallengeRootWindow/Modes/#" .. k
        if text(cell .. "/ModeName") == label then
            return cell
        end
    end
    error("no mode " .. label .. " on the page")
end
local function place(case)
    case.open = function()
        to_modes()
        wait(0.5)
    end
    case.count = cuts.with_bag(function() return {waiting = case.waiting() and 1 or 0} end)
    case.send = function() tap(mode_cell(case.label)) end
    -- The mode opened anew tells of no place again.
    case.close = function()
        if not exists(case.window .. "/BtnBack") then
            tap(mode_cell(case.label))
        end
        wait_for(case.ready)
        expect(not exists "GuildRankRewardWindow", "the place told once: " .. case.request)
        leave(case.window, "BtnBack")
    end
    return case
end
claims.war_place = place {
    request = "U2G_WarMainUi",
    label = "War Game",
    window = "WarGameWindow",
    ready = "WarGameWindow/Waves/Wave2/txtWave",
    waiting = function() return server.saved("WarRun").rankReward > 0 end,
    -- The first place of the campaign's first stages.
    change = {waiting = -1, [cuts.GEMS] = 300, [cuts.GOLD] = 5000},
}
claims.guild_place = place {
    request = "U2G_BossRushInfo",
    label = "Boss Rush",
    window = "BossRushWindow",
    ready = "BossRushWindow/BtnStart",
    waiting = function() return (server.saved("BossRushDay").guildPlace or 0) > 0 end,
    -- The guild's first place, among guilds of which no other fought.
    change = {waiting = -1, [cuts.GEMS] = 100, [cuts.GOLD] = 3000},
    -- Until the boss rush tells its bosses, its badge tells only what waits to be claimed: after a new login, nothing.
    -- A resumed session has been told them again, and the badge tells the troll's entries left.
    shown = function(way)
        return way ~= "kill" or not exists(mode_cell "Boss Rush" .. "/RedPoint/RedPointObjs/News")
    end,
}

-- The war game's run of the week before the next day's took the first place of its ranking. The server's days count
-- from a Thursday, and its weeks begin on Mondays: a next day in the same week makes the week of the run the one before.
local function war_place_waits_tomorrow()
    local run = server.saved "WarRun"
    local week = math.floor((run.day + 1 + 3) / 7)
    run.week = week - 1
    server.save {WarRun = run}
    server.save_world {WarRanks = {weeks = {period = week - 1, scores = {{server.account(), {1, 60}}}}}}
end

local function join_guild()
    battle.tap_right_bar "Guild"
    tap "GuildCreateWindow/GuildList/Viewport/Content/#1/BtnJoin"
    wait_for "GuildMainWindow/BtnClose"
    tap "GuildMainWindow/BtnClose"
    wait_gone "GuildMainWindow"
end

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
-- Both competitions signed up for on the role's first day, so that their rewards wait two days on.
for group = 1, 2 do
    to_modes()
    tap("ChallengeRootWindow/Modes/#-" .. group)
    tap "CompetitionSignUpWindow/BtnSignUp"
    wait_for("CompetitionWindow" .. group .. "/Ranks")
    wait(0.5)
    back("CompetitionWindow" .. group)
    leave("ChallengeRootWindow", "BtnBack")
end
-- On the next two days, an hour before noon and an hour after, from a start at noon.
for _, way in ipairs {"cut", "kill"} do
    for _, later in ipairs {23 * 3600, 3600} do
        quit()
        start {later = later}
        battle.log_in()
        battle.enter_lobby()
        cuts.put_off_offers()
        if later > 3600 then
            cuts.fight(morning_boss)
        end
    end
    cuts.play(claims.boss_day, way)
end
local modes = {daily, tower, war, boss_rush, daily_challenge, arena, partner, stage_challenge}
local clean = {}
for _, mode in ipairs(modes) do
    clean[mode] = cuts.fight(mode)
end
cuts.play(claims.sprint, "cut")
-- A wave won, which the war game's battles here, won at once, never reach: the sweeps take its drop. The game learns
-- of it as it logs in again.
local run = server.saved "WarRun"
run.nowWave = 2
server.save {WarRun = run}
cuts.play(claims.march, "kill")
-- The claims of the first two days of faults, once their battles have earned them.
local claimed = {{"war_sweep", "arena_task", "arena_fund", "challenge_reward"},
                 {"war_sweep", "arena_task", "arena_fund", "challenge_reward"}}
-- On the second day the player joins a guild, whose boss rush of the day is paid the next; the places of the last
-- two days are paid before their battles.
local placed = {[3] = {"war_place", "guild_place"}, [4] = {"war_place", "guild_place"}}
for day, fault in ipairs(faults) do
    if day > 1 then
        if placed[day] then
            war_place_waits_tomorrow()
        end
        next_day()
    end
    if day == 2 then
        join_guild()
    end
    for _, name in ipairs(placed[day] or {}) do
        cuts.play(claims[name], fault[2])
    end
    for _, mode in ipairs(modes) do
        cuts.expect_same(clean[mode], cuts.fight(mode, fault[1], fault[2]))
    end
    for _, name in ipairs(claimed[day] or {}) do
        cuts.play(claims[name], fault[2])
    end
end

-- The partner who joins after the campaign's first stage levelled up from 1, with its shards and gold, each step cut
-- off as the server serves it.
local kShards = 2101
local function partner_level()
    local grown = cuts.at(server.saved("Partners").grown, 2)
    return grown and grown.level or 1
end
local kLevelCosts = {{[kShards] = -10, [cuts.GOLD] = -200}, {[kShards] = -15, [cuts.GOLD] = -300}}
local level_up = {
    request = "U2G_RolePartnerLvUp",
    -- The shards bring offers of their own.
    open = function()
        cuts.put_off_offers()
        cuts.tap_left_bar "Partners"
        tap "PartnerWindow/partnerList/#2"
        tap "PartnerWindow/levelBtn"
        -- Level 3 wants a star to break through, and offers no level-up.
        wait_for "PartnerWindow/curLevel"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {level = partner_level()} end),
    change = function()
        local change = {level = 1}
        for item, num in pairs(kLevelCosts[partner_level()]) do
            change[item] = num
        end
        return change
    end,
    send = function() tap "PartnerWindow/levelUpBtn" end,
    shown = function() return text "PartnerWindow/RoleLevel" == tostring(partner_level()) end,
    close = function()
        if exists "PartnerWindow/BtnBack" then
            tap "PartnerWindow/BtnBack"
        end
        tap "PartnerWindow/BtnClose"
        wait_gone "PartnerWindow"
    end,
}
local bag = server.saved "Bag"
bag.items[#bag.items + 1] = {kShards, 100}
server.save {Bag = bag}
next_day()
cuts.play(level_up, "cut")
cuts.play(level_up, "kill")

-- Growth whose request names only what grows, so that the server tells it from a new one only as the first of its kind
-- after a resume: a star of the same partner, a level of the first pet's first slot, and the leaders fed what the bag
-- holds.
local kStarShards, kRuneDust, kStew = 2201, 2305, 205001
local function partner_star()
    local grown = cuts.at(server.saved("Partners").grown, 2)
    return grown and grown.star or 0
end
local kStarEffects = {"The partner's strikes hit a little harder.", "The partner's strikes hit harder."}
local star_up = {
    request = "U2G_RolePartnerUpStar",
    open = function()
        level_up.open()
        tap "PartnerWindow/starTab"
        wait_for "PartnerWindow/starUpBtn"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {star = partner_star()} end),
    change = function() return {star = 1, [kStarShards] = -5 * (partner_star() + 1)} end,
    send = function() tap "PartnerWindow/starUpBtn" end,
    shown = function() return text "PartnerWindow/oldEffect" == kStarEffects[partner_star()] end,
    close = level_up.close,
}
local function slot_level()
    return server.saved("Pets").owned[1][2].slots[1][2].level
end
local slot_up = {
    request = "U2G_PetSlotUpLevel",
    open = function()
        cuts.tap_left_bar "Pets"
        wait_for "PetWindow/Pets/#3"
        local row = 1
        while not exists("PetWindow/Pets/#" .. row .. "/detailBtn") do
            row = row + 1
        end
        tap("PetWindow/Pets/#" .. row .. "/detailBtn")
        tap "PetStrengthenWindow/TabStrength"
        tap "PetStrengthenWindow/StrengthSlots/#1/btn"
        wait_for "PetSlotStrengthWindow/BtnStrength"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {level = slot_level()} end),
    change = function() return {level = 1, [kRuneDust] = -2 * slot_level(), [cuts.GOLD] = -200 * slot_level()} end,
    send = function() tap "PetSlotStrengthWindow/BtnStrength" end,
    shown = function() return text "PetSlotStrengthWindow/m_effect_lv_1" == "Lv." .. slot_level() end,
    close = function()
        for _, step in ipairs {{"PetSlotStrengthWindow", "BtnClose"}, {"PetStrengthenWindow", "BtnBack"},
                               {"PetWindow", "BtnBack"}} do
            tap(step[1] .. "/" .. step[2])
            wait_gone(step[1])
        end
    end,
}
local function stews_fed()
    return cuts.at(server.saved("Leaders").evolutions, 1) or 0
end
local feed = {
    request = "U2G_RoleLeaderEvolutionEat",
    open = function()
        battle.tap_right_bar "Leaders"
        wait_for "MasterWindow/Roles/#4"
        tap "MasterWindow/evolution_Btn"
        wait_for "MasterEvolveWindow/BtnUse"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {fed = stews_fed()} end),
    change = {fed = 2, [kStew] = -2},
    send = function() tap "MasterEvolveWindow/BtnUse" end,
    shown = function() return text("MasterEvolveWindow/Items/#1/limit"):match "(%d+)/" == tostring(stews_fed()) end,
    -- The feeding closes as the session resumes.
    close = function()
        cuts.close_open {"MasterEvolveWindow", "MasterWindow"}
    end,
}
-- A choice chest, the bag's last item, opened for the gold of its first option.
local kChest = 207002
local chest = {
    request = "U2G_ItemSelect",
    open = function()
        cuts.tap_left_bar "Items"
        wait_for "BagWindow/Items/#1"
        wait(0.5)
    end,
    change = {[kChest] = -1, [cuts.GOLD] = 1000},
    send = function()
        tap "BagWindow/Items/#-1"
        wait_for "SelectMoreItemWindow/ItemList/#3"
        tap "SelectMoreItemWindow/ItemList/#1/OptionAdd"
        tap "SelectMoreItemWindow/BtnUse"
    end,
    shown = function() return text "BagWindow/Items/#-1/Num" == tostring(cuts.held(kChest)) end,
    close = function()
        for _, window in ipairs {"GetItemWindow", "SelectMoreItemWindow"} do
            if exists(window .. "/BtnBack") then
                back(window, "BtnBack")
            elseif exists(window .. "/BtnClose") then
                back(window)
            end
        end
        back "BagWindow"
    end,
}
local growth = {star_up, slot_up, feed, chest}
local function give(items)
    local held = server.saved "Bag"
    for _, pair in ipairs(held.items) do
        pair[2] = pair[2] + (items[pair[1]] or 0)
        items[pair[1]] = nil
    end
    for item, num in pairs(items) do
        held.items[#held.items + 1] = {item, num}
    end
    server.save {Bag = held}
end
give {[kStarShards] = 50, [kRuneDust] = 10, [kStew] = 2, [kChest] = 4, [cuts.GEMS] = 300}
server.save {Pets = {owned = {{1, {slots = {{1, {group = 1}}}}}}}}
next_day()
for _, case in ipairs(growth) do
    cuts.play(case, "cut")
end
give {[kStew] = 2}
next_day()
for _, case in ipairs(growth) do
    cuts.play(case, "kill")
end

-- A guild founded for diamonds, by a player who leaves the one joined; the second is founded once the first has ended
-- with its last member leaving.
local function in_a_guild()
    return (server.saved "Membership" or {}).guild or 0
end
local function leave_the_guild()
    battle.tap_right_bar "Guild"
    tap "GuildMainWindow/GuildCard/BtnDetail"
    tap "GuildDetailWindow/BtnLeave"
    tap "ConfirmWindow/BtnYes"
    wait_for "GuildCreateWindow/BtnJoinCreate"
    back "GuildCreateWindow"
end
local found = {
    request = "U2G_GuildCreate",
    open = function()
        battle.tap_right_bar "Guild"
        wait_until(function() return exists "GuildMainWindow/GuildCard" or exists "GuildCreateWindow/BtnJoinCreate" end,
                   "the guild's way in")
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {founded = in_a_guild() > 0 and 1 or 0} end),
    change = {founded = 1, [cuts.GEMS] = -100},
    send = function()
        tap "GuildCreateWindow/BtnJoinCreate"
        wait_for "GuildCreateWindow/BtnCreate"
        fill("GuildCreateWindow/InputCreateGuildName", "Bright Oaks")
        tap "GuildCreateWindow/BtnCreate"
    end,
    shown = function() return text "GuildMainWindow/GuildCard/GuildName" == "Bright Oaks" end,
    close = function()
        cuts.close_open {"GuildCreateWindow", "GuildMainWindow"}
    end,
}
for _, way in ipairs {"cut", "kill"} do
    leave_the_guild()
    cuts.play(found, way)
end

-- What is paid or won inside a battle, and the boss rush's attempts bought, each cut off as the server serves it.

-- The hero felled in a battle of the campaign, and revived for 30 diamonds. A revive whose answer was lost leaves the
-- window waiting, and the player asks again as the link comes back; a killed game loses the battle.
local function revive(way)
    local what = "U2G_StageRevive, " .. way
    local before = cuts.bag()
    tap "StageSelectWindow/BtnStartBattle"
    cuts.take_the_field()
    -- The hero may still be on the way to the field.
    wait_until(function()
        call "Shortcuts.FellHero"
        return exists "ReviveWindow/BtnItem"
    end, "the revive offered: " .. what, 30)
    wait(0.5)
    server.game_requests()
    server.game_fault {kind = "drop_answer", request = "U2G_StageRevive", times = 1}
    tap "ReviveWindow/BtnItem"
    wait_until(function() return battle.sent "U2G_StageRevive" end, what, 30)
    cuts.break_off(way, what, true)
    if way == "cut" then
        expect(exists "ReviveWindow/BtnItem", "the revive waits for its answer: " .. what)
        tap "ReviveWindow/BtnItem"
        wait_gone "ReviveWindow"
        expect(exists "BattleWindow/BtnPause", "back in the battle: " .. what)
        cuts.win_and_leave()
        -- The stage won opens the next.
        wait_for "StageUnlockWindow/BtnClose"
        wait(0.5)
        back "StageUnlockWindow"
    end
    cuts.expect_change(before, cuts.bag(), {[cuts.GEMS] = -30}, what)
    cuts.expect_counters(what)
end

-- A wave of the war game cleared, and its 500 gold and 10 diamonds won; the first and the third offer an effect
-- first. A wave whose answer was lost goes again as the session resumes and is answered as won.
local function war_wave(way)
    local what = "U2G_WarWaveSuccess, " .. way
    war.open()
    local function held()
        return {wave = server.saved("WarRun").nowWave, [cuts.GOLD] = cuts.held(cuts.GOLD),
                [cuts.GEMS] = cuts.held(cuts.GEMS)}
    end
    local before = held()
    war.start()
    cuts.take_the_field()
    server.game_requests()
    server.game_fault {kind = "drop_answer", request = "U2G_WarWaveSuccess", times = 1}
    call "Shortcuts.ClearWave"
    local effect = "BattleRandomEffectWindow/EffectList/#1/BtnSelect"
    wait_until(function()
        if exists(effect) and not obstacle(effect) then
            pcall(tap, effect, 1)
        end
        return battle.sent "U2G_WarWaveSuccess"
    end, what, 30)
    cuts.break_off(way, what, true)
    local change = {wave = 1, [cuts.GOLD] = 500, [cuts.GEMS] = 10}
    if way == "cut" then
        -- The next wave comes once the wave's rewards have gone by themselves.
        wait_until(function() return battle.sent "U2G_WarWaveSuccess" end, "the wave sent again: " .. what, 60)
        cuts.win_and_leave()
        war.open()
        -- The battle's end pays as a battle won at once does.
        for name, value in pairs(clean[war]) do
            if change[name] then
                change[name] = change[name] + value
            end
        end
    else
        war.open()
    end
    local wave = server.saved("WarRun").nowWave
    expect_text("WarGameWindow/Waves/Wave2/txtWave", "Wave " .. (wave + 1))
    war.close()
    cuts.expect_change(before, held(), change, what)
    cuts.expect_counters(what)
end

-- The boss rush's attempts once the day's free ones are spent: the first bought for 50 diamonds, the second for 100.
-- Each asks first whether to buy, and whether to go without partners when one could go.
local bought = {}
for key, value in pairs(boss_rush) do
    bought[key] = value
end
bought.start = function()
    tap "BossRushWindow/BtnStart"
    tap "SelectPartnerWindow/BtnStart"
    local quiet = 0
    while quiet < 1.5 do
        if exists "ConfirmWindow/BtnYes" and not obstacle "ConfirmWindow/BtnYes" then
            wait(0.3)
            tap "ConfirmWindow/BtnYes"
            wait_gone "ConfirmWindow"
            quiet = 0
        else
            wait(0.25)
            quiet = quiet + 0.25
        end
    end
end
bought.count = function()
    local held = boss_rush.count()
    held.bought = server.saved("BossRushDay").bought
    return held
end
local function spend_free_attempts()
    local day = server.saved "BossRushDay"
    day.day, day.attempts = math.floor(server.now() / 86400), {{1, 2}, {2, 2}, {3, 2}}
    server.save {BossRushDay = day}
end

-- On a day of its own, with the diamonds for all of it.
give {[cuts.GEMS] = 500}
next_day()
for _, way in ipairs {"cut", "kill"} do
    revive(way)
    war_wave(way)
end
spend_free_attempts()
for _, purchase in ipairs {{50, "cut"}, {100, "kill"}} do
    local price, way = table.unpack(purchase)
    local expected = {bought = 1}
    for name, value in pairs(clean[boss_rush]) do
        expected[name] = value
    end
    expected[cuts.GEMS] = (expected[cuts.GEMS] or 0) - price
    cuts.expect_same(expected, cuts.fight(bought, "begin", way))
end
