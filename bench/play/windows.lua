-- Opens every window of the game by its id from the lobby of a player well into the game, with the arguments of the
-- window tour, and measures each opening from the request to the draw lists of its first picture: the first one,
-- which loads the window unless the lobby did, and another once it has closed. A window that its opener's answer opens
-- is timed from the frame in which it opens, and only once, since its opener may not offer it twice. Prints each window's
-- times, with what kept the main thread off a processor in it where that was half a millisecond or more, then the median,
-- the slowest ten and those waits over all the first openings.
-- `WINDOWS` picks some ids, by a pattern. Meant to run without a window, where the driver's work is left out.

local here = debug.getinfo(1, "S").source:match("^@(.*)/")
package.path = here .. "/?.lua;" .. here .. "/../../tests/journeys/lib/?.lua;" .. package.path
local battle = require "battle"
local tour = require "tour"

local function close(id)
    if tour.state(id) ~= "closed" then
        call("WindowTour.Close", id)
        wait_until(function() return tour.state(id) == "closed" end, id .. " to close")
    end
end

-- One opening, with nothing else open but the lobby, and the window itself closed first.
local function time_opening(id, sample, resident)
    tour.put_away_all_but(id, resident)
    close(id)
    if type(sample) == "function" then
        call("WindowTour.TimeOpeningOf", id)
        -- The player plays in English, the device's language at the first start here; a text in another script
        -- would time that script's font being read for the first time.
        sample("English")
    else
        call("WindowTour.OpenTimed", id, sample)
    end
    local measured
    wait_until(function()
        measured = call "Measures.opening"
        return measured
    end, id .. "'s first picture")
    wait_until(function() return tour.state(id) == "open" end, id .. " to open")
    return measured
end

local function visit(id, sample, resident)
    local first = time_opening(id, sample, resident)
    local again = type(sample) ~= "function" and time_opening(id, sample, resident)
    tour.put_away_all_but(id, resident)
    if not resident[id] then
        close(id)
    end
    -- A page of the lobby puts away the one it replaces, which comes back.
    for other, stays in pairs(resident) do
        if stays and tour.state(other) == "closed" then
            call("WindowTour.Open", other, {})
            wait_until(function() return tour.state(other) == "open" end, other .. " to open again")
        end
    end
    return first, again
end

-- What kept the main thread off a processor in an opening: standing ready while others ran, or asleep.
local function off_processor(measured)
    local off = math.max(0, measured.ms - measured.cpuMs)
    return off, math.min(off, measured.runnableMs), math.max(0, off - measured.runnableMs)
end

local function parts(measured)
    if not measured then
        return "not timed"
    end
    local off, ready, asleep = off_processor(measured)
    local text = ("%7.3f ms (request %.3f, frame %.3f, draw lists %.3f; processor %.3f)"):format(
        measured.ms, measured.requestMs, measured.frameMs, measured.drawListsMs, measured.cpuMs)
    if off >= 0.5 then
        text = text .. (" [off it %.3f: ready %.3f, asleep %.3f; switched %d asked, %d forced]"):format(
            off, ready, asleep, measured.switchesAsked, measured.switchesForced)
    end
    if measured.bundleJobsWaited > 0 then
        text = text .. (" [waited for %d bundle jobs on workers, %.3f ms]"):format(measured.bundleJobsWaited,
                                                                                measured.bundleJobWaitMs)
    end
    return text
end

local function median(values)
    table.sort(values)
    return #values == 0 and 0 or values[math.floor((#values + 1) / 2)]
end

battle.returning_player(tour.player, {later = tour.later})
local resident = tour.resident()
tour.join_guild(resident)

local pattern = os.getenv "WINDOWS"
local timed, failed, left_out = {}, {}, {}
for _, id in ipairs(call "WindowTour.ids") do
    local sample = tour.samples[id]
    if not call("WindowTour.HasTemplate", id) then
        left_out[#left_out + 1] = id .. " (none built)"
    elseif type(sample) == "string" then
        left_out[#left_out + 1] = id .. " (" .. sample .. ")"
    elseif not pattern or id:find(pattern) then
        local ok, first, again = pcall(visit, id, sample or {}, resident)
        if ok then
            timed[#timed + 1] = {id = id, first = first, again = again}
            print(("window %-34s first %s; again %s%s"):format(id, parts(first), parts(again),
                                                              resident[id] and ", a page of the lobby" or ""))
        else
            failed[#failed + 1] = id .. ": " .. tostring(first)
        end
    end
end

local firsts, agains = {}, {}
for _, window in ipairs(timed) do
    firsts[#firsts + 1] = window.first.ms
    if window.again then
        agains[#agains + 1] = window.again.ms
    end
end
table.sort(timed, function(a, b) return a.first.ms > b.first.ms end)
print(("windows: %d timed; median %.3f ms first, %.3f ms again; slowest %.3f ms"):format(#timed, median(firsts),
                                                                                    median(agains),
                                                                                    timed[1] and timed[1].first.ms or 0))
for rank = 1, math.min(10, #timed) do
    print(("slowest %2d: %-34s %s"):format(rank, timed[rank].id, parts(timed[rank].first)))
end

-- Where the first openings' time off a processor went, over them all.
local total = {off = 0, ready = 0, asleep = 0, asked = 0, forced = 0, jobs = 0, jobMs = 0, runHere = 0}
for _, window in ipairs(timed) do
    local measured = window.first
    local off, ready, asleep = off_processor(measured)
    total.off, total.ready, total.asleep = total.off + off, total.ready + ready, total.asleep + asleep
    total.asked, total.forced = total.asked + measured.switchesAsked, total.forced + measured.switchesForced
    total.jobs, total.jobMs = total.jobs + measured.bundleJobsWaited, total.jobMs + measured.bundleJobWaitMs
    total.runHere = total.runHere + measured.bundleJobsRunHere
end
print(("off the processor in the first openings: %.3f ms, %.3f ready and %.3f asleep; switched %d asked, %d forced;"
       .. " %d bundle jobs waited for on workers, %.3f ms, and %d run in the opening"):format(
    total.off, total.ready, total.asleep, total.asked, total.forced, total.jobs, total.jobMs, total.runHere))
print("not timed: " .. table.concat(left_out, "; "))
expect(#failed == 0, "every window to open:\n" .. table.concat(failed, "\n"))
