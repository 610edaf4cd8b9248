-- Five battles in a row of the modes that begin, end or come back their own way leave the client as the third left
-- it, as battles_in_a_row.lua checks for thirty of the campaign's stages: the boss rush, with its partners; the tower,
-- the war game and the arena, whose attempts come back with a new login; the arena's fight to its verdict; and the
-- debug window's test battle. The other modes play as the campaign does, and MODES picks any:
--
--   MODES=Challenge,Daily,DailyChallenge,Trial,Partner build/dev/bin/brightmoor-journey tests/journeys/modes_in_a_row.lua
--
-- Thirty of each, too long for the tests, were played by hand with BATTLES=30, one mode to a process (MODES=Tower and so
-- on), three processes at a time: each left the counts of its third battle (docs/performance.md).

local in_a_row = require "in_a_row"

in_a_row.play({"BossRush", "Tower", "WarGame", "Arena", "GMTest"}, 5)
