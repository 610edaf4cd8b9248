-- What the journeys that show a check failing share.

local checks = {}

--- Runs `verb` with its arguments and expects it to fail with words that hold `reason`.
function checks.expect_failure(reason, verb, ...)
    local passed, message = pcall(verb, ...)
    expect(not passed and message:find(reason, 1, true), ("a failure with %q, not %s"):format(reason, tostring(message)))
end

return checks
