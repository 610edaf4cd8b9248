-- Files of the data folder that are damaged between two starts are taken again from the package, or fetched again from
-- the patch server, before the game reads them; only what neither can give is named to the player.

local battle = require "battle"

local function reach_login()
    wait_until(function() return battle.state() == "Login" end, "the login state", 90)
end

local function path_of(name)
    return data_folder() .. "/" .. name
end

local function read(name)
    local file = assert(io.open(path_of(name), "rb"))
    local bytes = file:read "*a"
    file:close()
    return bytes
end

local function write(name, bytes)
    local file = assert(io.open(path_of(name), "wb"))
    file:write(bytes)
    file:close()
end

local function files(folder, pattern)
    local found = {}
    local list = assert(io.popen(("find '%s' -type f -name '%s'"):format(path_of(folder), pattern)))
    for line in list:lines() do
        found[#found + 1] = line:sub(#data_folder() + 2)
    end
    list:close()
    return found
end

-- Flips a few bytes, as a bad block of the disk would; or keeps the first half, or nothing.
local damages = {
    flipped = function(bytes)
        local at = math.min(#bytes, 12)
        local flipped = {}
        for i = at - 3, at do
            flipped[#flipped + 1] = string.char((bytes:byte(i) + 128) % 256)
        end
        return bytes:sub(1, at - 4) .. table.concat(flipped) .. bytes:sub(at + 1)
    end,
    halved = function(bytes) return bytes:sub(1, math.floor(#bytes / 2)) end,
    emptied = function() return "" end,
}

local function damage(name, how)
    write(name, damages[how](read(name)))
end

local texts = "StreamingAssets/Database/Universal/_LocaleText_RunTime.csv"
local guest = "LoginWindow/Bottom/Mode/guest"

start {}
reach_login()
expect_text(guest, "Play as guest", 30)
quit()

-- Every dataset, the texts, the server list and the network settings, and the bundles that the boot unpacked.
local damaged = { texts, "StreamingAssets/ServerList.json", "StreamingAssets/Network.cfg" }
for _, folder in ipairs { "StreamingAssets/Database", "__default_ab_cache__" } do
    for _, name in ipairs(files(folder, "*.lua*")) do damaged[#damaged + 1] = name end
    for _, name in ipairs(files(folder, "*.ab")) do damaged[#damaged + 1] = name end
end
expect(#damaged > 100, "the datasets and the unpacked bundle are in the data folder")
local intact = {}
for i, name in ipairs(damaged) do
    intact[name] = read(name)
    damage(name, ({ "flipped", "halved", "emptied" })[i % 3 + 1])
end
expect_error "is damaged"
start {}
reach_login()
expect_text(guest, "Play as guest", 30)
screenshot "mended"
for name, bytes in pairs(intact) do
    expect(read(name) == bytes, name .. " is as the package holds it")
end

-- What stands in a file's place and cannot be read as one is damage too: a folder, a pipe, a link to itself.
local dataset = files("StreamingAssets/Database", "*.lua*")[1]
local standing_in = {
    ["a folder"] = function(path) assert(os.execute(("mkdir -p '%s/inside'"):format(path))) end,
    ["a pipe"] = function(path) assert(os.execute(("mkfifo '%s'"):format(path))) end,
    ["a link to itself"] = function(path) assert(os.execute(("ln -s \"$(basename '%s')\" '%s'"):format(path, path))) end,
}
for what, put in pairs(standing_in) do
    quit()
    for _, name in ipairs { "StreamingAssets/Network.cfg", texts, dataset } do
        os.remove(path_of(name))
        put(path_of(name))
    end
    start {}
    reach_login()
    expect_text(guest, "Play as guest", 30)
    for _, name in ipairs { "StreamingAssets/Network.cfg", texts, dataset } do
        -- Read only once it is a file, since a pipe would keep the read waiting.
        local is_file = os.execute(("test -f '%s' && test ! -L '%s'"):format(path_of(name), path_of(name)))
        expect(is_file and read(name) == intact[name],
            ("%s, with %s in its place, is as the package holds it"):format(name, what))
    end
end
-- A patched text that the package holds in another version is fetched again, whatever befell it.
server.publish_patch { { file = "texts/login.csv", find = "3300011,Play as guest,", replace = "3300011,Enter as a guest," } }
restart {}
reach_login()
expect_text(guest, "Enter as a guest", 30)
local patched = read(texts)
for _, how in ipairs { "emptied", "halved", "flipped" } do
    quit()
    damage(texts, how)
    start {}
    reach_login()
    expect_text(guest, "Enter as a guest", 30)
    expect(read(texts) == patched, "the patched texts are fetched again after they were " .. how)
end
expect(#logged "could not be downloaded again" == 0, "a file that was fetched again is never told as lost")

-- Without the patch server, the player is told which file is lost, and the game closes.
quit()
damage(texts, "halved")
server.stop_content()
expect_error "Download From URL"
expect_error "Fallback to local ServerList"
start {}
wait_until(function()
    return text("DefaultLoadingUI/Value"):find("damaged and could not be downloaded again", 1, true)
end, "the notice", 60)
expect(text("DefaultLoadingUI/Value"):find("Database/Universal/_LocaleText_RunTime.csv", 1, true), "the file is named")
screenshot "lost"
wait_exit()

server.start_content()
start {}
reach_login()
expect_text(guest, "Enter as a guest", 30)
-- The server list and the network settings that were mended lead to the game server.
battle.log_in()
wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
