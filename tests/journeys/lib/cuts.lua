-- What the journeys of cut connections share: a request that pays or grants is served, and its answer lost, as the
-- link is cut or the game killed; afterwards the server has taken and given once, and the game shows what it holds.

local battle = require "battle"
local modes = require "modes"

local cuts = {GOLD = 201, GEMS = 202}

-- How many of an item the server's bag holds.
function cuts.held(cfgId)
    for _, item in ipairs(server.saved("Bag").items) do
        if item[1] == cfgId then
            return item[2]
        end
    end
    return 0
end

-- Everything the server's bag holds, by item, and the energy.
function cuts.bag()
    local held = {energy = server.saved("PlayerRecord").energy}
    for _, item in ipairs(server.saved("Bag").items) do
        held[item[1]] = item[2]
    end
    return held
end

-- The top bar's counters, by the item they count.
local kCounters = {[cuts.GEMS] = "TopResWindow/CoinList/#2/Num", [cuts.GOLD] = "TopResWindow/CoinList/#3/Num"}

-- Waits for the top bar to show what the server's bag holds.
function cuts.expect_counters(what)
    for cfgId, counter in pairs(kCounters) do
        local want = tostring(cuts.held(cfgId))
        wait_until(function() return text(counter) == want end, ("the top bar's %d at %s: %s"):format(cfgId, want, what))
    end
end

local function saw(request)
    for _, name in ipairs(server.game_requests()) do
        if name == request then
            return true
        end
    end
    return false
end

-- Plays `case` once the way `way` says: "cut" cuts the link once the server has served the request and kept its
-- answer, and the game resumes the session, sending the request again if it waits for its answer; "kill" kills the
-- game there, and the player logs in anew.
--
-- `case` holds: `request`, the name of what is sent; `open`, the taps from the lobby to the window; `send`, the tap
-- that sends it; `count`, optional, what the server holds, as a table of numbers (the bag's items and the energy
-- without it); `change`, what the request adds to each of them, or a function that tells it with the window open;
-- `shown`, optional, the window's own sign of what the server holds, checked as the window opens again; `close`, back
-- from the window to the lobby.
function cuts.play(case, way)
    local what = ("%s, %s"):format(case.request, way)
    local count = case.count or cuts.bag
    local before = count()
    case.open()
    -- A change may depend on what the window offers.
    local expected = type(case.change) == "function" and case.change() or case.change or {}
    server.game_requests()
    server.game_fault {kind = "drop_answer", request = case.request, times = 1}
    case.send()
    wait_until(function() return saw(case.request) end, case.request, 30)
    if way == "cut" then
        server.cut()
        wait_until(function() return not call "NetReconnector.IsNetworkConnected" end, "the link to end: " .. what, 10)
        wait_until(function() return call "NetReconnector.IsNetworkConnected" end, "the link back: " .. what, 60)
        modes.dismiss_rewards(true)
        -- What the server tells of a resumed session, a window takes in as it opens.
        case.close()
        case.open()
    else
        kill()
        start {}
        battle.log_in()
        battle.enter_lobby()
        modes.dismiss_rewards(true)
        case.open()
    end
    if case.shown then
        wait_until(case.shown, "the window to show it: " .. what)
    end
    case.close()
    local after = count()
    for name, change in pairs(expected) do
        local got = (after[name] or 0) - (before[name] or 0)
        expect(got == change, ("%s to change by %d, not %d: %s"):format(name, change, got, what))
    end
    cuts.expect_counters(what)
end

return cuts
