-- Launches the game twice, the second time with its content already in place, and measures the second launch up to
-- the lobby's first idle frame (the processor time of the whole process), then ten seconds of the idle lobby, or
-- IDLE seconds.

local here = debug.getinfo(1, "S").source:match("^@(.*)/")
package.path = here .. "/?.lua;" .. here .. "/../../tests/journeys/lib/?.lua;" .. package.path
local battle = require "battle"
local figures = require "figures"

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
figures.print("idle lobby", call "Measures.frames")
screenshot "lobby"
