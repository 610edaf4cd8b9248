-- The verbs of a journey (see tests/journeys/README.md), built on the few requests that the client answers.

local host, folder = ...
local ask = host.ask

package.path = folder .. "/lib/?.lua"

local FRAME = 1 / 60
local PATIENCE = 10 -- seconds of the game's clock

local function fail(format, ...)
    error(format:format(...), 0)
end

local function show(value)
    return type(value) == "string" and ("%q"):format(value) or tostring(value)
end

local function frames_in(seconds)
    return math.max(1, math.ceil(seconds / FRAME - 1e-6))
end

-- The client's life ---------------------------------------------------------------------------------------------------

local last_options = {}

function start(options)
    last_options = options or last_options
    host.start(last_options)
    last_options.later = nil
    frames(1)
end

quit = host.quit
kill = host.kill
data_folder = host.data_folder

-- The desktop's browser, as the client's opener of addresses finds it: the pages that it was asked to open, in order;
-- `browser.set(false)` takes it away, so that nothing opens, and `browser.set(true)` gives it back.
browser = {
    pages = host.opened_pages,
    set = host.set_browser,
}

-- The client's data folder on a disk of its own, which the journey fills, frees or makes read-only while it runs.
storage = {
    small_disk = host.small_disk,
    fill = host.fill_disk,
    free = host.free_disk,
    read_only = host.disk_read_only,
}

-- Damages a file of the data folder, by its name there, as bad luck would: `flip` some bytes in its middle, keep its
-- first `half`, leave it `empty`, or `delete` it.
function damage(name, how)
    local path = data_folder() .. "/" .. name
    if how == "delete" then
        assert(os.remove(path))
        return
    end
    local file = assert(io.open(path, "rb"))
    local bytes = file:read "*a"
    file:close()
    if how == "flip" then
        local at = math.floor(#bytes / 2) + 1
        local flipped = {}
        for i = at, math.min(at + 3, #bytes) do
            flipped[#flipped + 1] = string.char(bit32.bxor(bytes:byte(i), 0xff))
        end
        bytes = bytes:sub(1, at - 1) .. table.concat(flipped) .. bytes:sub(at + #flipped)
    elseif how == "half" then
        bytes = bytes:sub(1, math.floor(#bytes / 2))
    elseif how == "empty" then
        bytes = ""
    else
        fail("no such damage: %s", how)
    end
    file = assert(io.open(path, "wb"))
    file:write(bytes)
    file:close()
end

function restart(options)
    quit()
    start(options)
end

function suspend(seconds)
    ask { verb = "suspend", seconds = seconds }
    frames(1)
end

-- Waiting -------------------------------------------------------------------------------------------------------------

function frames(count)
    for _ = 1, count do
        ask { verb = "frame" }
    end
end

function wait(seconds)
    frames(frames_in(seconds))
end

-- `check` gives a result, or nothing and what stands in the way.
function wait_until(check, what, seconds)
    seconds = seconds or PATIENCE
    local result, obstacle = check()
    for frame = 1, frames_in(seconds) do
        if result then
            break
        end
        -- A wait that lasts is probably for a thread that polls, which needs real time to pass.
        ask { verb = "frame", linger = frame * FRAME > 1 }
        result, obstacle = check()
    end
    if not result then
        fail("waited %g s for %s%s", seconds, what or "a condition", obstacle and ": " .. obstacle or "")
    end
    return result
end

local function look(path)
    return ask { verb = "look", path = path }
end

function wait_for(path, seconds)
    return wait_until(function() return look(path) end, path, seconds)
end

function wait_gone(path, seconds)
    wait_until(function() return not look(path) end, path .. " to go", seconds)
end

function wait_exit(seconds)
    wait_until(function() return ask { verb = "is_quitting" } end, "the game to quit", seconds)
    local code = ask { verb = "exit_code" }
    quit()
    return code
end

-- Reading -------------------------------------------------------------------------------------------------------------

function exists(path)
    return look(path) ~= nil
end

function text(path)
    return wait_for(path).text
end

function count(path)
    return wait_for(path).children
end

function position(path)
    local node = wait_for(path)
    return node.x, node.y
end

function obstacle(path)
    return wait_for(path).obstacle
end

function windows()
    return ask { verb = "windows" }
end

function census(type)
    return ask { verb = "census", type = type }
end

function layout(path)
    wait_for(path)
    return ask { verb = "layout", path = path }
end

function tappables()
    return ask { verb = "tappables" }
end

function has_quit()
    return ask { verb = "is_quitting" }
end

function get(path, member)
    wait_for(path)
    return ask { verb = "get", path = path, member = member }
end

function invoke(path, member, ...)
    wait_for(path)
    return ask { verb = "invoke", path = path, member = member, arguments = { ... } }
end

function call(member, ...)
    return ask { verb = "call", member = member, arguments = { ... } }
end

-- Sends bytes to a port of this machine, as a tool beside the game would, and gives what came back once the other
-- side closed. The game runs meanwhile.
function loopback(port, bytes, seconds)
    local hex = bytes:gsub(".", function(c) return ("%02x"):format(c:byte()) end)
    ask { verb = "loopback_send", port = port, hex = hex }
    return wait_until(function() return ask { verb = "loopback_answer" } end, "an answer on port " .. port, seconds)
end

screenshot = host.screenshot
windows_seen = host.windows_seen

-- Expecting -----------------------------------------------------------------------------------------------------------

function expect(condition, what)
    if not condition then
        fail("expected %s", what or "a condition to hold")
    end
end

function expect_equal(actual, expected, tolerance)
    if actual ~= expected and not (tolerance and math.abs(actual - expected) <= tolerance) then
        fail("expected %s, found %s", show(expected), show(actual))
    end
end

function expect_text(path, expected, seconds)
    wait_until(function()
        local node = look(path)
        return node and node.text == expected, node and "it reads " .. show(node.text) or "there is no such node"
    end, ("%s to read %s"):format(path, show(expected)), seconds)
end

expect_error = host.expect_error
allow_error = host.allow_error
logged = host.logged

-- The player's hands --------------------------------------------------------------------------------------------------

local finger = { x = 0, y = 0, scale = 1 }

local function send(event)
    ask { verb = "input", event = event }
    frames(1)
end

local function point(kind, x, y)
    finger.x, finger.y = x, y
    send { kind = kind, x = x, y = y }
end

-- As a player does, waits until the node has stopped moving and nothing lies over it.
local function reach(path, seconds)
    local before
    return wait_until(function()
        local node, earlier = look(path), before
        before = node
        if not node or node.obstacle then
            return nil, node and node.obstacle or "there is no such node"
        end
        return earlier and math.abs(node.x - earlier.x) + math.abs(node.y - earlier.y) < 0.5 and node, "it keeps moving"
    end, path .. " to take a touch", seconds)
end

function press(path, seconds)
    local node = reach(path, seconds)
    finger.scale = node.scale
    point("down", node.x, node.y)
end

function move(dx, dy, seconds)
    local x, y, steps = finger.x, finger.y, frames_in(seconds or 0.2)
    for step = 1, steps do
        point("move", x + dx * finger.scale * step / steps, y + dy * finger.scale * step / steps)
    end
end

function release()
    point("up", finger.x, finger.y)
end

function tap(path, seconds)
    press(path, seconds)
    release()
end

function tap_at(x, y)
    point("down", x, y)
    release()
end

function drag_at(x, y, dx, dy, seconds)
    point("down", x, y)
    local steps = frames_in(seconds or 0.3)
    for step = 1, steps do
        point("move", x + dx * step / steps, y + dy * step / steps)
    end
    release()
end

function hold(path, dx, dy, seconds)
    press(path)
    move(dx, dy, 0.1)
    wait(seconds)
    release()
end

function drag(path, dx, dy)
    hold(path, dx, dy, 0.3)
end

function fling(path, dx, dy)
    press(path)
    move(dx, dy, 0.1)
    release()
end

function wheel(path, notches)
    local node = reach(path)
    send { kind = "wheel", x = node.x, y = node.y, notches = notches }
end

function key_down(name)
    send { kind = "key_down", key = name }
end

function key_up(name)
    send { kind = "key_up", key = name }
end

function key(name, seconds)
    key_down(name)
    if seconds then
        wait(seconds)
    end
    key_up(name)
end

function type_text(typed)
    send { kind = "text", text = typed }
end

function fill(path, typed)
    tap(path)
    key "End"
    for _ = 1, #get(path, "InputField.text") do
        key "Backspace"
    end
    type_text(typed)
    key "Enter"
end
