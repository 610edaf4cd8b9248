-- A tester's account: the floating GM button, dragged out of the way, opens the commands, which give items, unlock
-- every menu and start a test battle; what they open counts as no player's tap.

local battle = require "battle"

-- The script asks for the layer of effects before the login has opened it: from its first asking until a touch, what
-- opens counts as the script's doing, the login's own window too, until the game opens it by itself at a later start.
start {debug = true}
wait_until(function() return pcall(call, "WindowTour.Open", "GlobalEffectWindow", {}) end, "the windows", 30)
expect_equal(wait_until(function() return windows_seen().LoginWindow end, "the login to be seen"), "script")
quit()
start {debug = true}
wait_until(function() return call "WindowTour.ready" end, "the windows", 30)
wait_until(function() return windows_seen().LoginWindow == "game" end, "the login to be the game's")
-- Before anything has been touched, a tip that a plain call raises counts as the game's: it rose before the step that
-- then opens a window by its id.
call("Mischief.ShowTip", "Before the login")
call("WindowTour.Open", "GlobalEffectWindow", {})
expect_equal(wait_until(function() return windows_seen().RollUpTipsWindow end, "the tip to be seen"), "game")
battle.log_in()
wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
quit()
server.save {GuideProgress = {steps = {{1, 1}}}, Campaign = {challengeTime = 50}, GmRecord = {level = 1}, Bag = {items = {{202, 5}}}}
start {debug = true}
battle.log_in()
battle.enter_lobby()

wait_for "GmButton/Btn"
expect_text("GmButton/Btn", "Local")
-- Where it first stands, it hides nothing of the lobby.
for _, id in ipairs {"MainWindow", "StageSelectWindow", "TopResWindow"} do
    for _, line in ipairs(layout(id)) do
        expect(not (line.coveredBy or ""):find "GmButton", line.path .. " to lie clear of the debug button")
    end
end
screenshot "button"
local x, y = position "GmButton/Btn"
drag("GmButton/Btn", -200, 300)
local nx, ny = position "GmButton/Btn"
expect(math.abs(nx - x) > 100 and math.abs(ny - y) > 150, "the button follows the finger")
expect(exists "GmButton/Btn", "a drag opens nothing")
screenshot "dragged"

tap "GmButton/Btn"
wait_for "GmWindow/Orders/#3"
wait_gone "GmButton"
wait(0.5)
expect(text("GmWindow/ServerTime"):match("^%d%d%d%d%-%d%d%-%d%d %d%d:%d%d:%d%d$") ~= nil, "the server's clock")
screenshot "commands"

-- The first command gives what its argument says, and the window of what was given comes up before the menus are
-- unlocked.
expect_text("GmWindow/Orders/#1/OrderName", "Add items")
fill("GmWindow/Orders/#1/Argument", "202 1000")
tap "GmWindow/Orders/#1/BtnSend"
wait_for "GetItemWindow/BtnBack"
tap "GmWindow/UnlockSystem"

-- Closing brings the button back; putting away what was given flies its icons to the top bar.
tap "GmWindow/BtnClose"
wait_for "GmButton/Btn"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
expect_text("TopResWindow/CoinList/#2/Num", "1005")

-- Of what opened, the runner counts as reached by the player's taps the panel that the button opened, but neither what
-- its commands gave nor a window that the script opens by its id (tools/window_reach.py).
call("WindowTour.Open", "SettingWindow", {})
-- The tour looks at a window once it is open past its transition.
expect_equal(call("WindowTour.StateOf", "SettingWindow"), "opening")
wait_until(function() return call("WindowTour.StateOf", "SettingWindow") == "open" end, "the settings to be open")
wait_for "SettingWindow"
call("WindowTour.Close", "SettingWindow")
wait_gone "SettingWindow"
local seen = windows_seen()
expect_equal(seen.GmWindow, "tap")
expect_equal(seen.GetItemWindow, "script")
expect_equal(seen.SettingWindow, "script")
expect_equal(seen.GlobalEffectWindow, "game")
-- The icons fly after the player's own tap on the window of what was given.
expect_equal(seen.IconFlyWindow, "tap")
-- A window that the script opened counts as reached once a tap has opened it.
tap "MainWindow/SettingBar/Menu"
wait_for "SettingWindow/BtnQuit"
call("WindowTour.Close", "SettingWindow")
wait_gone "SettingWindow"
expect_equal(windows_seen().SettingWindow, "tap")

-- The test battle runs on the map typed.
tap "GmButton/Btn"
wait_for "GmWindow/Orders/#3"
wait(0.5)
tap "GmWindow/Orders/#3/BtnSend"
wait_until(function() return battle.state() == "World" end, "the test battle", 60)
