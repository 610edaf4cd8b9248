-- The campaign's awards: with two stages finished, the first two are claimed in turn from the campaign's page, and the
-- third waits for its stage.

local battle = require "battle"
local modes = require "modes"

battle.returning_player {Campaign = {finished = 1002}}

local badge = "StageSelectWindow/BtnAwards/RedPoint/RedPointObjs/News"
wait_for(badge)
expect_text("StageSelectWindow/BtnAwards", "Stage awards")
tap "StageSelectWindow/BtnAwards"
wait_for "StageAwardWindow/BtnGet"
expect_text("StageAwardWindow/StageName", "Quiet Meadow")
wait(0.5)
screenshot "first"
tap "StageAwardWindow/BtnGet"
modes.dismiss_rewards()

expect_text("StageAwardWindow/StageName", "Old Mill")
tap "StageAwardWindow/BtnGet"
modes.dismiss_rewards()

expect_text("StageAwardWindow/StageName", "Willow Creek")
expect_text("StageAwardWindow/Condition", "Clear stage 3 to earn this award.")
expect(not exists "StageAwardWindow/BtnGet", "the third is not earned yet")
screenshot "waiting"
expect_equal(server.saved("Campaign").awardClaimed, 2)

tap "StageAwardWindow/BtnBack"
wait_gone "StageAwardWindow"
wait_until(function() return not exists(badge) end, "the bar's badge to go out", 5)
