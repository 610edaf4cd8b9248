-- A player opens the video rewards from the lobby's left bar, watches a video to its end for a reward, and finds one
-- video fewer left today and the next one cooling down. Then the window again, in Chinese.

local battle = require "battle"

battle.returning_player()
battle.tap_left_bar "Video rewards"
wait_for "WatchTvWindow/BtnAdv"
wait(0.5)
expect_text("WatchTvWindow/TodayCount", "Videos left today: 3")
expect_text("WatchTvWindow/BtnAdv", "Watch")
screenshot "videos"

-- A video closed before its countdown ends pays nothing, and leaves the day's videos as they were.
tap "WatchTvWindow/BtnAdv"
wait_for("[RewardVideoPage]/Close", 10)
expect_text("[RewardVideoPage]/Countdown", "Reward in 5 s")
wait(1.5)
expect_text("[RewardVideoPage]/Countdown", "Reward in 4 s")
tap "[RewardVideoPage]/Close"
wait_gone "[RewardVideoPage]"
wait(1)
expect(not exists "GetItemWindow", "no reward for a video closed early")
expect_text("WatchTvWindow/TodayCount", "Videos left today: 3")
expect_text("WatchTvWindow/BtnAdv", "Watch")

tap "WatchTvWindow/BtnAdv"
wait_for("[RewardVideoPage]/Close", 10)
wait(6)
tap "[RewardVideoPage]/Close"
wait_gone "[RewardVideoPage]"
battle.close_rewards()
wait_until(function() return text "WatchTvWindow/TodayCount" == "Videos left today: 2" end, "one video fewer")
-- In the short form of every countdown, its minutes left out once none are left.
local cooling = text "WatchTvWindow/BtnAdv"
expect(cooling:match "^%d+m %d+s$" or cooling:match "^%d+s$", ("the next video cools down, not %q"):format(cooling))
screenshot "watched"
tap "WatchTvWindow/BtnClose"
wait_gone "WatchTvWindow"

battle.to_chinese()
battle.tap_left_bar "看视频领奖"
wait_for "WatchTvWindow/BtnAdv"
wait(0.5)
expect_text("WatchTvWindow/TodayCount", "今日剩余次数：2")
screenshot "videos_zh"
