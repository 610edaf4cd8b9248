-- A refusal that nothing says fails the journey, and the last lines that the runner shows with the failure hold it.
local here = debug.getinfo(1, "S").source:match("^@(.*)/")
package.path = here .. "/../lib/?.lua;" .. package.path
local battle = require "battle"

battle.returning_player()
call("Mischief.Overhear", "G2U_TowerSweepResult", "fe")
wait(2)
