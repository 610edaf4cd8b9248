-- The competitions, from the challenges' page: the stage sprint signed up for, with the player's own place among the
-- racers and the rules behind its help button; the long march in Chinese; two days later, in the reward time, the
-- sprint's reward claimed.

local bars = require "bars"
local battle = require "battle"
local modes = require "modes"

battle.returning_player {Campaign = {finished = 1003}}

-- The page lists its modes by their order, highest first, and the competitions come last; their labels count down.
local sprint, march = "ChallengeRootWindow/Modes/#-1", "ChallengeRootWindow/Modes/#-2"

local function open_challenges()
    tap "StageSelectWindow/BtnChallenges"
    wait_for "ChallengeRootWindow/Modes"
    wait(0.5)
end

open_challenges()
screenshot "root"
tap(sprint)
wait_for "CompetitionSignUpWindow/BtnSignUp"
expect_text("CompetitionSignUpWindow/Ribbon/Title", "Stage sprint")
wait(0.5)
screenshot "sign_up"
tap "CompetitionSignUpWindow/BtnSignUp"

-- Three stages cleared: behind the racers with five and four.
wait_for "CompetitionWindow1/Ranks"
expect_text("CompetitionWindow1/Mine/Rank", "3")
expect(exists "CompetitionWindow1/Mine/Award", "the third place wins")
wait(0.5)
screenshot "ranking"
-- Each row's "Stages cleared" stands on one line beside its score.
local labels = 0
for _, line in ipairs(layout "CompetitionWindow1/Ranks") do
    if line.text == "Stages cleared" then
        labels = labels + 1
        expect(line.lines == 1, "\"Stages cleared\" on one line")
    end
end
expect(labels > 0, "the rows' labels")
-- The chest of the player's place stands clear of the button's label, "Claim", with room between them.
local scale = bars.pixels_per_unit()
local chest = bars.extent("CompetitionWindow1/Mine/Award/BtnRankAward/BtnRankAwardIcon", scale)
local claim = bars.ink("CompetitionWindow1/Mine/Award/BtnRankAward/BtnRankAwardText", scale)
expect(claim.x - claim.halfWidth - (chest.x + chest.halfWidth) >= 12 * scale, "the chest clear of its label")
-- The help button tells the rules of the race.
tap "CompetitionWindow1/BtnHelp"
wait_for "CommonHelpTipsWindow/Tips"
expect(#text "CommonHelpTipsWindow/Tips" > 40, "the rules are written out")
wait(0.5)
screenshot "help"
tap "CommonHelpTipsWindow/BtnClose"
wait_gone "CommonHelpTipsWindow"
tap "CompetitionWindow1/BtnClose"
wait_gone "CompetitionWindow1"
tap "ChallengeRootWindow/BtnBack"
wait_gone "ChallengeRootWindow"

modes.switch_to_chinese()
open_challenges()
tap(march)
wait_for "CompetitionSignUpWindow/BtnSignUp"
expect_text("CompetitionSignUpWindow/Ribbon/Title", "远征竞赛")
wait(0.5)
screenshot "sign_up_zh"
tap "CompetitionSignUpWindow/BtnSignUp"
wait_for "CompetitionWindow2/Ranks/#25"
wait(0.5)
screenshot "tracks_zh"
tap "CompetitionWindow2/BtnClose"
wait_gone "CompetitionWindow2"

-- Two days on, the race is over and the rewards wait for a day.
quit()
start {later = 2 * 86400 + 60}
battle.log_in()
battle.enter_lobby()
modes.dismiss_rewards(true)
open_challenges()
tap(sprint)
wait_for "CompetitionWindow1/Mine/Award/BtnRankAward"
expect(text("CompetitionWindow1/TargetDesc"):find("领取") ~= nil, "the reward time")
wait(0.5)
screenshot "reward_time_zh"
tap "CompetitionWindow1/Mine/Award/BtnRankAward"
wait_gone "CompetitionWindow1"
modes.dismiss_rewards()
screenshot "claimed_zh"
