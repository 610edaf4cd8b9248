-- A tester starts a downloader build, whose package holds only the bundles that the login needs, in the internal
-- environment: the start counts down and fetches the launcher's expansion package into the data folder before the
-- login; the next start knows that it has the package and does not wait; a build machine without the package leaves
-- the start to go on without it.

local battle = require "battle"
local debug_console = require "debug_console"

local DOWNLOADER = {debug = true, package = "brightmoor-downloader.zip"}

local answered = debug_console.answered

local function reaches_login()
    wait_until(function() return battle.state() == "Login" end, "the login state", 90)
    wait_for "LoginWindow"
end

-- The countdown ends in the download, and then the login.
start(DOWNLOADER)
answered("自动下载倒计时: 30/s")
expect(battle.state() ~= "Login", "the start to wait for the expansion")
answered("app.download.pkg_launcher_ex finished: totalCount = 2/2", 90)
reaches_login()
local requests = table.concat(server.content_requests(), ",")
expect(requests:find("Expansions/pkg_launcher_ex.zip", 1, true), "the archive to be fetched, got " .. requests)
screenshot "fetched"

-- The next start knows that it has the package.
restart(DOWNLOADER)
answered "The expansion packages have downloaded already."
reaches_login()
quit()

-- A build machine that has no such package, seen from a new phone: the download fails and the start goes on.
server.content_fault {kind = "status", path = "BundleInfo.json", status = 404, times = 1}
expect_error "app.download.pkg_launcher_ex failed"
start {debug = true, package = DOWNLOADER.package, dataDir = data_folder() .. "/another-phone"}
answered("does not exist", 90)
reaches_login()
