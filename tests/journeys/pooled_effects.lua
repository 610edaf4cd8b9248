-- Effects rebuilt from their templates' shared records on bare particle systems out of a common stock. A returning
-- player plays a minute of the first stage: the hero arrives in a rebuilt ring, and back in the lobby, which wants
-- fewer bare systems than a battle, the stock runs down. Then a blow on the effects' stage looks as it always did.

local battle = require "battle"

local REBUILT = 2

local function stock()
    local count = 0
    for _, where in ipairs(census "ParticleSystem") do
        if where:find("[VFXParticleSystemPool]/", 1, true) then
            count = count + 1
        end
    end
    return count
end

battle.returning_player()
tap "StageSelectWindow/BtnStartBattle"
-- The ring lasts under a second, behind the loading screen.
local arrival = "VFXPool/vfx_role_stage_1(Clone)1"
wait_until(function()
    if exists "NarrativeWindow/SkipBtn" then
        tap "NarrativeWindow/SkipBtn"
    end
    return exists(arrival .. "/pulse")
end, "the hero's arrival", 60)
expect_equal(get(arrival, "VFXffectSimplifier.status"), REBUILT)
expect(stock() > 0, "bare particle systems in stock")

battle.take_the_field()
local rounds = 0
battle.play_until(function()
    rounds = rounds + 1
    return rounds > 60
end, "a minute of play")
-- A level gained as the minute ends offers its skills over the pause button.
battle.stand_until(function() return not obstacle "BattleWindow/BtnPause" end, "the pause button free", 30)
tap "BattleWindow/BtnPause"
tap "BattlePauseWindow/BtnMain"
tap "ConfirmWindow/BtnYes"
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_gone "LoadingWindow"
local battleStock = stock()
wait_until(function() return stock() < battleStock end, "the stock to run down", 60)

restart { scene = "Effects" }
frames(2)
call "EffectStage.Play"
frames(6)
local blow = "VFXPool/hit(Clone)1"
expect_equal(get(blow, "VFXffectSimplifier.status"), REBUILT)
for _, part in ipairs {"flash", "ring", "sparks"} do
    expect(exists(blow .. "/" .. part), "the blow's " .. part)
end
-- A tenth of a second on, the ring has opened past the flash, which still burns.
frames(6)
screenshot "hits"
