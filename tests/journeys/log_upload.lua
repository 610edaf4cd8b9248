-- In the editor's profile, a finger held still on the login screen for five seconds sends the logs to the debug-log
-- service, each signed with the configured key: the service keeps only what is signed right.

local function state() return call "Brightmoor.curStateId" end

start { editor = true }
wait_until(function() return state() == "Login" end, "the login state", 90)
wait_for("LoginWindow/Bottom/Mode/guest", 30)
expect_equal(#server.log_uploads(), 0)

-- A shorter hold sends nothing.
local x, y = 360, 260
drag_at(x, y, 0, 0, 3)
wait(1)
expect_equal(#server.log_uploads(), 0)

drag_at(x, y, 0, 0, 5.5)
local uploads = wait_until(function()
    local got = server.log_uploads()
    return #got > 0 and got
end, "the logs to arrive", 30)
for _, upload in ipairs(uploads) do
    expect(upload.part == "PlainText" or upload.part == "CrashReport", "a log or a crash report, not " .. upload.part)
    expect(upload.file:match("^log_" .. upload.uid .. "_%d+%-%d+_.+%.txt$") or upload.file:match("^crash_"),
        "a log's file name, not " .. upload.file)
    expect(upload.bytes > 0, "a log with something in it")
end
screenshot "after"
