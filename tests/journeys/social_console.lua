-- A tester tries the social sign-in from the console of a debug build: a share needs a sign-in, the service's page
-- signs in, a shared link gets its post's id, and the sign-in that the service keeps names its user, as does the
-- profile it shows.

local debug_console = require "debug_console"

local CONSOLE = debug_console.PATH

local function state() return call "Brightmoor.curStateId" end

local run, answered = debug_console.run, debug_console.answered

start {debug = true}
wait_until(function() return state() == "Login" end, "the login state", 90)
wait_for "LoginWindow"
tap(CONSOLE .. "/ConsoleButton")
run "app.social.fb.Init"
answered "app.social.fb.Init -> Facebook SDK correctly initializated."
run "app.social.fb.ShareLink https://example.com/"
answered '"Error": "not signed in"'
run "app.social.fb.Android.RetrieveLoginStatus"
answered "app.social.fb.Android.RetrieveLoginStatus -> Failure: Access Token could not be retrieved"

-- The service's page comes up under the console, which is put away to answer it.
run "app.social.fb.LogInWithReadPermissions"
tap(CONSOLE .. "/ConsoleButton")
tap "[SocialSignInPage]/Continue"
wait_gone "[SocialSignInPage]"
tap(CONSOLE .. "/ConsoleButton")
local kept = answered "app.social.fb.LogInWithReadPermissions -> 10"
local user = kept:match "app%.social%.fb%.LogInWithReadPermissions %-> (%d+)"
run "app.social.fb.ShareLink https://example.com/"
answered('"PostId": "' .. user .. '_1"')
run "app.social.fb.Android.RetrieveLoginStatus"
answered("app.social.fb.Android.RetrieveLoginStatus -> Success: " .. user)
run "app.social.fb.CurrentProfile"
answered('"UserID": "' .. user .. '"')
screenshot "shared"
