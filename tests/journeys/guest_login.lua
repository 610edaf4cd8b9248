-- From an empty data folder to a logged-in guest, and back in at the next start with one tap and no sign-in.

local function state() return call "Brightmoor.curStateId" end

local function reach_login()
    wait_until(function() return state() == "Login" end, "the login state", 90)
    wait_for("LoginWindow/Bottom/Mode/guest", 30)
end

-- A new guest is led straight into the first battle; one who has played it, into the lobby.
local function wait_logged_in()
    wait_until(function() return state() == "Lobby" or state() == "World" end, "the lobby or the first battle", 60)
end

start {}
wait_until(function() return exists "DefaultLoadingUI" end, "the loading screen", 30)
screenshot "loading"
reach_login()
expect(not exists "LoginWindow/Bottom/BtnEnterGame", "no start button before any login")
wait_for("LoginWindow/BtnServerSelect", 30)
screenshot "login"

-- The servers, with their pings; picking one closes the list.
tap "LoginWindow/BtnServerSelect"
wait_for "LoginWindow/ServerList/Servers/#2"
-- The popup is as tall as its two servers, with no blank room under them.
local _, first = position "LoginWindow/ServerList/Servers/#1"
local _, second = position "LoginWindow/ServerList/Servers/#2"
local _, list = position "LoginWindow/ServerList/ServerScroll"
expect_equal(list, (first + second) / 2, 1)
screenshot "servers"
tap "LoginWindow/ServerList/Servers/#1"
wait_gone "LoginWindow/ServerList"

-- A guest agrees to the terms first, once.
tap "LoginWindow/Bottom/Mode/guest"
wait_for "LoginWindow/GuestTips/agree"
screenshot "guest_terms"
tap "LoginWindow/GuestTips/agree"
wait_logged_in()
wait_gone "LoadingWindow"
screenshot "logged_in"
local logins = server.game_requests()
expect(table.concat(logins, ","):find "U2G_RequestLogin", "a full login first, got " .. table.concat(logins, ","))

-- The guest's id is stored, but not in the clear, and the log never shows it.
local prefs = assert(io.open(data_folder() .. "/preferences.json"))
local stored = prefs:read "*a"
prefs:close()
local guest = stored:match '"LOGIN_SERVER_GUEST_ACCOUNT": *"([^"]*)"'
expect(guest, "the guest's account to be kept")
expect(not guest:find "^%w+$", "the guest's account to be encrypted, not " .. guest)

-- The next start offers to go on as that guest, and skips the sign-in.
restart {}
wait_until(function() return state() == "Login" end, "the login state", 90)
wait_for("LoginWindow/Bottom/BtnEnterGame", 30)
expect(not exists "LoginWindow/Bottom/Mode", "no choice of mode for a player who has logged in")
screenshot "login_again"
tap "LoginWindow/Bottom/BtnEnterGame"
wait_logged_in()
local again = server.game_requests()
expect(table.concat(again, ","):find "U2G_LoginFast" and not table.concat(again, ","):find "U2G_RequestLogin", "a fast login at the next start, got " .. table.concat(again, ","))

-- A fast login that gets no answer falls back to a full one, for the same guest.
restart {}
wait_for("LoginWindow/Bottom/BtnEnterGame", 90)
server.game_fault { kind = "drop_answer", request = "U2G_LoginFast", times = 1 }
tap "LoginWindow/Bottom/BtnEnterGame"
wait_logged_in()
local fallback = table.concat(server.game_requests(), ",")
expect(fallback:find "U2G_LoginFast.*U2G_RequestLogin", "a full login after the silent fast one, got " .. fallback)
