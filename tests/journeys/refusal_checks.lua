-- The runner's hold on refusals, shown failing: a refusal of the server's that rises with no tip, or only with the tip
-- of another, fails the journey a second of the game's time after it came; one said by its own tip does not, and
-- neither does one that the journey expects. The refusals are overheard alone, so that no handler of the game says
-- anything of them, and the tips are raised by hand.

local battle = require "battle"

local expect_failure = require("checks").expect_failure

-- G2U_TowerSweepResult's refusals: -1 says "There is nothing to sweep", -2 has no tip.
local function refuse(hex)
    call("Mischief.Overhear", "G2U_TowerSweepResult", hex)
end

battle.returning_player()

refuse "ff"
wait(0.5)
expect_failure("G2U_TowerSweepResult refused -1 (TowerSweepRefusal.NothingToSweep), whose tip reads \"There is nothing to "
    .. "sweep\": nothing said it within a second", wait, 1)

refuse "ff"
call("Mischief.ShowTip", "Not enough diamonds to sweep")
expect_failure("only other tips rose within a second: \"Not enough diamonds to sweep\"", wait, 1.5)

refuse "fe"
call("Mischief.ShowTip", "There is nothing to sweep")
expect_failure("G2U_TowerSweepResult refused -2 (TowerSweepRefusal.NoRow), which has no tip to say it", wait, 1.5)

-- Said with its own words, by a tip or by any label that shows them, it passes.
refuse "ff"
wait(0.2)
call("Mischief.ShowTip", "There is nothing to sweep")
wait(1.5)

-- A journey that provokes a refusal on purpose expects it.
expect_error "TowerSweepRefusal.NoRow"
refuse "fe"
wait(1.5)

-- One that comes as the game quits is held to its tip at the quit.
refuse "ff"
expect_failure("TowerSweepRefusal.NothingToSweep", quit)
