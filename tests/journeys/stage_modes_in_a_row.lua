-- Five battles in a row of the modes whose battles begin from a window of their own and are given up from the pause as
-- the campaign's are: the stage challenges, the daily stages, the daily challenge, the shop's trial and the partner's
-- challenge. Each leaves the client after its first battle as after its third, and after its last as after its third,
-- as battles_in_a_row.lua checks for the campaign. The trial's battle, with its boss's pictures loaded as it begins,
-- leaves the most bundles for the lobby's sweeps to close.

local in_a_row = require "in_a_row"

in_a_row.play({"Challenge", "Daily", "DailyChallenge", "Trial", "Partner"}, 5)
