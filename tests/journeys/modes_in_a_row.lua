-- Five battles in a row of the modes that begin, end or come back their own way leave the client after the first as
-- after the third, and after the last as after the third, as battles_in_a_row.lua checks for thirty of the campaign's
-- stages: the boss rush, with its partners; the tower, the war game and the arena, whose attempts come back with a new
-- login; the arena's fight to its verdict; and the debug window's test battle. The modes that play as the campaign
-- does are played so by stage_modes_in_a_row.lua; MODES picks any:
--
--   MODES=Tower BATTLES=30 build/dev/bin/brightmoor-journey tests/journeys/modes_in_a_row.lua
--
-- Thirty of each, too long for the tests, were played by hand with BATTLES=30, one mode to a process, three processes
-- at a time: each left the counts of its third battle (docs/performance/client.md).

local in_a_row = require "in_a_row"

in_a_row.play({"BossRush", "Tower", "WarGame", "Arena", "GMTest"}, 5)
