-- What the journeys of cut connections share: a request that pays or grants is served, and its answer lost, as the
-- link is cut or the game killed; afterwards the server has taken and given once, and the game shows what it holds.

local battle = require "battle"
local figures = require "figures"
local modes = require "modes"

local cuts = {GOLD = 201, GEMS = 202}

-- The value at `key` of a feature's saved list of pairs, or nil.
function cuts.at(pairs, key)
    for _, pair in ipairs(pairs or {}) do
        if pair[1] == key then
            return pair[2]
        end
    end
end

-- How many of an item the server's bag holds.
function cuts.held(cfgId)
    return cuts.at(server.saved("Bag").items, cfgId) or 0
end

-- Everything the server's bag holds, by item, and the energy.
function cuts.bag()
    local held = {energy = server.saved("PlayerRecord").energy}
    for _, item in ipairs(server.saved("Bag").items) do
        held[item[1]] = item[2]
    end
    return held
end

-- What the server's bag holds, with what `state` counts of the case's own: a case's count.
function cuts.with_bag(state)
    return function()
        local held = cuts.bag()
        for name, value in pairs(state()) do
            held[name] = value
        end
        return held
    end
end

-- What a claim changes: one more of `state`, and what `pay` gives, by item.
function cuts.one_more(state, pay)
    local change = {[state] = 1}
    for item, num in pairs(pay) do
        change[item] = num
    end
    return change
end

-- How many steps of a mask of claimed steps are taken one after another from the first: the lowest bits that are set.
function cuts.steps_in_a_row(bits)
    local steps = 0
    while bits % 2 == 1 do
        steps, bits = steps + 1, math.floor(bits / 2)
    end
    return steps
end

-- The top bar's counters, by the item they count.
local kCounters = {[cuts.GEMS] = "TopResWindow/CoinList/#2/Num", [cuts.GOLD] = "TopResWindow/CoinList/#3/Num"}

-- Waits for the top bar to show what the server's bag holds; then every counter reads the bag, and the bag the
-- server's save.
function cuts.expect_counters(what)
    for cfgId, counter in pairs(kCounters) do
        local want = tostring(cuts.held(cfgId))
        wait_until(function() return text(counter) == want end, ("the top bar's %d at %s: %s"):format(cfgId, want, what))
    end
    local counters = figures.counters()
    expect(not counters, ("%s: %s"):format(what, counters))
end

-- Opens a window with a tap on `button`, unless `ready` shows that it is open already, and waits for `ready`.
function cuts.open(button, ready)
    if not exists(ready) then
        tap(battle.in_sight(button))
    end
    wait_for(ready)
end

-- Taps the button of the lobby's left bar that `label` names, unfolding the bar first where it is folded away.
function cuts.tap_left_bar(label)
    battle.tap_left_bar(label)
end

-- Taps the festival's button in the lobby's left bar, the one that tells the time it has left, unfolding the bar first
-- where it is folded away.
function cuts.tap_festival()
    wait_until(function()
        for k = 1, count "MainWindow/LeftBar" do
            local label = text("MainWindow/LeftBar/#" .. k) or ""
            if label:match "^%d+d %d+h$" then
                tap(battle.left_bar_button("MainWindow/LeftBar/#" .. k))
                return true
            end
        end
        if exists "MainWindow/BtnHideLeft" and not exists "MainWindow/LeftBar/=Coming soon" then
            tap "MainWindow/BtnHideLeft"
        end
    end, "the festival's button")
end

-- Closes those of `windows` that are open, in their order, each with its close button.
function cuts.close_open(windows)
    for _, window in ipairs(windows) do
        if exists(window .. "/BtnClose") then
            tap(window .. "/BtnClose")
            wait_gone(window)
        end
    end
end

-- Puts off the offers that pop up in the lobby, the gift offered for a tower's floors too.
function cuts.put_off_offers()
    battle.put_off_offers()
    if exists "PushGiftWindow/BtnClose" then
        tap "PushGiftWindow/BtnClose"
        wait_gone "PushGiftWindow"
    end
end

-- Cuts the link and waits for the session to resume, or kills the game and logs in anew, as `way` says; after a new
-- login, the offers that pop up in the lobby are put off where `put_off` asks.
function cuts.break_off(way, what, put_off)
    if way == "cut" then
        server.cut()
        wait_until(function() return not call "NetReconnector.IsNetworkConnected" end, "the link to end: " .. what, 10)
        wait_until(function() return call "NetReconnector.IsNetworkConnected" end, "the link back: " .. what, 60)
    else
        kill()
        start {}
        battle.log_in()
        battle.enter_lobby()
        if put_off then
            cuts.put_off_offers()
        end
    end
end

-- Expects each of `change` to be what lies between `before` and `after`, both tables of numbers.
function cuts.expect_change(before, after, change, what)
    for name, value in pairs(change) do
        local got = (after[name] or 0) - (before[name] or 0)
        expect(got == value, ("%s to change by %d, not %d: %s"):format(name, value, got, what))
    end
end

-- Plays `case` once the way `way` says: "cut" cuts the link once the server has served the request and kept its
-- answer, and the game resumes the session, sending the request again if it waits for its answer; "kill" kills the
-- game there, and the player logs in anew.
--
-- `case` holds: `request`, the name of what is sent; `prepare`, optional, what makes the request worth sending, done
-- once from the lobby before anything is counted; `open`, the taps from the lobby to the window; `send`, the tap
-- that sends it; `count`, optional, what the server holds, as a table of numbers (the bag's items and the energy
-- without it); `change`, what the request adds to each of them, or a function that tells it with the window open;
-- `shown`, optional, the window's own sign of what the server holds, checked as the window opens again and given the
-- way; `close`, back from the window to the lobby.
function cuts.play(case, way)
    local what = ("%s, %s"):format(case.request, way)
    local count = case.count or cuts.bag
    if case.prepare then
        case.prepare()
    end
    local before = count()
    case.open()
    -- A change may depend on what the window offers.
    local expected = type(case.change) == "function" and case.change() or case.change or {}
    server.game_requests()
    server.game_fault {kind = "drop_answer", request = case.request, times = 1}
    case.send()
    wait_until(function() return battle.sent(case.request) end, case.request, 30)
    cuts.break_off(way, what)
    modes.dismiss_rewards(true)
    if way == "cut" then
        -- What the server tells of a resumed session, a window takes in as it opens.
        case.close()
    end
    case.open()
    if case.shown then
        wait_until(function() return case.shown(way) end, "the window to show it: " .. what)
    end
    case.close()
    cuts.expect_change(before, count(), expected, what)
    cuts.expect_counters(what)
end

-- Cuts the link once the server has seen `request`, or kills the game there and logs in anew.
local function strike(request, way, what)
    wait_until(function() return battle.sent(request) end, request, 60)
    cuts.break_off(way, what, true)
end

-- The windows of a battle's result.
local kResults = {"BattleResultWindow", "PartnerFightResultWindow", "ArenaFightResultWindow"}

-- The buttons that take a battle's end on to wherever it leads, and what may come up over them.
local kOnwards = {"GetItemWindow/BtnBack", "GetBoxSkillWindow/BtnClose", "BattleBoxWindow/BtnSkip", "[StoreReviewPage]/NotNow",
                  "BattleResultWindow/BtnQuit", "PartnerFightResultWindow/BtnConfirm",
                  "ArenaFightResultWindow/BtnConfirm", "WarGameResultWindow/BtnQuit"}

-- Waits in a battle until the hero stands on the field, what comes first put away: a skill to choose, the story, the
-- day's buffs and a stage's new skills.
function cuts.take_the_field()
    wait_until(function() return battle.state() == "World" end, "the battle", 60)
    wait_until(function()
        for _, button in ipairs {"BattleSkillWindow/SkillPool/#1", "NarrativeWindow/SkipBtn", "BuffShowWindow/BtnClose",
                                 "BattleSkillDetailWindow/BtnClose"} do
            if exists(button) and not obstacle(button) then
                -- It may go by itself meanwhile.
                pcall(tap, button, 1)
            end
        end
        return exists "BattleWindow/BtnPause" or exists "ArenaBattleWindow"
    end, "the battle's window", 60)
end

-- Wins the battle under way at once, and goes on from its result to the lobby, putting off what pops up there. An end
-- whose answer is lost may leave the battle waiting for it.
function cuts.win_and_leave()
    wait_until(function() return battle.state() == "World" end, "the battle", 60)
    if not exists "BattleResultWindow" then
        cuts.take_the_field()
        call "Shortcuts.WinBattle"
    end
    wait_until(function()
        for _, result in ipairs(kResults) do
            if exists(result .. "/BtnQuit") or exists(result .. "/BtnConfirm") then
                expect(exists(result .. "/Win"), result .. " shows the battle won")
            end
        end
        for _, button in ipairs(kOnwards) do
            if exists(button) and not obstacle(button) then
                -- It may go by itself meanwhile.
                pcall(tap, button, 1)
            end
        end
        return battle.state() == "Lobby"
    end, "the lobby after the battle", 60)
    wait_gone "LoadingWindow"
    cuts.put_off_offers()
    modes.dismiss_rewards(true)
end

-- What one battle of `mode` changes on the server when nothing goes wrong.
local function changes(before, after)
    local change = {}
    for name, value in pairs(after) do
        change[name] = value - (before[name] or 0)
    end
    for name, value in pairs(before) do
        change[name] = change[name] or -value
    end
    return change
end

-- Fights one battle of `mode` from its window and wins it, with the link cut or the game killed at `step`, the
-- request "begin" or "end" of `mode`; without `step`, with nothing in the way. Gives what it changed on the server.
--
-- `mode` holds: `open`, the taps from the lobby to its window, which may be open already; `start`, the taps there
-- that begin a battle; `begin` and `end`, the names of the requests; `count`, what the server holds that a battle
-- changes, as a table of numbers; `close`, back from its window to the lobby.
function cuts.fight(mode, step, way)
    local what = ("%s, %s"):format(step and mode[step] or "no fault", way or "")
    -- Counted once the window is open, which may bring the rewards of a day gone by.
    mode.open()
    local before = mode.count()
    server.game_requests()
    if step then
        server.game_fault {kind = "drop_answer", request = mode[step], times = 1}
    end
    mode.start()
    if step == "begin" then
        strike(mode.begin, way, what)
        -- A begin that the game waits for goes again as the session resumes, and the battle starts; otherwise the
        -- player starts it again, and the server takes it for the battle already paid for.
        server.game_requests()
        frames(60)
        if way == "kill" or not battle.sent(mode.begin) then
            mode.open()
            mode.start()
        end
    elseif step == "end" then
        cuts.take_the_field()
        call "Shortcuts.WinBattle"
        strike(mode["end"], way, what)
    end
    if way ~= "kill" or step ~= "end" then
        cuts.win_and_leave()
    end
    mode.close()
    cuts.expect_counters(what)
    return changes(before, mode.count()), what
end

-- Expects a battle cut off to have changed what the server holds as `clean`, one with nothing in the way, did.
function cuts.expect_same(clean, change, what)
    for name, value in pairs(clean) do
        expect(change[name] == value, ("%s to change by %d, not %d: %s"):format(name, value, change[name] or 0, what))
    end
end

return cuts
