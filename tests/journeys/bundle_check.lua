-- A tester asks for a check of every bundle of the package by setting one preference before a start. That boot loads
-- each bundle, shows each object template before the camera for a frame, logs every step, and then goes on to the
-- login as usual; the request is answered once.

local function get_route(port, route)
    return loopback(port, "GET " .. route .. " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
end

local function login()
    wait_until(function() return call "Brightmoor.curStateId" == "Login" end, "the login state", 300)
end

start {debug = true}
login()
quit()

local file = data_folder() .. "/preferences.json"
local prefs = io.open(file)
local stored = prefs and prefs:read "*a" or "{}"
if prefs then prefs:close() end
local asked = stored:gsub("^%s*{%s*}%s*$", "{}"):gsub("^%s*{", '{"__FULLCHECK_ALL_ASSETBUNDLES": 1,', 1):gsub(",%s*}$", "}")
prefs = assert(io.open(file, "w"))
prefs:write(asked)
prefs:close()

-- Every template is woken outside the game, so the windows complain of what they miss: the check is there to show such
-- errors in its log, and nothing it logs stops the boot.
allow_error ""
start {debug = true}
login()
screenshot "after_check"
local console = get("[RemoteConsole]", "RemoteConsoleServer.livePort")
local logged = get_route(console, "/console/outlog")
expect(logged:find("Start RuntimeAssetBundleChecker", 1, true), "the check to start")
expect(logged:find("Load AssetBundleManifest: ", 1, true), "the package's manifest")
expect(logged:find("AssetBundle.LoadFromFile: '", 1, true), "bundles loaded from their files")
expect(logged:find("AssetBundle.LoadAsset: '", 1, true), "assets loaded from the bundles")
expect(logged:find("Instantiate prefab: '", 1, true), "object templates shown")
expect(logged:find("RuntimeAssetBundleChecker done.", 1, true), "the check to end before the login")

-- The request was cleared when the check began.
prefs = assert(io.open(file))
expect(prefs:read "*a":find '"__FULLCHECK_ALL_ASSETBUNDLES": *0', "the request to be answered once")
prefs:close()
