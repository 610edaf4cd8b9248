-- The console of a debug build, as a tester works it: a line typed into its panel and run, and the answer waited for
-- in what the console has kept of its log.

local debug_console = {PATH = "[IngameDebugConsole]"}

function debug_console.run(line)
    fill(debug_console.PATH .. "/Panel/Line", line)
    tap(debug_console.PATH .. "/Panel/Run")
end

-- All that the console has kept, the lines that the tester typed among them.
function debug_console.kept()
    return get(debug_console.PATH, "DebugConsoleWindow.keptText")
end

-- Waits until the console has kept `line`, for 30 s unless told; gives what it has kept.
function debug_console.answered(line, seconds)
    return wait_until(function()
        local kept = debug_console.kept()
        return kept:find(line, 1, true) and kept
    end, "the console to answer " .. line, seconds or 30)
end

return debug_console
