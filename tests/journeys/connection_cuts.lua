-- The connection is cut, and separately the game is killed, at each step of the login and of a stage's begin and end,
-- before the server serves the request and after it served it but before its answer arrives. Each time the player gets
-- back to a lobby that starts and finishes a stage, and the server has taken the energy and granted the rewards
-- exactly once for what it served.

local battle = require "battle"
local modes = require "modes"

local kGold = 201
-- The last stage, which stays chosen once it is won, costs 5 energy and gives 110 gold.
local kCost, kReward = 5, 110

local function held()
    local gold = 0
    for _, item in ipairs(server.saved("Bag").items) do
        if item[1] == kGold then
            gold = item[2]
        end
    end
    return {energy = server.saved("PlayerRecord").energy, gold = gold}
end

-- Wins the battle under way at once and goes back to the lobby from its result.
local function win_and_leave()
    battle.take_the_field()
    call "Shortcuts.WinBattle"
    tap("BattleResultWindow/BtnQuit", 30)
    wait_until(function() return battle.state() == "Lobby" end, "the lobby after the battle", 60)
    wait_gone "LoadingWindow"
end

-- What leads up to the request.
local leads = {
    login = function()
        quit()
        start {}
        battle.log_in()
    end,
    begin = function() tap "StageSelectWindow/BtnStartBattle" end,
    ["end"] = function()
        battle.enter_stage()
        call "Shortcuts.WinBattle"
    end,
}

-- `paid` battles paid for and `granted` wins rewarded, counting the stage played afterwards to show the lobby works.
-- An end that was not served is sent again after the reconnect; one whose answer was lost is answered again without a
-- second grant. A begin is sent once: after the cut the player starts the stage again, and a battle that the server saw
-- begin and not end is begun again free. A killed game forgets a begin or end that was not served.
local cases = {
    {"login", "U2G_LoginFast", false, "cut", 1, 1},
    {"login", "U2G_LoginFast", false, "kill", 1, 1},
    {"login", "U2G_LoginFast", true, "cut", 1, 1},
    {"login", "U2G_LoginFast", true, "kill", 1, 1},
    {"login", "U2G_ReconectSign", false, "cut", 1, 1},
    {"login", "U2G_ReconectSign", false, "kill", 1, 1},
    {"login", "U2G_ReconectSign", true, "cut", 1, 1},
    {"login", "U2G_ReconectSign", true, "kill", 1, 1},
    {"begin", "U2G_StageMainBegin", false, "cut", 1, 1},
    {"begin", "U2G_StageMainBegin", false, "kill", 1, 1},
    {"begin", "U2G_StageMainBegin", true, "cut", 1, 1},
    {"begin", "U2G_StageMainBegin", true, "kill", 1, 1},
    {"end", "U2G_StageMainEnd", false, "cut", 2, 2},
    {"end", "U2G_StageMainEnd", false, "kill", 1, 1},
    {"end", "U2G_StageMainEnd", true, "cut", 2, 2},
    {"end", "U2G_StageMainEnd", true, "kill", 2, 2},
}

-- At the highest level, so that no level-up brings energy; with energy above the most that recovers, so that none comes
-- back while the journey runs.
battle.returning_player {PlayerRecord = {energy = 200, level = 30, isNew = false}, Campaign = {finished = 1009}}
-- The first battle of a new guest is begun and never ended: end it, so that each case starts with none begun.
battle.enter_stage()
win_and_leave()

for _, case in ipairs(cases) do
    local step, request, answered, way, paid, granted = table.unpack(case)
    local name = ("%s %s, %s"):format(way, request, answered and "its answer lost" or "not served")
    local before = held()
    if way == "cut" and request == "U2G_ReconectSign" then
        -- The sign is acknowledged as the login's last answers arrive, so a cut just after it may land as the login
        -- hands its link over, which the login logs.
        allow_error "The connection dropped at the end of the login."
    end
    -- What the server saw before is dropped, so that a request of the last case that nobody asked about does not pass
    -- for one that the game has yet to send; each look below then takes what came since the one before it.
    server.game_requests()
    server.game_fault {kind = answered and "drop_answer" or "drop", request = request, times = 1}
    leads[step]()
    wait_until(function() return battle.sent(request) end, request, 30)
    if way == "cut" then
        server.cut()
        wait_until(function() return not call "NetReconnector.IsNetworkConnected" end, "the link to end: " .. name, 10)
        if step == "begin" then
            -- Nothing is sent again: the link comes back, and no battle began.
            wait_until(function() return call "NetReconnector.IsNetworkConnected" end, "the link back: " .. name, 60)
            frames(120)
            expect(not battle.sent(request), request .. " sent once: " .. name)
        elseif step == "end" then
            -- The end goes again once the link is back.
            wait_until(function() return battle.sent(request) end, request .. " sent again: " .. name, 60)
            tap("BattleResultWindow/BtnQuit", 30)
        end
    else
        kill()
        start {}
        battle.log_in()
    end
    wait_until(function() return battle.state() == "Lobby" end, "the lobby: " .. name, 60)
    wait_gone "LoadingWindow"
    -- A resumed session tells again what the bag holds, and the player sees what a lost answer had given.
    modes.dismiss_rewards(true)
    expect_text("TopResWindow/CoinList/#3/Num", tostring(held().gold))
    battle.enter_stage()
    win_and_leave()

    local after = held()
    local spent, gained = before.energy - after.energy, after.gold - before.gold
    expect(spent == paid * kCost, ("%d energy paid, not %d: %s"):format(paid * kCost, spent, name))
    expect(gained == granted * kReward, ("%d gold granted, not %d: %s"):format(granted * kReward, gained, name))
    expect_text("TopResWindow/CoinList/#3/Num", tostring(after.gold))
end

-- A resumed session tells the campaign's progress again: a stage the player chose before the last stays chosen.
local function stage_chosen()
    tap "StageSelectWindow/BtnSelectStage"
    wait_for "StageWindow/StageNameText"
    wait(0.3)
    return text "StageWindow/StageNameText"
end
local last = stage_chosen()
drag("StageWindow/Stages", 160, 0)
wait_until(function() return text "StageWindow/StageNameText" ~= last end, "the stage before the last", 5)
wait(0.3)
local earlier = text "StageWindow/StageNameText"
tap "StageWindow/Details/BtnSelectStage"
wait_gone "StageWindow"
expect_text("StageSelectWindow/StageTitleText", earlier)
server.game_requests()
server.cut()
wait_until(function() return not call "NetReconnector.IsNetworkConnected" end, "the link to end: a stage chosen", 10)
wait_until(function() return battle.sent "U2G_Reconect" end, "the session resumed: a stage chosen", 60)
wait_until(function() return call "NetReconnector.IsNetworkConnected" end, "the link back: a stage chosen", 60)
frames(120)
expect_text("StageSelectWindow/StageTitleText", earlier)
expect(stage_chosen() == earlier, "the stage window opens on the stage chosen before the cut")
tap "StageWindow/Details/BtnSelectStage"
wait_gone "StageWindow"
