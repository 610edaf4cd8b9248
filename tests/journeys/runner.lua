-- The runner itself: what must fail a journey does, and the client's life and the servers are real.

local expect_failure = require("checks").expect_failure

local function tappable(name)
    for _, node in ipairs(tappables()) do
        if node.path:match "[^/]*$" == name then return true end
    end
    return false
end

start { scene = "Widgets" }
call "WidgetGallery.Wire"
expect(tappable "BtnHelp" and tappable "BtnClaim", "the gallery's buttons to take a tap")
tap "BtnHelp"
expect(not tappable "BtnClaim", "no tap for a button under the help")
expect_failure("lands on Gallery/Help", tap, "BtnClaim", 0.1)
expect_failure("no such node", tap, "BtnAbsent", 0.1)
expect_failure('it reads "0"', expect_text, "Gold", "1", 0.1)

expect_failure("logged an error: Surprise", call, "Mischief.LogError", "Surprise")
-- Of two in one step, the first is the one named: the second may only follow from it.
expect_failure("logged an error: First surprise", call, "Mischief.LogErrors", "First surprise", "Second surprise")
expect_error "Foreseen"
call("Mischief.LogError", "Foreseen trouble")
-- An allowed error may come, or not.
allow_error "Possible"
call("Mischief.LogError", "Possible trouble")
allow_error "Unlikely"
-- What the game has logged holds them, errors among the rest, in order, found by any part of a line.
local troubles = logged "trouble"
expect_equal(table.concat(troubles, "; "), "ERROR Foreseen trouble; ERROR Possible trouble")
-- So does what a frame's update throws, which the kit keeps from the log.
call("Mischief.ThrowInAnUpdate", "Trouble in an update")
expect_failure("Trouble in an update", frames, 2)

-- The servers' clock is the game's: it moves with each frame, a fraction of a second's wait as much as the client's, and
-- with the phone's sleep.
local before, server_before = call "Mischief.time", server.now()
wait(0.5)
expect_equal(call "Mischief.time" - before, 0.5, 0.02)
wait(2)
expect_equal(server.now() - server_before, 2, 1)
before, server_before = call "Mischief.time", server.now()
suspend(60)
expect_equal(call "Mischief.time" - before, 60, 0.1)
expect_equal(server.now() - server_before, 60, 1)
expect(not call "Mischief.paused", "the game to go on once the phone wakes")
-- A sleep of a fraction of a second lasts as long, and a frame more.
before = call "Mischief.time"
suspend(1.5)
expect_equal(call "Mischief.time" - before, 1.5 + 1 / 60, 0.001)
expect_failure("the client is running already", start)

-- A frame waits for the client's workers while they are busy: one that computes for a fifth of a second of the
-- machine's time has finished by the next frame, however little of the game's time that frame takes.
call("Mischief.WorkFor", 0.2)
frames(1)
expect(call "Mischief.workDone", "the frame to wait for the busy worker")
expect(call "Mischief.threadsWaited" > 0.1, "the frame to have waited for the worker")
-- But a frame that has nothing to wait for waits only for its look at the threads: well under a hundredth of a second,
-- even on a machine loaded thirty deep, against the whole second that a sleeping thread taken for a busy one costs.
local shortest = math.huge
for _ = 1, 10 do
    frames(1)
    shortest = math.min(shortest, call "Mischief.threadsWaited")
end
expect(shortest < 0.25, "an idle frame to wait for no thread, not " .. shortest .. " s")
-- And for the servers' while they are.
server.work_for(0.2)
frames(1)
expect(server.work_done(), "the frame to wait for the busy server")

-- The network keeps up with the driven clock.
local ANNOUNCEMENT = "/Patches/RemoteVersioning.json"

local function fetch()
    call("Mischief.Fetch", ANNOUNCEMENT)
    return wait_until(function() return call "Mischief.fetched" end, "the announcement", 3)
end

server.content_fault { kind = "status", status = 503, times = 1 }
expect(fetch():find "^503", "the fault to strike")
expect(not fetch():find ":8470/", "downloads to be announced on the journey's own port")
expect_equal(#server.content_requests(), 2)
server.stop_content()
expect(fetch():find "^0", "no answer")
server.start_content()
expect(fetch():find "^200", "the server to be back")

-- What the servers log as an error fails the journey as the game's does: a tool's bytes that are no message.
expect_failure("the server logged an error: Game server: a client has sent", loopback, server.game_port(),
    "\255\255\255\255\255\255\255\255", 1)

expect_failure("crashed", call, "Mischief.Die")
start()
kill()
-- A client that ends with a failing status, as one does whose exit finds memory never freed, fails the journey,
-- whether it ends so by itself or as it quits.
start()
expect_failure("exited with 3", call, "Mischief.ExitWith", 3)
start()
call("Mischief.ExitWithWhenItEnds", 4)
expect_failure("exited with 4 while it was quitting", quit)
expect_failure("no usable scene", start, { scene = "Absent" })
restart { scene = "Off" }
call "Mischief.Quit"
expect_equal(wait_exit(), 0)
