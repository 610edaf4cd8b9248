-- One number, one meaning: what a window shows of a count or a currency is what the client holds, which every other
-- window reads, and what the server saved; and what a card shows is what it gives. Each check gives what is wrong, or
-- nil.

local figures = {}

local ENERGY = 102

local function reading(name, ...)
    return call("FigureReadings." .. name, ...)
end

-- What the server saved of an item: energy in the player's record, anything else in the bag.
function figures.saved(id)
    if id == ENERGY then
        return server.saved("PlayerRecord").energy
    end
    for _, pair in ipairs(server.saved("Bag").items or {}) do
        if pair[1] == id then
            return pair[2]
        end
    end
    return 0
end

-- What the counters and the level of the top bar read against the client and the server. A level-up's gains wait in
-- the client until it has been presented, and its level with them: they are all that may part the two.
local function counters_faults()
    local faults = {}
    for _, counter in ipairs(reading "Counters") do
        local id, held = counter.id, reading("Held", counter.id)
        -- Energy reads "held/most".
        local shown = id == ENERGY and counter.text:match "^(%d+)/" or counter.text
        if shown ~= reading("Written", held) then
            faults[#faults + 1] = ("item %d's counter reads %q where the bag holds %d"):format(id, counter.text, held)
        end
        local saved = figures.saved(id)
        if held + reading("HeldBack", id) ~= saved then
            faults[#faults + 1] = ("item %d: the client holds %d, and %d held back, where the server saved %d"):format(
                id, held, reading("HeldBack", id), saved)
        end
    end
    if exists "TopResWindow/Level" then
        local shown, level, saved = text "TopResWindow/Level", reading "ShownLevel", server.saved("PlayerRecord").level
        if shown ~= tostring(level) then
            faults[#faults + 1] = ("the top bar's level reads %q where the player's is %d"):format(shown, level)
        end
        if level > saved then
            faults[#faults + 1] = ("the level shown, %d, is above the server's %d"):format(level, saved)
        end
    end
    return faults
end

-- The counters as they end, once the icons that fly to them have landed and the counts that that starts have run
-- (half a second): what is wrong, joined, or nil.
function figures.counters()
    if exists "IconFlyWindow" then
        wait_gone "IconFlyWindow"
    end
    local faults = {}
    for _ = 1, 60 do
        faults = counters_faults()
        if #faults == 0 then
            return nil
        end
        frames(1)
    end
    return table.concat(faults, "; ")
end

-- The items that the item cells of a list show, in order: `{id =, num =}` each.
function figures.items(list)
    local items = {}
    for k = 1, count(list) do
        local item = reading("Cell", ("%s/#%d"):format(list, k))
        if item then
            items[#items + 1] = item
        end
    end
    return items
end

local function written(items)
    local parts = {}
    for _, item in ipairs(items) do
        parts[#parts + 1] = ("%d x%d"):format(item.id, item.num)
    end
    return table.concat(parts, ", ")
end

-- Buys with `buy`, and holds what the card showed, `shown` (items, each bought `times` over), to what "You got" lists,
-- in any order, and the counters to the bag and the server while it is open. Closes it again.
function figures.gives(shown, buy, times)
    buy()
    -- Its cells come one after another.
    local cells, still = -1, 0
    wait_until(function()
        local now = exists "GetItemWindow/ItemList" and count "GetItemWindow/ItemList" or 0
        still = (now > 0 and now == cells) and still + 1 or 0
        cells = now
        return still >= 30
    end, "what was given")
    local faults = {}
    local counters = figures.counters()
    if counters then
        faults[#faults + 1] = "while the gains are shown: " .. counters
    end
    local expected = {}
    for _, item in ipairs(shown) do
        expected[#expected + 1] = {id = item.id, num = item.num * (times or 1)}
    end
    local got = figures.items "GetItemWindow/ItemList"
    local function key(item)
        return item.id
    end
    table.sort(expected, function(a, b) return key(a) < key(b) end)
    table.sort(got, function(a, b) return key(a) < key(b) end)
    if written(expected) ~= written(got) then
        faults[#faults + 1] = ("the card shows %s and gives %s"):format(written(expected), written(got))
    end
    tap "GetItemWindow/BtnBack"
    wait_gone "GetItemWindow"
    return #faults > 0 and table.concat(faults, "; ") or nil
end

return figures
