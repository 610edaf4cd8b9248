-- The campaign's awards: with two stages finished, the first two are claimed in turn from the campaign's page, and the
-- third waits for its stage; with three finished, a swipe reaches the third, which waits behind the first two.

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

-- The awards and the challenges in Chinese.
modes.switch_to_chinese()
expect_text("StageSelectWindow/BtnAwards", "关卡奖励")
tap "StageSelectWindow/BtnAwards"
wait_for "StageAwardWindow/Condition"
expect_text("StageAwardWindow/Condition", "通关第3关即可领取")
wait(0.5)
screenshot "zh"
tap "StageAwardWindow/BtnBack"
wait_gone "StageAwardWindow"
tap "StageSelectWindow/BtnChallenges"
wait_for "ChallengeRootWindow/Modes"
wait(0.5)
screenshot "root_zh"
tap "ChallengeRootWindow/Modes/=关卡挑战"
wait_for "StageChallengeWindow/Chapters/Viewport/Content/#1/StageList/#1/BtnChapter"
wait(0.5)
screenshot "challenges_zh"
tap "StageChallengeWindow/Chapters/Viewport/Content/#1/StageList/#1/BtnChapter"
wait_for "ChallengeStageDetailWindow/BtnChallenge"
wait(0.5)
screenshot "details_zh"

-- With three stages finished, a swipe brings the third award to the middle: earned, it waits behind the two before it
-- and offers no claim; swiped back, the first is claimed, then the second, and the third offers its claim at last.
quit()
battle.returning_player({Campaign = {finished = 1003}}, {language = "English", dataDir = data_folder() .. "/three"})
tap "StageSelectWindow/BtnAwards"
wait_for "StageAwardWindow/BtnGet"
local card = "StageAwardWindow/Awards/Viewport/Content/#%d/Face/Card"
fling(card:format(3), -240, 0)
expect_text("StageAwardWindow/StageName", "Willow Creek")
expect_text("StageAwardWindow/Condition", "Unlock the one before it first.")
expect(not exists "StageAwardWindow/BtnGet", "an award behind an unclaimed one offers no claim")
screenshot "behind"
fling(card:format(2), 600, 0)
expect_text("StageAwardWindow/StageName", "Quiet Meadow")
for _, stage in ipairs {"Old Mill", "Willow Creek"} do
    tap "StageAwardWindow/BtnGet"
    modes.dismiss_rewards()
    expect_text("StageAwardWindow/StageName", stage)
end
tap "StageAwardWindow/BtnGet"
modes.dismiss_rewards()
expect_equal(server.saved("Campaign").awardClaimed, 3)
