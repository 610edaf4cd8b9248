-- Battles in a row of a game mode, each begun by taps from the campaign's page and given up (or, in the arena, fought
-- to its verdict), leave the client as the third left it: the same threads (apart from pools of workers, which grow to
-- their size), open bundles, entities, units, live objects of every type (apart from the stock of spare particle
-- systems, which keeps to its bound) and badges' nodes and links, and no more memory than a little that caches may
-- still take. The first already leaves the bundles, entities, units and badges of the third; what is made once at a
-- first need (caches, pools) may still come after it. Each mode plays in a client of its own, and what was counted
-- after its first, its third and its last battle is printed, with the bundles opened or closed since the count before.
-- Then each mode plays two battles more to their results, one lost and one won, and each result must say what the
-- server answered and list what it granted (lib/results.lua).

local battle = require "battle"
local in_order = require "in_order"
local modes = require "modes"
local results = require "results"

local BASELINE = 3
-- Enough energy for any mode's battles, however many.
local ENERGY = 9999
-- What the heap may hold on top after the last battle: caches that grow to a bound, and what the allocator keeps in its
-- per-thread stocks. A hundred and fifty of the campaign's battles leave about 10 KiB; the badge of a menu button that
-- never showed, which outlived the button, added some 1.8 KiB a battle, and the journey's own record of frame times,
-- which the census counted once, some 450 KiB in thirty.
local SPARE_HEAP_BYTES = 256 * 1024
-- Idle pooled copies go after two minutes, and bundles that nothing uses close as the lobby's sweeps reach them, four
-- at each sweep, which comes every eight seconds: the seventy-odd of a battle of many kinds of monster take two and a
-- half minutes. The counts are taken once both have gone: after two and a half minutes at least, once the open bundles
-- have held for three looks in a row, each a little longer after the last than a sweep's eight seconds.
local SETTLING_SECONDS = 150
local LOOK_SECONDS = 10
local QUIET_LOOKS = 3
-- Bundles that still close after this are counted as they stand, and the counts tell.
local MOST_SETTLING_SECONDS = 600

-- Returns the seconds it waited.
local function settle()
    local waited, quiet = 0, 0
    local open
    while waited < MOST_SETTLING_SECONDS and (waited < SETTLING_SECONDS or quiet < QUIET_LOOKS) do
        wait(LOOK_SECONDS)
        waited = waited + LOOK_SECONDS
        local now = #census "Bundle"
        quiet = now == open and quiet + 1 or 0
        open = now
    end
    return waited
end

local function in_lobby()
    return battle.state() == "Lobby"
end

-- The windows that a mode's way back may leave over the campaign's page, and how each closes.
local CLOSERS = {
    "StageChallengeWindow/BtnClose",
    "ChallengeStageDetailWindow/BtnClose",
    "DailyStageWindow/BtnBack",
    "BossRushWindow/BtnBack",
    "WarGameWindow/BtnBack",
    "ChallengeRootWindow/BtnBack",
    "StageSelectWindow/DailyChallengeNode/BtnBackToMain",
    "SupermarketWindow/BtnClose",
    "PartnerFightWindow/BtnBack",
    "PartnerWindow/BtnClose",
    "TowerWindow/BtnBack",
    "ArenaMainWindow/BtnBack",
    "AdPushWindow/BtnClose",
    "GmWindow/BtnClose",
    "StageUnlockWindow/BtnClose",
}

-- Closes what stands over the campaign's page, one window at a time, the top one first.
local function back_to_campaign()
    modes.dismiss_rewards(true)
    wait_until(function()
        for _, button in ipairs(CLOSERS) do
            if exists(button) and not obstacle(button) then
                tap(button)
                wait(0.5)
                return false
            end
        end
        return exists "StageSelectWindow/BtnStartBattle" and not obstacle "StageSelectWindow/BtnStartBattle"
    end, "the campaign's page", 30)
end

-- Back from a battle to the lobby, and from the mode's window there to the campaign's page.
local function back_in_lobby()
    wait_until(in_lobby, "the lobby", 60)
    wait_gone "LoadingWindow"
    -- Unloads and sweeps that a battle's end sets going have their turn.
    wait(5)
    back_to_campaign()
end

-- Gives the mode's attempts back where its battles spend them, and comes back to the campaign's page.
local function refill(mode)
    if mode.refill then
        mode.refill()
        back_to_campaign()
    end
end

local function give_up()
    wait(1)
    tap "BattleWindow/BtnPause"
    tap "BattlePauseWindow/BtnMain"
    tap "ConfirmWindow/BtnYes"
end

local function game_mode(name)
    if not exists "ChallengeRootWindow/Modes" then
        tap "StageSelectWindow/BtnChallenges"
    end
    wait_for "ChallengeRootWindow/Modes"
    tap("ChallengeRootWindow/Modes/=" .. name)
end

-- A battle begun from the campaign's page: through the game modes' page to the window of the mode that `way.mode`
-- names, if it names one, then a tap on each button of `way` in turn, and on the field as `way.take` has it (the
-- story skipped and, with `way.choosing`, the first skill taken).
local function by_taps(way)
    return function()
        if way.mode then
            game_mode(way.mode)
        end
        for _, button in ipairs(way) do
            tap(battle.in_sight(button))
        end
        if way.take then
            way.take()
        else
            battle.take_the_field(way.choosing)
        end
    end
end

-- The client counts the tower's climbs, the war game's challenges and the arena's fights as it begins them, and
-- learns the server's counts again at a login: through the settings, out and in again.
local function log_in_again()
    tap "MainWindow/SettingBar/Menu"
    tap "SettingWindow/BtnQuit"
    battle.back_in_as_guest()
end

-- Sets back what the server keeps of the day's attempts, so that the next battle may begin; the mode's window asks
-- for it again when it opens, or, with `again`, the client learns it at a new login.
local function give_attempts(name, change, again)
    return function()
        local state = server.saved(name)
        change(state)
        server.save {[name] = state}
        if again then
            log_in_again()
        end
    end
end

-- Each mode: what the player holds first, how its battle begins from the campaign's page, and what makes the next
-- possible; `boss` where its battles send a boss.
local MODES = {
    {
        name = "Main",
        boss = true,
        begin = battle.enter_stage,
    },
    {
        name = "Challenge",
        boss = true,
        saved = {Campaign = {finished = 1001}},
        begin = function()
            game_mode "Stage challenges"
            local stage = "StageChallengeWindow/Chapters/Viewport/Content/#1/StageList/#1/BtnChapter"
            wait_for(stage)
            wait(0.5)
            tap(stage)
            tap "ChallengeStageDetailWindow/BtnChallenge"
            battle.take_the_field()
        end,
    },
    {
        name = "Daily",
        boss = true,
        saved = {Campaign = {finished = 1002}},
        begin = by_taps {mode = "Daily Stages", "DailyStageWindow/Stages/#1/ObjInfo/BtnChallenge"},
        -- An entry is counted when its battle ends.
        refill = give_attempts("DailyStagesDay", function(day) day.entries = {} end),
    },
    {
        name = "DailyChallenge",
        boss = true,
        saved = {Campaign = {finished = 1002}},
        begin = function()
            tap "StageSelectWindow/MainNode/Modes/BtnDailyChallenge"
            wait_for "StageSelectWindow/DailyChallengeNode/BtnStart"
            -- The day's buffs are told once a day.
            wait(1)
            if exists "BuffShowWindow/BtnClose" then
                tap "BuffShowWindow/BtnClose"
                wait_gone "BuffShowWindow"
            end
            tap "StageSelectWindow/DailyChallengeNode/BtnStart"
            wait_for("BuffShowWindow/BtnClose", 60)
            tap "BuffShowWindow/BtnClose"
            battle.take_the_field()
        end,
    },
    {
        name = "BossRush",
        -- Its result counts the damage dealt, and the war game's the waves won, where the battle counts a score.
        scoresOther = true,
        saved = {Campaign = {finished = 1002}},
        begin = by_taps {
            mode = "Boss Rush",
            "BossRushWindow/BtnStart",
            take = function()
                battle.set_out_with_partners()
                battle.take_the_field(true)
            end,
        },
        refill = give_attempts("BossRushDay", function(day)
            day.attempts = {}
            day.bought = 0
        end),
    },
    {
        name = "Trial",
        boss = true,
        begin = function()
            local trial = "SupermarketWindow/NormalGacha2/TrialNode/BtnTrial"
            tap "MainWindow/MainBtnList/Shop/bg"
            wait_for "SupermarketWindow/Page"
            wait(0.5)
            while obstacle(trial) do
                drag("SupermarketWindow/Page", 0, 900)
                wait(0.5)
            end
            tap(trial)
            battle.take_the_field()
        end,
    },
    {
        name = "Partner",
        saved = {PlayerRecord = {level = 8, isNew = false}, Campaign = {finished = 1001, challengeTime = 50}},
        begin = by_taps {"MainWindow/LeftBar/=Partners", "PartnerWindow/BtnFight", "PartnerFightWindow/BtnFight"},
    },
    {
        name = "Tower",
        boss = true,
        saved = {Campaign = {finished = 1002, challengeTime = 50}},
        begin = by_taps {"MainWindow/RightBar/=Tower", "TowerWindow/BtnChallenge"},
        refill = give_attempts("TowerClimb", function(climb) climb.climbs = 0 end, true),
    },
    {
        name = "WarGame",
        scoresOther = true,
        saved = {Campaign = {finished = 1002}},
        begin = by_taps {mode = "War Game", "WarGameWindow/BtnStart", choosing = true},
        refill = give_attempts("WarRun", function(run) run.challenges = 0 end, true),
    },
    {
        name = "Arena",
        -- The arena opens on the third day of play.
        options = {later = 2 * 86400},
        begin = by_taps {
            "MainWindow/RightBar/=Arena",
            "ArenaMainWindow/BtnFight",
            "ArenaFightWindow/Rivals/#1/challenge_Btn",
            "ArenaFightWindow/FightPage/BtnFight",
            take = function() wait_until(function() return battle.state() == "World" end, "the battle", 60) end,
        },
        -- An arena fight has no pause: it is fought to its verdict.
        finish = function()
            battle.stand_until(function() return exists "ArenaFightResultWindow/BtnConfirm" end, "the verdict", 240)
            tap "ArenaFightResultWindow/BtnConfirm"
        end,
        refill = give_attempts("ArenaPlace", function(place) place.fightsToday = 0 end, true),
    },
    {
        name = "GMTest",
        -- A test battle tells the server nothing.
        untold = true,
        options = {debug = true},
        saved = {GmRecord = {level = 1}},
        begin = by_taps {
            "GmButton/Btn",
            "GmWindow/Orders/#3/BtnSend",
            take = function()
                battle.take_the_field()
                -- The commands put themselves away as the battle starts.
                wait_gone "GmWindow"
            end,
        },
    },
}

local function play_one(mode)
    mode.begin()
    if mode.finish then
        mode.finish()
    else
        give_up()
    end
    back_in_lobby()
    refill(mode)
end

-- How long a battle that goes to its result is fought first, so that its counters and its gains are under way.
local FOUGHT_SECONDS = 20

-- The buttons that leave a result for the lobby, by window.
local LEAVE = {
    BattleResultWindow = "BattleResultWindow/BtnQuit",
    PartnerFightResultWindow = "PartnerFightResultWindow/BtnConfirm",
    ArenaFightResultWindow = "ArenaFightResultWindow/BtnConfirm",
}

-- One battle of the mode fought for a while and then won or lost at once, its result checked against the server's
-- answers, and the way back to the campaign's page.
local function play_to_result(mode, won)
    local what = ("%s %s"):format(mode.name, won and "won" or "lost")
    mode.begin()
    results.watch()
    local fought = 0
    battle.stand_until(function()
        fought = fought + 1
        results.look_at_pop_ups(what)
        return fought > FOUGHT_SECONDS
    end, what, FOUGHT_SECONDS + 5)
    -- A battle of a mode that sends its boss is lost to the boss: the hero stands until the boss has come, picking up
    -- what falls meanwhile, and then falls.
    if mode.boss and not won then
        call "Shortcuts.SpareHero"
        battle.stand_until(function()
            results.look_at_pop_ups(what)
            return exists "BattleWindow/BossNode"
        end, "the boss: " .. what, 400)
        wait(2)
    end
    if won then
        call "Shortcuts.WinBattle"
    else
        call "Shortcuts.FellHero"
        wait_until(function()
            if exists "ReviveWindow/BtnClose" and not obstacle "ReviveWindow/BtnClose" then
                tap "ReviveWindow/BtnClose"
            end
            for window in pairs(LEAVE) do
                if exists(window) then
                    return true
                end
            end
        end, "the fall's result: " .. what, 30)
    end
    local shown = results.check(what, {score = not mode.scoresOther})
    if shown.window == "BattleResultWindow" then
        battle.result_in_front()
    end
    wait(0.5)
    screenshot(what:gsub(" ", "_"))
    tap(LEAVE[shown.window])
    back_in_lobby()
    refill(mode)
end

local function total(counts)
    local sum = 0
    for _, count in pairs(counts) do
        sum = sum + count
    end
    return sum
end

-- "name before -> after" for each count that differs, in the order of the names.
local function changes_of(before, after, into)
    local names = {}
    for name in pairs(before) do
        names[#names + 1] = name
    end
    for name in pairs(after) do
        if before[name] == nil then
            names[#names + 1] = name
        end
    end
    table.sort(names)
    for _, name in ipairs(names) do
        if before[name] ~= after[name] then
            into[#into + 1] = ("%s %d -> %d"):format(name, before[name] or 0, after[name] or 0)
        end
    end
    return into
end

-- The counts of `counts`, each name marked with `mark`, so that those of two kinds can be told apart in one list.
local function marked(counts, mark)
    local named = {}
    for name, count in pairs(counts) do
        named[mark .. name] = count
    end
    return named
end

-- The open bundles by name, each name marked as a bundle's.
local function bundles_of(census)
    return marked(census.bundlesByName, "bundle ")
end

-- Prints the counts, the seconds waited for them, and the bundles that are open or closed since `earlier`, the census
-- shown before.
local function show(mode, number, waited, census, earlier)
    local threads = in_order(census.threads, "%s %d")
    print(("%s, after battle %d and %d s: %d KiB resident, %d heap bytes, %d KiB of scripts, %d threads (%s), "
        .. "%d bundles, %d worlds, %d entities, %d units, %d objects, %d spare particle systems, %d badges"):format(
        mode, number, waited, census.residentKiB, census.heapBytes, census.luaKiB, total(census.threads),
        table.concat(threads, ", "), census.bundles, census.entityWorlds, census.entities, census.units, census.objects,
        census.particleStock.count, census.badges.nodes))
    if earlier then
        local changes = changes_of(bundles_of(earlier), bundles_of(census), {})
        if #changes > 0 then
            print(("%s, bundles since the count before: %s"):format(mode, table.concat(changes, ", ")))
        end
    end
end

-- The badges' counts, each marked as theirs. A badge's node that outlives its button keeps what it checks, and the
-- tree's lists keep it.
local function badges_of(census)
    return marked(census.badges, "badges' ")
end

-- What differs between two censuses, apart from what may grow to a bound.
local function compare(mode, battles, before, after)
    -- The stock of spare particle systems takes those of each effect made anew and gives back what lies above its
    -- bound, so what it holds hangs on what was played: it is counted apart.
    for _, counted in ipairs {before, after} do
        local stock = counted.particleStock
        for name, count in pairs(stock.objectsByType) do
            counted.objectsByType[name] = counted.objectsByType[name] - count
            counted.objects = counted.objects - count
        end
    end
    expect(after.particleStock.count <= after.particleStock.most,
        ("%s: at most %d spare particle systems, not %d"):format(mode, after.particleStock.most,
            after.particleStock.count))

    local changes = {}
    for _, name in ipairs {"bundles", "entityWorlds", "entities", "units", "objects"} do
        changes_of({[name] = before[name]}, {[name] = after[name]}, changes)
    end
    changes_of(bundles_of(before), bundles_of(after), changes)
    -- Pools of workers start threads as work outgrows them, up to their size.
    for name, most in pairs(after.threadPools) do
        local count = after.threads[name] or 0
        expect(count <= most, ("%s: at most %d %s threads, not %d"):format(mode, most, name, count))
        before.threads[name], after.threads[name] = nil, nil
    end
    changes_of(before.threads, after.threads, changes)
    changes_of(before.objectsByType, after.objectsByType, changes)
    changes_of(badges_of(before), badges_of(after), changes)
    expect(#changes == 0, ("%s: the same counts after battle %d as after battle %d: %s"):format(mode, battles,
        BASELINE, table.concat(changes, ", ")))
    expect(after.heapBytes - before.heapBytes < SPARE_HEAP_BYTES,
        ("%s: the heap to stay: %d bytes more"):format(mode, after.heapBytes - before.heapBytes))
end

-- What differs between the census after the first battle and after the third in what a battle holds only while it is
-- played.
local function compare_first(mode, first, third)
    local changes = {}
    for _, name in ipairs {"bundles", "entityWorlds", "entities", "units"} do
        changes_of({[name] = first[name]}, {[name] = third[name]}, changes)
    end
    changes_of(bundles_of(first), bundles_of(third), changes)
    changes_of(badges_of(first), badges_of(third), changes)
    expect(#changes == 0, ("%s: the same counts after battle 1 as after battle %d: %s"):format(mode, BASELINE,
        table.concat(changes, ", ")))
end

local function play_mode(mode, default_battles)
    local battles = tonumber(os.getenv "BATTLES" or "") or default_battles
    expect(battles >= BASELINE, ("at least %d battles in a row, not %d"):format(BASELINE, battles))
    local options = mode.options or {}
    battle.returning_player(nil, {debug = options.debug})
    quit()
    local saved = {PlayerRecord = server.saved "PlayerRecord"}
    for name, state in pairs(mode.saved or {}) do
        saved[name] = saved[name] or {}
        for field, value in pairs(state) do
            saved[name][field] = value
        end
    end
    saved.PlayerRecord.energy = ENERGY
    server.save(saved)
    start(options)
    battle.log_in()
    battle.enter_lobby()
    back_to_campaign()

    local first, before
    for number = 1, battles do
        play_one(mode)
        if number == 1 then
            local waited = settle()
            first = census()
            show(mode.name, number, waited, first)
        elseif number == BASELINE then
            local waited = settle()
            before = census()
            show(mode.name, number, waited, before, first)
        end
    end
    local waited = settle()
    local after = census()
    show(mode.name, battles, waited, after, before)
    compare_first(mode.name, first, before)
    compare(mode.name, battles, before, after)
    refill(mode)
    -- Lost first: a stage challenge won is cleared, and is not offered again.
    if not mode.untold then
        play_to_result(mode, false)
        play_to_result(mode, true)
    end
    quit()
end

local in_a_row = {}

-- Plays the modes named, in the order of the table, each the number of battles given; MODES (names parted by commas)
-- and BATTLES choose others.
function in_a_row.play(names, battles)
    local picked = {}
    for name in (os.getenv "MODES" or table.concat(names, ",")):gmatch "[^,%s]+" do
        picked[name:lower()] = true
    end
    -- A name that no mode has would play nothing, and so pass.
    local known, all = {}, {}
    for _, mode in ipairs(MODES) do
        known[mode.name:lower()] = true
        all[#all + 1] = mode.name
    end
    for name in pairs(picked) do
        expect(known[name], ("no mode is named %s: %s"):format(name, table.concat(all, ", ")))
    end
    for _, mode in ipairs(MODES) do
        if picked[mode.name:lower()] then
            play_mode(mode, battles)
        end
    end
end

return in_a_row
