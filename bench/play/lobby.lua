-- Launches the game twice, the second time with its content already in place, and measures the second launch up to
-- the lobby's first idle frame (the processor time of the whole process), then ten seconds of the idle lobby, or
-- IDLE seconds.

package.path = debug.getinfo(1, "S").source:match("^@(.*)/") .. "/../../tests/journeys/lib/?.lua;" .. package.path
local battle = require "battle"

local function print_figures(what, figures)
    local names = {}
    for name in pairs(figures) do
        names[#names + 1] = name
    end
    table.sort(names)
    local parts = {}
    for _, name in ipairs(names) do
        parts[#parts + 1] = ("%s=%.3f"):format(name, figures[name])
    end
    print(what .. ": " .. table.concat(parts, " "))
end

battle.returning_player()
quit()

start {}
battle.log_in()
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_gone "LoadingWindow"
print(("second launch: %.3f s of processor time up to the lobby"):format(call "Measures.cpuSeconds"))

-- The lobby's own animations settle first.
wait(5)
call "Measures.Begin"
wait(tonumber(os.getenv "IDLE" or "10"))
print_figures("idle lobby", call "Measures.frames")
screenshot "lobby"
