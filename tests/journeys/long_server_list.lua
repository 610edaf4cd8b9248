-- A content server's list of 300 servers is read and pinged within bounds: the login offers the first hundred in a list
-- that scrolls, pings each host and port once and a few at a time, and the player goes on to play on the real one.

local function state() return call "Brightmoor.curStateId" end

-- The game server first, then servers that share twenty ports of this machine on which nothing listens.
local entries = {
    ('{"name": "Local", "type": "Prod", "status": "Normal", "enable": true, "ip": "127.0.0.1", "port": %d, '
        .. '"default": true}'):format(server.game_port()),
}
for i = 2, 300 do
    entries[i] = ('{"name": "S%d", "type": "Prod", "status": "Normal", "enable": true, "ip": "127.0.0.1", "port": %d}')
        :format(i, 41000 + i % 20)
end
server.serve_server_list('{"status": "Published", "serverList": [' .. table.concat(entries, ", ") .. "]}")
expect_error "the list names more than 100 servers; 200 servers and 0 of their names and notes are left out"

start {}
local mostOpen = 0
local function pingsWithin()
    mostOpen = math.max(mostOpen, call "ServerListDataHelper.pingsOpen")
end
wait_until(function()
    pingsWithin()
    return state() == "Login" and exists "LoginWindow/Bottom/Mode/guest"
end, "the login window", 90)

tap "LoginWindow/BtnServerSelect"
wait_for "LoginWindow/ServerList/Servers/#100"
expect(not exists "LoginWindow/ServerList/Servers/#101", "the first hundred servers only")
wait_until(function()
    pingsWithin()
    return not call "ServerListDataHelper.isPingRunning"
end, "the pings to end", 30)
expect(mostOpen > 0 and mostOpen <= 6, "a few pings at a time, not " .. mostOpen)
-- The list scrolls within its popup, whose close button stays on the screen.
expect_equal(layout("LoginWindow/BtnCloseServerList")[1].onScreen, "all")
expect_equal(obstacle "LoginWindow/BtnCloseServerList", nil)
screenshot "servers"

-- The list's own order puts the game server first; it is chosen, and the guest plays on it.
tap "LoginWindow/ServerList/Servers/#1"
wait_gone "LoginWindow/ServerList"
tap "LoginWindow/Bottom/Mode/guest"
tap "LoginWindow/GuestTips/agree"
wait_until(function() return state() == "Lobby" or state() == "World" end, "the lobby or the first battle", 60)
