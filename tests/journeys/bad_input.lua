-- What the player is told when the game cannot start as it is installed.

local checks = require "checks"

local function expect_failure(reason, verb, ...)
    checks.expect_failure(reason, verb, ...)
    kill()
end

local scratch = os.tmpname()
local file = assert(io.open(scratch, "wb"))
file:write "PK\3\4 and then nothing that an archive holds"
file:close()

expect_failure("There is no package at", start, { package = scratch .. ".absent" })
expect_failure("is damaged or unreadable", start, { package = scratch })
expect_failure("cannot be written", start, { dataDir = scratch .. "/data" })
os.remove(scratch)

-- Once it is pointed at what it needs, it starts.
start {}
wait_until(function() return call "Brightmoor.curStateId" == "Login" end, "the login state", 60)
