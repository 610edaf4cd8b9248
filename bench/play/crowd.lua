-- Plays the campaign's last stage, standing and taking the skills offered, with its crowd kept at 1,200 living
-- monsters around a hero whom nothing hurts, and measures a minute of play there once the crowd has closed in: the
-- frames' times, the processor time of each kind of thread, and the memory.

local here = debug.getinfo(1, "S").source:match("^@(.*)/")
package.path = here .. "/?.lua;" .. here .. "/../../tests/journeys/lib/?.lua;" .. package.path
local battle = require "battle"
local figures = require "figures"

local CROWD = tonumber(os.getenv "CROWD" or "1200")
-- Without them no driver is loaded, when the client runs without a window.
local SHOTS = os.getenv "SHOTS" ~= "no"
local MINUTE = tonumber(os.getenv "SECONDS" or "60")
-- The device's language at the first start, such as "ChineseSimplified": a player whose texts need other fonts.
local LANGUAGE = os.getenv "PLAYER_LANGUAGE"

local function monsters()
    return call "Measures.monsters"
end

battle.returning_player({
    Campaign = {finished = 1004},
    PlayerRecord = {name = "Wren", level = 10, exp = 0, energy = 60, isNew = false},
}, {language = LANGUAGE})
if not LANGUAGE then
    expect_text("StageSelectWindow/StageTitleText", "Foxglove Hill")
end
tap "StageSelectWindow/BtnStartBattle"
-- The stage presents the skill that it brings before the first attempt.
wait_for("BattleSkillDetailWindow/BtnClose", 60)
tap "BattleSkillDetailWindow/BtnClose"
battle.take_the_field()
-- The crowd would overrun the hero long before it is measured.
call "Shortcuts.SpareHero"
call("Shortcuts.KeepCrowd", CROWD)

-- The new monsters walk in from beyond the view.
local waited = 0
battle.stand_until(function()
    waited = waited + 1
    return waited > 20
end, "the crowd to close in", 60)
if SHOTS then
    screenshot "crowd"
end

call "Measures.Begin"
local fewest = monsters()
battle.stand_until(function()
    fewest = math.min(fewest, monsters())
    return call("Measures.frames").count >= MINUTE * 60
end, "a minute of play", MINUTE * 2)
if SHOTS then
    screenshot "measured"
end
figures.print("frames", call "Measures.frames")
figures.print("memory", call "Measures.memory")
print(("monsters: at least %d, now %d"):format(fewest, monsters()))
