-- A tester works the account service from the console of a debug build, at the login: an anonymous sign-in makes a
-- player, who takes a name and a password; a wrong password is refused with its code, the right one brings the player
-- back. The social sign-in names its settings, and neither its client token nor a password shows in the log.

local debug_console = require "debug_console"

local CONSOLE = debug_console.PATH
local PASSWORD = "Journey-Pass1"

local function state() return call "Brightmoor.curStateId" end

local run, kept, answered = debug_console.run, debug_console.kept, debug_console.answered

-- What the log said, without the lines that the tester typed.
local function logged()
    local lines = {}
    for line in kept():gmatch "[^\n]+" do
        if line:sub(1, 2) ~= "> " then lines[#lines + 1] = line end
    end
    return table.concat(lines, "\n")
end

start {debug = true}
wait_until(function() return state() == "Login" end, "the login state", 90)
wait_for "LoginWindow"
tap(CONSOLE .. "/ConsoleButton")

run "app.service.auth.SignInAnonymouslyAsync true"
answered "Signed in: Service = {"
run "app.service.auth.state"
answered "app.service.auth.state -> signed in"
run "app.service.auth.UpdatePlayerNameAsync Tester"
answered "app.service.auth.property.PlayerName -> Tester#"
run("app.service.auth.AddUsernamePasswordAsync tester " .. PASSWORD)
run "app.service.auth.GetPlayerInfoAsync"
answered '"Username": "tester"'
local player = kept():match '"PlayerId": "(%w+)"'
expect(player, "the player's id in the signed-in line")

run "app.service.auth.SignOut false"
answered("Signed out: '" .. player .. "(Tester#")
run "app.service.auth.SignInWithUsernamePasswordAsync tester Wrong-Pass1"
answered "SignIn failed: ErrorCode = 3"
run("app.service.auth.SignInWithUsernamePasswordAsync tester " .. PASSWORD)
run "app.service.auth.property.PlayerId"
answered("app.service.auth.property.PlayerId -> " .. player)

run "app.social.fb.AppId"
answered "app.social.fb.AppId -> 778201945512634"
run "app.social.fb.ClientToken"
answered "app.social.fb.ClientToken -> True"
run "app.social.fb.GraphApiVersion"
answered "app.social.fb.GraphApiVersion -> v21.0"
screenshot "console"

local text = logged()
for _, secret in ipairs {PASSWORD, "Wrong-Pass1", "d41f0c9a7b2e4c86a5e1f3b07c9d2a64"} do
    expect(not text:find(secret, 1, true), "no " .. secret .. " in the log")
end
