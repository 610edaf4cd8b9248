-- A tester's view of the asset bundles, opened from the console of a debug build: the bundle files' figures, the loads
-- under way, and the open bundles, each of which can be pinned so that no sweep unloads it.

local debug_console = require "debug_console"

local CONSOLE = debug_console.PATH
local VIEW = "[DebugLabels]"

local run = debug_console.run

local function press(label)
    wait_for(VIEW .. "/=" .. label)
    tap_at(position(VIEW .. "/=" .. label))
end

start {debug = true}
wait_until(function() return call "Brightmoor.curStateId" == "Login" end, "the login state", 300)
tap(CONSOLE .. "/ConsoleButton")
wait_for(CONSOLE .. "/Panel/Line")

run "app.debug.bundles true"
wait_for(VIEW .. "/=LoadRequest")
press "AssetBundle"
wait_for(VIEW .. "/=Entry")
press "Pin"
wait_for(VIEW .. "/=Unpin")
screenshot "bundles"

run "app.debug.bundles false"
wait_gone(VIEW .. "/=Unpin")
