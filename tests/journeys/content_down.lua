-- Without its content server a release build says so and quits, while a debug build goes on with what it has.

local function reach_login()
    wait_until(function() return call "Brightmoor.curStateId" == "Login" end, "the login state", 60)
end

server.stop_content()
start {}
expect_error "Download From URL"
expect_error "Fallback to local ServerList"
wait_until(function() return text("DefaultLoadingUI/Value"):find "could not be downloaded" end, "the notice", 60)
screenshot "notice"
-- A game that could not update ends with a code that says so.
expect_equal(wait_exit(), 4)

start { debug = true }
reach_login()

server.start_content()
restart { debug = false }
reach_login()
