-- Launches the game twice, the second time with its content already in place, and measures the second launch up to
-- the lobby's first idle frame (the processor time of the whole process), then ten seconds of the idle lobby, or
-- IDLE seconds, and the memory at their end. The player is the window tour's, well into the game and in a guild, so
-- that every feature of the lobby has its bars, badges and checkers running.

local here = debug.getinfo(1, "S").source:match("^@(.*)/")
package.path = here .. "/?.lua;" .. here .. "/../../tests/journeys/lib/?.lua;" .. package.path
local battle = require "battle"
local figures = require "figures"
local tour = require "tour"

-- Without them no driver is loaded, when the client runs without a window.
local SHOTS = os.getenv "SHOTS" ~= "no"
-- The device's language at the first start, such as "ChineseSimplified": a player whose texts need other fonts.
local LANGUAGE = os.getenv "PLAYER_LANGUAGE"

battle.returning_player(tour.player, {later = tour.later, language = LANGUAGE})
tour.join_guild(tour.resident())
quit()

start {language = LANGUAGE}
battle.log_in()
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_gone "LoadingWindow"
print(("second launch: %.3f s of processor time up to the lobby"):format(call "Measures.cpuSeconds"))

-- The offers that the lobby pushes at a login are put off, and its own animations settle.
battle.put_off_offers()
wait(5)
call "Measures.Begin"
wait(tonumber(os.getenv "IDLE" or "10"))
figures.print("idle lobby", call "Measures.frames")
figures.print("memory", call "Measures.memory")
if SHOTS then
    screenshot "lobby"
end
