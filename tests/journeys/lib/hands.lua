-- Careless hands: taps and drags at random, curious about what they have not tapped yet, through whatever the game
-- shows, and the checks that they never meet a screen that they cannot leave. One seed decides every move.

local battle = require "battle"
local tour = require "tour"

local hands = {}

local WIDTH, HEIGHT = 720, 1560
-- How long a screen may offer nothing to tap and stay the same before it counts as one without a way out: longer than
-- an arena fight, which plays itself for 90 s after its opening.
local PATIENCE_SECONDS = 150
-- How long a window may hold the hands, offering them things to tap, before it counts as one without a way out: the
-- seconds add up while it stays open, and not while what opened over it covers it. Half of a seed's ten minutes.
local STUCK_SECONDS = 300

-- The hands' own dice, the same on every machine: a multiplicative generator that doubles hold exactly.
local dice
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

-- How often the hands have tapped each thing in the whole run, and things alike (the rows of a list) in each window
-- while it has been open, how many moves each window has been open for, the windows that each thing has opened, the
-- things that each has brought up beside it in its own window (a fold's buttons, a tab's page), and how many things
-- each window holds that have never been tapped.
local tapped, tapped_alike, seen_windows, leads, brought, untapped
-- The things that some tap has brought up beside it, and those that have ever shown.
local revealed, shown_ever

local function window_of(path)
    return path:match "%[([^%]]+)%]" or ""
end

-- Copies of one template share a path, such as the buttons of a bar: each is told apart by the words that it shows,
-- and by its place among those that show the same. By words rather than by place alone, so that a bar that unfolds
-- more buttons leaves those it showed before as they were; not by counts and times, which change as the game goes.
-- Things whose names in their window differ only in their numbers, such as a week's days, are alike as copies are: a
-- list laid out by hand, each of whose things does what the others do; and so is a list's first row, the template
-- that its other rows copy, with them. A word is of any script: a letter, or a byte of a character past the ASCII
-- range, as every Chinese one is, or a scrolled bar's buttons would take the keys of those that showed in their places
-- before. Each thing also knows how many alike show with it.
local function name_all(nodes)
    local copies = {}
    for _, node in ipairs(nodes) do
        local words = node.text and node.text:find "[%a\128-\255]" and not node.text:find "%d" and node.text or ""
        local window, rest = node.path:match "^(.-%])(.*)$"
        node.alike = (window and window .. rest:gsub("%(Clone%)", ""):gsub("%d+", "") or node.path) .. "=" .. words
        copies[node.alike] = (copies[node.alike] or 0) + 1
        node.key = node.alike .. "#" .. copies[node.alike]
    end
    for _, node in ipairs(nodes) do
        node.copies = copies[node.alike]
    end
end

-- What the last tap brought up in its own window is known only at the next look: the thing tapped, what could be
-- tapped before it, and what its window's scrolls hid before it.
local last_tap, keys_before, hidden_before
-- The scroll that hides each thing that a tap brought up past its room, and how often the hands have dragged each
-- scroll for such things since a tap last brought some up: a few times, should a thing hidden take no tap.
local hidden_by, drags_for
-- Whether the last tap brought up things past a scroll's room, which a player looks for at once.
local just_hidden
local DRAGS_FOR_HIDDEN = 6
-- Once the time is up, the hands make for the ways out.
local leaving

-- The scroll that a thing lies in, as a path from its window ("MainWindow/LeftScroll"), and whether it scrolls up and
-- down: a scroll holds what it scrolls in its "Viewport". Nil for a thing in none.
local scroll_axes
local function scroll_of(path)
    local scroll = path:match "^.*/([^/]+)/Viewport/"
    if not scroll then
        return nil
    end
    local at = window_of(path) .. "/" .. scroll
    if scroll_axes[at] == nil then
        local read, vertical = pcall(get, at, "ScrollView.vertical")
        scroll_axes[at] = not read or vertical ~= false
    end
    return at, scroll_axes[at]
end

-- What the scrolls of `window` that show some of `nodes` hold past their room, cut off by their edge or off the
-- screen, named as what shows is, by the words of the nearest label that each holds, and after what shows, as a list
-- holds what it hides after what it shows: a player knows that a bar or a list that scrolls holds more than it shows.
local function hidden_in(window, nodes)
    local scrolls, named = {}, {}
    for _, node in ipairs(nodes) do
        local at = window_of(node.path) == window and scroll_of(node.path)
        if at then
            scrolls[at] = true
        end
        named[#named + 1] = {path = node.path, text = node.text}
    end
    local hidden = {}
    for at in pairs(scrolls) do
        local read, things = false, nil
        if exists(at) then
            read, things = pcall(layout, at)
        end
        local labels = {}
        for _, thing in ipairs(read and things or {}) do
            if thing.text then
                labels[#labels + 1] = thing
            end
        end
        for _, thing in ipairs(read and things or {}) do
            if not thing.text and thing.path:find("/Viewport/", 1, true) and (thing.masked or thing.onScreen == "none")
            then
                local inside, nearest = thing.path .. "/", nil
                local one = {path = thing.path}
                for _, label in ipairs(labels) do
                    local far = (label.x - thing.x) ^ 2 + (label.y - thing.y) ^ 2
                    if label.path:sub(1, #inside) == inside and (not nearest or far < nearest) then
                        one.text, nearest = label.text, far
                    end
                end
                named[#named + 1] = one
                hidden[#hidden + 1] = one
                one.scroll = at
            end
        end
    end
    name_all(named)
    local keys = {}
    for _, one in ipairs(hidden) do
        keys[one.key] = one.scroll
    end
    return keys
end

local function note_brought(nodes)
    if not last_tap then
        return
    end
    local window = window_of(last_tap)
    brought[last_tap] = brought[last_tap] or {}
    for _, node in ipairs(nodes) do
        if not keys_before[node.key] and window_of(node.path) == window then
            brought[last_tap][node.key] = true
            revealed[node.key] = true
        end
    end
    -- What a fold or a tab puts into a scroll past its room counts as brought up too, so that the hands come back to
    -- it while what it put there is untapped, to scroll to it.
    if hidden_before then
        for key, at in pairs(hidden_in(window, nodes)) do
            if not keys_before[key] and not hidden_before[key] then
                brought[last_tap][key] = true
                revealed[key] = true
                hidden_by[key], drags_for[at], just_hidden = at, 0, true
            end
        end
    end
    last_tap, keys_before, hidden_before = nil, nil, nil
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

-- The windows that frame a screen and stay under whatever opens over them: the pages of the bottom layer (the login,
-- the lobby's pages, a battle's own) and the lobby's bars in the middle one.
local FRAMING = {BottomLayer = true, MiddleLayer = true}

local function framing(path)
    return FRAMING[path:match "^UIRoot/(%w+)/" or ""]
end

-- A window that has offered the hands things to tap for more moves than this is no longer a rare one, to which the
-- hands would find their way back. The moves count only while the window offers things, not while a window or a battle
-- over it covers it, as a player who has barely looked at a window still knows it as new, however long it has lain
-- under another.
local COMMON = 60
-- Nor is one that has opened this many times, however briefly each time, such as a request's confirmation.
local COMMON_OPENINGS = 8
-- How many times each window has opened, and for how many moves it has offered things to tap.
local openings, offered

local function rare(id)
    return (offered[id] or 0) < COMMON and (openings[id] or 0) < COMMON_OPENINGS
end

-- Whether a thing still draws the hands: never tapped, or it once opened a rare window that still holds things never
-- tapped.
local function luring(key)
    if not tapped[key] then
        return true
    end
    for opened in pairs(leads[key] or {}) do
        if rare(opened) and (untapped[opened] or 0) > 0 then
            return true
        end
    end
    return false
end

-- Something to tap, at random but curious: what has not been tapped yet weighs most, three times as much when a tap
-- brought it up (a fold's buttons, a tab's page), and three times as much again on a screen's frame (the lobby's bars
-- and pages, which lead to every feature); so does what lies in a window that has been open for few moves,
-- and so does what once opened a rare window that still holds things never tapped, or brought up beside it things that
-- still draw the hands (a fold that shows the way to such a window), again three times as much on a screen's frame, as
-- a player goes back from the lobby to a feature that they have not seen the whole of. A row of a list is new for as
-- long as no row like it has been tapped while its window has been open, so that a long list does not keep the hands,
-- and the next visit tries another row; and in a window over a screen's frame the rows of a list weigh together as one
-- thing new, as a player who stands in a window tries its few buttons as soon as one of its rows. The way out of a rare
-- window weighs less while the window holds other things never tapped, as a player looks round a page before leaving
-- it, and more once the time is up or the window is no longer a rare one, which a player knows and leaves as readily,
-- rather than go round a loop of windows that lead to each other again.
local function pick(nodes)
    local weights, total = {}, 0
    for k, node in ipairs(nodes) do
        local times = tapped[node.key] or 0
        local window = window_of(node.path)
        local window_moves = seen_windows[window] or 0
        local beyond = 0
        for opened in pairs(leads[node.key] or {}) do
            if rare(opened) then
                beyond = beyond + math.min(untapped[opened] or 0, 4)
            end
        end
        local fresh = 0
        for key in pairs(brought[node.key] or {}) do
            fresh = fresh + (luring(key) and 1 or 0)
        end
        beyond = beyond + math.min(fresh, 4)
        local frame = framing(node.path) and 3 or 1
        local novelty = 8 / (1 + ((tapped_alike[window] or {})[node.alike] or 0)) * (revealed[node.key] and 3 or 1)
            * frame / (frame == 1 and node.copies or 1)
        weights[k] = (times == 0 and novelty or (1 + beyond) / times * (beyond > 0 and frame or 1))
            * (1 + 8 / (1 + window_moves))
        if way_out(node) and (leaving or not rare(window)) then
            weights[k] = weights[k] * 4
        elseif way_out(node) and (untapped[window] or 0) > (times == 0 and 1 or 0) then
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

-- How far to drag a scroll from `node`, something in it that takes a tap, along its axis to bring one of the things
-- that it hides past its room to where that one lies, as a player drags a bar whose last button is cut off by its
-- edge, rather than by a reach that falls short of the bar's end; nil when it hides nothing. Never past the screen's
-- edge.
local function reach_for_hidden(at, node, vertical)
    local read, found = pcall(layout, at)
    local reaches = {}
    for _, thing in ipairs(read and found or {}) do
        if not thing.text and thing.path:find("/Viewport/", 1, true) and (thing.masked or thing.onScreen == "none") then
            reaches[#reaches + 1] = vertical and node.y - thing.y or node.x - thing.x
        end
    end
    if #reaches == 0 then
        return nil
    end
    local from = vertical and node.y or node.x
    local room = vertical and HEIGHT or WIDTH
    return math.max(20 - from, math.min(room - 20 - from, reaches[roll(1, #reaches)]))
end

-- What a drag brings into sight in its window counts, at the next look, as what it brought up, as a tap's fold does.
local function note_drag(node, nodes)
    last_tap, keys_before = "[" .. window_of(node.path) .. "] drag", {}
    for _, other in ipairs(nodes) do
        keys_before[other.key] = true
    end
end

-- Drags the scroll that `node` lies in, as far as one of the things that it hides lies, or a random reach when it hides
-- nothing.
local function drag_scroll(node, nodes)
    local at, vertical = scroll_of(node.path)
    local reach = reach_for_hidden(at, node, vertical) or (roll() < 0.5 and -1 or 1) * roll(150, 500)
    drag_at(node.x, node.y, vertical and 0 or reach, vertical and reach or 0, roll(3, 8) / 10)
    note_drag(node, nodes)
end

-- One of `nodes`, at random, that lies in one of the scrolls of `hiding` (a set of scrolls, as `scroll_of` names them);
-- nil when none does.
local function one_in(hiding, nodes)
    local drawn = {}
    for _, node in ipairs(nodes) do
        if hiding[scroll_of(node.path) or ""] then
            drawn[#drawn + 1] = node
        end
    end
    return #drawn > 0 and drawn[roll(1, #drawn)] or nil
end

-- Something in a scroll that hides, past its room, what a tap brought up and the hands have not tapped yet, as an
-- unfolded bar does its end; nil when none does.
local function in_hiding_scroll(nodes)
    local shown = {}
    for _, node in ipairs(nodes) do
        shown[node.key] = true
    end
    local windows_hiding = {}
    for key, at in pairs(hidden_by) do
        if shown[key] or tapped[key] then
            hidden_by[key] = nil
        elseif drags_for[at] < DRAGS_FOR_HIDDEN then
            windows_hiding[at:match "^[^/]+"] = true
        end
    end
    local hiding = {}
    for _, node in ipairs(nodes) do
        local window = window_of(node.path)
        if windows_hiding[window] then
            windows_hiding[window] = false
            for key, at in pairs(hidden_in(window, nodes)) do
                if hidden_by[key] == at and drags_for[at] < DRAGS_FOR_HIDDEN then
                    hiding[at] = true
                end
            end
        end
    end
    return one_in(hiding, nodes)
end

-- Something in a scroll of a screen's frame that hides, past its room, things that have never shown, as the lobby's
-- bars hold more features than they have room for; nil when none does. A player drags such a bar to its end early on.
local function in_frame_hiding(nodes)
    local frames = {}
    for _, node in ipairs(nodes) do
        if framing(node.path) and scroll_of(node.path) then
            frames[window_of(node.path)] = true
        end
    end
    local hiding = {}
    for window in pairs(frames) do
        for key, at in pairs(hidden_in(window, nodes)) do
            if not shown_ever[key] then
                hiding[at] = true
            end
        end
    end
    return one_in(hiding, nodes)
end

-- Now and then the hands drag a scroll for what it hides, as a player does a list or a bar longer than its room, as far
-- as one of the things hidden lies, and more often one that hides what a tap brought up; now and then a bar of the
-- screen's frame that hides things never shown; and, where little that a window shows is left untapped, they drag
-- through it for what its lists hold further on.
local function scroll_through(nodes)
    local soon = just_hidden
    just_hidden = false
    if next(hidden_by) and roll() < (soon and 0.8 or 0.3) then
        local node = in_hiding_scroll(nodes)
        if node then
            local at = scroll_of(node.path)
            drags_for[at] = drags_for[at] + 1
            drag_scroll(node, nodes)
            return true
        end
    end
    if roll() < 0.1 then
        local node = in_frame_hiding(nodes)
        if node then
            drag_scroll(node, nodes)
            return true
        end
    end
    local scrolled = {}
    for _, node in ipairs(nodes) do
        if scroll_of(node.path) then
            scrolled[#scrolled + 1] = node
        end
    end
    if #scrolled > 0 and roll() < 0.1 then
        drag_scroll(scrolled[roll(1, #scrolled)], nodes)
        return true
    end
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
    note_drag(node, nodes)
    return true
end

-- Whether the moves print, to find where two runs part.
local traces

-- One careless move, most often on something that takes a tap.
-- A partner's challenge pays only at its end, after some minutes: the hands see the first one through, nearly always on
-- the stick, and leave the battle's own buttons and the escape key, which pause it and give it up, alone; they tap only
-- what opens over it, such as a skill's choice or the result. The ladder's next challenges they play as any battle, or
-- a won challenge would lead to the next one for the rest of the seed.
local seeing_through, seen_through
-- Now and then the hands leave the hero standing in a battle begun from the campaign's page, whose stages offer a
-- revive, as a player who puts the phone down does, until the hero falls and the revive is offered, if the crowd is a
-- match for the hero; they tap only what opens over the battle meanwhile. The window of the last tap, from which a
-- battle was begun.
local STAND_CHANCE = 1 / 3
local standing, tapped_in

local function fidget(nodes)
    local choice = roll()
    local in_world = battle.state() == "World"
    local through = (seeing_through or standing) and in_world
    if through then
        local over = {}
        for _, node in ipairs(nodes) do
            if not framing(node.path) then
                over[#over + 1] = node
            end
        end
        nodes = over
    end
    -- In a battle the hands are mostly on the stick, so that battles last long enough to offer their windows.
    local on_stick = standing and 0 or through and 0.95 or 0.7
    local in_battle = in_world and exists "ActivationArea" and not obstacle "ActivationArea"
    if through and not in_battle and #nodes == 0 then
        -- The stick is not there yet, or something without a tap covers it.
        wait(0.2)
    elseif in_battle and choice < on_stick then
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
        tapped_in = window_of(node.path)
        local alike = tapped_alike[window_of(node.path)] or {}
        alike[node.alike] = (alike[node.alike] or 0) + 1
        tapped_alike[window_of(node.path)] = alike
        last_tap, keys_before = node.key, {}
        for _, other in ipairs(nodes) do
            keys_before[other.key] = true
        end
        hidden_before = hidden_in(window_of(node.path), nodes)
        local before = {}
        for _, window in ipairs(windows()) do
            before[tour.id_of(window)] = true
        end
        if traces then
            print("tap " .. node.key)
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
    elseif choice < 0.9 and not through then
        tap_at(roll(0, WIDTH - 1), roll(0, HEIGHT - 1))
        wait(0.2)
    elseif choice < 0.98 and not (standing and in_world) then
        -- Half of them from something that takes a tap, which scrolls the list that it lies in, if any.
        local x, y = roll(40, WIDTH - 40), roll(40, HEIGHT - 40)
        if #nodes > 0 and roll() < 0.5 then
            local node = nodes[roll(1, #nodes)]
            x, y = node.x, node.y
        end
        drag_at(x, y, roll(-300, 300), roll(-600, 600), roll(1, 8) / 10)
        wait(0.2)
    elseif not through then
        key "Escape"
        wait(0.2)
    else
        wait(0.2)
    end
end


local function fails_on(failure)
    return failure:find("logged an error", 1, true) or failure:find("crashed", 1, true)
end

-- Plays `options.minutes` of the game's time with the hands of `options.seed` (printing each move with
-- `options.traces`), and then on until every window that they opened over a screen's frame has closed again. Fails on
-- a screen that offers nothing to tap and stays the same, on a window that holds the hands for too long, and on
-- whatever the game and the server log as an error. When the game asks to quit, `options.start_again` brings it back.
-- Gives the moves, the battles, the seconds in each state, each window's moves open, the seconds that leaving took,
-- and the window over a frame that held the hands the longest.
function hands.play(options)
    dice = options.seed % 2147483646 + 1
    tapped, tapped_alike, seen_windows, leads, brought, untapped, revealed, shown_ever = {}, {}, {}, {}, {}, {}, {}, {}
    openings, offered, scroll_axes, hidden_by, drags_for, just_hidden = {}, {}, {}, {}, {}, false
    last_tap, keys_before, hidden_before, leaving, seeing_through, seen_through = nil, nil, nil, false, false, false
    standing, tapped_in = false, nil
    traces = options.traces
    -- Where the time went.
    local seconds_in, battles = {}, 0
    -- The windows of the last look in the lobby.
    local lobby_windows = {}
    local last_state, last_time = nil, now()
    -- The layer of each window that has offered something to tap, since when each window has been open, and for how
    -- many seconds of that it has offered things to tap.
    local layer_of, open_since, held = {}, {}, {}
    -- The window over a frame that held the hands the longest, and how long.
    local longest = {seconds = 0, id = "none"}
    local last_look = now()
    -- Windows still open over a screen's frame, which the hands must close before they stop.
    local function lingering()
        for id in pairs(open_since) do
            if layer_of[id] and not FRAMING[layer_of[id]] then
                return true
            end
        end
        return false
    end

    local deadline = now() + options.minutes * 60
    local seen, since = nil, now()
    local moves = 0
    while now() < deadline or lingering() do
        leaving = now() >= deadline
        if has_quit() then
            -- Asked to leave is a way out too; the player starts the game again.
            quit()
            options.start_again()
            open_since, held, tapped_alike = {}, {}, {}
        end
        local state = battle.state()
        seconds_in[state] = (seconds_in[state] or 0) + now() - last_time
        if state == "World" and last_state ~= "World" then
            battles = battles + 1
            seeing_through = lobby_windows.PartnerFightWindow ~= nil and not seen_through
            seen_through = seen_through or seeing_through
            standing = not seeing_through and tapped_in == "StageSelectWindow" and roll() < STAND_CHANCE
            if traces and standing then
                print "standing"
            end
        end
        last_state, last_time = state, now()
        local open = {}
        for _, window in ipairs(windows()) do
            local id = tour.id_of(window):match "^%S+"
            seen_windows[id] = (seen_windows[id] or 0) + 1
            open[id] = true
            if not open_since[id] then
                open_since[id] = now()
                openings[id] = (openings[id] or 0) + 1
            end
        end
        for id in pairs(open_since) do
            if not open[id] then
                open_since[id], held[id], tapped_alike[id] = nil, nil, nil
            end
        end
        if state == "Lobby" then
            lobby_windows = open
        end
        -- Fallen and offered the revive, the hero moves again.
        standing = standing and state == "World" and not open.ReviveWindow
        local nodes = tappables()
        local offering = {}
        for _, node in ipairs(nodes) do
            local layer, id = node.path:match "^UIRoot/(%w+)/[^/]* %[([^%]]+)%]"
            if id then
                layer_of[id], offering[id] = layer, true
            end
        end
        for id in pairs(offering) do
            offered[id] = (offered[id] or 0) + 1
            if open[id] and not FRAMING[layer_of[id]] then
                held[id] = (held[id] or 0) + now() - last_look
                if held[id] > longest.seconds then
                    longest = {seconds = held[id], id = id}
                end
                if held[id] > STUCK_SECONDS then
                    expect(false, ("a way out of %s, which has held the hands for %.0f s, after %d moves"):format(id,
                        held[id], moves))
                end
            end
        end
        last_look = now()
        name_all(nodes)
        for _, node in ipairs(nodes) do
            shown_ever[node.key] = true
        end
        note_brought(nodes)
        count_untapped(nodes)
        local screen = looks(nodes)
        if screen ~= seen or #nodes > 0 then
            seen, since = screen, now()
        elseif now() - since > PATIENCE_SECONDS then
            -- The runner keeps the screen of a failure.
            expect(false, ("a way out of %s, after %d moves"):format(screen, moves))
        end
        if traces then
            print(("%.3f %s"):format(now(), screen))
        end
        local moved, failure = pcall(fidget, nodes)
        -- A move may fail as the game quits under it, but never on an error that the game or the server logged.
        if not moved and (fails_on(tostring(failure)) or not has_quit()) then
            error(failure, 0)
        end
        moves = moves + 1
    end
    return {moves = moves, battles = battles, seconds_in = seconds_in, windows = seen_windows,
            leaving = math.max(0, now() - deadline), longest = longest}
end

return hands
