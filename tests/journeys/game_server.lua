-- The journey's game server: it is announced, outlasts a stop on its port, and refuses what it does not know.

start { scene = "Off" }

call("Mischief.Fetch", "/Android/Universal/1.0.0/ServerList.json")
local list = wait_until(function() return call "Mischief.fetched" end, "the server list", 3)
expect(list:find(('"port":%d'):format(server.game_port()), 1, true), "the list to name the game server's port")
expect(list:find(('"port":%d,"default":true'):format(server.game_port()), 1, true),
    "the game server's own entry to be the list's default")

local function connect()
    call("Mischief.ConnectAsGuest", server.game_port())
    wait_until(function() return call "Mischief.guideSteps" end, "the login to be released", 3)
    return call "Mischief.guideSteps"
end

local function wait_disconnected()
    wait_until(function() return not call "NetReconnector.IsNetworkConnected" end, "the link to end", 3)
end

expect_equal(connect(), 0)
expect_equal(server.game_requests()[1], "U2G_RequestLogin")
server.save { GuideProgress = { steps = { { 1, 4 }, { 2, 1 } } } }
server.cut()
wait_disconnected()

server.stop_game()
server.start_game()
expect_equal(server.saved("GuideProgress").steps[1][2], 4)

-- A delay runs on the game's clock.
server.game_fault { kind = "delay", request = "U2G_RequestLogin", seconds = 2, times = 1 }
local before = call "Mischief.time"
expect_equal(connect(), 2)
expect(call "Mischief.time" - before >= 2, "the login to be late")

server.kick()
wait_disconnected()
expect(not pcall(server.game_fault, { kind = "drop", request = "U2G_Nonsense" }), "an unknown request to be refused")
