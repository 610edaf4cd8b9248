-- The monkey's checks fail a seed where they should: over the widget gallery, shown to the hands as a window of the
-- top layer, a window whose way out lies off the screen fails a seed, whether it comes early or as the time runs out,
-- and so do a screen with nothing to tap and an error logged as the game quits; a window whose close button works
-- does not.

local hands = require "hands"

start { scene = "Widgets" }
call "WidgetGallery.Wire"

local real = {windows = windows, tappables = tappables, tap_at = tap_at, has_quit = has_quit}
local TRAP = "UIRoot/TopLayer/TrapWindow [TrapWindow]"
-- An empty spot of the gallery, where the trap's close button lies when it has one.
local CLOSE_X, CLOSE_Y = 360, 160

-- Plays a seed with the trap open from `opens` seconds on, until a tap on its close button, if `closes`, shuts it;
-- `nothing` leaves the trap nothing to tap, and `trouble` logs an error at the first tap, as the game asks to quit.
local function play(case)
    local start_time = call "Mischief.time"
    local open, shut, quitting = false, false, false
    local function trapped()
        open = open or call "Mischief.time" - start_time >= case.opens
        return open and not shut
    end
    windows = function()
        local names = real.windows()
        if trapped() then
            names[#names + 1] = "TrapWindow [TrapWindow]"
        end
        return names
    end
    tappables = function()
        if not trapped() then
            return real.tappables()
        end
        local nodes = {}
        if not case.nothing then
            for _, node in ipairs(real.tappables()) do
                nodes[#nodes + 1] = {path = TRAP .. "/" .. node.path, x = node.x, y = node.y, text = node.text}
            end
        end
        if case.closes then
            nodes[#nodes + 1] = {path = TRAP .. "/BtnClose", x = CLOSE_X, y = CLOSE_Y}
        end
        return nodes
    end
    tap_at = function(x, y)
        if case.trouble and not quitting then
            quitting = true
            call("Mischief.LogError", "Trouble at the door")
        end
        if case.closes and trapped() and x == CLOSE_X and y == CLOSE_Y then
            shut = true
        end
        return real.tap_at(x, y)
    end
    has_quit = function()
        local answer = quitting == true
        quitting = quitting and "told"
        return answer
    end
    local passed, result = pcall(hands.play, {seed = case.seed, minutes = case.minutes, start_again = function() end})
    windows, tappables, tap_at, has_quit = real.windows, real.tappables, real.tap_at, real.has_quit
    return passed, result
end

local cases = {
    {name = "a window whose close button is off the screen", seed = 3, opens = 0, minutes = 6,
     failure = "a way out of TrapWindow, which has held the hands"},
    {name = "the same window as the time runs out", seed = 4, opens = 20, minutes = 0.5,
     failure = "a way out of TrapWindow, which has held the hands"},
    {name = "a window with nothing to tap", seed = 5, opens = 0, minutes = 3, nothing = true,
     failure = "a way out of None|TrapWindow"},
    {name = "an error as the game quits", seed = 6, opens = 0, minutes = 0.2, trouble = true,
     failure = "logged an error: Trouble at the door"},
}
for _, case in ipairs(cases) do
    local passed, result = play(case)
    expect(not passed and tostring(result):find(case.failure, 1, true),
        ("%s to fail the seed with %q, not %s"):format(case.name, case.failure, passed and "pass" or tostring(result)))
end

-- Closed by its button, which the hands make for once the time is up, the window lets the seed end.
local passed, result = play {seed = 7, opens = 10, minutes = 0.5, closes = true}
expect(passed, ("a window with a close button to let the seed pass, not %s"):format(tostring(result)))
expect(result.windows.TrapWindow, "the hands to have seen the window")
