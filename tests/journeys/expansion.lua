-- A tester fetches the launcher's expansion package from the build machine with the console of a debug build: the
-- bundles land in the data folder, the package is marked so that the next start does not wait for it, and a build
-- machine without the package leaves the game as it was.

local battle = require "battle"

local CONSOLE = "[IngameDebugConsole]"

local function run(line)
    fill(CONSOLE .. "/Panel/Line", line)
    tap(CONSOLE .. "/Panel/Run")
end

local function answered(line)
    wait_until(function()
        return get(CONSOLE, "DebugConsoleWindow.keptText"):find(line, 1, true)
    end, "the console to answer " .. line, 30)
end

start {debug = true}
wait_until(function() return battle.state() == "Login" end, "the login state", 90)
tap(CONSOLE .. "/ConsoleButton")
run "app.download.pkgx ?"
answered "app.download.pkg_launcher_ex finished: totalCount = 2/2"
local requests = table.concat(server.content_requests(), ",")
expect(requests:find("Expansions/pkg_launcher_ex.zip", 1, true), "the archive to be fetched, got " .. requests)
screenshot "fetched"

-- The next start knows that it has the package.
restart {debug = true}
wait_until(function() return battle.state() == "Login" end, "the login state", 90)
answered "The expansion packages have downloaded already."
tap(CONSOLE .. "/ConsoleButton")

-- A build machine that has no such package.
server.content_fault {kind = "status", path = "BundleInfo.json", status = 404, times = 1}
expect_error "app.download.pkg_launcher_ex failed"
run "app.download.pkgx ?"
answered "does not exist"
tap(CONSOLE .. "/ConsoleButton")
battle.log_in()
wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
