-- A tester's aids in a debug build. The remote console lists the live objects and serves this run's log and the
-- files of the data folder; a file pushed to the receiver lands in the data folder, where the console serves it, and
-- goes again when it is deleted. Both listen on this machine only.

local function le(number, width)
    local bytes = {}
    for index = 1, width do
        bytes[index] = string.char(number % 256)
        number = math.floor(number / 256)
    end
    return table.concat(bytes)
end

local function counted(text)
    return le(#text, 2) .. text
end

-- One message of the file receiver: its length, the path, the command and the content.
local function push(port, path, command, content)
    local body = counted(path) .. counted(command) .. le(#content, 4) .. content
    return loopback(port, le(#body + 4, 4) .. body)
end

local function get_route(port, route)
    return loopback(port, "GET " .. route .. " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
end

start {debug = true}
wait_until(function() return call "Brightmoor.curStateId" == "Login" end, "the login state", 90)
local console = get("[RemoteConsole]", "RemoteConsoleServer.livePort")
local receiver = get("[DevelopmentConsole]", "GOU_RemoteFileReceiver.livePort")
expect(console > 0 and receiver > 0, "both aids to listen")

local objects = get_route(console, "/object/list.json")
expect(objects:find "^HTTP/1.1 200 OK", "the object list, got " .. objects:sub(1, 80))
expect(objects:find '"%[RemoteConsole%]"', "the console among the objects")
expect(objects:find("LoginWindow", 1, true), "the login window among the objects")

local logged = get_route(console, "/console/outlog")
expect(logged:find "BehaviourEntry.OnCreate done.", "this run's log")

expect_equal(push(receiver, "pushed/notes.txt", "write", "from the tester\n"), "")
local served = get_route(console, "/file/persistent_data=pushed/notes.txt")
expect(served:find "\r\n\r\nfrom the tester\n$", "the pushed file, got " .. served)
local file = io.open(data_folder() .. "/pushed/notes.txt")
expect(file ~= nil, "the file in the data folder")
file:close()

expect(get_route(console, "/file/persistent_data=..%2Fescaped.txt"):find "^HTTP/1.1 404", "no way out of the folder")
push(receiver, "pushed/notes.txt", "DELETE", "")
expect(get_route(console, "/file/persistent_data=pushed/notes.txt"):find "^HTTP/1.1 404", "the file to be gone")
