-- A challenge stage: from the campaign's page to the challenges, the first stage of the first chapter fought and won,
-- its rewards claimed back in the lobby, and the second stage open.

local battle = require "battle"
local modes = require "modes"

battle.returning_player {Campaign = {finished = 1001}}

local stages = "StageChallengeWindow/Chapters/Viewport/Content/#1/StageList/"

local function open_challenges(shots)
    if not exists "ChallengeRootWindow/Modes" then
        if shots then
            screenshot "lobby"
        end
        tap "StageSelectWindow/BtnChallenges"
    end
    wait_for "ChallengeRootWindow/Modes"
    wait(0.5)
    if shots then
        screenshot "root"
    end
    tap "ChallengeRootWindow/Modes/=Stage challenges"
    wait_for(stages .. "#1/BtnChapter")
    wait(0.5)
end

open_challenges(true)
screenshot "chapters"
expect(exists(stages .. "#2/UnlockTips"), "the second waits for the first")
tap(stages .. "#1/BtnChapter")
wait_for "ChallengeStageDetailWindow/BtnChallenge"
expect_text("ChallengeStageDetailWindow/Title", "Meadow Trial")
wait(0.5)
screenshot "details"
local gems = "TopResWindow/CoinList/#2/Num"
local gemsBefore = tonumber(text(gems))
tap "ChallengeStageDetailWindow/BtnChallenge"
battle.take_the_field()
battle.play_to_victory("the end of the battle", 900)
battle.leave_result()
battle.enter_lobby()
modes.dismiss_rewards(true)

-- The lobby comes back to the challenges.
open_challenges()
expect(exists(stages .. "#1/CanReceive"), "the rewards wait")
tap(stages .. "#1/BtnChapter")
modes.dismiss_rewards()
wait_for(stages .. "#1/Received")
expect_text(gems, tostring(gemsBefore + 20))
expect(not exists(stages .. "#2/Mask"), "the second is open")
screenshot "claimed"

-- Back through the pages to the campaign's, which the return from the battle had closed.
tap "StageChallengeWindow/BtnClose"
wait_gone "StageChallengeWindow"
tap "ChallengeRootWindow/BtnBack"
wait_gone "ChallengeRootWindow"
wait_for "StageSelectWindow/BtnStartBattle"
