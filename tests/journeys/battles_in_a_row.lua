-- Thirty of the campaign's stages in a row, each begun from the lobby and given up from the pause, leave the client as
-- the third left it: threads, open bundles, entities, units, live objects of every type, the badges' nodes, and the
-- heap but for a little that caches may still take; the first already leaves the third's bundles, entities, units and
-- badges. The other modes are played so by modes_in_a_row.lua and stage_modes_in_a_row.lua; either plays any of them:
--
--   MODES=Arena,Tower BATTLES=30 build/dev/bin/brightmoor-journey tests/journeys/battles_in_a_row.lua
--
-- Prints what it counted after the first, the third and the last battle. Thirty of every mode and of the test battle,
-- each mode in a process of its own and three at a time, were played so by hand on the development build
-- (docs/performance/client.md says what is counted); the tests play the campaign's thirty here and five of each other mode
-- in the other two.

local in_a_row = require "in_a_row"

in_a_row.play({"Main"}, 30)
