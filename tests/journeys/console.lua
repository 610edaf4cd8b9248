-- A tester's console in a debug build: its button opens the panel, where a typed line runs a command and the log
-- answers. A pause holds a battle's clock until it resumes; a selected object's components are dumped; the frame-time
-- monitor shows over the game; a dropped connection comes back by itself; the asset load debugger loads a template and
-- lets it go.

local battle = require "battle"
local debug_console = require "debug_console"

local CONSOLE = debug_console.PATH

local run = debug_console.run

local function shown()
    return get(CONSOLE, "DebugConsoleWindow.shownText")
end

-- A guest whose first battle is behind it, in the lobby of a debug build.
start {debug = true}
battle.log_in()
wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
quit()
server.save {GuideProgress = {steps = {{1, 1}}}, Campaign = {challengeTime = 50}}
start {debug = true}
battle.log_in()
battle.enter_lobby()

battle.enter_stage()
tap(CONSOLE .. "/ConsoleButton")
wait_for(CONSOLE .. "/Panel/Line")

-- Debug mode brings the server that runs lines sent from this machine.
run "app.dbgmode true"
wait_until(function() return exists "RemoteDebuggerServer" end, "the remote debugger")
local port = get("RemoteDebuggerServer", "RemoteDebuggerServer.livePort")
local answer = loopback(port, "GET /console/run=app.system.encoding HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
expect(answer:find("systemEncoding: 'utf-8'", 1, true), "the line to run, got " .. answer)

local function answered(line)
    wait_until(function() return shown():find(line, 1, true) end, "the console to answer " .. line)
end

run "app.pause"
answered "Time.timeScale = 0"
local paused = text "BattleWindow/GameTime"
wait(2)
expect_equal(text "BattleWindow/GameTime", paused)

run "app.resume"
wait_until(function() return text "BattleWindow/GameTime" ~= paused end, "the battle's clock to go on")

run "app.debug.go.select BattleWindow"
run "app.debug.go.dump"
wait_until(function() return shown():find("Component: ", 1, true) end, "the window's components")
expect(shown():find("Field: ", 1, true), "the components' fields, got " .. shown())
run "app.debug.monitor true"
wait_for "[MiniProfiler]/Monitor/Figures"
wait_until(function() return text("[MiniProfiler]/Monitor/Figures"):find "ms" end, "the monitor's figures")
screenshot "dump"

run "app.debug.monitor false"
wait_gone "[MiniProfiler]/Monitor"
tap(CONSOLE .. "/ConsoleButton")
wait_gone(CONSOLE .. "/Panel")

-- Out of the battle, the console drops the connection; the game finds its way back by itself.
tap "BattleWindow/BtnPause"
tap "BattlePauseWindow/BtnMain"
tap "ConfirmWindow/BtnYes"
battle.enter_lobby()
tap(CONSOLE .. "/ConsoleButton")
run "net.disconnect"
wait_for "WaitingWindow"
wait_until(function() return call "NetReconnector.IsNetworkConnected" end, "the link back", 60)
wait_gone "WaitingWindow"
expect_equal(battle.state(), "Lobby")

-- A movie covers the game until a tap.
run "Engine.Handheld.PlayFullScreenMovie intro.mp4"
expect_text("MovieOverlay/Screen/Title", "intro.mp4")
tap "MovieOverlay/Screen"
wait_gone "MovieOverlay"
tap(CONSOLE .. "/ConsoleButton")
expect(exists "StageSelectWindow/BtnStartBattle", "the lobby to be usable")

-- The asset load debugger, from the console: a template through the bundles, the memory ledger, and letting go.
tap(CONSOLE .. "/ConsoleButton")
run "GOU_AssetLoadDebugger.LoadAssetAtPath Assets/Resources/Prefab/exp/prefab_aim_at.prefab"
answered "loaded = True"
run "GOU_AssetLoadDebugger.Report"
answered "AssetMemoryRecordsManager dump begin:"
expect_equal(get("GOU_AssetLoadDebugger", "GOU_AssetLoadDebugger.loadedAssetCount"), 1)
run "GOU_AssetLoadDebugger.ClearAll"
answered "UnloadUnusedAssets done"
expect_equal(get("GOU_AssetLoadDebugger", "GOU_AssetLoadDebugger.loadedAssetCount"), 0)
tap(CONSOLE .. "/ConsoleButton")

-- What a tap opens while the console's panel is open counts as no player's tap, and once the panel is closed, as one.
tap(CONSOLE .. "/ConsoleButton")
wait_for(CONSOLE .. "/Panel/Line")
tap "StageSelectWindow/BtnSelectStage"
wait_for "StageWindow"
expect_equal(windows_seen().StageWindow, "script")
tap(CONSOLE .. "/ConsoleButton")
wait_gone(CONSOLE .. "/Panel")
tap "StageWindow/BtnBack"
wait_gone "StageWindow"
tap "StageSelectWindow/BtnSelectStage"
wait_for "StageWindow"
expect_equal(windows_seen().StageWindow, "tap")
tap "StageWindow/BtnBack"
wait_gone "StageWindow"
