-- A player signs in with a social account: its service's page asks, Continue signs in, and the game server admits the
-- account with the token that the service gave. The next start goes straight in with a fast login.

local function state() return call "Brightmoor.curStateId" end

start {}
wait_until(function() return state() == "Login" end, "the login state", 90)
wait_for("LoginWindow/Bottom/Mode/facebook", 30)
screenshot "login"

-- Cancel gives up the login, and the choice of modes stays.
expect_error "Login flow error -70"
tap "LoginWindow/Bottom/Mode/facebook"
wait_for("[SocialSignInPage]/Continue", 10)
screenshot "sign_in_page"
tap "[SocialSignInPage]/Cancel"
wait_gone "[SocialSignInPage]"
wait_for("LoginWindow/Bottom/Mode/facebook", 30)

tap "LoginWindow/Bottom/Mode/facebook"
wait_for("[SocialSignInPage]/Continue", 10)
tap "[SocialSignInPage]/Continue"
wait_gone "[SocialSignInPage]"
wait_until(function() return state() == "Lobby" or state() == "World" end, "the lobby or the first battle", 60)
local logins = table.concat(server.game_requests(), ",")
expect(logins:find "U2G_RequestLogin", "a full login first, got " .. logins)
screenshot "signed_in"

restart {}
wait_until(function() return state() == "Login" end, "the login state", 90)
wait_for("LoginWindow/Bottom/BtnEnterGame", 30)
tap "LoginWindow/Bottom/BtnEnterGame"
wait_until(function() return state() == "Lobby" or state() == "World" end, "the lobby or the first battle", 60)
local again = table.concat(server.game_requests(), ",")
expect(again:find "U2G_LoginFast" and not again:find "U2G_RequestLogin", "a fast login at the next start, got " .. again)
