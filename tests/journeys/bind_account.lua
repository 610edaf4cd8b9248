-- A guest binds the account to a social one from the lobby's settings bar: the server grants a binding token, the game
-- goes back to the login, and signing in with that service keeps the guest's progress.

local battle = require "battle"

battle.returning_player()
tap "MainWindow/SettingBar/=Bind account"
wait_for "SwitchAccountWindow/AccountTypes/facebook"
expect(not exists "SwitchAccountWindow/AccountTypes/apple", "only the services that this build offers")
screenshot "bind_account"

tap "SwitchAccountWindow/AccountTypes/facebook"
wait_until(function() return battle.state() == "Login" end, "the way back to the login", 30)
local asked = table.concat(server.game_requests(), ",")
expect(asked:find "U2G_BindToken", "a binding token asked for, got " .. asked)

wait_for("[SocialSignInPage]/Continue", 30)
tap "[SocialSignInPage]/Continue"
wait_until(function() return battle.state() == "Lobby" end, "the lobby, with the guest's progress", 60)
local logins = table.concat(server.game_requests(), ",")
expect(logins:find "U2G_RequestLoginAndBind", "a login that binds, got " .. logins)
wait_gone "LoadingWindow"
expect(not exists "MainWindow/SettingBar/=Bind account", "no binding offered to a social account")
screenshot "bound"
