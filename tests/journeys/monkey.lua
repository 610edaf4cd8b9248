-- A player in careless hands: taps and drags at random through the lobby and the battles, and never finds a crash, an
-- error in the log, or a screen that it cannot leave. One seed decides both the game and the hands.
--
--   MONKEY_SEED=7 MONKEY_MINUTES=10 build/dev/bin/brightmoor-journey tests/journeys/monkey.lua
--
-- Without them, seed 1 plays for one minute of the game's time. MONKEY_LANGUAGE=ChineseSimplified plays it on a device
-- that speaks Chinese.

local battle = require "battle"
local hands = require "hands"
local in_order = require "in_order"
local reachable = require "reachable"
local tour = require "tour"

local SEED = tonumber(os.getenv "MONKEY_SEED" or "1")
local MINUTES = tonumber(os.getenv "MONKEY_MINUTES" or "1")
-- Prints every move, to find where two runs part.
local TRACES = os.getenv "MONKEY_TRACE" ~= nil
-- The device's language, which the game takes at the first start.
local LANGUAGE = os.getenv "MONKEY_LANGUAGE" or "English"
-- Prints the windows that taps reach, for a runner of many seeds to check their union against, and stops.
if os.getenv "MONKEY_REACHABLE" then
    battle.returning_player()
    print("reachable: " .. table.concat(reachable.ids(), ","))
    return
end
-- A chest of choices, which the bag of items opens into a window of its own, and the other things that the window
-- tour's player holds on that bag's tab of items; and a forge box, which the bag of pieces opens into one of its own.
local CHOICE_CHEST, FORGE_BOX = 207002, 207001
local ITEMS_TAB_LEFT_OUT = {[3001] = true, [3002] = true, [3003] = true}

-- The hands may open a social account's sign-in page and cancel it, which the login logs as its failure.
allow_error "Login flow error -70"

-- An even seed's hands hold the window tour's player, well into the game on the third day of play, with a pet and its
-- slots, partners, the arena's pay, the tower, the war game and items that open their own windows, raised to a level
-- that opens every feature, with a leader's skill learnt. Seeds 4, 8, 12 and so on are the chairmen of a guild of their
-- own with a member, whose gift of energy waits for them in the guild's home, and seeds 2, 6, 10 and so on in none, with
-- the guilds to look at and join and one to found: between them they have every guild window within reach, the labels
-- through both the chairman's settings and the founding. Seeds 2, 8, 10, 16, 18 and so on come back on the sixth day,
-- in the festival, whose offers that pop up at the login are left to the hands. An odd seed's hands hold a new guest.
if SEED % 2 == 0 then
    local in_festival = SEED % 8 == 0 or SEED % 8 == 2
    local later = in_festival and 5 * 86400 or tour.later
    -- Made today and back later, as the arena and the festival count their days from the account's making.
    battle.returning_player(function(now)
        local state = tour.player(now + later)
        state.PlayerRecord = {name = "Wren", level = 30, exp = 110, energy = 200, isNew = false}
        -- The leaders' level that opens their skills, and the first leader's first skill learnt, which can be reset.
        state.Leaders = {level = 5, skills = {{1, {{1, 1}}}}}
        -- The partner that the partners' window shows first at the level of its break-through, with the star that it
        -- needs, and the second just broken through.
        state.Partners = {grown = {{1, {level = 3, star = 1}}, {2, {level = 4, star = 1}}}}
        if SEED % 4 == 0 then
            tour.chair_guild(state)
            state.Membership.rewardPower = {"Bramble"}
        end
        -- The bag's tab of items holds only the chests of choices, so that whichever row the hands tap there opens the
        -- choice.
        local items = {}
        for _, item in ipairs(state.Bag.items) do
            if not ITEMS_TAB_LEFT_OUT[item[1]] then
                items[#items + 1] = item
            end
        end
        state.Bag = {items = items}
        -- Every treasure but the medal owned at its first star, so that the next star of whichever the hands open asks
        -- to make up for the relic shards with wild ones.
        local owned = {}
        for id = 1, 5 do
            owned[id] = {id, {level = 1, star = 1}}
        end
        state.Collections = {owned = owned}
        return state
    end, {seed = SEED, language = LANGUAGE})
    quit()
    start {seed = SEED, later = later, language = LANGUAGE}
    battle.log_in()
    if in_festival then
        wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
        wait_gone "LoadingWindow"
    else
        battle.enter_lobby()
    end
else
    -- Two chests of choices and a forge box, saved as soon as the account is made, at the head of the two bags where
    -- the window tour's player holds them further down; the guest starts again, as new as before, with the guided first
    -- battle still ahead.
    start {seed = SEED, language = LANGUAGE}
    battle.log_in()
    wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
    quit()
    local bag = server.saved "Bag" or {}
    bag.items = bag.items or {}
    bag.items[#bag.items + 1] = {CHOICE_CHEST, 2}
    bag.items[#bag.items + 1] = {FORGE_BOX, 1}
    server.save {Bag = bag}
    start {seed = SEED, language = LANGUAGE}
    battle.log_in()
end

local run = hands.play {
    seed = SEED,
    minutes = MINUTES,
    traces = TRACES,
    start_again = function()
        start {seed = SEED, language = LANGUAGE}
        battle.log_in()
    end,
}
screenshot "end"
local spent = in_order(run.seconds_in, "%s %.0f s")
-- A window counts as reached when a tap opened it; those that the game opened of itself are told apart.
local causes = windows_seen()
local shown, unasked = {}, {}
for window in pairs(run.windows) do
    table.insert(causes[window] == "tap" and shown or unasked, window)
end
table.sort(shown)
table.sort(unasked)
print(("seed %d: %d moves and %d battles in %g minutes (%s), %.0f s more to close what was open, held longest by %s "
       .. "%.0f s, not by a tap %s, through %s"):format(SEED, run.moves, run.battles, MINUTES,
    table.concat(spent, ", "), run.leaving, run.longest.id, run.longest.seconds,
    #unasked > 0 and table.concat(unasked, ",") or "none", table.concat(shown, ",")))
