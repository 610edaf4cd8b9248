-- Thirty short battles in a row, each begun from the lobby and given up from the pause, leave the client as the third
-- left it: the same threads (apart from pools of workers, which grow to their size), open bundles, entities, units and
-- live objects of every type (apart from the stock of spare particle systems, which keeps to its bound), and no more
-- memory than a little that caches may still take.
--
--   BATTLES=60 build/dev/bin/brightmoor-journey tests/journeys/battles_in_a_row.lua
--
-- Prints what it counted after the third and the last battle.

local battle = require "battle"

local BATTLES = tonumber(os.getenv "BATTLES" or "30")
local BASELINE = 3
local ENERGY_A_BATTLE = 5
-- What the allocator may still hold on top after the last battle: texts and caches that grow to a bound.
local SPARE_HEAP_BYTES = 2 * 1024 * 1024
-- Bundles that nothing uses close some seconds after the lobby opens, and idle pooled copies go after two minutes:
-- the counts are taken once they have.
local SETTLING_SECONDS = 150

local function in_lobby()
    return battle.state() == "Lobby"
end

local function play_one()
    battle.enter_stage()
    wait(1)
    tap "BattleWindow/BtnPause"
    tap "BattlePauseWindow/BtnMain"
    tap "ConfirmWindow/BtnYes"
    wait_until(in_lobby, "the lobby", 60)
    wait_gone "LoadingWindow"
    -- Unloads and sweeps that a battle's end sets going have their turn.
    wait(5)
end

local function total(counts)
    local sum = 0
    for _, count in pairs(counts) do
        sum = sum + count
    end
    return sum
end

local function show(number, census)
    local threads = {}
    for name, count in pairs(census.threads) do
        threads[#threads + 1] = ("%s %d"):format(name, count)
    end
    table.sort(threads)
    print(("after battle %d: %d KiB resident, %d heap bytes, %d threads (%s), %d bundles, %d worlds, %d entities, "
        .. "%d units, %d objects, %d spare particle systems"):format(number, census.residentKiB, census.heapBytes,
        total(census.threads), table.concat(threads, ", "), census.bundles, census.entityWorlds, census.entities,
        census.units, census.objects, census.particleStock.count))
end

-- "name before -> after" for each count that differs, in the order of the names.
local function changes_of(before, after, into)
    local names = {}
    for name in pairs(before) do
        names[#names + 1] = name
    end
    for name in pairs(after) do
        if before[name] == nil then
            names[#names + 1] = name
        end
    end
    table.sort(names)
    for _, name in ipairs(names) do
        if before[name] ~= after[name] then
            into[#into + 1] = ("%s %d -> %d"):format(name, before[name] or 0, after[name] or 0)
        end
    end
    return into
end

battle.returning_player()
quit()
local record = server.saved "PlayerRecord"
record.energy = ENERGY_A_BATTLE * BATTLES + 60
server.save {PlayerRecord = record}
start {}
battle.log_in()
wait_until(in_lobby, "the lobby", 60)
wait_gone "LoadingWindow"

local before
for number = 1, BATTLES do
    play_one()
    if number == BASELINE then
        wait(SETTLING_SECONDS)
        before = census()
        show(number, before)
    end
end
wait(SETTLING_SECONDS)
local after = census()
show(BATTLES, after)

-- The stock of spare particle systems takes those of each effect made anew and gives back what lies above its bound,
-- so what it holds hangs on what was played: it is counted apart.
for _, counted in ipairs {before, after} do
    local stock = counted.particleStock
    for name, count in pairs(stock.objectsByType) do
        counted.objectsByType[name] = counted.objectsByType[name] - count
        counted.objects = counted.objects - count
    end
end
expect(after.particleStock.count <= after.particleStock.most, ("at most %d spare particle systems, not %d"):format(
    after.particleStock.most, after.particleStock.count))

local changes = {}
for _, name in ipairs {"bundles", "entityWorlds", "entities", "units", "objects"} do
    changes_of({[name] = before[name]}, {[name] = after[name]}, changes)
end
-- Pools of workers start threads as work outgrows them, up to their size.
for name, most in pairs(after.threadPools) do
    local count = after.threads[name] or 0
    expect(count <= most, ("at most %d %s threads, not %d"):format(most, name, count))
    before.threads[name], after.threads[name] = nil, nil
end
changes_of(before.threads, after.threads, changes)
changes_of(before.objectsByType, after.objectsByType, changes)
expect(#changes == 0, ("the same counts after battle %d as after battle %d: %s"):format(BATTLES, BASELINE,
    table.concat(changes, ", ")))
expect(after.heapBytes - before.heapBytes < SPARE_HEAP_BYTES,
    ("the heap to stay: %d bytes more"):format(after.heapBytes - before.heapBytes))
