-- A player in careless hands: taps and drags at random through the lobby and the battles, and never finds a crash, an
-- error in the log, or a screen that it cannot leave. One seed decides both the game and the hands.
--
--   MONKEY_SEED=7 MONKEY_MINUTES=10 build/dev/bin/brightmoor-journey tests/journeys/monkey.lua
--
-- Without them, seed 1 plays for one minute of the game's time.

local battle = require "battle"
local reachable = require "reachable"
local tour = require "tour"

local SEED = tonumber(os.getenv "MONKEY_SEED" or "1")
local MINUTES = tonumber(os.getenv "MONKEY_MINUTES" or "1")
-- Prints every move, to find where two runs part.
local TRACES = os.getenv "MONKEY_TRACE" ~= nil
-- Prints the windows that taps reach, for a runner of many seeds to check their union against, and stops.
if os.getenv "MONKEY_REACHABLE" then
    battle.returning_player()
    print("reachable: " .. table.concat(reachable.ids(), ","))
    return
end
local WIDTH, HEIGHT = 720, 1560
-- How long a screen may offer nothing to tap and stay the same before it counts as one without a way out: longer than
-- an arena fight, which plays itself for 90 s after its opening.
local PATIENCE_SECONDS = 150

-- The hands' own dice, the same on every machine: a multiplicative generator that doubles hold exactly.
local dice = SEED % 2147483646 + 1
local function roll(low, high)
    dice = dice * 16807 % 2147483647
    local unit = (dice - 1) / 2147483646
    return low and math.floor(low + unit * (high - low + 1)) or unit
end

local function now() return call "Mischief.time" end

-- What tells one screen from another: the state, the windows and what can be tapped.
local function looks(nodes)
    local paths = {}
    for _, node in ipairs(nodes) do
        paths[#paths + 1] = node.path
    end
    return battle.state() .. "|" .. table.concat(windows(), ",") .. "|" .. table.concat(paths, ",")
end

local DIRECTIONS = {{1, 0}, {0.7, 0.7}, {0, 1}, {-0.7, 0.7}, {-1, 0}, {-0.7, -0.7}, {0, -1}, {0.7, -0.7}}

-- How often the hands have tapped each thing in the whole run, and things alike (the rows of a list), how many moves
-- each window has been open for, the windows that each thing has opened, the things that each has brought up beside
-- it in its own window (a fold's buttons, a tab's page), and how many things each window holds that have never been
-- tapped.
local tapped, tapped_alike, seen_windows, leads, brought, untapped = {}, {}, {}, {}, {}, {}

local function window_of(path)
    return path:match "%[([^%]]+)%]" or ""
end

-- Copies of one template share a path, such as the buttons of a bar: each is told apart by the words that it shows,
-- and by its place among those that show the same. By words rather than by place alone, so that a bar that unfolds
-- more buttons leaves those it showed before as they were; not by counts and times, which change as the game goes.
local function name_all(nodes)
    local copies = {}
    for _, node in ipairs(nodes) do
        local words = node.text and node.text:find "%a" and not node.text:find "%d" and node.text or ""
        node.alike = node.path .. "=" .. words
        copies[node.alike] = (copies[node.alike] or 0) + 1
        node.key = node.alike .. "#" .. copies[node.alike]
    end
end

-- What the last tap brought up in its own window is known only at the next look: the thing tapped and what could be
-- tapped before it.
local last_tap, keys_before

local function note_brought(nodes)
    if not last_tap then
        return
    end
    local window = window_of(last_tap)
    brought[last_tap] = brought[last_tap] or {}
    for _, node in ipairs(nodes) do
        if not keys_before[node.key] and window_of(node.path) == window then
            brought[last_tap][node.key] = true
        end
    end
    last_tap, keys_before = nil, nil
end

local function count_untapped(nodes)
    local counts = {}
    for _, node in ipairs(nodes) do
        local window = window_of(node.path)
        counts[window] = (counts[window] or 0) + (tapped[node.key] and 0 or 1)
    end
    for window, count in pairs(counts) do
        untapped[window] = count
    end
end

-- A window's own way out: its close or back button.
local function way_out(node)
    local name = node.path:match "[^/]*$"
    return name:find "^BtnClose" or name:find "^BtnBack" or name == "Close"
end

-- A window open for more moves than this is no longer a rare one, to which the hands would find their way back.
local COMMON = 60

-- Whether a thing still draws the hands: never tapped, or it once opened a rare window that still holds things never
-- tapped.
local function luring(key)
    if not tapped[key] then
        return true
    end
    for opened in pairs(leads[key] or {}) do
        if (seen_windows[opened] or 0) < COMMON and (untapped[opened] or 0) > 0 then
            return true
        end
    end
    return false
end

-- Something to tap, at random but curious: what has not been tapped yet weighs most, so does what lies in a window
-- that has been open for few moves, and so does what once opened a rare window that still holds things never tapped,
-- or brought up beside it things that still draw the hands (a fold that shows the way to such a window). A row of a
-- list is new for as long as no row like it has been tapped, so that a long list does not keep the hands. The way out
-- of a window weighs less while the window holds other things never tapped, as a player looks round a page before
-- leaving it.
local function pick(nodes)
    local weights, total = {}, 0
    for k, node in ipairs(nodes) do
        local times = tapped[node.key] or 0
        local window = window_of(node.path)
        local window_moves = seen_windows[window] or 0
        local beyond = 0
        for opened in pairs(leads[node.key] or {}) do
            if (seen_windows[opened] or 0) < COMMON then
                beyond = beyond + math.min(untapped[opened] or 0, 4)
            end
        end
        local fresh = 0
        for key in pairs(brought[node.key] or {}) do
            fresh = fresh + (luring(key) and 1 or 0)
        end
        beyond = beyond + math.min(fresh, 4)
        local novelty = 8 / (1 + (tapped_alike[node.alike] or 0))
        weights[k] = (times == 0 and novelty or (1 + beyond) / times) * (1 + 8 / (1 + window_moves))
        if way_out(node) and (untapped[window] or 0) > (times == 0 and 1 or 0) then
            weights[k] = weights[k] / 4
        end
        total = total + weights[k]
    end
    local point = roll() * total
    for k, weight in ipairs(weights) do
        point = point - weight
        if point <= 0 then
            return nodes[k]
        end
    end
    return nodes[#nodes]
end

-- Now and then, where little that a window shows is left untapped, the hands drag through it for what its lists hold
-- further on.
local function scroll_through(nodes)
    if roll() >= 0.2 then
        return false
    end
    local done = {}
    for _, node in ipairs(nodes) do
        if untapped[window_of(node.path)] <= 2 then
            done[#done + 1] = node
        end
    end
    if #done == 0 then
        return false
    end
    local node = done[roll(1, #done)]
    drag_at(node.x, node.y, 0, (roll() < 0.5 and -1 or 1) * roll(200, 700), roll(3, 8) / 10)
    return true
end

-- One careless move, most often on something that takes a tap.
-- A partner's challenge pays only at its end, after some minutes: the hands see one through, nearly always on the
-- stick.
local seeing_through = false

local function fidget(nodes)
    local choice = roll()
    -- In a battle the hands are mostly on the stick, so that battles last long enough to offer their windows.
    local on_stick = seeing_through and 0.95 or 0.7
    local in_battle = battle.state() == "World" and exists "ActivationArea" and not obstacle "ActivationArea"
    if in_battle and choice < on_stick then
        local direction = DIRECTIONS[roll(1, #DIRECTIONS)]
        local reach = roll(40, 200)
        -- At the stick's place rather than by its path: a window that comes up meanwhile takes the touch, as it would
        -- a player's.
        local x, y = position "ActivationArea"
        drag_at(x, y, direction[1] * reach, direction[2] * reach, roll(2, 30) / 10)
    elseif choice < 0.8 and scroll_through(nodes) then
        wait(0.2)
    elseif #nodes > 0 and choice < 0.8 then
        local node = pick(nodes)
        tapped[node.key] = (tapped[node.key] or 0) + 1
        tapped_alike[node.alike] = (tapped_alike[node.alike] or 0) + 1
        last_tap, keys_before = node.key, {}
        for _, other in ipairs(nodes) do
            keys_before[other.key] = true
        end
        local before = {}
        for _, window in ipairs(windows()) do
            before[tour.id_of(window)] = true
        end
        tap_at(node.x, node.y)
        -- Long enough for what the tap opens, which may wait on the server's answer, to come.
        wait(roll(2, 5) / 10)
        for _, window in ipairs(windows()) do
            local id = tour.id_of(window)
            if not before[id] then
                leads[node.key] = leads[node.key] or {}
                leads[node.key][id] = true
            end
        end
    elseif choice < 0.9 then
        tap_at(roll(0, WIDTH - 1), roll(0, HEIGHT - 1))
        wait(0.2)
    elseif choice < 0.98 then
        -- Half of them from something that takes a tap, which scrolls the list that it lies in, if any.
        local x, y = roll(40, WIDTH - 40), roll(40, HEIGHT - 40)
        if #nodes > 0 and roll() < 0.5 then
            local node = nodes[roll(1, #nodes)]
            x, y = node.x, node.y
        end
        drag_at(x, y, roll(-300, 300), roll(-600, 600), roll(1, 8) / 10)
        wait(0.2)
    else
        key "Escape"
        wait(0.2)
    end
end

-- The hands may open a social account's sign-in page and cancel it, which the login logs as its failure.
allow_error "Login flow error: -70"

-- An even seed's hands hold the window tour's player, well into the game on the third day of play, with a pet and its
-- slots, partners, the arena's pay, the tower, the war game and items that open their own windows, raised to a level
-- that opens every feature, with a leader's skill learnt. Seeds 2, 10, 18 and so on are members of a guild, seeds 4, 8,
-- 12 and so on the chairmen of one of their own with a member, and seeds 6, 14, 22 and so on in none, with the guilds
-- to look at and join; seeds 2, 8, 10, 16, 18 and so on come back on the sixth day, in the festival, whose offers that
-- pop up at the login are left to the hands. An odd seed's hands hold a new guest.
if SEED % 2 == 0 then
    local in_festival = SEED % 8 == 0 or SEED % 8 == 2
    local later = in_festival and 5 * 86400 or tour.later
    -- Made today and back later, as the arena and the festival count their days from the account's making.
    battle.returning_player(function(now)
        local state = tour.player(now + later)
        state.PlayerRecord = {name = "Wren", level = 30, exp = 110, energy = 200, isNew = false}
        -- The leaders' level that opens their skills, and the first leader's first skill learnt, which can be reset.
        state.Leaders = {level = 5, skills = {{1, {{1, 1}}}}}
        -- The partner that the partners' window shows first at the level of its break-through, with the star that it
        -- needs, and the second just broken through.
        state.Partners = {grown = {{1, {level = 3, star = 1}}, {2, {level = 4, star = 1}}}}
        if SEED % 4 == 0 then
            tour.chair_guild(state)
        end
        return state
    end, {seed = SEED})
    -- Joined before the player leaves, so that the offers that pop up on the way back are still there for the hands.
    if SEED % 8 == 2 then
        tour.join_guild(tour.resident())
    end
    quit()
    start {seed = SEED, later = later}
    battle.log_in()
    if in_festival then
        wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
        wait_gone "LoadingWindow"
    else
        battle.enter_lobby()
    end
else
    start {seed = SEED}
    battle.log_in()
end

-- Where the time went, for the closing line.
local seconds_in, battles = {}, 0
-- The windows of the last look in the lobby.
local lobby_windows = {}
local last_state, last_time = nil, now()

local deadline = now() + MINUTES * 60
local seen, since = nil, now()
local moves = 0
while now() < deadline do
    if has_quit() then
        -- Asked to leave is a way out too; the player starts the game again.
        quit()
        start {seed = SEED}
        battle.log_in()
    end
    local state = battle.state()
    seconds_in[state] = (seconds_in[state] or 0) + now() - last_time
    if state == "World" and last_state ~= "World" then
        battles = battles + 1
        seeing_through = lobby_windows.PartnerFightWindow ~= nil
    end
    last_state, last_time = state, now()
    local open = {}
    for _, window in ipairs(windows()) do
        local id = tour.id_of(window):match "^%S+"
        seen_windows[id] = (seen_windows[id] or 0) + 1
        open[id] = true
    end
    if state == "Lobby" then
        lobby_windows = open
    end
    local nodes = tappables()
    name_all(nodes)
    note_brought(nodes)
    count_untapped(nodes)
    local screen = looks(nodes)
    if screen ~= seen or #nodes > 0 then
        seen, since = screen, now()
    elseif now() - since > PATIENCE_SECONDS then
        -- The runner keeps the screen of a failure.
        expect(false, ("a way out of %s, after %d moves"):format(screen, moves))
    end
    if TRACES then
        print(("%.3f %s"):format(now(), screen))
    end
    local moved, failure = pcall(fidget, nodes)
    if not moved and not has_quit() then
        error(failure, 0)
    end
    moves = moves + 1
end
screenshot "end"
local spent = {}
for state, seconds in pairs(seconds_in) do
    spent[#spent + 1] = ("%s %.0f s"):format(state, seconds)
end
table.sort(spent)
local shown = {}
for window in pairs(seen_windows) do
    shown[#shown + 1] = window
end
table.sort(shown)
print(("seed %d: %d moves and %d battles in %g minutes (%s), through %s"):format(SEED, moves, battles, MINUTES,
    table.concat(spent, ", "), table.concat(shown, ",")))
