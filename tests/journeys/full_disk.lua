-- The phone's storage fills in the middle of play: the player is told once, in words, and plays on from what the game
-- holds in memory, into a battle whose window opens, and so at a start on the full disk. Once there is room again, the
-- next start is the same player's.

local battle = require "battle"

local FULL = "The phone's storage is full. The game goes on, but what it saves now may be lost."

-- How often the player has been told, counting each time that the tip comes up.
local told, shown = 0, false
local function watch()
    local now = exists "RollUpTipsWindow/Desc" and text "RollUpTipsWindow/Desc" == FULL
    if now and not shown then
        told = told + 1
        if told == 1 then
            screenshot "told"
        end
    end
    shown = now
end

-- From the lobby into the first stage, watching for the tip all the while.
local function into_battle()
    tap "StageSelectWindow/BtnStartBattle"
    wait_until(function()
        watch()
        if exists "NarrativeWindow/SkipBtn" then
            tap "NarrativeWindow/SkipBtn"
        end
        return exists "BattleWindow/BtnPause"
    end, "the battle's window", 60)
end

local function watch_for(seconds)
    for _ = 1, seconds * 20 do
        frames(3)
        watch()
    end
end

storage.small_disk(256)
battle.returning_player()
local player = server.account()

-- Full: what the lobby and the battle write fails, and nothing waits for it.
storage.fill()
allow_error "Saving the preferences"
allow_error "战斗缓存数据保存失败"
into_battle()
wait_until(function()
    watch()
    return told == 1 and not shown
end, "the player to have been told", 20)
watch_for(15)
expect_equal(told, 1)
expect(exists "BattleWindow/BtnPause", "the battle goes on")

-- Still full at the next start: the same player plays on, and is told again.
kill()
allow_error "No space left on device"
told, shown = 0, false
start {}
wait_until(function()
    watch()
    return battle.state() == "Login" and exists "LoginWindow/Bottom/BtnEnterGame"
end, "the login", 90)
battle.log_in()
wait_until(function()
    watch()
    return battle.state() == "Lobby" and not exists "LoadingWindow"
end, "the lobby", 60)
battle.put_off_offers()
expect_equal(server.account(), player)
into_battle()
expect_equal(told, 1)

-- Room again: the next start signs the same player in.
kill()
storage.free()
start {}
battle.log_in()
battle.enter_lobby()
expect_equal(server.account(), player)

-- A disk that has failed, so that nothing at all can be written there, is refused at the start, in words.
kill()
storage.read_only(true)
local started, why = pcall(start, {})
expect(not started and why:find("cannot be written", 1, true), "a start refused in words, got " .. tostring(why))
kill()
storage.read_only(false)
start {}
battle.log_in()
battle.enter_lobby()
expect_equal(server.account(), player)

-- A folder where the preferences' file should be: the player is told that the game's files are damaged, not that the
-- storage is full, and plays on.
quit()
allow_error "Is a directory"
local preferences = data_folder() .. "/preferences.json"
assert(os.remove(preferences))
assert(os.execute(("mkdir -p '%s/inside'"):format(preferences)))
start {}
battle.log_in()
expect_text("RollUpTipsWindow/Desc",
    "The game's files on this phone are damaged and cannot be written. The game goes on, but what it saves now may be lost.",
    60)
screenshot "damaged"
battle.enter_lobby()
expect_equal(server.account(), player)
